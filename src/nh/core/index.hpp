#pragma once

#include <cstddef>
#include <vector>

namespace NH {

/// An index, extent or position. Twice as wide as the caller's, so that no sum or product of two of those overflows.
using Index = std::ptrdiff_t;
static_assert(sizeof(Index) == 8, "NH needs a 64-bit platform");

/// One entry for each dimension. Dimension 0 is the contiguous one.
using IndexVector = std::vector<Index>;

}  // namespace NH
