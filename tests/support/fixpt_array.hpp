// Fixed-point test data: arrays of the exact model, and the same as raw storage with handles for the library.
#pragma once

#include <korvin/korvin.hpp>

#include "support/array.hpp"
#include "support/fixpt_reference.hpp"

/// A signed type whose products are exact.
inline korvin::FixptSpec exactSpec(const char* name, int wordLength, int fractionLength) {
  korvin::FixptSpec spec;
  spec.name = name;
  spec.wordLength = wordLength;
  spec.fractionLength = fractionLength;
  spec.productWordLength = std::min(2 * wordLength + 1, 64);
  spec.productFractionLength = 2 * fractionLength;
  return spec;
}

/// Any stored integers, with equal chances.
inline Array<reference::Fixed> randomArray(const korvin::FixptSpec& spec, const Dims& dims, std::mt19937& random) {
  Array<reference::Fixed> array(dims, reference::Fixed(spec));
  for (reference::Fixed& value : array.values) {
    std::uint32_t bits[4];
    std::generate(std::begin(bits), std::end(bits), std::ref(random));
    value = reference::Fixed::load(spec, bits);
  }
  return array;
}

/// The numbers, quantised.
inline Array<reference::Fixed> quantised(const korvin::FixptSpec& spec, const Array<double>& numbers) {
  Array<reference::Fixed> array(numbers.dims, reference::Fixed(spec));
  for (std::size_t i = 0; i < array.values.size(); ++i) array.values[i].assign(reference::Rational(numbers.values[i]));
  return array;
}

/// An array as a caller of the library holds it: stored integers, in memory of exactly their size.
class FixptArray {
 public:
  /// `type` is the host's form of `spec`.
  FixptArray(const QEMFixpt::QEMDataAttributesHandle& type, const korvin::FixptSpec& spec,
             const Array<reference::Fixed>& array)
      : dims(array.dims),
        type_(type),
        spec_(spec),
        count_(array.values.size()),
        bytes_(count_ * reference::elementBytes(spec)) {
    write(array);
  }

  /// Puts other values of the same count in the same storage.
  void write(const Array<reference::Fixed>& array) {
    for (std::size_t i = 0; i < count_; ++i) reference::Fixed(spec_).assign(array.values.at(i)).store(storage(), i);
  }

  int nDims() const { return static_cast<int>(dims.size()); }
  void* storage() { return bytes_.data(); }

  /// A new handle, for a front end to take over.
  QEMFixpt::Fixpt* newHandle() {
    return QEMFixpt::FixptFactory::createFixpt(type_, storage(), static_cast<std::ptrdiff_t>(count_));
  }

  Array<reference::Fixed> read() const {
    Array<reference::Fixed> array(dims, reference::Fixed(spec_));
    for (std::size_t i = 0; i < count_; ++i) array.values[i] = reference::Fixed::load(spec_, bytes_.data(), i);
    return array;
  }

  Dims dims;

 private:
  QEMFixpt::QEMDataAttributesHandle type_;
  korvin::FixptSpec spec_;
  std::size_t count_;
  std::vector<std::byte> bytes_;
};
