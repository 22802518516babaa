#pragma once

#include "nh/templatematching/metrics/difference_algorithm.hpp"

namespace NH {

/// The sum of squared differences. A complex difference is multiplied by itself, not by its conjugate.
template <class TTemplate, class TInput>
class SSDAlgorithm : public DifferenceAlgorithm<SSDAlgorithm<TTemplate, TInput>, TTemplate, TInput,
                                                simd::Reduction::SquaredDifferences> {
 public:
  using SSDAlgorithm::DifferenceAlgorithm::DifferenceAlgorithm;

  template <class Taps>
  void evaluate(const Taps& forEachTap, typename TInput::Value& result) {
    auto&& difference = this->work_[0].scratch();
    auto&& sum = this->work_[1].scratch();
    setZero(sum);
    forEachTap([&](const auto& sample, Index tapNumber) {
      setToDifference(difference, sample, this->window_[tapNumber]);
      sum += difference * difference;
    });
    result = sum;
  }
};

}  // namespace NH
