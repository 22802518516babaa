#pragma once

#include "nh/core/data/input.hpp"
#include "nh/vectorised/sector_windows.hpp"
#include "simd/reduce.hpp"

namespace NH {

/// The fast path of the N-dimensional correlation. The vector loops know two dimensions, so each plane of the output
/// takes the kernel's planes in turn, and each of those continues the sums of the last: the taps keep their order.
template <class T>
class PlanePath {
 public:
  PlanePath(const TraversableDataBlock<T>& window, const PadExtendedInput<T, T>& input, const Output<T>& output)
      : window_(window), input_(input), output_(output), corner_(window.nDims()) {}

  /// Sizes the scratch memory, once the plan has shaped the output.
  void reserve() {
    if (output_.count > 0) scratch_.reserve(simd::reduceScratchBytes<T, T>(planeOf(window_), planeOf(output_)));
  }

  /// Writes the whole output, edges included, or returns false. The output must not be empty.
  bool compute() {
    if (planeSize(output_) * planeSize(window_) < kFewestProducts) return false;
    const Index outputPlanes = output_.count / planeSize(output_);
    const Index kernelPlanes = window_.count / planeSize(window_);
    for (Index outputPlane = 0; outputPlane < outputPlanes; ++outputPlane) {
      for (Index kernelPlane = 0; kernelPlane < kernelPlanes; ++kernelPlane) {
        if (!accumulate(outputPlane, kernelPlane)) return false;
      }
    }
    return true;
  }

 private:
  /// A call of the vector loop costs about as much as this many products on the general path.
  static constexpr Index kFewestProducts = 8;

  static Index planeSize(const Block& block) { return simd::elementsOf(planeOf(block)); }

  /// Where, along dimension d, the first window's first tap lies in the input.
  Index firstTap(int d) const { return d < output_.nDims() ? output_.origin[d] + window_.loc[d] : 0; }

  /// The plane of the padded input that a plane of the kernel covers.
  simd::Image<T> imageUnder(Index outputPlane, Index kernelPlane) {
    for (int d = 2; d < output_.nDims(); ++d) {
      corner_[d] = firstTap(d) + outputPlane % output_.dims[d] + kernelPlane % window_.dims[d];
      outputPlane /= output_.dims[d];
      kernelPlane /= window_.dims[d];
    }
    const T* first = &input_.getBoundaryElement(corner_);
    const bool isAllPadding = first == input_.padValue.get();
    const simd::Size size = isAllPadding ? simd::Size{0, 0} : planeOf(input_.dataBlock);
    return {first, size, size.rows, input_.redirector, *input_.padValue};
  }

  bool accumulate(Index outputPlane, Index kernelPlane) {
    const auto reduction = kernelPlane == 0 ? simd::Reduction::ProductSum : simd::Reduction::ContinuedProductSum;
    const simd::Area positions{{firstTap(0), firstTap(1)}, planeOf(output_)};
    const simd::Windows<T> windows{imageUnder(outputPlane, kernelPlane), planeOf(window_), positions};
    const simd::Weights<T> weights{&window_[kernelPlane * planeSize(window_)], /*reversed=*/false, /*norm=*/0};
    const simd::Target<T> target{&output_[outputPlane * planeSize(output_)], output_.dims[0]};
    const auto onlyForComplexData = [](const simd::Area& /*area*/) {};
    return simd::reduce(reduction, windows, weights, target, scratch_.view(), simd::Fallback(onlyForComplexData));
  }

  const TraversableDataBlock<T>& window_;
  const PadExtendedInput<T, T>& input_;
  const Output<T>& output_;
  IndexVector corner_;  // The first element of a plane of the input: 0 in the first two dimensions.
  simd::Scratch scratch_;
};

}  // namespace NH
