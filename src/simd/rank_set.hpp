// Sets of ranks, one bit to a rank.
#pragma once

#include <array>
#include <cstdint>

#include "simd/windows.hpp"

namespace simd {

using Rank = std::int32_t;
using RankWord = std::uint64_t;

constexpr int kRanksPerWord = 64;

constexpr Index wordsFor(Index ranks) { return (ranks + kRanksPerWord - 1) / kRanksPerWord; }

/// Adds to the set each of `count` ranks, `stride` apart, or removes it if it is there.
inline void toggle(RankWord* set, const Rank* ranks, Index count, Index stride) {
  for (Index i = 0; i < count; ++i) {
    const std::uint32_t rank = ranks[i * stride];
    set[rank / kRanksPerWord] ^= RankWord{1} << rank % kRanksPerWord;
  }
}

inline constexpr auto kSetBitsOfByte = [] {
  std::array<std::array<std::uint8_t, 8>, 256> places{};
  for (int byte = 0; byte < 256; ++byte) {
    for (std::uint8_t bit = 0, n = 0; bit < 8; ++bit) {
      if (byte >> bit & 1) places[byte][n++] = bit;
    }
  }
  return places;
}();

/// The place of the set bit that has `n` set bits below it. Has no branches, since none could be predicted.
inline int nthSetBit(RankWord word, int n) {
  constexpr RankWord kEachByte = 0x0101010101010101;
  RankWord counts = word - (word >> 1 & 0x55 * kEachByte);
  counts = (counts & 0x33 * kEachByte) + (counts >> 2 & 0x33 * kEachByte);
  counts = (counts + (counts >> 4)) & 0x0F * kEachByte;
  const RankWord runningCounts = counts * kEachByte;
  const RankWord bytesBelow = ((0x80 + n) * kEachByte - runningCounts) >> 7 & kEachByte;
  const int shift = static_cast<int>(bytesBelow * kEachByte >> 56) * 8;
  return shift + kSetBitsOfByte[word >> shift & 0xFF][n - (runningCounts << 8 >> shift & 0xFF)];
}

}  // namespace simd
