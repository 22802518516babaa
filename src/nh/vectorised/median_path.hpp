#pragma once

#include <optional>

#include "nh/vectorised/vector_path.hpp"
#include "simd/median.hpp"

namespace NH {

/// The fast path of the median, for float, double and bool.
template <class TInput>
class MedianPath : public VectorPath<TraversableBlock, TInput> {
  using Base = typename MedianPath::VectorPath;
  using Sample = typename Base::Sample;

 public:
  MedianPath(const TraversableBlock& window, const TInput& input)
      : Base(window, input, simd::medianScratchBytes<Sample>) {}

  template <class SectorKind, class General>
  bool compute(const SectorKind& /*sector*/, const LoopBounds& bounds, const Output<Sample>& destination,
               const General& general) {
    const auto fallback = fallbackTo(general, bounds);
    return this->isReady() && simd::median(this->windowsAt(bounds), targetOf(destination, bounds), this->scratch(),
                                           simd::Fallback(fallback));
  }

  /// No filter searches among medians, so that has no vector loop.
  static std::optional<Position> findSmallest(const LoopBounds& /*bounds*/) { return std::nullopt; }
};

}  // namespace NH
