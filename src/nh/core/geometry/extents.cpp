/*
 * Counts elements without overflow, flattens extent vectors and works out where outputs lie.
 */
#include "nh/core/geometry/extents.hpp"

#include <algorithm>
#include <functional>
#include <numeric>

#include "nh/core/memory/size_overflow.hpp"

namespace NH {
namespace {

void flatten(IndexVector& dims, int longDimension) {
  const Index count = numElements(dims);
  std::fill(dims.begin(), dims.end(), 1);
  dims[longDimension] = count;
}

}  // namespace

Index cappedProduct(Index a, Index b) {
  constexpr Index kCap = Index{1} << 31;
  // Both factors are at most 2³¹, so their product is at most 2⁶² and fits 64 bits. A later 0
  // still brings a capped count back to 0.
  return std::min(std::clamp<Index>(a, 0, kCap) * std::clamp<Index>(b, 0, kCap), kCap);
}

Index numElements(const IndexVector& dims) {
  return checkedIntCount(std::accumulate(dims.begin(), dims.end(), Index{1}, cappedProduct));
}

void toColumnDims(IndexVector& dims) { flatten(dims, 0); }

void toRowDims(IndexVector& dims) { flatten(dims, 1); }

bool anyDimExceeds(const IndexVector& windowDims, const IndexVector& dataDims) {
  return !std::equal(windowDims.begin(), windowDims.end(), dataDims.begin(), std::less_equal<>());
}

Range computeOutputExtent(Index dataExtent, Range window, OutputModeEnum outputMode) {
  const Index reach = window.extent - 1;
  switch (outputMode) {
    // For 10 samples and taps from -1 to 1, the reach is 2: valid gives start 1 and extent 8, full
    // gives start -1 and extent 12.
    case OutputModeEnum::Valid: return {-window.start, dataExtent - reach};
    case OutputModeEnum::Full: return {-window.start - reach, dataExtent + reach};
    default: return {0, dataExtent};
  }
}

}  // namespace NH
