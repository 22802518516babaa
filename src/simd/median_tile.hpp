// What the ways to find a median start from: a tile of windows whose samples lie side by side, padding included.
#pragma once

#include "simd/windows.hpp"

namespace simd {

/// The loops take rows in whole vectors, whose lanes divide this. What they read past a tile's last row is ignored.
constexpr Index kMedianBlockRows = 16;

/// The rectangle of samples that lies under the windows at `positions`.
constexpr Size coveredBy(Size window, Size positions) {
  return {positions.rows + window.rows - 1, positions.columns + window.columns - 1};
}

constexpr Index elementsOf(Size size) { return size.rows * size.columns; }

template <class T>
struct MedianTile {
  const T* samples;  ///< Column-major, without gaps.
  Size window;
  Size positions;

  Size covered() const { return coveredBy(window, positions); }
};

}  // namespace simd
