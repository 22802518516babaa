// The steps of arithmetic that differ between kinds of element. Sums, differences and products need nothing here: the
// language and the host's fixed-point values give them the same operators.
#pragma once

#include <cmath>
#include <complex>

#include "nh/core/element_traits.hpp"

namespace NH {

template <class T>
void setZero(T& value) {
  if constexpr (isFixpt<T>) {
    value = 0L;
  } else {
    value = T{};
  }
}

template <class T>
void halve(T& value) {
  if constexpr (isFixpt<T>) {
    value.doDivideByPow2(1);
  } else {
    value *= T{0.5};
  }
}

/// The squared magnitude, as a term of a sum. A complex one keeps the product's NaNs and infinities.
template <class T>
decltype(auto) energy(T& value) {
  if constexpr (isFixpt<T>) {
    return value.norm();
  } else if constexpr (isComplex<T>) {
    return value * std::conj(value);
  } else {
    return value * value;
  }
}

/// Sets `root` to the square root of `sum`'s real part.
template <class T>
void setToRoot(T& root, T& sum) {
  if constexpr (isFixpt<T>) {
    sum.doSqrt(root);
  } else {
    root = std::sqrt(std::real(sum));
  }
}

/// Divides `result` by a product of two norms, or sets it to zero if that is zero.
template <class T>
void divideOrZero(T& result, T& divisor) {
  if constexpr (isFixpt<T>) {
    divisor.doIsZero() ? setZero(result) : result.doDivide(result, divisor);
  } else if (divisor == T{}) {
    setZero(result);
  } else if (std::isfinite(std::real(result)) && std::isfinite(std::imag(result)) && std::imag(divisor) == 0) {
    // Part by part, since the rounding of a full complex division differs between run-time libraries.
    result /= std::real(divisor);
  } else {
    result /= divisor;
  }
}

/// Complex values, and a real one that meets a complex one, compare by the square of their modulus.
template <class A, class B>
bool isGreater(const A& a, const B& b) {
  if constexpr (isComplex<A> || isComplex<B>) {
    const auto modulusA = std::abs(a);
    const auto modulusB = std::abs(b);
    return modulusA * modulusA > modulusB * modulusB;
  } else {
    return a > b;
  }
}

}  // namespace NH
