// Along each dimension the output positions fall into five bands, by where their windows lie:
//
//     LowOutside | LowBoundary |    Inside    | HighBoundary | HighOutside
//
// A sector is a box of positions: one band in every dimension.
#pragma once

#include <cstdint>

#include "nh/core/geometry/block.hpp"
#include "nh/core/memory/named_buffer.hpp"

namespace NH {

/// Numbered in the order in which they are stored and walked. Under a window wider than the data, the middle band holds
/// the positions that cross both edges instead.
enum Band : int { Inside, LowBoundary, HighBoundary, LowOutside, HighOutside };
constexpr int kBandCount = 5;

/// A plan's vectors live in the host's memory, as 32-bit integers.
using PlanVector = NamedBuffer<std::int32_t>;

/// One band in every dimension.
struct Margins {
  PlanVector width;
  PlanVector loc;
};

struct Sector : Traversable<PlanVector> {};

/// Every window lies wholly in the data.
struct InsideSector : Sector {};

/// A sector whose windows leave the data, with the dimensions in which they do so, in rising order. The lists are
/// there for the host, in its work vectors: the kernels test every tap's range instead.
struct OuterSector : Sector {
  int preEdgeCount = 0;
  PlanVector preEdgeDims;  ///< Below the first index.
  int postEdgeCount = 0;
  PlanVector postEdgeDims;  ///< Beyond the last index.
};

/// The windows lie partly outside the data.
struct BoundarySector : OuterSector {};

/// The windows lie wholly outside the data.
struct OutsideSector : OuterSector {};

}  // namespace NH
