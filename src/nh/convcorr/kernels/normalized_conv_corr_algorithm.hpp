/*
 * Divides the product sum of a window and a kernel by both their norms. The kernel's norm is
 * computed in setup() and, for floating point, handed to the fast path as well; evaluate() gathers
 * the window's energy and the product sum in one walk over the taps. A restarting setup() has to
 * come before evaluate(), which relies on the stored norm.
 */
#pragma once

#include "nh/convcorr/kernels/conv_corr_algorithm.hpp"

namespace NH {

template <class TKernel, class TOut>
void sumOfSquares(const TraversableDataBlock<TKernel>& kernel, TOut& result) {
  // A kernel without elements leaves zero here, and so a zero norm.
  setZero(result);
  for (Index i = 0; i < kernel.count; ++i) result += energy(kernel[i]);
}

/// The sum of products over the product of the window's and the kernel's norms. No mean is removed.
template <class TKernel, class TInput>
class NormalizedConvCorrAlgorithm
    : public DistanceMetricAlgorithm<NormalizedConvCorrAlgorithm<TKernel, TInput>, TraversableDataBlock<TKernel>,
                                     TInput, ProductSumPath<TKernel, TInput>> {
  using Base = typename NormalizedConvCorrAlgorithm::DistanceMetricAlgorithm;

 public:
  using Value = typename TInput::Value;

  /// `operation` is for error messages.
  NormalizedConvCorrAlgorithm(AllocatorSFun& allocator, const TraversableDataBlock<TKernel>& kernel,
                              const TInput& input, KernelOrder order, const char* operation)
      : Base(allocator, kernel, input, simd::Reduction::NormalisedProductSum, order == KernelOrder::Convolution),
        order_(order),
        operation_(operation),
        runningSum_(allocator, "accumulator"),
        kernelNorm_(allocator, "sqrt"),
        windowNormSum_(allocator, "accumulator"),
        windowNormRoot_(allocator, "sqrt") {}

  void setup(setupModeT mode) {
    Base::setup(mode);
    if (restarts(mode)) computeKernelNorm();  // At every step, since the kernel may have been tuned.
  }

  template <class Taps>
  void evaluate(const Taps& forEachTap, Value& result) {
    auto&& sum = runningSum_.scratch();
    auto&& squares = windowNormSum_.scratch();
    setZero(sum);
    setZero(squares);
    forEachTap([&](auto& sample, Index tapNumber) {
      squares += energy(sample);
      sum += sample * weightOf(this->window_, order_, tapNumber);
    });
    result = sum;

    auto&& root = windowNormRoot_.scratch();
    setToRoot(root, squares);
    // The squares are spent once their root is taken, so their storage takes the divisor. Window
    // {3, 4} correlated with kernel {1, 0} has sum 3, root 5 and kernel norm 1, which gives 0.6. A
    // window of zeros gives 0.
    auto& divisor = squares;
    divisor = root * *kernelNorm_;
    divideOrZero(result, divisor);
  }

 private:
  void computeKernelNorm() {
    const TraversableDataBlock<TKernel>& kernel = this->window_;
    kernel.requirePlane(operation_, "kernel");
    // Borrows the window's accumulator, which evaluate() clears before it adds to it.
    auto&& squares = windowNormSum_.scratch();
    sumOfSquares(kernel, squares);
    setToRoot(*kernelNorm_, squares);
    if constexpr (isFloatingPoint<Value>) this->fastPath.norm = std::real(*kernelNorm_);
  }

  KernelOrder order_;
  const char* operation_;
  WorkValue<Value> runningSum_;
  // Lasts from setup() through the evaluations; the other work values here are scratch.
  WorkValue<Value> kernelNorm_;
  WorkValue<Value> windowNormSum_;
  WorkValue<Value> windowNormRoot_;
};

}  // namespace NH
