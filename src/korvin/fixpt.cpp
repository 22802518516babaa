/*
 * Does fixed-point arithmetic by describing a result as an exact integer term with its own
 * fraction length, then fitting it to the destination. The public methods mostly build a term;
 * Element loads its operands, shifts it to the destination's fraction length, rounds it, saturates
 * or wraps it, and stores it. The integer type follows from the bits needed: 64-bit for short real
 * words, otherwise Int128 or Wide. Division and square root find their own quotient or root, but
 * share the final rounding and storing.
 */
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
using exact::Int64;
using exact::Shift;

template <class Word>
std::uint64_t loadAs(const std::byte* address) {
  Word word = 0;
  std::memcpy(&word, address, sizeof word);
  return word;
}

template <class Word>
void storeAs(std::byte* address, std::uint64_t bits) {
  const auto word = static_cast<Word>(bits);
  std::memcpy(address, &word, sizeof word);
}

/// Calls `operation` with a zero of the narrower of the long integers that holds `bits` bits of magnitude.
template <class Operation>
auto withLongInteger(int bits, Operation operation) {
  return bits <= exact::kCapacity<Int128> ? operation(Int128{}) : operation(exact::Wide{});
}

}  // namespace

/// Reads and writes the element that a handle stands for. `Int` is any integer with room for the result.
class Fixpt::Element {
 public:
  static Shift fraction(const Fixpt& value) { return value.format_.fractionLength; }
  static int bits(const Fixpt& value) { return value.format_.wordLength; }

  template <class Int = Int128>
  static Int load(const Fixpt& value, Part part) {
    // A real element has no second half: the address would be that of the next element or past the
    // end.
    if (part == Part::Imag && !value.isComplex_) return 0;
    const std::byte* from = address(value, part);
    switch (value.partBytes_) {
      case 1: return wrapped<Int>(value, loadAs<std::uint8_t>(from));
      case 2: return wrapped<Int>(value, loadAs<std::uint16_t>(from));
      case 4: return wrapped<Int>(value, loadAs<std::uint32_t>(from));
      default: return wrapped<Int>(value, loadAs<std::uint64_t>(from));
    }
  }

  /// Rounds and limits a result. This is the one place where exactness ends.
  template <class Int>
  static Int quantised(const Fixpt& value, Int quarters) {
    // Rounding comes first because it can leave the range: in a signed 8-bit word, a result
    // rounded up to 128 becomes 127 when saturated and -128 when wrapped.
    const Int steps = exact::rounded(quarters, value.format_.rounding);
    if (value.format_.overflow == korvin::Overflow::Saturate) return saturated(value, steps);
    return wrapped<Int>(value, static_cast<std::uint64_t>(steps));
  }

  template <class Int>
  static Int saturated(const Fixpt& value, Int steps) {
    // The greatest stored integer is the mask plus the least, 255 - 128 = 127 for a signed 8-bit
    // word. The mask is cast first so that the sum is signed.
    return std::min(std::max<Int>(steps, value.lowest_), static_cast<Int>(value.wordMask_) + value.lowest_);
  }

  static Int128 integer(const Fixpt& value, Int128 number) {
    return quantised(value, exact::scaled(number, fraction(value)));
  }

