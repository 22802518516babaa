// Which sample an index outside the data stands for. A window may be many times wider than the data, so every rule
// holds at any distance.
#pragma once

#include <algorithm>

#include "nh/core/index.hpp"
#include "nh/core/options.hpp"

namespace NH {

/// Maps any index into [0, extent), for an extent of at least 1.
using PadRedirector = Index (*)(Index index, Index extent);

/// … 0 0 | 0 1 2 | 2 2 …
constexpr Index replicateIndex(Index index, Index extent) { return std::clamp<Index>(index, 0, extent - 1); }

/// … 1 2 | 0 1 2 | 0 1 …
constexpr Index circularIndex(Index index, Index extent) {
  const Index remainder = index % extent;
  return remainder < 0 ? remainder + extent : remainder;
}

/// … 1 0 | 0 1 2 | 2 1 …
constexpr Index symmetricIndex(Index index, Index extent) {
  const Index folded = circularIndex(index, 2 * extent);
  return folded < extent ? folded : 2 * extent - 1 - folded;
}

/// Null for constant padding, which reads no sample.
constexpr PadRedirector redirectorOf(PadTypeEnum padType) {
  switch (padType) {
    case PadTypeEnum::Replicate: return replicateIndex;
    case PadTypeEnum::Symmetric: return symmetricIndex;
    case PadTypeEnum::Circular: return circularIndex;
    default: return nullptr;
  }
}

}  // namespace NH
