/// @file
/// Fixed point by its definition, in unbounded rational numbers. It shares only korvin::FixptSpec with the library.
///
/// Its cost grows with the fraction lengths: keep them within a few thousand.
#pragma once

// GCC's optimiser takes the unused half of a union in Boost's integers for an uninitialised read.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/multiprecision/cpp_int.hpp>
#pragma GCC diagnostic pop

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <korvin/fixpt_type.hpp>
#include <map>
#include <ostream>
#include <string>
#include <utility>

namespace reference {

/// Unbounded, but off the heap up to 512 bits: under a sanitizer allocation would take most of the time.
using Digits = boost::multiprecision::cpp_int_backend<512>;
using Integer = boost::multiprecision::number<Digits, boost::multiprecision::et_off>;
using Rational =
    boost::multiprecision::number<boost::multiprecision::rational_adaptor<Digits>, boost::multiprecision::et_off>;

inline Rational powerOfTwo(int exponent) {
  return exponent >= 0 ? Rational(Integer(1) << exponent) : 1 / powerOfTwo(-exponent);
}

inline Integer floorOf(const Rational& x) {
  const Integer towardZero = numerator(x) / denominator(x);
  return Rational(towardZero) > x ? towardZero - 1 : towardZero;
}

inline Integer lowestStored(const korvin::FixptSpec& spec) {
  return spec.isSigned ? -(Integer(1) << (spec.wordLength - 1)) : Integer(0);
}

inline Integer highestStored(const korvin::FixptSpec& spec) {
  return lowestStored(spec) + (Integer(1) << spec.wordLength) - 1;
}

/// The stored integer that is congruent to `steps`.
inline Integer wrap(const korvin::FixptSpec& spec, const Integer& steps) {
  const Integer period = Integer(1) << spec.wordLength;
  return steps - period * floorOf(Rational(steps - lowestStored(spec), period));
}

/// The stored integer for the real number `x`: rounded, then limited.
inline Integer quantise(const korvin::FixptSpec& spec, const Rational& x) {
  const Rational exact = x * powerOfTwo(spec.fractionLength);
  Integer steps;
  switch (spec.rounding) {
    case korvin::Rounding::Floor: steps = floorOf(exact); break;
    case korvin::Rounding::Ceiling: steps = -floorOf(-exact); break;
    case korvin::Rounding::Zero: steps = exact < 0 ? -floorOf(-exact) : floorOf(exact); break;
    case korvin::Rounding::Nearest: steps = floorOf(exact + Rational(1, 2)); break;
  }
  if (spec.overflow == korvin::Overflow::Wrap) return wrap(spec, steps);
  if (steps < lowestStored(spec)) return lowestStored(spec);
  return steps > highestStored(spec) ? highestStored(spec) : steps;
}

/// The bytes of a real element, or of one part of a complex one.
inline std::size_t partBytes(const korvin::FixptSpec& spec) {
  if (spec.wordLength <= 16) return spec.wordLength <= 8 ? 1 : 2;
  return spec.wordLength <= 32 ? 4 : 8;
}

inline std::size_t elementBytes(const korvin::FixptSpec& spec) { return partBytes(spec) * (spec.isComplex ? 2 : 1); }

/// The type of the work space in which a value of type `owner` keeps a product.
inline korvin::FixptSpec productSpec(const korvin::FixptSpec& owner, bool bothComplex, bool isComplex) {
  korvin::FixptSpec spec = owner;
  spec.name += " product";
  spec.isComplex = isComplex;
  spec.wordLength = owner.productWordLength;
  spec.fractionLength = owner.productFractionLength;
  if (bothComplex) {
    spec.wordLength = owner.complexProductWordLength.value_or(spec.wordLength);
    spec.fractionLength = owner.complexProductFractionLength.value_or(spec.fractionLength);
  }
  return spec;
}

/// While one lives, the least and the greatest value that numbers of a type with `logRange` are assigned, by the name
/// of the type: what a run's range logs hold if they miss nothing. Both parts of a complex number count.
class RangeRecording {
 public:
  using Ranges = std::map<std::string, std::pair<double, double>>;

  RangeRecording() : outer_(current()) { current() = this; }
  RangeRecording(const RangeRecording&) = delete;
  ~RangeRecording() { current() = outer_; }

  static void note(const korvin::FixptSpec& spec, const Rational& value) {
    if (!spec.logRange || current() == nullptr) return;
    const auto x = static_cast<double>(value);
    const auto [range, isNew] = current()->ranges_.try_emplace(spec.name, x, x);
    range->second = {std::min(range->second.first, x), std::max(range->second.second, x)};
  }

  [[nodiscard]] const Ranges& ranges() const { return ranges_; }

 private:
  static RangeRecording*& current() {
    static thread_local RangeRecording* recording = nullptr;
    return recording;
  }

  RangeRecording* outer_;
  Ranges ranges_;
};

/// One fixed-point number. `=` copies the type too; assign() converts into the type that the number has, and is what
/// a RangeRecording sees.
class Fixed {
 public:
  /// The number re + i·im, quantised.
  explicit Fixed(korvin::FixptSpec spec, const Rational& re = 0, const Rational& im = 0) : spec_(std::move(spec)) {
    quantiseInto(re, im);
  }

