#pragma once

#include "nh/templatematching/metrics/difference_algorithm.hpp"

namespace NH {

/// The sum of absolute differences: each the greater operand less the other, so a complex one stays complex.
template <class TTemplate, class TInput>
class SADAlgorithm : public DifferenceAlgorithm<SADAlgorithm<TTemplate, TInput>, TTemplate, TInput,
                                                simd::Reduction::AbsoluteDifferences> {
 public:
  using SADAlgorithm::DifferenceAlgorithm::DifferenceAlgorithm;

  template <class Taps>
  void evaluate(const Taps& forEachTap, typename TInput::Value& result) {
    auto&& difference = this->work_[0].scratch();
    auto&& sum = this->work_[1].scratch();
    setZero(sum);
    forEachTap([&](const auto& sample, Index tapNumber) {
      const TTemplate& wanted = this->window_[tapNumber];
      if (isGreater(sample, wanted)) {
        setToDifference(difference, sample, wanted);
      } else {
        setToDifference(difference, wanted, sample);
      }
      sum += difference;
    });
    result = sum;
  }
};

}  // namespace NH
