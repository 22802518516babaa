// The seam between the median's walk over an image, which is compiled once, and its loops, which are compiled for each
// instruction set.
#pragma once

#include <array>

#include "simd/median_ranks.hpp"

namespace simd {

/// A network gives the medians of `width` neighbouring columns at once. A wider one shares more work but is more code.
struct NetworkShape {
  Size window;
  int width;
};

constexpr int kWidestNetwork = 8;

/// The windows in common use, and those too small to repay the ranking of a tile.
constexpr NetworkShape kNetworkShapes[] = {
    {{1, 1}, 1}, {{1, 2}, 1}, {{1, 3}, 2}, {{1, 4}, 2}, {{1, 5}, 2}, {{2, 1}, 1}, {{3, 1}, 1}, {{4, 1}, 1},
    {{5, 1}, 1}, {{2, 2}, 2}, {{2, 3}, 2}, {{3, 2}, 2}, {{3, 3}, 8}, {{4, 4}, 2}, {{5, 5}, 8}, {{7, 7}, 4},
};

/// Writes `rows` medians, a multiple of kMedianBlockRows, to each of the network's columns.
template <class T>
using NetworkLoop = void (*)(const T* samples, Index stride, Index rows, Target<T> target);

template <class T>
struct MedianLoops {
  /// Whether every way to sort the samples gives the same bits: none is NaN, and the zeros, if any, have one sign.
  bool (*isTotallyOrdered)(const T* samples, Index count);

  /// One for each of kNetworkShapes.
  std::array<NetworkLoop<T>, std::size(kNetworkShapes)> networks;

  /// Writes the medians of a tile of any window, once `ranks` has ranked it.
  void (*slideOverRanks)(const MedianTile<T>& tile, const TileRanks& ranks, Target<T> target);
};

/// The loops for this CPU; null if it has no vector unit.
template <class T>
const MedianLoops<T>* medianLoops();
template <>
const MedianLoops<float>* medianLoops<float>();
template <>
const MedianLoops<double>* medianLoops<double>();

}  // namespace simd
