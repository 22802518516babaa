/*
 * Builds the benchmark's list of comparisons. A contender pairs a name with a function that makes
 * a workload for a shape; the local `add` binds two of them to the shape of each target and
 * appends a row that holds both sides as closures. So no image is allocated here, only when a
 * row's `ours` or `peer` is called. Rows added before `goal` changes ask for a least ratio of the
 * peer's time to NH's, later rows for a greatest ratio of NH's time to the peer's.
 */
#include "comparisons.hpp"

#include <complex>
#include <utility>

#include "opencv.hpp"
#include "ours.hpp"
#include "plain.hpp"

namespace {

using NH::AlgorithmModeEnum;
using NH::OutputModeEnum;
using NH::PadTypeEnum;
using opencv::Function;
using Make = std::function<Workload(Shape)>;

struct Contender {
  std::string name;
  Make make;
};

struct Target {
  int windowRows;
  double ratio;
  // Defaults to a square window: {5, 1.15} is 5 × 5, whereas {4, 10, 6} is 4 rows by 6 columns
  // with a target of 10.
  int windowColumns = windowRows;
};

Contender cv(const char* name, Function function) {
  return {name, [function](Shape shape) { return opencv::call(function, shape); }};
}

template <class T = float>
Contender correlation(const char* name, ours::Options options = {}) {
  return {name, [options](Shape shape) { return ours::correlation<T>(shape, options); }};
}

Contender matching(const char* name, AlgorithmModeEnum metric, NH::TMModeEnum mode = NH::TMModeEnum::MetricMatrix) {
  return {name, [=](Shape shape) { return ours::matching(shape, metric, mode); }};
}

Contender inDimensions(const char* name, Workload (*make)(Shape, int), int dimensions) {
  return {name, [=](Shape shape) { return make(shape, dimensions); }};
}

}  // namespace

std::vector<Comparison> comparisons(bool tiny) {
  std::vector<Comparison> rows;
  auto goal = Comparison::Goal::Ahead;
  // Captures `goal` by reference, so assigning it further down affects the rows added after that.
  // A `peerSide` of 0 gives the peer the same image side as the work.
  const auto add = [&](const Contender& work, const Contender& peer, std::initializer_list<Target> targets,
                       int side = 1024, int peerSide = 0) {
    for (const Target& target : targets) {
      const auto at = [&](const Contender& contender, int extent) {
        // With `tiny` the side is the window's columns plus 8, so a 3 × 3 window gets an 11 × 11
        // image, and `side` and `peerSide` are ignored.
        const Shape shape{tiny ? target.windowColumns + 8 : extent, target.windowRows, target.windowColumns};
        // Copies the maker and the shape, because the closure outlives both the target and the
        // contender.
        return [make = contender.make, shape] { return make(shape); };
      };
      const std::string window = std::to_string(target.windowRows) + " × " + std::to_string(target.windowColumns);
      // main.cpp finds a row's times by this name, so no two rows may share both the work's name
      // and the window.
      rows.push_back({work.name + ", " + window, at(work, side), peer.name, at(peer, peerSide != 0 ? peerSide : side),
                      goal, target.ratio});
    }
  };

  const Contender filter2D = cv("cv::filter2D", Function::Filter2D);
  const Contender floats = correlation("float correlation");
  const Contender ssd = matching("float SSD on 512²", AlgorithmModeEnum::SSD);
  const Contender floatMedian{"float median", ours::median<float>};
  ours::Options normalised;
  normalised.norm = NH::NormEnum::Normalized;

  // A target below 1 lets NH be slower: 0.7 for 31 × 31 is met up to about 1.43 times the peer's
  // time.
  add(floats, filter2D, {{3, 1.0}, {5, 1.15}, {7, 1.2}, {15, 2.5}, {31, 0.7}});
  add(correlation<double>("double correlation"), cv("cv::filter2D", Function::Filter2DDouble),
      {{3, 1.3}, {5, 1.5}, {7, 2}, {15, 1.3}});
  add({"float separable", ours::separable}, cv("cv::sepFilter2D", Function::SepFilter2D), {{5, 1.3}, {15, 1.8}});
  add(correlation("float normalised", normalised), cv("cv::matchTemplate", Function::MatchCcorrNormed), {{7, 7}});
  add(ssd, cv("cv::matchTemplate", Function::MatchSqDiff), {{8, 8}, {16, 2}, {32, 0.6}}, 512);
  add(floatMedian, cv("cv::medianBlur", Function::MedianBlur), {{3, 1.1}, {5, 2.5}});
  // The 4 × 6 window has 24 taps, an even count, so its median is the mean of two middle values.
  add(floatMedian, {"plain loop", plain::median<float>}, {{7, 100}, {15, 50}, {31, 100}, {4, 10, 6}});
  add({"double median", ours::median<double>}, {"plain loop", plain::median<double>}, {{3, 60}, {5, 60}, {15, 45}});
  add({"logical median", ours::median<bool>}, {"plain loop", plain::median<bool>}, {{15, 30}});
  add(correlation("float correlation on 64²"), filter2D, {{5, 1.0}}, 64);
  add(inDimensions("float stand-alone on 128³, 5 planes", ours::standAlone, 3),
      inDimensions("plain loop", plain::correlation, 3), {{5, 8}}, 128);

  goal = Comparison::Goal::Within;
  // These variants are measured against NH's own plain float correlation, so a row shows what an
  // option costs and not how NH fares against others.
  for (const Contender& variant : {
           correlation("convolution", {PadTypeEnum::Replicate, OutputModeEnum::Same, AlgorithmModeEnum::Convolution}),
           correlation("constant padding", {PadTypeEnum::Constant}),
           correlation("symmetric padding", {PadTypeEnum::Symmetric}),
           correlation("circular padding", {PadTypeEnum::Circular}),
           correlation("full output", {PadTypeEnum::Replicate, OutputModeEnum::Full}),
           inDimensions("stand-alone", ours::standAlone, 2),
       }) {
    add(variant, floats, {{5, 1.25}});
  }
  for (const Contender& variant : {
           matching("SAD", AlgorithmModeEnum::SAD),
           matching("MaxAD", AlgorithmModeEnum::MaxAD),
           matching("exhaustive SSD search", AlgorithmModeEnum::SSD, NH::TMModeEnum::BestMatch),
       }) {
    add(variant, ssd, {{16, 1.25}}, 512);
  }
  add(correlation<std::complex<float>>("complex correlation"), floats, {{5, 5}});
  // The two sides differ in image size, which is fair only because times are divided by the number
  // of outputs.
  add(correlation("float correlation on 4096²"), floats, {{7, 1.5}}, 4096, 1024);
  add({"16-bit fixed point", ours::fixedPoint}, inDimensions("plain float loop", plain::correlation, 2), {{5, 40}});
  return rows;
}