  static void store(Fixpt& value, Part part, Int128 stored) {
    std::byte* to = address(value, part);
    // The stored integer is already within the word's range, so cutting it to the storage size
    // keeps its extension: -5 in a signed 12-bit word is written as 0xFFFB.
    const auto lowBits = static_cast<std::uint64_t>(stored);
    switch (value.partBytes_) {
      case 1: return storeAs<std::uint8_t>(to, lowBits);
      case 2: return storeAs<std::uint16_t>(to, lowBits);
      case 4: return storeAs<std::uint32_t>(to, lowBits);
      default: return storeAs<std::uint64_t>(to, lowBits);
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
    const auto re = result(Part::Real);
    if (value.isComplex_) set(value, Part::Imag, result(Part::Imag));
    set(value, Part::Real, re);
  }

  // A term is what an operation finds exactly: for each part an integer of at most bits() bits of magnitude, of which
  // fraction() lie behind the point.

  /// sign × source / 2^exponent
  struct Scaled {
    const Fixpt& source;
    int sign = 1;
    int exponent = 0;

    [[nodiscard]] bool isReal() const { return !source.isComplex_; }
    [[nodiscard]] int bits() const { return Element::bits(source); }
    // Dividing by a power of two only moves the point: 12 with 2 fraction bits is 3, and with
    // exponent 1 it is read with 3 fraction bits, as 1.5.
    [[nodiscard]] Shift fraction() const { return Element::fraction(source) + exponent; }
    template <class Int>
    [[nodiscard]] Int get(Part part) const {
      return sign * load<Int>(source, part);
    }
  };

  /// a × b, or a × conj(b)
  template <bool Conjugate>
  struct Product {
    const Fixpt& a;
    const Fixpt& b;

    [[nodiscard]] bool isReal() const { return !a.isComplex_ && !b.isComplex_; }
    // Each part can be the sum of two products, which takes one more bit: for 8-bit factors, 2 ×
    // 255 × 255 = 130050 needs 17 bits.
    [[nodiscard]] int bits() const { return Element::bits(a) + Element::bits(b) + 1; }
    [[nodiscard]] Shift fraction() const { return Element::fraction(a) + Element::fraction(b); }
    template <class Int>
    [[nodiscard]] Int get(Part part) const {
      // Computes a × re(b) + (i × a) × im(b), with the second product subtracted for the
      // conjugate. For a = 1+2i and b = 3+4i the real part is 3 + (-8) = -5, and with the
      // conjugate 3 - (-8) = 11.
      Int timesReal = load<Int>(a, part) * load<Int>(b, Part::Real);
      if (!b.isComplex_) return timesReal;
      const Int turned = part == Part::Real ? -load<Int>(a, Part::Imag) : load<Int>(a, Part::Real);  // i × a
      const Int timesImag = turned * load<Int>(b, Part::Imag);
      return Conjugate ? timesReal - timesImag : timesReal + timesImag;
    }
  };

  static Product<true> norm(const Fixpt& value) { return {value, value}; }

  enum Assignment { Replace, Accumulate };

  /// value = term, or value += term. Real numbers in short words are the common case, so that instance of
  /// assignUsing is inlined whole, and all the others are kept out of its way.
  template <Assignment Mode, class Term>
  [[gnu::flatten]] static void assign(Fixpt& value, Term term) {
    if (!value.isComplex_ && term.isReal() && isNarrow(value, term)) return assignUsing<Int64, Mode>(value, term);
    assignAny<Mode>(value, term);
  }

  static bool isLess(const Fixpt& a, const Fixpt& b) {
    // Scaling a by 2^shift puts both sides in steps of b. With a = 3 at 1 fraction bit and b = 7
    // at 2, the shift is 1 and 6 < 7, that is 1.5 < 1.75.
    const Shift shift = fraction(b) - fraction(a);
    if (!a.isComplex_ && !b.isComplex_) return exact::isLess(load(a, Part::Real), shift, load(b, Part::Real));
    return withLongInteger(std::max(norm(a).bits(), norm(b).bits()), [&](auto zero) {
      using Int = decltype(zero);
      return exact::isLess(norm(a).get<Int>(Part::Real), 2 * shift, norm(b).get<Int>(Part::Real));
    });
  }

 private:
  template <class Term>
  static bool isNarrow(const Fixpt& value, Term term) {
    // The shifted term has to fit 64-bit arithmetic, and so do the destination's limits and old
    // value.
    return exact::isNarrow(term.bits(), fraction(value) - term.fraction()) && exact::isNarrow(bits(value), 0);
  }

  template <Assignment Mode, class Term>
  [[gnu::noinline]] static void assignAny(Fixpt& value, Term term) {
    if (isNarrow(value, term)) return assignUsing<Int64, Mode>(value, term);
    withLongInteger(term.bits(), [&](auto zero) { assignUsing<decltype(zero), Mode>(value, term); });
  }

  template <class Int, Assignment Mode, class Term>
  static void assignUsing(Fixpt& value, Term term) {
    setEach(value, [&](Part part) {
      // The shift converts the term to the destination's steps: 1.5, held as 3 with 1 fraction
      // bit, becomes 24 steps at 4 fraction bits, not counting the guard bits.
      auto quarters = exact::scaled(term.template get<Int>(part), fraction(value) - term.fraction());
      // The old value is added before rounding, so that the sum is rounded once. It is raised by
      // the guard bits to match the term's scale.
      if (Mode == Accumulate) quarters += exact::shiftedLeft(load<decltype(quarters)>(value, part), exact::kGuardBits);
      return quantised(value, quarters);
    });
  }

  static std::byte* address(const Fixpt& value, Part part) {
    return value.storage_ + value.offset_ + (part == Part::Imag ? value.partBytes_ : 0);
  }

  /// The stored integer that has these low bits.
  template <class Int>
  static Int wrapped(const Fixpt& value, std::uint64_t lowBits) {
    // Subtracting the least value, masking and adding it back serves signed and unsigned words
    // alike. For a signed 8-bit word, 200 gives (200 + 128) & 255 = 72, and 72 - 128 = -56.
    return static_cast<Int>((lowBits - static_cast<std::uint64_t>(value.lowest_)) & value.wordMask_) + value.lowest_;
  }
};

// elementBytes_ is computed from isComplex_ and partBytes_, so these must stay declared before it.
// lowest_ is computed in 128 bits because the 2^63 of a 64-bit word does not fit std::int64_t
// until it is negated.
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
  // Dividing the limit, rather than multiplying the count, tests without overflow that the size in
  // bytes fits std::ptrdiff_t.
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
  // Counting down leaves the handle at element 0. store() bypasses range logging, and imaginary
  // parts keep the zero bytes from resize().
  for (std::ptrdiff_t element = size_ - 1; element >= 0; --element) Element::store(at(element), Part::Real, stored);
}

