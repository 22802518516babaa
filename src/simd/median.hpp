// The median of every window, for float, double and bool.
#pragma once

#include "simd/scratch.hpp"
#include "simd/windows.hpp"

namespace simd {

/// The scratch that serves any call with this window and with no more than `positions`.
template <class T>
std::size_t medianScratchBytes(Size window, Size positions);

/// Writes the middle value of every window, or (upper + lower) × 0.5 of its two middle values; for bool, the majority.
/// Where a window holds a NaN or zeros of both signs the result depends on the steps of the selection, so those areas
/// go to `fallback`. Returns false if it declines, and has then written nothing.
template <class T>
bool median(const Windows<T>& windows, Target<T> target, ScratchView scratch, Fallback fallback);

}  // namespace simd
