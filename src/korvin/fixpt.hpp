/// @file
/// Fixed-point values and their arithmetic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "korvin/export.hpp"
#include "korvin/fixpt_format.hpp"
#include "korvin/fixpt_type.hpp"

namespace QEMFixpt {

/// A handle on an array of fixed-point numbers that stands for one of them at a time. FixptFactory creates it.
///
/// Every operation finds the exact result, then rounds and limits it once, by the type of its destination. A real
/// destination drops the imaginary part. Operands may be of any type and may alias the destination. Only the first use
/// of a work space allocates.
///
/// An element is stored in the smallest 8-, 16-, 32- or 64-bit integer that holds the word, and a complex one in two:
/// real part, imaginary part. Bits beyond the word are ignored when read, and written as the word's extension.
class KORVIN_API Fixpt {
 public:
  Fixpt(const Fixpt&) = delete;
  virtual ~Fixpt();

  /// Positions the handle at `element`, which the storage must hold. Every reference to the handle moves with it.
  Fixpt& at(std::ptrdiff_t element) {
    offset_ = element * elementBytes_;
    return *this;
  }

  /// The number of elements that the handle was created with.
  [[nodiscard]] std::ptrdiff_t size() const { return size_; }
  /// The type that the handle was created with.
  [[nodiscard]] const QEMDataAttributesHandle& type() const { return type_; }
  /// Whether the factory has allocated the elements.
  [[nodiscard]] bool ownsStorage() const { return !ownStorage_.empty(); }
  /// False for a handle that was created over a null pointer and has not been rebound.
  [[nodiscard]] bool hasStorage() const { return storage_ != nullptr; }
  /// Moves the handle to other storage, unless it owns its own. The position stays.
  void doRebindValuePointer(void* storage);

  /// @name Operators
  /// @{

  /// Gives this element the other's value. It never rebinds the handle.
  Fixpt& operator=(const Fixpt& other) {
    doEquals(other);
    return *this;
  }
  /// Gives this element the integer's value.
  Fixpt& operator=(const long& value) {
    doSetSignedValue(value);
    if (isComplex_) doSetSignedImagValue(0);
    return *this;
  }
  Fixpt& operator+=(const Fixpt& other) {
    doPlusEquals(other);
    return *this;
  }
  Fixpt& operator-=(const Fixpt& other) {
    doMinusEquals(other);
    return *this;
  }
  bool operator<(const Fixpt& other) const { return doIsLessThan(other); }
  bool operator>(const Fixpt& other) const { return doIsGreaterThan(other); }

  /// The product, in a work space of the left factor, or of the right one if only that is signed. It holds until that
  /// factor's next product or norm.
  Fixpt& operator*(Fixpt& other) {
    const bool otherOwns = !format_.isSigned && other.format_.isSigned;
    Fixpt& owner = otherOwns ? other : *this;
    Fixpt& guest = otherOwns ? *this : other;
    Fixpt& product = owner.doGetMultiplyWorkSpace(guest.isComplex_);
    product.doMultiply(owner, guest);
    return product;
  }
  /// @}

  /// The squared magnitude, in the norm work space of a complex value and the real-product work space of a real one.
  Fixpt& norm() const;

  /// @name Setting one part to an integer's value
  /// A real type has no imaginary part to set.
  /// @{
  /// The real part.
  void doSetSignedValue(long value);
  /// The imaginary part.
  void doSetSignedImagValue(long value);
  /// The real part.
  void doSetUnsignedValue(unsigned long value);
  /// The imaginary part.
  void doSetUnsignedImagValue(unsigned long value);
  /// @}

  /// The stored integer of the real part.
  [[nodiscard]] fxpScalarOversized doGetUpdatedIntArray() const;
  /// The stored integer of the imaginary part; 0 for a real type.
  [[nodiscard]] fxpScalarOversized doGetUpdatedImagIntArray() const;

  /// this = other
  void doEquals(const Fixpt& other);
  /// this = this + other
  void doPlusEquals(const Fixpt& other);
  /// this = this − other
  void doMinusEquals(const Fixpt& other);
  /// this = a × b
  void doMultiply(const Fixpt& a, const Fixpt& b);
  /// this = |a|²
  void doNorm(const Fixpt& a);
  /// this = a / b. If b is 0, each part goes to the end of the range that its sign in `a` points to, and 0 stays 0.
  void doDivide(const Fixpt& a, const Fixpt& b);
  /// this = this / 2^exponent
  void doDivideByPow2(int exponent);
  /// destination = the square root of this value's real part, or 0 if that is negative. A root of 2^250 of the
  /// destination's steps or more saturates even where the type wraps: its low bits would take unbounded time to find.
  void doSqrt(Fixpt& destination) const;

  /// Whether both parts are 0.
  [[nodiscard]] bool doIsZero() const;
  /// Compares exactly: by value, or by squared magnitude if either side is complex.
  [[nodiscard]] virtual bool doIsLessThan(const Fixpt& other) const;
  /// @copydoc doIsLessThan
  [[nodiscard]] virtual bool doIsGreaterThan(const Fixpt& other) const;

  /// The work space for a product of this value and a real or a complex one.
  Fixpt& doGetMultiplyWorkSpace(bool otherIsComplex) {
    if (isComplex_ != otherIsComplex) return workSpace(MixedProduct);
    return workSpace(isComplex_ ? ComplexProduct : RealProduct);
  }
  /// The work space for a product of two real values.
  Fixpt& getRealProdWorkSpace() { return workSpace(RealProduct); }
  /// The work spaces, each null until its first use: real product, mixed product, norm, complex product, and a spare
  /// one that this host never needs.
  [[nodiscard]] std::array<const Fixpt*, 5> workSpaces() const;

 protected:
  /// A handle on the caller's storage.
  Fixpt(const QEMDataAttributesHandle& type, void* storage, std::ptrdiff_t count);

  /// How the parts are encoded.
  [[nodiscard]] const fxpDataTypeProp& format() const { return format_; }

  /// @name Called after a part was written, if the type logs its range
  /// @{
  /// After the real part.
  virtual void updateLogReal() {}
  /// After the imaginary part.
  virtual void updateLogImag() {}
  /// @}

 private:
  friend class FixptFactory;
  enum WorkSpace { RealProduct, MixedProduct, Norm, ComplexProduct, WorkSpaceCount };
  enum class Part { Real, Imag };
  class Element;

  Fixpt& workSpace(WorkSpace which) const { return workSpaces_[which] ? *workSpaces_[which] : createWorkSpace(which); }
  Fixpt& createWorkSpace(WorkSpace which) const;
  void allocate(long initialValue);

  // What the arithmetic needs of the type is copied here, where it is one load away.
  QEMDataAttributesHandle type_;
  fxpDataTypeProp format_;
  bool isComplex_;
  bool logsRange_;
  int partBytes_;
  std::ptrdiff_t elementBytes_;
  std::int64_t lowest_;     // The least stored integer.
  std::uint64_t wordMask_;  // The greatest stored integer less the least.

  std::byte* storage_;
  std::ptrdiff_t size_;
  std::ptrdiff_t offset_ = 0;
  std::vector<std::byte> ownStorage_;
  mutable std::array<std::unique_ptr<Fixpt>, WorkSpaceCount> workSpaces_;
};

}  // namespace QEMFixpt
