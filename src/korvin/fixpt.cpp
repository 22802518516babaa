#include "korvin/fixpt.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "korvin/arguments.hpp"
#include "korvin/exact.hpp"
#include "korvin/fixpt_factory.hpp"

namespace QEMFixpt {
namespace {

namespace exact = korvin::exact;
using exact::Int128;
using exact::Quarters;
using exact::Shift;

template <class Word>
std::uint64_t loadAs(const std::byte* address) {
  Word word = 0;
  std::memcpy(&word, address, sizeof word);
  return word;
}

template <class Word>
void storeAs(std::byte* address, Int128 stored) {
  const auto word = static_cast<Word>(stored);
  std::memcpy(address, &word, sizeof word);
}

/// The stored integers of an element.
template <class Int>
struct Parts {
  Int re;
  Int im;

  [[nodiscard]] Int norm() const { return re * re + im * im; }
  [[nodiscard]] Parts conjugate() const { return {re, -im}; }
  Parts operator*(const Parts& other) const { return {re * other.re - im * other.im, re * other.im + im * other.re}; }
};

/// Calls `operation` with a zero of the narrowest integer that holds a sum of two products of such words.
template <class Operation>
auto withRoomForProducts(int wordLength, int otherWordLength, Operation operation) {
  if (wordLength + otherWordLength < exact::kCapacity<Int128>) return operation(Int128{});
  return operation(exact::Wide{});
}

}  // namespace

/// Reads and writes the element that a handle stands for.
class Fixpt::Element {
 public:
  static Int128 load(const Fixpt& value, Part part) {
    if (part == Part::Imag && !value.isComplex_) return 0;
    const std::byte* from = address(value, part);
    switch (value.partBytes_) {
      case 1: return wrapped(value, loadAs<std::uint8_t>(from));
      case 2: return wrapped(value, loadAs<std::uint16_t>(from));
      case 4: return wrapped(value, loadAs<std::uint32_t>(from));
      default: return wrapped(value, loadAs<std::uint64_t>(from));
    }
  }

  template <class Int>
  static Parts<Int> parts(const Fixpt& value) {
    return {load(value, Part::Real), load(value, Part::Imag)};
  }

  /// Rounds and limits a result. Every value that a handle takes passes through here.
  static Int128 quantised(const Fixpt& value, Quarters result) {
    const Int128 steps = exact::rounded(result, value.format_.rounding);
    return value.format_.overflow == korvin::Overflow::Wrap ? wrapped(value, static_cast<std::uint64_t>(steps))
                                                            : saturated(value, steps);
  }

  static Int128 saturated(const Fixpt& value, Int128 steps) {
    return std::clamp<Int128>(steps, value.lowest_, Int128{value.lowest_} + value.wordMask_);
  }

  static Int128 integer(const Fixpt& value, Int128 number) {
    return quantised(value, exact::scaled(number, value.format_.fractionLength));
  }

  static void store(Fixpt& value, Part part, Int128 stored) {
    std::byte* to = address(value, part);
    switch (value.partBytes_) {
      case 1: return storeAs<std::uint8_t>(to, stored);
      case 2: return storeAs<std::uint16_t>(to, stored);
      case 4: return storeAs<std::uint32_t>(to, stored);
      default: return storeAs<std::uint64_t>(to, stored);
    }
  }

  static void set(Fixpt& value, Part part, Int128 stored) {
    if (part == Part::Imag && !value.isComplex_) return;
    store(value, part, stored);
    if (value.logsRange_) part == Part::Real ? value.updateLogReal() : value.updateLogImag();
  }

  /// Gives each part the stored integer `result(part)`. Both are found first, since an operand may alias `value`.
  template <class Result>
  static void setEach(Fixpt& value, Result result) {
    if (!value.isComplex_) return set(value, Part::Real, result(Part::Real));
    const Int128 re = result(Part::Real);
    const Int128 im = result(Part::Imag);
    set(value, Part::Real, re);
    set(value, Part::Imag, im);
  }

  /// Gives each part the exact result `result(part)`, rounded and limited.
  template <class Result>
  static void assign(Fixpt& value, Result result) {
    setEach(value, [&](Part part) { return quantised(value, result(part)); });
  }

