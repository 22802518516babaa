/*
 * Finds a median by selection: a window's samples are gathered into a scratch array, from which
 * the selector picks the middle rank, or the two middle ranks for a mean. Set-up sizes the array,
 * and successive windows overwrite it, so one object can evaluate only one window at a time.
 */
#pragma once

#include <type_traits>

#include "nh/core/kernel/algorithm.hpp"
#include "nh/medianfilter/quick_select.hpp"
#include "nh/vectorised/median_path.hpp"

namespace NH {

template <class TInput>
using SelectionPath = std::conditional_t<isFixpt<typename TInput::Sample>, NoFastPath, MedianPath<TInput>>;

/// The middle sample of a window, or the mean of its two middle samples. The window must have elements.
template <class TInput>
class MedianFilterAlgorithm
    : public DistanceMetricAlgorithm<MedianFilterAlgorithm<TInput>, TraversableBlock, TInput, SelectionPath<TInput>> {
  using Base = typename MedianFilterAlgorithm::DistanceMetricAlgorithm;

 public:
  using Value = typename TInput::Value;

  MedianFilterAlgorithm(AllocatorSFun& allocator, const TraversableBlock& window, const TInput& input)
      : Base(allocator, window, input), selector_(allocator), mean_(allocator, "accumulator") {}

  void setup(setupModeT mode) {
    Base::setup(mode);
    // The array only grows: windows of 9, 25 and then 9 elements leave room for 25.
    if (reshapes(mode) && count() > capacity_) {
      this->allocator_.allocate(gathered_, count(), "input");
      capacity_ = count();
    }
  }

  void edgeMetricAt(Position first, Value& result) {
    if (takesMean()) setZero(*mean_);  // No result depends on this, but a fixed-point range log shows it.
    Base::edgeMetricAt(first, result);
  }

  template <class Taps>
  void evaluate(const Taps& forEachTap, Value& result) {
    forEachTap([&](const Value& sample, Index tapNumber) { gathered_[tapNumber] = sample; });
    const auto select = [&](Index rank) -> const Value& { return selector_.quickSelect(gathered_, rank, count()); };
    if (!takesMean()) {
      // Ranks start at 0, so 9 samples give rank 4.
      result = select(count() / 2);
      return;
    }
    auto&& mean = mean_.scratch();
    // For 7, 1, 5, 3 the ranks 1 and 2 hold 3 and 5, so the mean is 4. The first is copied before
    // the second selection works on the array again.
    mean = select(count() / 2 - 1);
    mean += select(count() / 2);
    halve(mean);
    result = mean;
  }

 private:
  Index count() const { return this->window_.count; }
  // Zero is even too and would ask for a rank below the first, hence the refusal of empty windows
  // in MedianFilter.
  bool takesMean() const { return count() % 2 == 0; }

  NamedBuffer<Value> gathered_;
  Index capacity_ = 0;
  Selector<Value> selector_;
  WorkValue<Value> mean_;
};

}  // namespace NH
