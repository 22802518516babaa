// Windows reduced against weights: product sums and distances. Each lane takes the taps of its own window in storage
// order, one rounded operation at a time, so the values are those of a plain loop to the bit.
//
// TWeight and TSample are float or double, or complex numbers over the same type, in any mix. A call that returns
// false or nothing has declined and has written nothing.
#pragma once

#include <optional>

#include "simd/scratch.hpp"
#include "simd/windows.hpp"

namespace simd {

enum class Reduction {
  ProductSum,            ///< Σ sample × weight, from +0.
  ContinuedProductSum,   ///< The same, from the value that the target holds. Real data only.
  NormalisedProductSum,  ///< The product sum over (√Σ|sample|² × `norm`); +0 where that divisor is zero.
  AbsoluteDifferences,   ///< Σ (sample > weight ? sample − weight : weight − sample). Real data only.
  SquaredDifferences,    ///< Σ (sample − weight)². Real data only.
  LargestDifference,     ///< The first absolute difference, replaced by every greater one. Real data only.
};

template <class T>
struct Weights {
  const T* data;  ///< One for each tap, column-major.
  bool reversed;  ///< The first tap takes the last weight.
  double norm;    ///< For the normalised sum; exact in the precision of T.
};

template <class TWeight, class TSample>
using Reduced = decltype(TWeight{} * TSample{});

/// The scratch that serves any call with this window and with no more than `positions`. It is 0 where tens of megabytes
/// would not do; such calls decline.
template <class TWeight, class TSample>
std::size_t reduceScratchBytes(Size window, Size positions);

/// Writes the value of every window. Complex values that need the recovery of infinities go to `fallback`.
template <class TWeight, class TSample>
bool reduce(Reduction reduction, const Windows<TSample>& windows, const Weights<TWeight>& weights,
            Target<Reduced<TWeight, TSample>> target, ScratchView scratch, Fallback fallback);

/// Finds the first position, in storage order and counted from the first one, whose value is the smallest that is not
/// NaN; the first position of all if every value is NaN. Real data only.
template <class T>
std::optional<Point> findSmallest(Reduction reduction, const Windows<T>& windows, const Weights<T>& weights,
                                  ScratchView scratch);

}  // namespace simd
