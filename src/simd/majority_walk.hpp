// The median of logical samples, from running counts of the true ones: along each row, then down those counts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "simd/padded_column.hpp"
#include "simd/scratch_carver.hpp"

namespace simd {

class MajorityWalk {
 public:
  /// Whether the counts of such windows fit their type, and a strip a modest memory.
  static bool accepts(Size window) {
    return window.rows <= kLongestSide && window.columns <= kLongestSide && elementsOf(window) <= kMostTaps;
  }

  MajorityWalk(ScratchCarver& carver, Size window, Size positions)
      : samples_(carver.take<bool>(std::min(positions.rows, kStripRows) + window.rows - 1)),
        rowCounts_(carver.take<Count>(std::min(positions.rows, kStripRows) + window.rows - 1)) {}

  void run(const Windows<bool>& windows, Target<bool> target, Fallback) const {
    const auto& [first, size] = windows.positions;
    for (Index row = 0; row < size.rows; row += kStripRows) {
      const Area strip{{first.row + row, first.column}, {std::min(kStripRows, size.rows - row), size.columns}};
      runStrip({windows.image, windows.window, strip}, {target.data + row, target.stride});
    }
  }

 private:
  using Count = std::int32_t;

  static constexpr Index kStripRows = 2048;
  static constexpr Index kLongestSide = 1 << 21;
  static constexpr Index kMostTaps = 1 << 30;

  void runStrip(const Windows<bool>& strip, Target<bool> target) const {
    const auto [rows, columns] = strip.positions.size;
    std::fill_n(rowCounts_, rows + strip.window.rows - 1, 0);
    for (Index column = 0; column < strip.window.columns - 1; ++column) count<+1>(strip, column);
    for (Index column = 0; column < columns; ++column) {
      count<+1>(strip, column + strip.window.columns - 1);
      vote(strip.window, rows, target.data + column * target.stride);
      count<-1>(strip, column);
    }
  }

  /// Adds `Change` to the count of every row whose sample in `column` is true.
  template <Count Change>
  void count(const Windows<bool>& strip, Index column) const {
    const auto& [first, size] = strip.positions;
    const Index rows = size.rows + strip.window.rows - 1;
    copyPaddedColumn(strip.image, {first.row, first.column + column}, rows, samples_);
    // As bytes, since compilers vectorise no loads of bool.
    const auto* const bytes = reinterpret_cast<const unsigned char*>(samples_);
    Count* const counts = rowCounts_;
    for (Index row = 0; row < rows; ++row) counts[row] += Change * bytes[row];
  }

  void vote(Size window, Index rows, bool* majorities) const {
    const auto needed = static_cast<Count>((elementsOf(window) + 1) / 2);
    const Count* const counts = rowCounts_;
    Count total = std::accumulate(counts, counts + window.rows, 0);
    majorities[0] = total >= needed;
    for (Index row = 1; row < rows; ++row) {
      total += counts[row + window.rows - 1] - counts[row - 1];
      majorities[row] = total >= needed;
    }
  }

  bool* samples_;     ///< One padded column.
  Count* rowCounts_;  ///< For each row of samples, the true ones in the window's columns.
};

}  // namespace simd
