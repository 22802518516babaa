// Sorts a tile's samples in linear time, whatever their distribution.
#pragma once

#include <cstdint>

#include "simd/windows.hpp"

namespace simd {

struct SortEntry {
  std::uint32_t sample;  ///< An index into the samples.
  std::uint32_t digits;  ///< The sort's own.
};

/// Lists the samples in `order` from the smallest to the largest; none may be NaN. `spare` holds `count` entries too.
template <class T>
void sortSamples(const T* samples, Index count, SortEntry* order, SortEntry* spare);

}  // namespace simd
