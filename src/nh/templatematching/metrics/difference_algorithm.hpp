#pragma once

#include <array>
#include <type_traits>

#include "nh/core/kernel/algorithm.hpp"
#include "nh/vectorised/reduction_path.hpp"

namespace NH {

/// Only real floating-point differences have vector loops.
template <class TTemplate, class TInput>
using DifferencePath =
    std::conditional_t<std::is_floating_point_v<typename TInput::Value>, ReductionPath<TTemplate, TInput>, NoFastPath>;

/// What the metrics over the differences of a window and a template share: two working values to compute in.
template <class Derived, class TTemplate, class TInput, simd::Reduction kReduction>
class DifferenceAlgorithm : public DistanceMetricAlgorithm<Derived, TraversableDataBlock<TTemplate>, TInput,
                                                           DifferencePath<TTemplate, TInput>> {
  using Base = typename DifferenceAlgorithm::DistanceMetricAlgorithm;

 public:
  DifferenceAlgorithm(AllocatorSFun& allocator, const TraversableDataBlock<TTemplate>& window, const TInput& input)
      : Base(allocator, window, input, kReduction), work_{{{allocator, "accumulator"}, {allocator, "accumulator"}}} {}

 protected:
  std::array<WorkValue<typename TInput::Value>, 2> work_;
};

/// Takes two steps, since a fixed-point minuend is rounded to the type of `difference` first. A real minuend of a
/// complex difference has the imaginary part +0.
template <class T, class Minuend, class Subtrahend>
void setToDifference(T& difference, const Minuend& minuend, const Subtrahend& subtrahend) {
  difference = minuend;
  difference -= subtrahend;
}

}  // namespace NH
