// Slides a column of windows across a ranked tile. A window's median lies near that of its neighbour, so each row keeps
// count of its ranks below a pivot close to the last median, and searches from there.
//
// Part of median_loops.cpp, which includes it once for each instruction set.

HWY_BEFORE_NAMESPACE();
namespace simd::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

/// The place of the set bit that has `n` set bits below it.
HWY_INLINE Index nthSetBit(RankWord word, Rank n) {
#if HWY_ARCH_X86_64 && HWY_TARGET <= HWY_AVX2 && !defined(HWY_DISABLE_BMI2_FMA)
  word = _pdep_u64(RankWord{1} << n, word);
#else
  for (; n > 0; --n) word &= word - 1;
#endif
  return hwy::Num0BitsBelowLS1Bit_Nonzero64(word);
}

/// A word in the set of one window's ranks.
struct RankCursor {
  const RankWord* rowBand;
  const RankWord* columnBand;
  Index word;
  Rank below;  ///< The window's ranks in earlier words.

  HWY_INLINE RankWord membersOf(Index index) const { return rowBand[index] & columnBand[index]; }
  HWY_INLINE Rank memberCount() const { return static_cast<Rank>(hwy::PopCount(membersOf(word))); }

  /// Moves to the window's rank that has `n` others below it, and returns it.
  HWY_INLINE Index seek(Rank n) {
    // Most moves are of one word or none, at random, so the first is made without a branch.
    const bool back = n < below;
    word -= back;
    const bool forth = n >= below + memberCount();
    below += (forth - back) * memberCount();
    word += forth;

    while (n < below) {
      --word;
      below -= memberCount();
    }
    while (n >= below + memberCount()) {
      below += memberCount();
      ++word;
    }
    return word * kRanksPerWord + nthSetBit(membersOf(word), n - below);
  }

  /// The window's next rank above `rank`, which lies in this word. There must be one.
  HWY_INLINE Index after(Index rank) const {
    const RankWord above = ~RankWord{1} << (rank - word * kRanksPerWord);
    const bool inLaterWord = (membersOf(word) & above) == 0;
    Index next = word + inLaterWord;
    while (membersOf(next) == 0) ++next;
    return next * kRanksPerWord +
           hwy::Num0BitsBelowLS1Bit_Nonzero64(membersOf(next) & (above | -RankWord{inLaterWord}));
  }
};

enum class Crossing { Enters, Leaves };

/// Takes a column of samples into the windows of all rows, or out of them.
HWY_NOINLINE void cross(Crossing crossing, const TileRanks& ranks, Index column, Index windowRows, Index rows) {
  const Index sampleRows = rows + windowRows - 1;
  const Rank* const columnRanks = ranks.ofSamples + column * sampleRows;
  toggle(ranks.columnBand, columnRanks, sampleRows, 1);

  const hn::CappedTag<Rank, kMedianBlockRows> tag;
  for (Index row = 0; row < rows; row += hn::Lanes(tag)) {
    const auto pivots = hn::Load(tag, ranks.pivots + row);
    auto count = hn::Zero(tag);
    for (Index tap = 0; tap < windowRows; ++tap) {
      count -= hn::VecFromMask(tag, hn::LoadU(tag, columnRanks + row + tap) < pivots);
    }
    const auto below = hn::Load(tag, ranks.belowPivots + row);
    hn::Store(crossing == Crossing::Enters ? below + count : below - count, tag, ranks.belowPivots + row);
  }
}

template <class T>
void slideOverRanks(const MedianTile<T>& tile, const TileRanks& ranks, Target<T> target) {
  const auto [samples, window, positions] = tile;
  const Index words = wordsFor(elementsOf(tile.covered()));
  const auto taps = static_cast<Rank>(elementsOf(window));
  std::fill_n(ranks.columnBand, words, 0);
  std::fill_n(ranks.pivots, positions.rows, static_cast<Rank>(words / 2 * kRanksPerWord));
  std::fill_n(ranks.belowPivots, positions.rows, 0);

  for (Index column = 0; column < window.columns - 1; ++column) {
    cross(Crossing::Enters, ranks, column, window.rows, positions.rows);
  }
  for (Index column = 0; column < positions.columns; ++column) {
    cross(Crossing::Enters, ranks, column + window.columns - 1, window.rows, positions.rows);
    for (Index row = 0; row < positions.rows; ++row) {
      RankCursor cursor{ranks.rowBands + row * words, ranks.columnBand,
                        static_cast<std::uint32_t>(ranks.pivots[row]) / kRanksPerWord, ranks.belowPivots[row]};
      const Index middle = cursor.seek((taps - 1) / 2);
      T median = samples[ranks.order[middle].sample];
      if (taps % 2 == 0) median = (samples[ranks.order[cursor.after(middle)].sample] + median) * T{0.5};
      target.data[column * target.stride + row] = median;
      ranks.pivots[row] = static_cast<Rank>(cursor.word * kRanksPerWord);
      ranks.belowPivots[row] = cursor.below;
    }
    cross(Crossing::Leaves, ranks, column, window.rows, positions.rows);
  }
}

}  // namespace
}  // namespace simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
