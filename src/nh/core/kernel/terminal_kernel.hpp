/*
 * Runs an algorithm over the windows of one sector and sends each value either to the output or to
 * a running minimum. The compute and search operations reduce to compute(), fullSearch() and
 * stepSearch(), which choose the source of the taps, turn the sector into array indices and
 * evaluate position by position where no fast path does the work. The value in hand sits in one
 * reused object. The minimum lives in the algorithm's collector and outlasts a sector, so a search
 * carries on from sector to sector until a setup() that restarts clears it.
 */
#pragma once

#include <algorithm>
#include <utility>

#include "nh/core/kernel/algorithm.hpp"
#include "nh/core/kernel/kernel.hpp"

namespace NH {

/// The one kernel. The sector says where the taps come from, the algorithm what they give, and the operation that is
/// called where the value goes.
template <class Algorithm>
class TerminalKernel final : public Kernel<typename Algorithm::Value> {
 public:
  using Value = typename Algorithm::Value;
  using Out = Output<Value>;

  template <class... Arguments>
  explicit TerminalKernel(AllocatorSFun& allocator, Arguments&&... arguments)
      : algorithm_(allocator, std::forward<Arguments>(arguments)...), currentValue_(allocator, "accumulator") {}

  void setup(setupModeT mode) override { algorithm_.setup(mode); }
  bool prefersOneSector() const override { return algorithm_.fastPath.prefersOneSector(); }

  void computeInside(const InsideSector& sector, const Out& out) override { compute(sector, out); }
  void computeBoundary(const BoundarySector& sector, const Out& out) override { compute(sector, out); }
  void computeOutside(const OutsideSector& sector, const Out& out) override { compute(sector, out); }

  void fullSearchInside(const InsideSector& sector, const Out& out, const Location& best) override {
    fullSearch(sector, out, best);
  }
  void fullSearchBoundary(const BoundarySector& sector, const Out& out, const Location& best) override {
    fullSearch(sector, out, best);
  }
  void fullSearchOutside(const OutsideSector& sector, const Out& out, const Location& best) override {
    fullSearch(sector, out, best);
  }

  void stepSearchInside(const InsideSector& sector, const Out& out, const Location& best) override {
    stepSearch(sector, out, best);
  }
  void stepSearchBoundary(const BoundarySector& sector, const Out& out, const Location& best) override {
    stepSearch(sector, out, best);
  }
  void stepSearchOutside(const OutsideSector& sector, const Out& out, const Location& best) override {
    stepSearch(sector, out, best);
  }

 private:
  enum class Source { Input, PadRule, Constant };

  template <class SectorKind>
  Source sourceOf(const SectorKind& sector) const {
    // Inside windows need no pad rule, so their taps are read straight from the input block.
    if (std::is_same_v<SectorKind, InsideSector>) return Source::Input;
    return algorithm_.readsWindows(sector) ? Source::PadRule : Source::Constant;
  }

  // The result refers to currentValue_, which the next call overwrites, so a caller must copy or
  // compare it before evaluating another window.
  const Value& valueAt(Source source, Position window) {
    Value& value = *currentValue_;
    switch (source) {
      case Source::Input: algorithm_.metricAt(window, value); break;
      case Source::PadRule: algorithm_.edgeMetricAt(window, value); break;
      case Source::Constant: algorithm_.copyPadBlock(value); break;
    }
    return value;
  }

  /// A position that lies before the start of the destination is evaluated, but not stored.
  void store(Source source, const LoopBounds& bounds, const Out& out) {
    forEachPosition(bounds, [&](Position at) {
      const Value& value = valueAt(source, bounds.windowAt(at));
      if (at.row + at.column * out.dims[0] >= 0) out.elementAt(at.row, at.column) = value;
    });
  }

  void offer(Source source, const LoopBounds& bounds, Position at, const Location& best) {
    algorithm_.collector.collect(valueAt(source, bounds.windowAt(at)), at);
    // Copied from the collector and not from `at`, since the candidate may have lost, even to one
    // from an earlier sector.
    best[0] = static_cast<std::int32_t>(algorithm_.collector.position().row);
    best[1] = static_cast<std::int32_t>(algorithm_.collector.position().column);
  }

  template <class SectorKind>
  void compute(const SectorKind& sector, const Out& out) {
    const Source source = sourceOf(sector);
    const LoopBounds bounds = algorithm_.getLoopBounds(sector, out);
    const auto general = [&](const LoopBounds& part) { store(source, part, out); };
    // The test for positions before the destination's start is in store(), so bounds with a
    // negative first index are kept from the fast path.
    const bool storesAll = !bounds.isEmpty() && bounds.first.row >= 0 && bounds.first.column >= 0;
    if (source != Source::Constant && storesAll && algorithm_.fastPath.compute(sector, bounds, out, general)) return;
    general(bounds);
  }

  template <class SectorKind>
  void fullSearch(const SectorKind& sector, const Out& out, const Location& best) {
    const Source source = sourceOf(sector);
    const LoopBounds bounds = algorithm_.getLoopBounds(sector, out);
    if (bounds.isEmpty()) return;
    // All positions of a constant sector have the same value, so the first stands for them. An
    // empty result from findSmallest() means that it declined, and each position is then tried.
    const auto smallest = source == Source::Constant ? bounds.first : algorithm_.fastPath.findSmallest(bounds);
    if (smallest) {
      // Besides the smallest value only the first can count: as a NaN it would never be replaced.
      offer(source, bounds, bounds.first, best);
      offer(source, bounds, *smallest, best);
    } else {
      forEachPosition(bounds, [&](Position at) { offer(source, bounds, at, best); });
    }
  }

  /// Probes three by three positions around the best so far, with a spacing that falls by one from stage to stage.
  template <class SectorKind>
  void stepSearch(const SectorKind& sector, const Out& out, const Location& best) {
    const LoopBounds bounds = algorithm_.getLoopBounds(sector, out);
    if (bounds.isEmpty()) return;
    // For 9 by 9 positions from 0 both halves are 4, so the centre is (4, 4) and the spacings are
    // 3, 2 and 1: 27 probes instead of 81.
    const Position half{(bounds.rows() - 1) / 2, (bounds.columns() - 1) / 2};
    Position centre{bounds.first.row + half.row, bounds.first.column + half.column};
    for (Index step = std::min(half.row, half.column) / 2 + 1; step > 0; --step) {
      const auto probes = [step](Index around, Index first, Index last) {
        // Clamping moves the probes inwards: in 0 to 8 with step 3 they are 0, 3 and 6 around 1,
        // and 5, 8 and 8 around 8. The repeated probe changes nothing, as a tie keeps the held
        // value.
        const Index start = std::clamp(around - step, first, last);
        return std::array{start, std::min(start + step, last), std::min(start + 2 * step, last)};
      };
      for (const Index column : probes(centre.column, bounds.first.column, bounds.last.column)) {
        for (const Index row : probes(centre.row, bounds.first.row, bounds.last.row)) {
          offer(sourceOf(sector), bounds, {row, column}, best);
        }
      }
      // The best may come from an earlier sector and lie outside these bounds; the clamping in
      // `probes` brings the next stage back into them.
      centre = algorithm_.collector.position();
    }
  }

  Algorithm algorithm_;
  WorkValue<Value> currentValue_;
};

}  // namespace NH
