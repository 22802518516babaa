/// @file
/// Readers of a block's parameters.
#pragma once

#include <cstddef>

#include "korvin/array.hpp"
#include "korvin/export.hpp"

namespace QEMKorvCommon {

/// A parameter of any shape.
class KORVIN_API qemParamBase {
 public:
  virtual ~qemParamBase() = default;

  /// The entries of getDimensions().
  [[nodiscard]] virtual std::size_t getNumberOfDimensions() const = 0;
  /// The extents.
  [[nodiscard]] virtual const std::size_t* getDimensions() const = 0;
  /// The product of the extents; 0 if there are none.
  [[nodiscard]] virtual std::size_t getNumberOfElements() const;
};

/// A parameter that is a host array. It borrows the array.
class KORVIN_API qemZxArrayParam : public qemParamBase {
 public:
  /// `array` must outlive the reader.
  explicit qemZxArrayParam(const zxArray* array) : array_(array) {}

  [[nodiscard]] std::size_t getNumberOfDimensions() const override { return array_->dimensions.size(); }
  [[nodiscard]] const std::size_t* getDimensions() const override { return array_->dimensions.data(); }
  /// The product of the extents; 1 if there are none.
  [[nodiscard]] std::size_t getNumberOfElements() const override;

  /// This host has dense arrays only.
  [[nodiscard]] static bool isSparse() { return false; }
  /// As zxIsNumeric().
  [[nodiscard]] bool isNumeric() const { return zxIsNumeric(array_); }
  /// Whether the elements have imaginary parts.
  [[nodiscard]] bool isComplex() const { return array_->isComplex; }
  /// Whether the class is zxClassID::Double.
  [[nodiscard]] bool isDouble() const { return array_->classId == zxClassID::Double; }
  /// Whether the class is zxClassID::Single.
  [[nodiscard]] bool isSingle() const { return array_->classId == zxClassID::Single; }
  /// Every class but the two floating-point ones counts as fixed point.
  [[nodiscard]] bool isFixedPoint() const { return !isDouble() && !isSingle(); }
  /// The same as isFixedPoint().
  [[nodiscard]] bool isInteger() const { return isFixedPoint(); }
  /// True for the floating-point classes too.
  [[nodiscard]] bool isSigned() const;

  /// The bits of an element; 0 unless the array is numeric.
  [[nodiscard]] int getWordLength() const;
  /// An array's elements have no fraction bits.
  [[nodiscard]] static int getFracLength() { return 0; }
  /// The longest fraction with which a signed word of `wordLength` bits holds every finite element.
  [[nodiscard]] int getBestPrecisionFracLength(int wordLength) const;

  /// @throws std::out_of_range unless the array is numeric and has that element.
  [[nodiscard]] double getRealValueAsDouble(std::size_t index) const { return array_->numbers.at(index).real(); }
  /// @copydoc getRealValueAsDouble
  [[nodiscard]] double getImagValueAsDouble(std::size_t index) const { return array_->numbers.at(index).imag(); }

 private:
  const zxArray* array_;
};

}  // namespace QEMKorvCommon
