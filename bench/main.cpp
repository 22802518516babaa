// Times every comparison and prints one table. Takes --tiny, and Google Benchmark's options.

#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <korvin/korvin.hpp>
#include <map>
#include <string_view>

#include "comparisons.hpp"

namespace {

/// Keeps the least time per output of each benchmark's repetitions: noise only ever adds.
class BestTimes : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& /*context*/) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Skips the mean, median and similar aggregates, and runs that ended in an error, such as a
      // peer that was not built.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double time = run.GetAdjustedRealTime() / run.counters.at("outputs");
      // The first repetition inserts its time; later ones find the entry and can only lower it.
      double& best = nanoseconds.try_emplace(run.run_name.function_name, time).first->second;
      best = std::min(best, time);
    }
  }

  std::map<std::string, double> nanoseconds;
};

// The workload is made inside the benchmark's function, so one that is filtered out allocates
// nothing. Google Benchmark may call the function several times while it seeks an iteration count,
// and each call builds a fresh workload.
void add(const std::string& name, const std::function<Workload()>& make) {
  benchmark::RegisterBenchmark(name.c_str(), [make](benchmark::State& state) {
    const Workload workload = make();
    if (!workload.step) return state.SkipWithError("not built");
    // One step before the timed loop keeps first-use costs, such as a lazily allocated output, out
    // of the measurement.
    workload.step();
    for ([[maybe_unused]] auto iteration : state) workload.step();
    state.counters["outputs"] = workload.outputs;
  });
}

void printTable(const std::vector<Comparison>& rows, const std::map<std::string, double>& times) {
  std::puts(
      "| work | NH, ns per output | against | its ns per output | ratio | target | |\n|---|--:|---|--:|--:|--:|---|");
  for (const Comparison& row : rows) {
    const auto ours = times.find(row.work), peer = times.find(row.work + " (peer)");
    // A row that was filtered out has no time and is dropped; one that lacks only its peer is
    // printed with the remaining cells empty.
    if (ours == times.end()) continue;
    std::printf("| %s | %.3g | %s |", row.work.c_str(), ours->second, row.peerName.c_str());
    if (peer == times.end()) {
      std::puts(" | | | |");
      continue;
    }
    const bool ahead = row.goal == Comparison::Goal::Ahead;
    // The quotient turns round with the goal. With 10 ns for the peer and 4 ns for ours, Ahead
    // gives 2.5 and Within gives 0.4.
    const double ratio = ahead ? peer->second / ours->second : ours->second / peer->second;
    std::printf(" %.4g | %.2f | %s %g | %s |\n", peer->second, ratio, ahead ? "≥" : "≤", row.target,
                (ahead ? ratio >= row.target : ratio <= row.target) ? "met" : "**missed**");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Must come first: it removes the options it knows from argv, so the loop below sees only the
  // others.
  benchmark::Initialize(&argc, argv);
  bool tiny = false;
  for (const std::string_view option : std::vector<std::string_view>(argv + 1, argv + argc)) {
    if (option == "--tiny") {
      tiny = true;
    } else if (option == "--avx2") {
      // The constant is a single bit, so subtracting 1 gives a mask of all lower bits, as 8 - 1 =
      // 7. AVX2 itself stays enabled.
      hwy::DisableTargets(HWY_AVX2 - 1);  // The better an instruction set, the lower its bit.
    } else {
      std::fprintf(stderr, "bench: the option is '%s'; expected --tiny, --avx2 or one of --help's\n", option.data());
      return EXIT_FAILURE;
    }
  }
  korvin::setTextSink([](std::string_view /*text*/) {});

  const std::vector<Comparison> rows = comparisons(tiny);
  for (const Comparison& row : rows) {
    add(row.work, row.ours);
    add(row.work + " (peer)", row.peer);
  }
  BestTimes best;
  benchmark::RunSpecifiedBenchmarks(&best);
  printTable(rows, best.nanoseconds);
  // Fails if nothing was timed, for example when a filter matches no benchmark.
  return best.nanoseconds.empty() ? EXIT_FAILURE : EXIT_SUCCESS;
}
