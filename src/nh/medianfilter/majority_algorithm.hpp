#pragma once

#include "nh/core/kernel/algorithm.hpp"
#include "nh/vectorised/median_path.hpp"

namespace NH {

/// The median of logical samples, found by counting: true if at least half of them are. So is that of no samples.
template <class TInput>
class MajorityAlgorithm
    : public DistanceMetricAlgorithm<MajorityAlgorithm<TInput>, TraversableBlock, TInput, MedianPath<TInput>> {
 public:
  using MajorityAlgorithm::DistanceMetricAlgorithm::DistanceMetricAlgorithm;

  template <class Taps>
  void evaluate(const Taps& forEachTap, bool& result) const {
    Index trueCount = 0;
    forEachTap([&](bool sample, Index /*tapNumber*/) { trueCount += sample; });
    result = 2 * trueCount >= this->window_.count;
  }
};

}  // namespace NH
