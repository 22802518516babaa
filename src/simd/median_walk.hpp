// Cuts a rectangle of positions into tiles, pads each, and hands it to a network, to the ranks or to the fallback.
#pragma once

#include <algorithm>
#include <optional>

#include "simd/median_loops.hpp"
#include "simd/padded_column.hpp"

namespace simd {

template <class T>
class MedianWalk {
 public:
  /// Whether a tile of such windows has few enough samples to be worth its memory.
  static bool accepts(Size window) {
    if (window.rows > kMostSamples || window.columns > kMostSamples) return false;
    return elementsOf(coveredBy(window, largestTile(window))) <= kMostSamples;
  }

  MedianWalk(ScratchCarver& carver, Size window, Size positions) : network_(findNetwork(window)) {
    const Size largest = largestTile(window);
    tile_ = {std::min(largest.rows, positions.rows), std::min(largest.columns, positions.columns)};
    const Size inWholeBlocks{roundUp(tile_.rows, kMedianBlockRows), roundUp(tile_.columns, kWidestNetwork)};
    samples_ = carver.take<T>(elementsOf(coveredBy(window, inWholeBlocks)));
    if (!network_) ranks_.emplace(carver, window, tile_);
  }

  void run(const Windows<T>& windows, Target<T> target, Fallback fallback) const {
    const auto [rows, columns] = windows.positions.size;
    for (Index column = 0; column < columns; column += tile_.columns) {
      for (Index row = 0; row < rows; row += tile_.rows) {
        const Area area{{row, column}, {std::min(tile_.rows, rows - row), std::min(tile_.columns, columns - column)}};
        const MedianTile<T> tile = gather(windows, area);
        const Target<T> part{target.data + column * target.stride + row, target.stride};
        if (!loops_->isTotallyOrdered(tile.samples, elementsOf(tile.covered()))) {
          fallback(area);
        } else if (network_) {
          applyNetwork(tile, part);
        } else {
          ranks_->rank(tile);
          loops_->slideOverRanks(tile, *ranks_, part);
        }
      }
    }
  }

 private:
  static constexpr Index kMostSamples = 1 << 21;

  static std::optional<std::size_t> findNetwork(Size window) {
    for (std::size_t shape = 0; shape < std::size(kNetworkShapes); ++shape) {
      const Size served = kNetworkShapes[shape].window;
      if (served.rows == window.rows && served.columns == window.columns) return shape;
    }
    return std::nullopt;
  }

  /// A network's tile stays in the nearest caches. A larger ranked tile shares more of its sort among its windows, but
  /// spreads their ranks thinner, which lengthens every search.
  static Size largestTile(Size window) {
    if (findNetwork(window)) return {1024 / sizeof(T), 32};
    const auto side = [](Index taps) { return std::min<Index>(roundUp(2 * taps, kMedianBlockRows), 128); };
    return {side(window.rows), side(window.columns)};
  }

  MedianTile<T> gather(const Windows<T>& windows, const Area& area) const {
    const MedianTile<T> tile{samples_, windows.window, area.size};
    const Point first{windows.positions.first.row + area.first.row, windows.positions.first.column + area.first.column};
    const auto [rows, columns] = tile.covered();
    for (Index column = 0; column < columns; ++column) {
      copyPaddedColumn(windows.image, {first.row, first.column + column}, rows, samples_ + column * rows);
    }
    return tile;
  }

  void applyNetwork(const MedianTile<T>& tile, Target<T> target) const {
    const NetworkLoop<T> loop = loops_->networks[*network_];
    const Index width = kNetworkShapes[*network_].width;
    const Index stride = tile.covered().rows;
    const auto [rows, columns] = tile.positions;
    for (Index column = 0; column < columns; column += width) {
      const T* const samples = tile.samples + column * stride;
      T* const medians = target.data + column * target.stride;
      const Index wholeRows = column + width <= columns ? rows - rows % kMedianBlockRows : 0;
      loop(samples, stride, wholeRows, {medians, target.stride});

      // A block that the tile does not fill would write outside the target.
      for (Index row = wholeRows; row < rows; row += kMedianBlockRows) {
        T block[kWidestNetwork * kMedianBlockRows];
        loop(samples + row, stride, kMedianBlockRows, {block, kMedianBlockRows});
        for (Index i = 0; i < std::min(width, columns - column); ++i) {
          std::copy_n(block + i * kMedianBlockRows, std::min(kMedianBlockRows, rows - row),
                      medians + i * target.stride + row);
        }
      }
    }
  }

  const MedianLoops<T>* loops_ = medianLoops<T>();
  std::optional<std::size_t> network_;
  std::optional<TileRanks> ranks_;  ///< Where there is no network.
  Size tile_;
  T* samples_;
};

}  // namespace simd