  /// Element `index` of raw, little-endian storage.
  static Fixed load(const korvin::FixptSpec& spec, const void* storage, std::size_t index = 0) {
    const auto part = [&](std::size_t offset) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, static_cast<const char*>(storage) + index * elementBytes(spec) + offset, partBytes(spec));
      return wrap(spec, bits);
    };
    Fixed value(spec);
    value.storedRe_ = part(0);
    if (spec.isComplex) value.storedIm_ = part(partBytes(spec));
    return value;
  }

  /// Writes element `index` of raw, little-endian storage.
  void store(void* storage, std::size_t index = 0) const {
    const auto part = [&](std::size_t offset, const Integer& stored) {
      const auto bits = static_cast<std::uint64_t>(stored < 0 ? stored + (Integer(1) << 64) : stored);
      std::memcpy(static_cast<char*>(storage) + index * elementBytes(spec_) + offset, &bits, partBytes(spec_));
    };
    part(0, storedRe_);
    if (spec_.isComplex) part(partBytes(spec_), storedIm_);
  }

  [[nodiscard]] const korvin::FixptSpec& spec() const { return spec_; }
  [[nodiscard]] Rational re() const { return Rational(storedRe_) * step(); }
  [[nodiscard]] Rational im() const { return Rational(storedIm_) * step(); }
  [[nodiscard]] Rational squaredMagnitude() const { return re() * re() + im() * im(); }
  [[nodiscard]] bool isZero() const { return storedRe_ == 0 && storedIm_ == 0; }

  Fixed& assign(const Rational& real, const Rational& imag = 0) {
    quantiseInto(real, imag);
    RangeRecording::note(spec_, re());
    if (spec_.isComplex) RangeRecording::note(spec_, im());
    return *this;
  }
  Fixed& assign(const Fixed& other) { return assign(other.re(), other.im()); }
  Fixed& operator+=(const Fixed& other) { return assign(re() + other.re(), im() + other.im()); }
  Fixed& operator-=(const Fixed& other) { return assign(re() - other.re(), im() - other.im()); }
  Fixed& divideByPow2(int exponent) { return assign(re() / powerOfTwo(exponent), im() / powerOfTwo(exponent)); }
  Fixed& halve() { return divideByPow2(1); }

  Fixed& assignProduct(const Fixed& a, const Fixed& b) {
    return assign(a.re() * b.re() - a.im() * b.im(), a.re() * b.im() + a.im() * b.re());
  }

  Fixed& assignQuotient(const Fixed& a, const Fixed& b) {
    if (b.isZero()) {
      storedRe_ = endOfRange(a.storedRe_);
      storedIm_ = spec_.isComplex ? endOfRange(a.storedIm_) : 0;
      return assign(re(), im());
    }
    const Rational scale = b.squaredMagnitude();
    return assign((a.re() * b.re() + a.im() * b.im()) / scale, (a.im() * b.re() - a.re() * b.im()) / scale);
  }

  Fixed& assignSqrt(const Fixed& radicand) {
    if (radicand.re() <= 0) return assign(0);
    // Every rounding decides at a multiple of half a step, so any point between the same two of those will do.
    const Rational half = step() / 2;
    const Rational square = radicand.re() / (half * half);
    const Integer halves = sqrt(floorOf(square));
    if (halves >= Integer(1) << 251) return assign(Rational(highestStored(spec_)) * step());
    return assign((Rational(halves) + (Rational(halves * halves) == square ? Rational(0) : Rational(1, 2))) * half);
  }

  /// The product, in a product type of the left factor, or of the right one if only that is signed.
  Fixed operator*(const Fixed& other) const {
    const korvin::FixptSpec& owner = !spec_.isSigned && other.spec_.isSigned ? other.spec_ : spec_;
    Fixed product(
        productSpec(owner, spec_.isComplex && other.spec_.isComplex, spec_.isComplex || other.spec_.isComplex));
    return product.assignProduct(*this, other);
  }

  [[nodiscard]] Fixed norm() const {
    return Fixed(productSpec(spec_, spec_.isComplex, false)).assign(squaredMagnitude());
  }

  bool operator<(const Fixed& other) const { return lead(other) < 0; }
  bool operator>(const Fixed& other) const { return lead(other) > 0; }
  /// Equal in value, whatever the types.
  bool operator==(const Fixed& other) const { return re() == other.re() && im() == other.im(); }

  friend std::ostream& operator<<(std::ostream& out, const Fixed& value) {
    const korvin::FixptSpec& spec = value.spec_;
    out << value.storedRe_;
    if (spec.isComplex) out << " + " << value.storedIm_ << 'i';
    return out << " in " << (spec.isSigned ? 's' : 'u') << spec.wordLength << '.' << spec.fractionLength
               << " (rounding " << static_cast<int>(spec.rounding) << ", overflow " << static_cast<int>(spec.overflow)
               << ')';
  }

 private:
  void quantiseInto(const Rational& real, const Rational& imag) {
    storedRe_ = quantise(spec_, real);
    storedIm_ = spec_.isComplex ? quantise(spec_, imag) : 0;
  }

  [[nodiscard]] Rational step() const { return powerOfTwo(-spec_.fractionLength); }

  [[nodiscard]] Integer endOfRange(const Integer& sign) const {
    if (sign == 0) return 0;
    return sign < 0 ? lowestStored(spec_) : highestStored(spec_);
  }

  /// By how much this number exceeds the other, in the measure by which the two compare.
  [[nodiscard]] Rational lead(const Fixed& other) const {
    if (spec_.isComplex && spec_.logRange) return norm().re() - other.norm().re();
    if (spec_.isComplex || other.spec_.isComplex) return squaredMagnitude() - other.squaredMagnitude();
    return re() - other.re();
  }

  korvin::FixptSpec spec_;
  Integer storedRe_;
  Integer storedIm_;
};

}  // namespace reference
