// Arithmetic on extent vectors.
#pragma once

#include "nh/core/index.hpp"
#include "nh/core/options.hpp"

namespace NH {

/// a × b for counts. The result stops growing once it is too large for any array, so it never wraps.
Index cappedProduct(Index a, Index b);

/// The elements of an array; none if an extent is 0 or less. Raises the size-overflow exception from 2³¹ on.
Index numElements(const IndexVector& dims);

/// Flattens `dims` to [n, 1, 1, …].
void toColumnDims(IndexVector& dims);

/// Flattens `dims` to [1, n, 1, …].
void toRowDims(IndexVector& dims);

/// Whether the window is larger than the data in some dimension, so that it never lies wholly inside.
bool anyDimExceeds(const IndexVector& windowDims, const IndexVector& dataDims);

/// The tap that lies on the output position: the middle one, or the first of the middle two.
constexpr Index windowOrigin(Index extent) { return (extent - 1) >> 1; }

/// The positions [start, start + extent) of one dimension. Empty if `extent` is 0 or less.
struct Range {
  Index start;
  Index extent;
};

/// The output positions over data that start at 0. `window` is the range of the taps around their position.
Range computeOutputExtent(Index dataExtent, Range window, OutputModeEnum outputMode);

}  // namespace NH
