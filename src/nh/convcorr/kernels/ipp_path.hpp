#pragma once

#include <algorithm>
#include <limits>
#include <vector>

#include "nh/convcorr/kernels/filter_with_ipp.hpp"
#include "nh/vectorised/reduction_path.hpp"

namespace NH {

/// The fast path of the plain single-precision product sum. Its inside sector goes to IPP if the host prefers that.
template <class TInput>
class IppPath : public ReductionPath<float, TInput> {
  using Base = ReductionPath<float, TInput>;

 public:
  using Base::Base;

  void reserve() {
    Base::reserve();
    if (useIPPL && !reversed_) filter_.resize(window_.count);
  }

  bool prefersOneSector() const { return !useIPPL && Base::prefersOneSector(); }

  template <class SectorKind, class General>
  bool compute(const SectorKind& sector, const LoopBounds& bounds, const Output<float>& destination,
               const General& general) {
    if (std::is_same_v<SectorKind, InsideSector> && useIPPL && computeInsideWithIPP(bounds, destination)) return true;
    return Base::compute(sector, bounds, destination, general);
  }

  bool useIPPL = false;

 private:
  using Base::input_;
  using Base::reversed_;
  using Base::window_;

  /// Declines what IPP cannot be told: a kernel without elements, and columns whose bytes do not fit an int.
  bool computeInsideWithIPP(const LoopBounds& bounds, const Output<float>& destination) {
    const auto& input = input_.dataBlock;
    constexpr Index kLongestColumn = std::numeric_limits<int>::max() / sizeof(float);
    if (window_.count == 0 || std::max(input.dims[0], destination.dims[0]) > kLongestColumn) return false;

    const auto narrow = [](Index value) { return static_cast<int>(value); };
    const Position first = bounds.windowAt(bounds.first);
    const IppImages images{&input.elementAt(first.row - window_.loc[0], first.column - window_.loc[1]),
                           narrow(input.dims[0]),
                           targetOf(destination, bounds).data,
                           narrow(destination.dims[0]),
                           {narrow(bounds.rows()), narrow(bounds.columns())}};
    filterWithIPP(reversed_ ? &window_[0] : copyKernelReversed(), {narrow(window_.dims[0]), narrow(window_.dims[1])},
                  images);
    return true;
  }

  /// Correlation is convolution with this.
  const float* copyKernelReversed() {
    std::reverse_copy(&window_[0], &window_[0] + window_.count, filter_.begin());
    return filter_.data();
  }

  std::vector<float> filter_;
};

}  // namespace NH
