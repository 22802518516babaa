/*
 * Sorts a tile's samples, inverts that order into ranks, and builds the row bands from them. The
 * column band and pivots are only allocated here, since slideOverRanks resets them for each tile.
 */
#include "simd/median_ranks.hpp"

#include <algorithm>

namespace simd {

TileRanks::TileRanks(ScratchCarver& carver, Size window, Size positions) {
  const Index count = elementsOf(coveredBy(window, positions));
  order = carver.take<SortEntry>(count);
  spare = carver.take<SortEntry>(count);
  // The spare block is for cross, whose vector loads can run past the last column's ranks.
  ofSamples = carver.take<Rank>(count + kMedianBlockRows);
  rowBands = carver.take<RankWord>(positions.rows * wordsFor(count));
  columnBand = carver.take<RankWord>(wordsFor(count));
  // Whole vectors are also stored here: with 16 lanes, 20 rows touch 32 entries.
  pivots = carver.take<Rank>(positions.rows + kMedianBlockRows);
  belowPivots = carver.take<Rank>(positions.rows + kMedianBlockRows);
}

template <class T>
void TileRanks::rank(const MedianTile<T>& tile) const {
  const Size covered = tile.covered();
  const Index count = elementsOf(covered);
  sortSamples(tile.samples, count, order, spare);
  for (Rank i = 0; i < count; ++i) ofSamples[order[i].sample] = i;

  const Index words = wordsFor(count);
  RankWord* band = rowBands;
  const auto toggleRow = [&](Index row) { toggle(band, ofSamples + row, covered.columns, covered.rows); };
  std::fill_n(band, words, 0);
  for (Index row = 0; row < tile.window.rows; ++row) toggleRow(row);
  // Each band is the previous one with one row toggled in and one out: for a window of 3 rows, row
  // 3 enters as row 0 leaves.
  for (Index row = tile.window.rows; row < covered.rows; ++row) {
    std::copy_n(band, words, band + words);
    band += words;
    toggleRow(row);
    toggleRow(row - tile.window.rows);
  }
}

template void TileRanks::rank(const MedianTile<float>&) const;
template void TileRanks::rank(const MedianTile<double>&) const;

}  // namespace simd
