// The reductions by their definitions, one window at a time.
#pragma once

#include <cmath>
#include <complex>
#include <optional>
#include <type_traits>

#include "simd/reduce.hpp"

namespace reference {

using simd::Index;
using simd::Reduction;

// A rule maps both indices, and the pad value then plays no part; without one, indices outside
// read the pad value. Row -1 of 9 becomes 0 with replicate and 8 with wrap. An image that has a
// rule must not be empty, since wrap divides by the extent.
template <class T>
T sampleAt(const simd::Image<T>& image, Index row, Index column) {
  if (image.outside) {
    return image.data[image.outside(row, image.size.rows) + image.outside(column, image.size.columns) * image.stride];
  }
  const bool inside = row >= 0 && row < image.size.rows && column >= 0 && column < image.size.columns;
  return inside ? image.data[row + column * image.stride] : image.padValue;
}

// Serves real pairs and mixed pairs of real and complex; two complex numbers of one type go to the
// more specialised overload below.
template <class A, class B>
auto times(A a, B b) {
  return a * b;
}

/// Without the recovery of infinities.
template <class T>
std::complex<T> times(std::complex<T> x, std::complex<T> k) {
  return {x.real() * k.real() - x.imag() * k.imag(), x.real() * k.imag() + x.imag() * k.real()};
}

template <class T>
bool isFinite(T value) {
  return std::isfinite(std::real(value)) && std::isfinite(std::imag(value));
}

/// The value of the window at `position`, counted from the first; nothing where it has to go to the fallback.
template <class TWeight, class TSample, class Result = simd::Reduced<TWeight, TSample>>
std::optional<Result> reduce(Reduction reduction, const simd::Windows<TSample>& windows,
                             const simd::Weights<TWeight>& weights, simd::Point position, Result held) {
  using Real = decltype(std::real(held));
  constexpr bool kReal = std::is_same_v<Result, Real>;
  const auto& [image, window, positions] = windows;
  const Index taps = window.rows * window.columns;

  // A continued sum starts from what the target already holds, the other reductions from zero.
  Result total = reduction == Reduction::ContinuedProductSum ? held : Result{};
  Real energy = 0;
  for (Index tap = 0; tap < taps; ++tap) {
    const TSample x = sampleAt(image, positions.first.row + position.row + tap % window.rows,
                               positions.first.column + position.column + tap / window.rows);
    // Reversed weights are read from the last to the first, while the samples keep their order
    // down each column.
    const TWeight k = weights.data[weights.reversed ? taps - 1 - tap : tap];
    energy += std::real(x) * std::real(x) + std::imag(x) * std::imag(x);
    Result next = total + times(x, k);
    // Distances need an ordering, which complex numbers lack, so this branch is compiled for real
    // results only.
    if constexpr (kReal) {
      const Real distance = x > k ? x - k : k - x;
      if (reduction == Reduction::AbsoluteDifferences) next = total + distance;
      if (reduction == Reduction::SquaredDifferences) next = total + (x - k) * (x - k);
      // The first tap sets the start. A NaN there stays, because no distance compares greater than
      // it, whereas a later NaN is passed over.
      if (reduction == Reduction::LargestDifference) next = tap == 0 || distance > total ? distance : total;
    }
    total = next;
  }

  if (reduction == Reduction::NormalisedProductSum) {
    const Real divisor = std::sqrt(energy) * static_cast<Real>(weights.norm);
    if (!kReal && !(isFinite(total) && isFinite(divisor))) return std::nullopt;
    // A window without energy, or weights with a norm of zero, gives zero instead of a division by
    // zero.
    return divisor == 0 ? Result{} : total / divisor;
  }
  // Only a NaN differs from itself. This case arises for two complex factors; mixed pairs keep
  // their NaN as the result.
  if (!kReal && std::is_same_v<TWeight, TSample> && total != total) return std::nullopt;
  return total;
}

}  // namespace reference
