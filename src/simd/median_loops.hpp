// The seam between the median's walk over an image, which is compiled once, and its loops, which are compiled for each
// instruction set.
#pragma once

#include <array>

#include "simd/median_network.hpp"
#include "simd/median_ranks.hpp"

namespace simd {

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
