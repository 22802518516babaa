/*
 * Sorts the indices of samples by value, without moving the samples. sortSamples numbers the
 * entries and sortEntries orders them: short runs by insertion, longer ones by a radix sort over
 * the leading bits in which their keys differ. Runs that are still tied go through sortEntries
 * again. Each step is stable, so equal samples keep ascending indices.
 */
#include "simd/sample_order.hpp"

#include <hwy/base.h>

#include <algorithm>
#include <array>
#include <utility>

namespace simd {
namespace {

constexpr int kDigitBits = 8;
constexpr int kDigitsPerRound = 3;  // Enough to tell most samples of a tile apart.
constexpr Index kLongestInsertionSort = 32;

using Histogram = std::array<std::uint32_t, 1 << kDigitBits>;

/// An integer that orders as `value` does, and that keeps its trailing zero bits.
template <class T>
hwy::MakeUnsigned<T> keyOf(T value) {
  hwy::MakeUnsigned<T> bits;
  hwy::CopySameSize(&value, &bits);
  // Negation reverses the order of the negative values, puts them below the positive ones and
  // gives −0 the key of +0. As floats, −1 becomes 0x40800000 and 1 becomes 0xBF800000. A
  // complement would turn the trailing zeros into ones.
  return bits & hwy::SignMask<T>() ? -bits : bits | hwy::SignMask<T>();
}

std::uint32_t digitOf(SortEntry entry, int place) {
  return entry.digits >> (place * kDigitBits) & ((1 << kDigitBits) - 1);
}

template <class T>
void insertionSort(const T* samples, SortEntry* entries, Index count) {
  for (Index i = 1; i < count; ++i) {
    const SortEntry entry = entries[i];
    Index place = i;
    // The strict comparison leaves equal samples in their order.
    for (; place > 0 && samples[entries[place - 1].sample] > samples[entry.sample]; --place) {
      entries[place] = entries[place - 1];
    }
    entries[place] = entry;
  }
}

/// A radix sort by the `Digits` digits of the keys above bit `shift`.
template <int Digits, class T>
void sortByDigits(const T* samples, SortEntry* entries, SortEntry* spare, Index count, int shift) {
  SortEntry* from = Digits % 2 == 0 ? entries : spare;  // So that the last pass ends in `entries`.
  SortEntry* to = Digits % 2 == 0 ? spare : entries;
  std::array<Histogram, Digits> places{};
  for (Index i = 0; i < count; ++i) {
    const std::uint32_t sample = entries[i].sample;
    const SortEntry entry{sample, static_cast<std::uint32_t>(keyOf(samples[sample]) >> shift)};
    from[i] = entry;
    // Counts do not depend on the order of the entries, so one reading serves all passes.
    for (int place = 0; place < Digits; ++place) ++places[place][digitOf(entry, place)];
  }
  for (int place = 0; place < Digits; ++place) {
    std::uint32_t total = 0;
    // Turns counts into first places: 3, 0, 2 become 0, 3, 3.
    for (std::uint32_t& bucket : places[place]) total += std::exchange(bucket, total);
    for (Index i = 0; i < count; ++i) {
      const SortEntry entry = from[i];
      // Going forwards keeps entries with equal digits in order, which preserves the work of the
      // passes before.
      to[places[place][digitOf(entry, place)]++] = entry;
    }
    std::swap(from, to);
  }
}

/// Sorts by the leading bits in which the keys differ, then by the same rule the runs that those leave tied.
template <class T>
void sortEntries(const T* samples, SortEntry* entries, SortEntry* spare, Index count) {
  if (count <= kLongestInsertionSort) return insertionSort(samples, entries, count);

  const std::uint64_t firstKey = keyOf(samples[entries[0].sample]);
  std::uint64_t differing = 0;
  for (Index i = 1; i < count; ++i) differing |= keyOf(samples[entries[i].sample]) ^ firstKey;
  if (differing == 0) return;

  // Bits outside `begin` to `end` are the same in all keys and need no pass. The whole numbers 0
  // to 255 as floats differ in bits 16 to 30 alone, so two passes settle them.
  const int begin = static_cast<int>(hwy::Num0BitsBelowLS1Bit_Nonzero64(differing));
  const int end = 64 - static_cast<int>(hwy::Num0BitsAboveMS1Bit_Nonzero64(differing));
  if (end - begin <= 2 * kDigitBits) return sortByDigits<2>(samples, entries, spare, count, begin);

  const int shift = std::max(begin, end - kDigitsPerRound * kDigitBits);
  sortByDigits<kDigitsPerRound>(samples, entries, spare, count, shift);
  // No lower bit differs, so entries that are still tied are equal samples.
  if (shift == begin) return;

  const auto tied = [](SortEntry a, SortEntry b) { return a.digits == b.digits; };
  SortEntry* const last = entries + count;
  for (SortEntry* run = std::adjacent_find(entries, last, tied); run != last;) {
    // The first two entries are known to be tied, so the search starts behind them.
    SortEntry* const next = std::find_if_not(run + 2, last, [&](SortEntry entry) { return tied(entry, *run); });
    // The keys of a run agree from bit `shift` upwards, so each level has at least 24 fewer bits
    // to look at. The spare is free again, because the last pass ended in `entries`.
    sortEntries(samples, run, spare, next - run);
    run = std::adjacent_find(next, last, tied);
  }
}

}  // namespace

// `order` and `spare` each need room for `count` entries, and the indices must fit in 32 bits.
template <class T>
void sortSamples(const T* samples, Index count, SortEntry* order, SortEntry* spare) {
  for (Index i = 0; i < count; ++i) order[i] = {static_cast<std::uint32_t>(i), 0};
  sortEntries(samples, order, spare, count);
}

template void sortSamples(const float*, Index, SortEntry*, SortEntry*);
template void sortSamples(const double*, Index, SortEntry*, SortEntry*);

}  // namespace simd
