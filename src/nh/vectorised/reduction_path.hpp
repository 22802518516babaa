#pragma once

#include <optional>

#include "nh/core/kernel/algorithm.hpp"
#include "nh/vectorised/sector_windows.hpp"
#include "simd/reduce.hpp"

namespace NH {

/// The fast path of the algorithms that reduce a window against weights: product sums and distances.
template <class TWeight, class TInput>
class ReductionPath {
 public:
  using Sample = typename TInput::Sample;

  ReductionPath(const TraversableDataBlock<TWeight>& window, const TInput& input, simd::Reduction reduction,
                bool reversed = false)
      : window_(window), input_(input), reversed_(reversed), reduction_(reduction) {}

  void reserve() {
    const simd::Size positions = mostPositions(window_, input_.dataBlock);
    const bool hasWork = window_.count > 0 && positions.rows > 0 && positions.columns > 0;
    const std::size_t bytes = hasWork ? simd::reduceScratchBytes<TWeight, Sample>(planeOf(window_), positions) : 0;
    scratch_.reserve(bytes);
    isReady_ = bytes > 0;
  }

  bool prefersOneSector() const { return TInput::kIsPadded && isReady_ && simd::available(); }

  template <class SectorKind, class TOut, class General>
  bool compute(const SectorKind& /*sector*/, const LoopBounds& bounds, const Output<TOut>& destination,
               const General& general) {
    const auto fallback = fallbackTo(general, bounds);
    return isReady_ && simd::reduce(reduction_, windowsOf(input_, window_, bounds), weights(),
                                    targetOf(destination, bounds), scratch_.view(), simd::Fallback(fallback));
  }

  std::optional<Position> findSmallest([[maybe_unused]] const LoopBounds& bounds) {
    if constexpr (!isComplex<typename TInput::Value>) {
      if (!isReady_) return std::nullopt;
      const auto found = simd::findSmallest(reduction_, windowsOf(input_, window_, bounds), weights(), scratch_.view());
      if (found) return positionOf(bounds, *found);
    }
    return std::nullopt;
  }

  /// The weights' norm, for the normalised sum.
  double norm = 0;

 protected:
  const TraversableDataBlock<TWeight>& window_;
  const TInput& input_;
  bool reversed_;

 private:
  simd::Weights<TWeight> weights() const { return {window_.data->data(), reversed_, norm}; }

  simd::Reduction reduction_;
  simd::Scratch scratch_;
  bool isReady_ = false;
};

}  // namespace NH
