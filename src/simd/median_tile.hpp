// What the ways to find a median start from: a tile of windows whose samples lie side by side, padding included.
#pragma once

#include "simd/windows.hpp"

namespace simd {

/// The loops take rows in whole vectors, whose lanes divide this. What they read past a tile's last row is ignored.
constexpr Index kMedianBlockRows = 16;

template <class T>
struct MedianTile {
  const T* samples;  ///< Column-major, without gaps.
  Size window;
  Size positions;

  Size covered() const { return coveredBy(window, positions); }
};

}  // namespace simd