  static void add(Fixpt& sum, int sign, const Fixpt& term) {
    const Shift shift = fraction(sum) - fraction(term);
    assign(sum, [&](Part part) {
      return exact::shiftedLeft(load(sum, part), exact::kGuardBits) + exact::scaled(sign * load(term, part), shift);
    });
  }

  static bool isLess(const Fixpt& a, const Fixpt& b) {
    const Shift shift = fraction(b) - fraction(a);
    if (!a.isComplex_ && !b.isComplex_) return exact::isLess(load(a, Part::Real), shift, load(b, Part::Real));
    const int wordLength = std::max(a.format_.wordLength, b.format_.wordLength);
    return withRoomForProducts(wordLength, wordLength, [&](auto zero) {
      using Int = decltype(zero);
      return exact::isLess(parts<Int>(a).norm(), 2 * shift, parts<Int>(b).norm());
    });
  }

  static Shift fraction(const Fixpt& value) { return value.format_.fractionLength; }

 private:
  static std::byte* address(const Fixpt& value, Part part) {
    return value.storage_ + value.offset_ + (part == Part::Imag ? value.partBytes_ : 0);
  }

  /// The stored integer that has these low bits.
  static Int128 wrapped(const Fixpt& value, std::uint64_t bits) {
    return Int128{(bits - static_cast<std::uint64_t>(value.lowest_)) & value.wordMask_} + value.lowest_;
  }
};

Fixpt::Fixpt(const QEMDataAttributesHandle& type, void* storage, std::ptrdiff_t count)
    : type_(type),
      format_{type.isSigned(), type.wordLength(), type.fractionLength(), type.spec().rounding, type.spec().overflow},
      isComplex_(type.isComplex()),
      logsRange_(type.spec().logRange),
      partBytes_(korvin::storageBytes(type.wordLength())),
      elementBytes_(isComplex_ ? 2 * partBytes_ : partBytes_),
      lowest_(type.isSigned() ? static_cast<std::int64_t>(-(Int128{1} << (type.wordLength() - 1))) : 0),
      wordMask_(~std::uint64_t{0} >> (korvin::kMaxWordLength - type.wordLength())),
      storage_(static_cast<std::byte*>(storage)),
      size_(count) {
  if (count < 0 || count > std::numeric_limits<std::ptrdiff_t>::max() / elementBytes_) {
    korvin::rejectArgument("QEMFixpt::FixptFactory::createFixpt", "count", count, "the length of an array");
  }
}

Fixpt::~Fixpt() = default;

void Fixpt::allocate(long initialValue) {
  // Even an empty array has an element for the handle to stand for.
  ownStorage_.resize(std::max<std::ptrdiff_t>(size_, 1) * elementBytes_);
  storage_ = ownStorage_.data();
  const Int128 stored = Element::integer(*this, initialValue);
  for (std::ptrdiff_t element = size_ - 1; element >= 0; --element) Element::store(at(element), Part::Real, stored);
}

void Fixpt::doRebindValuePointer(void* storage) {
  if (!ownsStorage()) storage_ = static_cast<std::byte*>(storage);
}

Fixpt& Fixpt::createWorkSpace(WorkSpace which) const {
  const bool isComplex = which == MixedProduct || which == ComplexProduct;
  const bool ofComplexFactors = which == Norm || which == ComplexProduct;
  const auto type = ofComplexFactors ? type_.complexProductType(isComplex) : type_.realProductType(isComplex);
  workSpaces_[which].reset(FixptFactory::createFixpt(type, 1, 0));
  return *workSpaces_[which];
}

std::array<const Fixpt*, 5> Fixpt::workSpaces() const {
  return {workSpaces_[RealProduct].get(), workSpaces_[MixedProduct].get(), workSpaces_[Norm].get(),
          workSpaces_[ComplexProduct].get(), nullptr};
}

Fixpt& Fixpt::norm() const {
  Fixpt& result = workSpace(isComplex_ ? Norm : RealProduct);
  result.doNorm(*this);
  return result;
}

void Fixpt::doSetSignedValue(long value) { Element::set(*this, Part::Real, Element::integer(*this, value)); }

void Fixpt::doSetSignedImagValue(long value) { Element::set(*this, Part::Imag, Element::integer(*this, value)); }

void Fixpt::doSetUnsignedValue(unsigned long value) { Element::set(*this, Part::Real, Element::integer(*this, value)); }

void Fixpt::doSetUnsignedImagValue(unsigned long value) {
  Element::set(*this, Part::Imag, Element::integer(*this, value));
}

fxpScalarOversized Fixpt::doGetUpdatedIntArray() const { return Element::load(*this, Part::Real); }

fxpScalarOversized Fixpt::doGetUpdatedImagIntArray() const { return Element::load(*this, Part::Imag); }

void Fixpt::doEquals(const Fixpt& other) {
  const Shift shift = Element::fraction(*this) - Element::fraction(other);
  Element::assign(*this, [&](Part part) { return exact::scaled(Element::load(other, part), shift); });
}

void Fixpt::doPlusEquals(const Fixpt& other) { Element::add(*this, 1, other); }

void Fixpt::doMinusEquals(const Fixpt& other) { Element::add(*this, -1, other); }

void Fixpt::doMultiply(const Fixpt& a, const Fixpt& b) {
  const Shift shift = Element::fraction(*this) - Element::fraction(a) - Element::fraction(b);
  withRoomForProducts(a.format_.wordLength, b.format_.wordLength, [&](auto zero) {
    using Int = decltype(zero);
    const Parts<Int> product = Element::parts<Int>(a) * Element::parts<Int>(b);
    Element::assign(*this,
                    [&](Part part) { return exact::scaled(part == Part::Real ? product.re : product.im, shift); });
  });
}

void Fixpt::doNorm(const Fixpt& a) {
  const Shift shift = Element::fraction(*this) - 2 * Element::fraction(a);
  const Quarters result = withRoomForProducts(a.format_.wordLength, a.format_.wordLength, [&](auto zero) {
    return exact::scaled(Element::parts<decltype(zero)>(a).norm(), shift);
  });
  Element::assign(*this, [&](Part part) { return part == Part::Real ? result : 0; });
}

void Fixpt::doDivide(const Fixpt& a, const Fixpt& b) {
  if (b.doIsZero()) {
    return Element::setEach(*this, [&](Part part) {
      return Element::saturated(*this, std::clamp<Int128>(Element::load(a, part), -1, 1) * exact::kFar);
    });
  }
  const Shift shift = Element::fraction(*this) - Element::fraction(a) + Element::fraction(b);
  withRoomForProducts(std::max(a.format_.wordLength, b.format_.wordLength), b.format_.wordLength, [&](auto zero) {
    using Int = decltype(zero);
    const Parts<Int> divisor = Element::parts<Int>(b);
    const Parts<Int> numerator = Element::parts<Int>(a) * divisor.conjugate();
    Element::assign(*this, [&](Part part) {
      return exact::quotient(part == Part::Real ? numerator.re : numerator.im, divisor.norm(), shift);
    });
  });
}

void Fixpt::doDivideByPow2(int exponent) {
  Element::assign(*this, [&](Part part) { return exact::scaled(Element::load(*this, part), -Shift{exponent}); });
}

void Fixpt::doSqrt(Fixpt& destination) const {
  const Shift shift = 2 * Element::fraction(destination) - Element::fraction(*this);
  const Int128 radicand = Element::load(*this, Part::Real);
  Element::setEach(destination, [&](Part part) -> Int128 {
    if (part == Part::Imag || radicand <= 0) return 0;
    if (!exact::isRootInReach(radicand, shift)) return Element::saturated(destination, exact::kFar);
    return Element::quantised(destination, exact::squareRoot(radicand, shift));
  });
}

bool Fixpt::doIsZero() const { return Element::load(*this, Part::Real) == 0 && Element::load(*this, Part::Imag) == 0; }

bool Fixpt::doIsLessThan(const Fixpt& other) const { return Element::isLess(*this, other); }

bool Fixpt::doIsGreaterThan(const Fixpt& other) const { return Element::isLess(other, *this); }

}  // namespace QEMFixpt
