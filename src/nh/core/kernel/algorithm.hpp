#pragma once

#include <array>

#include "nh/core/data/input.hpp"
#include "nh/core/geometry/sector.hpp"
#include "nh/core/kernel/collectors.hpp"
#include "nh/core/kernel/no_fast_path.hpp"

namespace NH {

/// What every algorithm shares: where its taps come from. `Derived` says what they give, in
///
///     template <class Taps> void evaluate(const Taps& forEachTap, Value& result);
///
/// where `forEachTap(visit)` calls `visit(sample, tapNumber)` for the taps of one window in storage order.
template <class Derived, class TWindow, class TInput, class FastPath = NoFastPath>
class DistanceMetricAlgorithm {
 public:
  using Sample = typename TInput::Sample;
  using Value = typename TInput::Value;

  template <class... FastPathOptions>
  DistanceMetricAlgorithm(AllocatorSFun& allocator, const TWindow& window, const TInput& input,
                          const FastPathOptions&... options)
      : collector(allocator),
        fastPath(window, input, options...),
        allocator_(allocator),
        window_(window),
        input_(input) {}

  void setup(setupModeT mode) {
    if (mode == setupModeT::Initialize) setZero(*input_.constantValue);
    if (reshapes(mode)) fastPath.reserve();
    if (restarts(mode)) collector.clear();
  }

  /// The input's origin enters the offset: the array of a pre-padded input starts before position 0.
  LoopBounds getLoopBounds(const Sector& sector, const Block& destination) const {
    const auto indicesOf = [&](const PlanVector& position) {
      return Position{position[0] - destination.origin[0], position[1] - destination.origin[1]};
    };
    const auto offset = [&](int d) { return input_.dataBlock.origin[d] - window_.loc[d] - destination.origin[d]; };
    return {indicesOf(sector.start), indicesOf(sector.end), {offset(0), offset(1)}};
  }

  /// Whether the positions of a sector get the value of their window, rather than the input's constant.
  static constexpr bool readsWindows(const InsideSector& /*sector*/) { return true; }
  static constexpr bool readsWindows(const BoundarySector& /*sector*/) { return TInput::kIsPadded; }
  bool readsWindows(const OutsideSector& /*sector*/) const { return input_.isDistanceBased(); }

  /// The value of the window that starts at `first` and lies wholly in the input.
  void metricAt(Position first, Value& result) {
    evaluateWith(first, result,
                 [&block = input_.dataBlock](Position tap) -> Sample& { return block.elementAt(tap.row, tap.column); });
  }

  /// The value of the window that starts at `first`, anywhere.
  void edgeMetricAt(Position first, Value& result) {
    if constexpr (TInput::kIsPadded) {
      evaluateWith(first, result, [this](Position tap) -> Sample& {
        return input_.getBoundaryElement(std::array{tap.row, tap.column});
      });
    }
  }

  void copyPadBlock(Value& result) const { result = *input_.constantValue; }

  MinIdxCollector<Value> collector;
  FastPath fastPath;

 protected:
  AllocatorSFun& allocator_;
  const TWindow& window_;
  const TInput& input_;

 private:
  template <class Read>
  void evaluateWith(Position first, Value& result, Read read) {
    const auto forEachTap = [&](auto visit) {
      if (window_.count == 0) return;
      Index tapNumber = 0;
      const Position last{first.row + window_.end[0], first.column + window_.end[1]};
      forEachPosition({first, last, {}}, [&](Position tap) { visit(read(tap), tapNumber++); });
    };
    static_cast<Derived&>(*this).evaluate(forEachTap, result);
  }
};

}  // namespace NH
