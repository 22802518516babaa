/*
 * Offers vector loops for computing a reduction at each position and for finding the smallest one.
 * Both entry points first ask isReady() and then pass the same windows, weights and scratch memory
 * to the simd library. A false or empty result means that the path gives no answer.
 */
#pragma once

#include <optional>

#include "nh/core/kernel/algorithm.hpp"
#include "nh/vectorised/vector_path.hpp"
#include "simd/reduce.hpp"

namespace NH {

/// The fast path of the algorithms that reduce a window against weights: product sums and distances.
template <class TWeight, class TInput>
class ReductionPath : public VectorPath<TraversableDataBlock<TWeight>, TInput> {
  using Base = typename ReductionPath::VectorPath;

 public:
  ReductionPath(const TraversableDataBlock<TWeight>& window, const TInput& input, simd::Reduction reduction,
                bool reversed = false)
      : Base(window, input, simd::reduceScratchBytes<TWeight, typename Base::Sample>),
        reversed_(reversed),
        reduction_(reduction) {}

  // The general loop is wrapped for the same bounds and handed to the vector code as its fallback.
  // If the path is not ready, the short circuit keeps simd::reduce() from running at all.
  template <class SectorKind, class TOut, class General>
  bool compute(const SectorKind& /*sector*/, const LoopBounds& bounds, const Output<TOut>& destination,
               const General& general) {
    const auto fallback = fallbackTo(general, bounds);
    return this->isReady() && simd::reduce(reduction_, this->windowsAt(bounds), weights(),
                                           targetOf(destination, bounds), this->scratch(), simd::Fallback(fallback));
  }

  // Complex values get no answer here, whatever the reduction.
  std::optional<Position> findSmallest([[maybe_unused]] const LoopBounds& bounds) {
    if constexpr (!isComplex<typename TInput::Value>) {
      if (!this->isReady()) return std::nullopt;
      const auto found = simd::findSmallest(reduction_, this->windowsAt(bounds), weights(), this->scratch());
      if (found) return positionOf(bounds, *found);
    }
    return std::nullopt;
  }

  /// The weights' norm, for the normalised sum.
  double norm = 0;

 protected:
  bool reversed_;

 private:
  // Built anew for each call, so a changed `norm` takes effect at the next one.
  simd::Weights<TWeight> weights() const { return {this->window_.data->data(), reversed_, norm}; }

  simd::Reduction reduction_;
};

}  // namespace NH
