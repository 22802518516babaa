/// @file
/// An extent array that stays the host's.
#pragma once

#include "nh/core/index.hpp"

namespace NH {

/// The extents of one of a filter's arrays. The host may change its own copy between steps.
struct HostExtents {
  /// Fills `dims` from the host's array; dimensions that it lacks count as 1.
  /// @throws std::invalid_argument for a negative extent or a null array.
  void read(const char* operation, int nDims);

  const char* name = "";      ///< The argument's name, for error messages.
  int count = 0;              ///< The entries of the host's array.
  const int* host = nullptr;  ///< The host's array.
  IndexVector dims{};         ///< The extents as they were last read.
};

}  // namespace NH
