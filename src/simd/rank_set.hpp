// Sets of ranks, one bit to a rank.
#pragma once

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

}  // namespace simd
