#pragma once

#include <optional>

#include "nh/core/kernel/loop_bounds.hpp"

namespace NH {

/// The seam for a faster way to the same bits, here without one. Each of its operations may decline.
struct NoFastPath {
  template <class... Ignored>
  explicit NoFastPath(const Ignored&... /*ignored*/) {}

  /// Sizes the scratch memory for the current extents.
  static void reserve() {}

  /// Whether it is at its best with the inside and the edges in one sector.
  static bool prefersOneSector() { return false; }

  /// Writes every position of `bounds`, or returns false. May leave parts of them to `general(partBounds)`.
  template <class SectorKind, class Destination, class General>
  static bool compute(const SectorKind& /*sector*/, const LoopBounds& /*bounds*/, const Destination& /*destination*/,
                      const General& /*general*/) {
    return false;
  }

  /// The first position of the smallest value that is not NaN.
  static std::optional<Position> findSmallest(const LoopBounds& /*bounds*/) { return std::nullopt; }
};

}  // namespace NH
