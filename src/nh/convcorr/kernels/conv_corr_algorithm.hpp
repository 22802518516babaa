#pragma once

#include "nh/convcorr/kernels/ipp_path.hpp"
#include "nh/convcorr/kernels/use_ippl_preference.hpp"
#include "nh/core/kernel/algorithm.hpp"
#include "nh/vectorised/reduction_path.hpp"

namespace NH {

/// Convolution takes the kernel from its last element down; the input is walked forwards either way.
enum class KernelOrder { Correlation, Convolution };

/// The kernel element that goes with a tap.
template <class TKernel>
TKernel& weightOf(const TraversableDataBlock<TKernel>& kernel, KernelOrder order, Index tapNumber) {
  return kernel[order == KernelOrder::Convolution ? kernel.count - 1 - tapNumber : tapNumber];
}

template <class TKernel, class TInput>
using ProductSumPath = std::conditional_t<isFloatingPoint<TKernel>, ReductionPath<TKernel, TInput>, NoFastPath>;

template <class TInput>
inline constexpr bool hasIppPath = std::is_same_v<typename TInput::Value, float>;

template <class TKernel, class TInput>
using PlainSumPath = std::conditional_t<hasIppPath<TInput>, IppPath<TInput>, ProductSumPath<TKernel, TInput>>;

/// The sum of products of a window and a kernel. Nothing is conjugated.
template <class TKernel, class TInput>
class ConvCorrAlgorithm
    : public DistanceMetricAlgorithm<ConvCorrAlgorithm<TKernel, TInput>, TraversableDataBlock<TKernel>, TInput,
                                     PlainSumPath<TKernel, TInput>> {
  using Base = typename ConvCorrAlgorithm::DistanceMetricAlgorithm;

 public:
  using Value = typename TInput::Value;

  ConvCorrAlgorithm(AllocatorSFun& allocator, const TraversableDataBlock<TKernel>& kernel, const TInput& input,
                    KernelOrder order)
      : Base(allocator, kernel, input, simd::Reduction::ProductSum, order == KernelOrder::Convolution),
        order_(order),
        runningSum_(allocator, "accumulator") {
    [[maybe_unused]] const bool useIPPL = useIPPLPreference();  // The host is asked whatever the element types.
    if constexpr (hasIppPath<TInput>) this->fastPath.useIPPL = useIPPL;
  }

  template <class Taps>
  void evaluate(const Taps& forEachTap, Value& result) {
    auto&& sum = runningSum_.scratch();
    setZero(sum);
    forEachTap([&](auto& sample, Index tapNumber) { sum += sample * weightOf(this->window_, order_, tapNumber); });
    result = sum;
  }

 private:
  KernelOrder order_;
  WorkValue<Value> runningSum_;
};

}  // namespace NH
