/// @file
/// How a fixed-point number is encoded, and what becomes of a result that it cannot hold.
#pragma once

namespace korvin {

/// Where a result goes that lies between two values of a type. `Nearest` takes ties toward +infinity.
enum class Rounding { Floor, Ceiling, Zero, Nearest };

/// Where a result goes that lies beyond a type's range: to its low bits, or to the nearer end of the range.
enum class Overflow { Wrap, Saturate };

/// The bits of the longest word.
constexpr int kMaxWordLength = 64;

/// The size of the smallest 8-, 16-, 32- or 64-bit integer that holds a word.
constexpr int storageBytes(int wordLength) {
  int bytes = 1;
  while (8 * bytes < wordLength) bytes *= 2;
  return bytes;
}

}  // namespace korvin

using fxpModeRounding_tag = korvin::Rounding;  ///< The host's own name for it.
using fxpModeOverflow_tag = korvin::Overflow;  ///< The host's own name for it.

/// An integer that holds the stored integer of any word, signed or not, with room to spare.
__extension__ using fxpScalarOversized = __int128;

/// The encoding of a real number, or of one part of a complex one: value = stored integer × 2^−fractionLength.
struct fxpDataTypeProp {
  bool isSigned;              ///< Two's complement, or unsigned.
  int wordLength;             ///< The bits of the stored integer.
  int fractionLength;         ///< The bits behind the point.
  korvin::Rounding rounding;  ///< Applied first to every result.
  korvin::Overflow overflow;  ///< Applied to the rounded result.
};
