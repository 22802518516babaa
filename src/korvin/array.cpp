/*
 * Creates, reads and frees arrays that keep their elements in one of two vectors: numbers for the
 * numeric classes, bytes for strings and logical rows. The creators leave the other vector empty,
 * and zxGetScalar picks the one to read by the class.
 */
#include "korvin/array.hpp"

#include <algorithm>
#include <string_view>

#include "korvin/arguments.hpp"

namespace {

// Relies on the numeric classes being contiguous, from Double = 6 to Uint64 = 15.
bool isNumeric(zxClassID classId) { return classId >= zxClassID::Double && classId <= zxClassID::Uint64; }

template <class Bytes>
zxArray* createByteRow(zxClassID classId, const Bytes& bytes) {
  return new zxArray{classId, {1, bytes.size()}, false, {}, {bytes.begin(), bytes.end()}};
}

}  // namespace

zxArray* zxCreateString(const char* text) {
  // Null gives the same 1 × 0 array as a text without characters. The terminating zero is not
  // stored.
  return createByteRow(zxClassID::Char, std::string_view(text != nullptr ? text : ""));
}

zxArray* zxCreateLogicalRow(const std::vector<bool>& elements) { return createByteRow(zxClassID::Logical, elements); }

zxArray* zxCreateNumericRow(const std::vector<std::complex<double>>& elements, zxClassID classId) {
  if (!isNumeric(classId)) {
    korvin::rejectArgument("zxCreateNumericRow", "classId", static_cast<int>(classId), "6 (double) to 15 (uint64)");
  }
  // An imaginary part of −0 leaves the array real; NaN makes it complex.
  const bool isComplex = std::any_of(elements.begin(), elements.end(), [](auto number) { return number.imag() != 0; });
  return new zxArray{classId, {1, elements.size()}, isComplex, elements, {}};
}

void zxDestroyArray(zxArray* array) { delete array; }

bool zxIsEmpty(const zxArray* array) { return array->numbers.empty() && array->bytes.empty(); }

bool zxIsLogical(const zxArray* array) { return array->classId == zxClassID::Logical; }

bool zxIsNumeric(const zxArray* array) { return isNumeric(array->classId); }

const unsigned char* zxGetLogicals(const zxArray* array) { return zxIsLogical(array) ? array->bytes.data() : nullptr; }

double zxGetScalar(const zxArray* array) {
  // Must come first, since front() of an empty vector is undefined.
  if (zxIsEmpty(array)) return 0;
  return zxIsNumeric(array) ? array->numbers.front().real() : array->bytes.front();
}
