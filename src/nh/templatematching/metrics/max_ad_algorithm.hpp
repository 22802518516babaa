#pragma once

#include "nh/templatematching/metrics/difference_algorithm.hpp"

namespace NH {

/// The first of the largest absolute differences, or 0 without taps. Unlike in SAD, both operands take the
/// accumulator's type before they are compared.
template <class TTemplate, class TInput>
class MaxADAlgorithm : public DifferenceAlgorithm<MaxADAlgorithm<TTemplate, TInput>, TTemplate, TInput,
                                                  simd::Reduction::LargestDifference> {
 public:
  using Value = typename TInput::Value;
  using MaxADAlgorithm::DifferenceAlgorithm::DifferenceAlgorithm;

  template <class Taps>
  void evaluate(const Taps& forEachTap, Value& result) {
    if (this->window_.count == 0) return setZero(result);
    auto&& imageValue = this->work_[0].scratch();
    auto&& templateValue = this->work_[1].scratch();
    largest_.clear();
    forEachTap([&](const auto& sample, Index tapNumber) {
      imageValue = sample;
      templateValue = this->window_[tapNumber];
      if (isGreater(imageValue, templateValue)) {
        imageValue -= templateValue;
        templateValue = imageValue;
      } else {
        templateValue -= imageValue;
      }
      largest_.collect(templateValue);
    });
    result = largest_.value();
  }

 private:
  MaxCollector<Value> largest_{this->allocator_};
};

}  // namespace NH
