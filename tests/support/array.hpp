// Test data: column-major arrays of exactly their size, so that a sanitizer sees the smallest overrun.
#pragma once

#include <algorithm>
#include <boost/container/vector.hpp>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

using Dims = std::vector<int>;

/// None if an extent is 0 or less.
inline std::size_t countOf(const Dims& dims) {
  std::size_t count = 1;
  for (const int extent : dims) count *= std::max(extent, 0);
  return count;
}

/// Missing dimensions count as 1.
inline int extentOf(const Dims& dims, std::size_t d) { return d < dims.size() ? dims[d] : 1; }

template <class T>
struct Array {
  Array() = default;
  explicit Array(Dims extents, const T& fill = T{}) : dims(std::move(extents)), values(countOf(dims), fill) {}
  Array(Dims extents, std::initializer_list<T> elements) : dims(std::move(extents)), values(elements) {}

  int nDims() const { return static_cast<int>(dims.size()); }
  int rows() const { return extentOf(dims, 0); }
  int columns() const { return extentOf(dims, 1); }
  T* data() { return values.data(); }
  T& operator()(long row, long column) { return values[row + column * rows()]; }
  const T& operator()(long row, long column) const { return values[row + column * rows()]; }

  Dims dims;
  boost::container::vector<T> values;  // Unlike the standard's, it is an array for bool too.
};

template <class T>
inline constexpr bool kIsComplex = false;
template <class T>
inline constexpr bool kIsComplex<std::complex<T>> = true;

enum class Values {
  Ordinary,  ///< Of both signs and several magnitudes, so that the order of a sum shows in its bits.
  Ties,      ///< A few small integers.
  Zeros,     ///< Of both signs.
  Special,   ///< Ordinary, with some NaNs, infinities, denormals, tiny and huge values and zeros of both signs.
};

template <class T>
T randomValue(std::mt19937& random, Values kind = Values::Ordinary) {
  if constexpr (kIsComplex<T>) {
    const auto real = randomValue<typename T::value_type>(random, kind);
    return {real, randomValue<typename T::value_type>(random, kind)};
  } else if constexpr (std::is_same_v<T, bool>) {
    return random() % 2 == 1;
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(random());
  } else {
    using Limits = std::numeric_limits<T>;
    const T special[] = {
        Limits::quiet_NaN(), Limits::infinity(), Limits::denorm_min(), Limits::min(), Limits::max(), 0, 0};
    const T sign = random() % 2 == 0 ? 1 : -1;
    if (kind == Values::Ties) return static_cast<T>(random() % 3);
    if (kind == Values::Zeros) return sign * 0;
    if (kind == Values::Special && random() % 24 == 0) return sign * special[random() % std::size(special)];
    return sign * std::ldexp(std::generate_canonical<T, Limits::digits>(random), static_cast<int>(random() % 6));
  }
}

template <class T>
std::vector<T> randomValues(std::size_t count, std::mt19937& random, Values kind = Values::Ordinary) {
  std::vector<T> values(count);
  for (T& value : values) value = randomValue<T>(random, kind);
  return values;
}

template <class T>
Array<T> randomArray(const Dims& dims, std::mt19937& random, Values kind = Values::Ordinary) {
  Array<T> array(dims);
  for (T& value : array.values) value = randomValue<T>(random, kind);
  return array;
}

/// Equality to the bit, but for a NaN's sign and payload.
template <class T>
bool sameBits(const T& a, const T& b) {
  if constexpr (kIsComplex<T>) {
    return sameBits(a.real(), b.real()) && sameBits(a.imag(), b.imag());
  } else if constexpr (std::is_floating_point_v<T>) {
    return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
  } else {
    return a == b;
  }
}

template <class T>
bool sameBits(const Array<T>& a, const Array<T>& b) {
  return std::equal(a.values.begin(), a.values.end(), b.values.begin(), b.values.end(),
                    [](const T& x, const T& y) { return sameBits(x, y); });
}

template <class T>
std::ostream& operator<<(std::ostream& out, const Array<T>& array) {
  constexpr std::size_t kShown = 24;
  out << array.rows() << " x " << array.columns() << ":";
  for (std::size_t i = 0; i < std::min(array.values.size(), kShown); ++i) out << ' ' << array.values[i];
  return out << (array.values.size() > kShown ? " ..." : "");
}
