/// @file
/// The host's arrays, in which arguments and answers pass to and from its functions.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "korvin/export.hpp"

/// The element type of an array.
enum class zxClassID {
  Logical = 3,
  Char,
  Double = 6,
  Single,
  Int8,
  Uint8,
  Int16,
  Uint16,
  Int32,
  Uint32,
  Int64,
  Uint64
};

/// A dense array. Use the functions below to create, read and destroy one.
struct zxArray {
  zxClassID classId;                          ///< The element type.
  std::vector<std::size_t> dimensions;        ///< The extents.
  bool isComplex;                             ///< Whether `numbers` have imaginary parts.
  std::vector<std::complex<double>> numbers;  ///< The elements of a numeric array.
  std::vector<unsigned char> bytes;           ///< The elements of a logical array or a string.
};

/// @name Creation
/// Each gives a row that the caller owns and passes to zxDestroyArray.
/// @{
KORVIN_API zxArray* zxCreateString(const char* text);
KORVIN_API zxArray* zxCreateLogicalRow(const std::vector<bool>& elements);
/// The array is complex if an element has an imaginary part.
/// @throws std::invalid_argument if `classId` is not numeric.
KORVIN_API zxArray* zxCreateNumericRow(const std::vector<std::complex<double>>& elements,
                                       zxClassID classId = zxClassID::Double);
/// @}

/// Frees `array`, which may be null.
KORVIN_API void zxDestroyArray(zxArray* array);

/// Whether `array` has no elements.
KORVIN_API bool zxIsEmpty(const zxArray* array);

/// Whether the elements are logical.
KORVIN_API bool zxIsLogical(const zxArray* array);

/// Whether the elements are floating-point numbers or integers.
KORVIN_API bool zxIsNumeric(const zxArray* array);

/// The elements of a logical array, one byte each; null for any other array.
KORVIN_API const unsigned char* zxGetLogicals(const zxArray* array);

/// The real part of the first element; 0 for an empty array.
KORVIN_API double zxGetScalar(const zxArray* array);
