// Ranks a tile's samples once, for all the windows that share them.
//
// A band is the set of the ranks in as many whole rows, or whole columns, as a window has. The ranks in a window are
// then those that its row band and its column band have in common, and its median is the sample of the middle one.
#pragma once

#include "simd/median_tile.hpp"
#include "simd/rank_set.hpp"
#include "simd/sample_order.hpp"
#include "simd/scratch_carver.hpp"

namespace simd {

struct TileRanks {
  /// Takes the arrays for tiles of up to `positions`.
  TileRanks(ScratchCarver& carver, Size window, Size positions);

  /// Fills `order`, `ofSamples` and `rowBands`.
  template <class T>
  void rank(const MedianTile<T>& tile) const;

  SortEntry* order;  ///< The samples by rank. Equal samples have different ranks.
  SortEntry* spare;
  Rank* ofSamples;     ///< Laid out like the samples.
  RankWord* rowBands;  ///< One for each row of positions, without gaps.

  // What moves with the windows as they slide from column to column.
  RankWord* columnBand;
  Rank* pivots;       ///< For each row, the first rank of the word that held its last median.
  Rank* belowPivots;  ///< For each row, how many ranks in its window are below its pivot.
};

}  // namespace simd
