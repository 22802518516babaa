/// @file
/// What kind of element a type is.
#pragma once

#include <complex>
#include <type_traits>

#include "korvin/fixpt.hpp"

namespace NH {

/// Whether T is the host's fixed-point value. One such value stands for a whole array, and computes in place.
template <class T>
inline constexpr bool isFixpt = std::is_same_v<T, QEMFixpt::Fixpt>;

/// The type of T's real part.
template <class T>
struct RealPart {
  using Type = T;  ///< T itself, unless it is complex.
};

/// The type of a complex number's parts.
template <class T>
struct RealPart<std::complex<T>> {
  using Type = T;  ///< float or double.
};

/// The type of T's real part.
template <class T>
using RealOf = typename RealPart<T>::Type;

/// Whether T is a complex floating-point number.
template <class T>
inline constexpr bool isComplex = !std::is_same_v<T, RealOf<T>>;

/// Whether T is float or double, real or complex.
template <class T>
inline constexpr bool isFloatingPoint = std::is_floating_point_v<RealOf<T>>;

}  // namespace NH
