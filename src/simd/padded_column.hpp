// Pads a column once, so that the loops that read it know no borders.
#pragma once

#include <algorithm>

#include "simd/windows.hpp"

namespace simd {

/// Copies `rows` samples of the endless image, from `first` downwards.
template <class T>
void copyPaddedColumn(const Image<T>& image, Point first, Index rows, T* out) {
  const bool columnIsInside = 0 <= first.column && first.column < image.size.columns && image.size.rows > 0;
  if (!columnIsInside && !image.outside) {
    std::fill_n(out, rows, image.padValue);
    return;
  }
  const Index column = columnIsInside ? first.column : image.outside(first.column, image.size.columns);
  const T* samples = image.data + column * image.stride;
  const auto pad = [&](Index begin, Index end) {
    for (Index i = begin; i < end; ++i) {
      out[i] = image.outside ? samples[image.outside(first.row + i, image.size.rows)] : image.padValue;
    }
  };

  const Index insideBegin = std::clamp<Index>(-first.row, 0, rows);
  const Index insideEnd = std::clamp<Index>(image.size.rows - first.row, 0, rows);
  pad(0, insideBegin);
  if (insideBegin < insideEnd) {
    std::copy_n(samples + (first.row + insideBegin), insideEnd - insideBegin, out + insideBegin);
  }
  pad(insideEnd, rows);
}

}  // namespace simd