void Fixpt::doRebindValuePointer(void* storage) {
  if (!ownsStorage()) storage_ = static_cast<std::byte*>(storage);
}

// workSpace() calls this only while the slot is empty, so a reference it has returned stays valid
// as long as the handle lives. Const methods fill the slots too, so threads must not share a
// handle without a lock.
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

void Fixpt::doEquals(const Fixpt& other) { Element::assign<Element::Replace>(*this, Element::Scaled{other}); }

void Fixpt::doPlusEquals(const Fixpt& other) { Element::assign<Element::Accumulate>(*this, Element::Scaled{other}); }

void Fixpt::doMinusEquals(const Fixpt& other) {
  Element::assign<Element::Accumulate>(*this, Element::Scaled{other, -1});
}

void Fixpt::doDivideByPow2(int exponent) {
  Element::assign<Element::Replace>(*this, Element::Scaled{*this, 1, exponent});
}

void Fixpt::doMultiply(const Fixpt& a, const Fixpt& b) {
  Element::assign<Element::Replace>(*this, Element::Product<false>{a, b});
}

void Fixpt::doNorm(const Fixpt& a) { Element::assign<Element::Replace>(*this, Element::norm(a)); }

void Fixpt::doDivide(const Fixpt& a, const Fixpt& b) {
  // Uses a / b = a × conj(b) / |b|², so that the divisor is real.
  const Element::Product<true> numerator{a, b};
  const auto denominator = Element::norm(b);
  // For a = 12 at 2 fraction bits (3), b = 3 at 1 (1.5) and a destination with 3, the shift is 3 -
  // 3 + 2 = 2, and 36 / 9 × 2^2 = 16 steps, which is 2.
  const Shift shift = Element::fraction(*this) - numerator.fraction() + denominator.fraction();
  Element::setEach(*this, [&](Part part) {
    // The sign of the part, times kFar, is saturated even if the type wraps. A negative part
    // therefore gives 0 in an unsigned destination.
    if (b.doIsZero()) return Element::saturated(*this, std::clamp<Int128>(Element::load(a, part), -1, 1) * exact::kFar);
    return Element::quantised(*this, withLongInteger(std::max(numerator.bits(), denominator.bits()), [&](auto zero) {
      using Int = decltype(zero);
      return exact::quotient(numerator.get<Int>(part), denominator.get<Int>(Part::Real), shift);
    }));
  });
}

void Fixpt::doSqrt(Fixpt& destination) const {
  // The root in destination steps, squared, is radicand × 2^shift. For 2.25, held as 9 at 2
  // fraction bits, and a destination with 3, the shift is 4, 9 × 16 = 144, and the root 12 stands
  // for 1.5.
  const Shift shift = 2 * Element::fraction(destination) - Element::fraction(*this);
  const Int128 radicand = Element::load(*this, Part::Real);
  Element::setEach(destination, [&](Part part) -> Int128 {
    if (part == Part::Imag || radicand <= 0) return 0;
    if (!exact::isRootInReach(radicand, shift)) return Element::saturated(destination, exact::kFar);
    return Element::quantised(destination, exact::squareRoot(radicand, shift));
  });
}

// A real value's imaginary part loads as 0, so one test serves both kinds.
bool Fixpt::doIsZero() const { return Element::load(*this, Part::Real) == 0 && Element::load(*this, Part::Imag) == 0; }

bool Fixpt::doIsLessThan(const Fixpt& other) const { return Element::isLess(*this, other); }

bool Fixpt::doIsGreaterThan(const Fixpt& other) const { return Element::isLess(other, *this); }

}  // namespace QEMFixpt
