#pragma once

#include "nh/core/data/input.hpp"
#include "nh/core/geometry/sector.hpp"
#include "nh/standalone/nd_iterator.hpp"

namespace NH {

/// The sum of products of a window and a kernel, in any number of dimensions.
template <class T>
class CorrelationAlgorithm {
 public:
  using Value = T;

  CorrelationAlgorithm(const TraversableDataBlock<T>& kernel, const PadExtendedInput<T, T>& input)
      : kernel_(kernel), input_(input) {}

  /// `forEachTap(visit)` calls `visit(indexInKernel, indexInInput)` for the taps of one window of `sector`.
  template <class SectorKind, class Taps>
  T evaluate(const SectorKind& sector, const Taps& forEachTap) const {
    T sum = 0;
    forEachTap(
        [&](const IndexVector& tap, const IndexVector& at) { sum += sampleAt(sector, at) * elementAt(kernel_, tap); });
    return sum;
  }

 private:
  T sampleAt(const InsideSector& /*sector*/, const IndexVector& at) const { return elementAt(input_.dataBlock, at); }
  T sampleAt(const OuterSector& /*sector*/, const IndexVector& at) const { return input_.getBoundaryElement(at); }

  const TraversableDataBlock<T>& kernel_;
  const PadExtendedInput<T, T>& input_;
};

}  // namespace NH
