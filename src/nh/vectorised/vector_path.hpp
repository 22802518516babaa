#pragma once

#include <cstddef>

#include "nh/vectorised/sector_windows.hpp"
#include "simd/scratch.hpp"

namespace NH {

/// What the fast paths through the vector loops share: their scratch memory, and whether the extents suit the loop.
template <class TWindow, class TInput>
class VectorPath {
 public:
  using Sample = typename TInput::Sample;

  void reserve() {
    const simd::Size positions = mostPositions(window_, input_.dataBlock);
    const bool hasWork = window_.count > 0 && positions.rows > 0 && positions.columns > 0;
    const std::size_t bytes = hasWork ? scratchBytes_(planeOf(window_), positions) : 0;
    scratch_.reserve(bytes);
    isReady_ = bytes > 0;
  }

  bool prefersOneSector() const { return TInput::kIsPadded && isReady_ && simd::available(); }

 protected:
  /// The scratch that a loop needs; 0 if it does not take such extents.
  using ScratchBytes = std::size_t (*)(simd::Size window, simd::Size positions);

  VectorPath(const TWindow& window, const TInput& input, ScratchBytes scratchBytes)
      : window_(window), input_(input), scratchBytes_(scratchBytes) {}

  bool isReady() const { return isReady_; }
  simd::ScratchView scratch() { return scratch_.view(); }
  simd::Windows<Sample> windowsAt(const LoopBounds& bounds) const { return windowsOf(input_, window_, bounds); }

  const TWindow& window_;
  const TInput& input_;

 private:
  ScratchBytes scratchBytes_;
  simd::Scratch scratch_;
  bool isReady_ = false;
};

}  // namespace NH
