// Where a test lays its windows.
#pragma once

#include <algorithm>

#include "simd/windows.hpp"

namespace simd {

inline Index replicate(Index index, Index extent) { return std::clamp<Index>(index, 0, extent - 1); }
inline Index wrap(Index index, Index extent) { return (index % extent + extent) % extent; }

struct Geometry {
  Size image;
  IndexRule outside;
  Size window;
  Area positions;
  Index gap;  ///< Elements between the columns of the image, and of the target.
};

inline Geometry sameSize(Size image, IndexRule outside, Size window, Index gap = 0) {
  return {image, outside, window, {{-window.rows / 2, -window.columns / 2}, image}, gap};
}

/// From the first element to the last, so that a guard page can follow directly.
inline Index span(Size size, Index gap) { return size.columns == 0 ? 0 : size.columns * (size.rows + gap) - gap; }

}  // namespace simd
