// The metrics of a logical template on a logical image. A tap gives 0 or 1, and the result is a fixed-point value.
#pragma once

#include "nh/convcorr/kernels/conv_corr_algorithm.hpp"
#include "nh/core/kernel/algorithm.hpp"

namespace NH {

using LogicalInput = Input<bool, QEMFixpt::Fixpt>;

template <class Derived>
using LogicalAlgorithm = DistanceMetricAlgorithm<Derived, TraversableDataBlock<bool>, LogicalInput>;

enum class CountedTaps {
  Differing,  ///< SAD, and SSD too, since 0 and 1 are their own squares.
  BothTrue,   ///< The product sum, with the template turned by half a turn.
};

/// Counts taps one by one, since the accumulator may round or overflow on the way.
class LogicalSumAlgorithm : public LogicalAlgorithm<LogicalSumAlgorithm> {
 public:
  LogicalSumAlgorithm(AllocatorSFun& allocator, const TraversableDataBlock<bool>& window, const LogicalInput& input,
                      CountedTaps counted)
      : DistanceMetricAlgorithm(allocator, window, input),
        counted_(counted),
        count_(allocator, "accumulator"),
        term_(allocator, "uint8") {}

  template <class Taps>
  void evaluate(const Taps& forEachTap, Value& result) {
    setZero(*count_);
    forEachTap([&](bool sample, Index tapNumber) {
      *term_ = long{isCounted(sample, tapNumber)};
      *count_ += *term_;
    });
    result = *count_;
  }

 private:
  bool isCounted(bool sample, Index tapNumber) const {
    if (counted_ == CountedTaps::Differing) return sample != window_[tapNumber];
    return sample && weightOf(window_, KernelOrder::Convolution, tapNumber);
  }

  CountedTaps counted_;
  WorkValue<Value> count_;
  WorkValue<Value> term_;
};

/// 1 if any tap differs, else 0.
class LogicalMaxADAlgorithm : public LogicalAlgorithm<LogicalMaxADAlgorithm> {
 public:
  using DistanceMetricAlgorithm::DistanceMetricAlgorithm;

  template <class Taps>
  void evaluate(const Taps& forEachTap, Value& result) {
    bool differs = false;
    forEachTap([&](bool sample, Index tapNumber) { differs = differs || sample != window_[tapNumber]; });
    *largest_ = long{differs};
    result = *largest_;
  }

 private:
  WorkValue<Value> largest_{allocator_, "uint8"};
};

}  // namespace NH
