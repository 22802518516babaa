/// @file
/// Exact results, condensed to what rounding and limiting need to know of them.
///
/// An exact result may have billions of bits, since a fraction length is any int. Its destination needs few of them:
/// the low 64 bits of the whole steps, whether it is out of range, and whether the rest is nothing, less than half a
/// step, half, or more. So every operation yields `Quarters`, and the destination rounds and limits those.
#pragma once

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <boost/multiprecision/integer.hpp>
#include <cstdint>
#include <type_traits>

#include "korvin/fixpt_format.hpp"

namespace korvin::exact {

using Int64 = std::int64_t;
using Int128 = fxpScalarOversized;
__extension__ using Uint128 = unsigned __int128;
/// For the results that 128 bits cannot hold. It never allocates.
using Wide = boost::multiprecision::int512_t;
/// A power of two. Sums of a few fraction lengths do not overflow it.
using Shift = std::int64_t;

/// A result in quarters of its destination's step. One that lies between two quarters is the odd one of them, which
/// rounds as it would, even after whole steps are added. One that is far beyond every range keeps only its sign and
/// its low bits.
using Quarters = Int128;

constexpr int kGuardBits = 2;
/// From 2^kFarBits quarters on, a result is out of every range, even after a stored integer is added.
constexpr int kFarBits = kMaxWordLength + kGuardBits + 2;
constexpr Quarters kFar = Quarters{1} << kFarBits;

/// The bits of magnitude that the functions below may fill.
template <class Int>
inline constexpr int kCapacity = 126;
template <>
inline constexpr int kCapacity<Int64> = 61;
template <>
inline constexpr int kCapacity<Wide> = 504;

inline Int64 shiftedLeft(Int64 value, int bits) {
  return static_cast<Int64>(static_cast<std::uint64_t>(value) << bits);
}
inline Int128 shiftedLeft(Int128 value, int bits) { return static_cast<Int128>(static_cast<Uint128>(value) << bits); }
inline Wide shiftedLeft(const Wide& value, int bits) { return value << bits; }

/// floor(value / 2^bits)
template <class Int>
Int shiftedRight(const Int& value, Shift bits) {
  if constexpr (std::is_same_v<Int, Wide>) {
    // Boost 1.74 loses the sign when it shifts a negative number whose lowest limb is 1.
    if (value < 0) return -shiftedRight<Wide>(-value - 1, bits) - 1;
  }
  return value >> static_cast<int>(std::min<Shift>(bits, kCapacity<Int>));
}

/// Whether value × 2^shift lies in [−2^bits, 2^bits).
template <class Int>
bool fits(const Int& value, Shift shift, int bits) {
  if (shift > bits) return value == 0;
  const Int high = shiftedRight(value, bits - shift);
  return high == 0 || high == -1;
}

/// value / 2^bits, or the odd one of its two neighbours if that is no integer.
template <class Int>
Int roundedToOdd(const Int& value, Shift bits) {
  const Int floor = shiftedRight(value, bits);
  const Int ceiling = -shiftedRight<Int>(-value, bits);
  return floor | (ceiling & 1);
}

/// Whether Int64 holds the quarters of any value × 2^shift steps, for values of at most `bits` bits of magnitude.
constexpr bool isNarrow(int bits, Shift shift) {
  return bits + std::max<Shift>(shift + kGuardBits, 0) <= kCapacity<Int64>;
}

/// value × 2^shift steps. An Int64 must be narrow, and gives its quarters as an Int64.
template <class Int>
auto scaled(Int value, Shift shift) {
  shift += kGuardBits;
  if constexpr (std::is_same_v<Int, Int64>) {
    return shift < 0 ? roundedToOdd(value, -shift) : shiftedLeft(value, static_cast<int>(shift));
  } else {
    if (shift < 0) value = roundedToOdd(value, -shift);
    const int left = static_cast<int>(std::clamp<Shift>(shift, 0, kFarBits));
    if (fits(value, left, kFarBits)) return shiftedLeft(static_cast<Int128>(value), left);
    const Int128 lowBits = static_cast<Int128>(value & (Int{kFar - 1} >> left)) << left;
    return lowBits + (value < 0 ? -2 * kFar : kFar);
  }
}

/// numerator / denominator × 2^shift steps, for a positive denominator.
template <class Int>
Quarters quotient(const Int& numerator, const Int& denominator, Shift shift) {
  if (numerator == 0) return 0;
  Int dividend = numerator < 0 ? -numerator : numerator;
  Shift left = std::max<Shift>(shift + kGuardBits, 0);
  const Shift rest = shift - left;
  if (!fits(dividend, left, kCapacity<Int>)) {
    if constexpr (std::is_same_v<Int, Wide>) {
      // The quotient is far out of range. Its low bits depend on the dividend only modulo the denominator.
      dividend = dividend * Wide(powm(Wide{2}, left - kFarBits, denominator)) % denominator + denominator;
      left = kFarBits;
    } else {
      return quotient<Wide>(numerator, denominator, shift);
    }
  }
  dividend = shiftedLeft(dividend, static_cast<int>(left));
  Int whole = dividend / denominator;
  if (whole * denominator != dividend) whole |= 1;
  return scaled<Int>(numerator < 0 ? -whole : whole, rest);
}

/// The square root of a positive integer, or the odd one of its two neighbours. Found bit by bit from the top.
template <class Int>
Int rootToOdd(Int remainder) {
  Int bit = 1;
  while (bit <= remainder >> 2) bit <<= 2;
  Int root = 0;
  for (; bit != 0; bit >>= 2) {
    const Int trial = root + bit;
    root >>= 1;
    if (remainder >= trial) {
      remainder -= trial;
      root += bit;
    }
  }
  return remainder != 0 ? root | 1 : root;
}

/// Whether squareRoot can find the root of value × 2^shift: it is less than 2^250 steps.
inline bool isRootInReach(Int128 value, Shift shift) {
  return shift < kCapacity<Wide> - kMaxWordLength - 2 * kGuardBits ||
         fits<Wide>(value, shift + 2 * kGuardBits, kCapacity<Wide>);
}

/// sqrt(value × 2^shift) steps, for a positive value.
inline Quarters squareRoot(Int128 value, Shift shift) {
  // An even power of two passes through the root, so a radicand is never shifted right, where it would lose bits.
  const Shift wanted = shift + 2 * kGuardBits;
  const int left = static_cast<int>(wanted >= 0 ? wanted : wanted & 1);
  const Shift rest = (shift - left) / 2;
  if (fits(value, left, kCapacity<Int128>)) return scaled(rootToOdd(value << left), rest);
  return scaled(rootToOdd(Wide{value} << left), rest);
}

/// Whether a × 2^shift < b.
template <class Int>
bool isLess(const Int& a, Shift shift, const Int& b) {
  return shift <= 0 ? shiftedRight(a, -shift) < b : a < -shiftedRight<Int>(-b, shift);
}

/// The whole steps that `quarters` rounds to.
template <class Int>
Int rounded(Int quarters, Rounding rounding) {
  int bias = 0;
  switch (rounding) {
    case Rounding::Floor: break;
    case Rounding::Ceiling: bias = 3; break;
    case Rounding::Zero: bias = quarters < 0 ? 3 : 0; break;
    case Rounding::Nearest: bias = 2; break;
  }
  return (quarters + bias) >> kGuardBits;
}

}  // namespace korvin::exact
