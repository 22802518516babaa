// A sector, in the terms of the vector loops.
#pragma once

#include "nh/core/data/data_block.hpp"
#include "nh/core/kernel/loop_bounds.hpp"
#include "simd/windows.hpp"

namespace NH {

/// A block of one dimension is a single column.
inline simd::Size planeOf(const Block& block) { return {block.dims[0], block.nDims() > 1 ? block.dims[1] : 1}; }

/// As many positions as any pass can have that reads windows: those of the full output.
inline simd::Size mostPositions(const Block& window, const Block& input) {
  return {input.dims[0] + window.dims[0] - 1, input.dims[1] + window.dims[1] - 1};
}

template <class TInput>
simd::Windows<typename TInput::Sample> windowsOf(const TInput& input, const Block& window, const LoopBounds& bounds) {
  const auto& block = input.dataBlock;
  const Position first = bounds.windowAt(bounds.first);
  return {{block.data->data(), planeOf(block), block.dims[0], input.redirector, *input.padValue},
          planeOf(window),
          {{first.row, first.column}, {bounds.rows(), bounds.columns()}}};
}

template <class T>
simd::Target<T> targetOf(const Output<T>& destination, const LoopBounds& bounds) {
  return {&destination.elementAt(bounds.first.row, bounds.first.column), destination.dims[0]};
}

inline Position positionOf(const LoopBounds& bounds, simd::Point point) {
  return {bounds.first.row + point.row, bounds.first.column + point.column};
}

/// The function for a simd::Fallback: gives `general` the bounds of the area that a loop leaves to it.
template <class General>
auto fallbackTo(const General& general, const LoopBounds& bounds) {
  return [&](const simd::Area& area) {
    const Position first = positionOf(bounds, area.first);
    general(LoopBounds{first, {first.row + area.size.rows - 1, first.column + area.size.columns - 1}, bounds.offset});
  };
}

}  // namespace NH
