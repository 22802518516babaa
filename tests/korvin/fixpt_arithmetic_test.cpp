/*
 * Compares fixed-point arithmetic with an exact model on random values, then checks cases worked
 * by hand. A Twins pair holds a real value and its exact counterpart; each test applies the same
 * operation to both and asks whether they still agree. The random fixture varies word length,
 * fraction length, rounding and overflow mode, and also lets operands coincide. The second fixture
 * uses signed bytes, where the stored result can be followed on paper, up to fraction lengths at
 * the ends of int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <deque>
#include <korvin/korvin.hpp>
#include <memory>
#include <random>
#include <vector>

#include "support/fixpt_twins.hpp"

namespace {

using korvin::FixptSpec;
using korvin::Overflow;
using korvin::Rounding;
using QEMFixpt::Fixpt;
using QEMFixpt::FixptFactory;

testing::AssertionResult agree(const Twins& twins) {
  if (twins.agree()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << valueOf(twins.actual) << ", expected " << twins.expected;
}

/// The parameter bounds the fraction lengths: from words that overlap to ones far beyond any native shift.
class RandomFixpt : public testing::TestWithParam<int> {
 protected:
  int between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
  bool coin() { return between(0, 1) == 1; }
  int fractionLength() { return between(-GetParam(), GetParam()); }

  /// Half of them lie where the storage or the integer that the arithmetic uses changes.
  int wordLength() {
    // The listing of 64 three times makes the full word come up more often than the other edges.
    const std::vector<int> edges{1, 2, 8, 9, 16, 17, 28, 29, 30, 32, 33, 58, 59, 60, 61, 62, 63, 64, 64, 64};
    return coin() ? between(1, 64) : edges[random_() % edges.size()];
  }

  /// Extremes and short numbers, which give ties and exact results, as often as noise in every bit of the storage.
  std::uint64_t bits(int length) {
    // The highest bit of a word of this length. For 8 bits, case 0 gives 0x80 or 0x7F, the two
    // ends of a signed byte.
    const std::uint64_t top = std::uint64_t{1} << (length - 1);
    switch (between(0, 5)) {
      case 0: return top - between(0, 1);
      case 1: return between(-1, 1);
      case 2: return static_cast<std::uint64_t>(between(-9, 9)) << between(0, length - 1);
      // All 64 bits are random even when the word is shorter, so there may be noise above it.
      default: return random_();
    }
  }

  Twins twins() {
    // The braces evaluate their elements from left to right, which keeps the order of the random
    // draws fixed.
    FixptSpec spec{"x", coin(), wordLength(), fractionLength(), coin(), wordLength(), fractionLength()};
    spec.rounding = static_cast<Rounding>(between(0, 3));
    spec.overflow = coin() ? Overflow::Wrap : Overflow::Saturate;
    spec.logRange = between(0, 3) == 0;
    if (coin()) spec.complexProductWordLength = wordLength();
    if (coin()) spec.complexProductFractionLength = fractionLength();
    return {block_, spec, [&] { return bits(spec.wordLength); }};
  }

  /// Runs `check(destination, a, b)` on random values, of which some are one and the same.
  template <class Check>
  void forRandomValues(Check check) {
    for (int round = 0; round < 3000 && !HasFailure(); ++round) {
      Twins destination = twins();
      Twins second = twins();
      Twins third = twins();
      // About one round in eight uses the destination itself as an operand, and likewise b may be
      // a. An operation that writes its result before it has read all operands fails here. Whole
      // pairs are shared, so the exact model sees the same overlap.
      Twins& a = between(0, 7) == 0 ? destination : second;
      Twins& b = between(0, 7) == 0 ? a : third;
      // The text is formed before `check` runs, so a failure shows the values the round began
      // with.
      SCOPED_TRACE(testing::Message() << destination.expected << "; a = " << a.expected << "; b = " << b.expected);
      check(destination, a, b);
    }
  }

 private:
  KorvStruct block_;
  // The seed is fixed and each test gets a new fixture, so a failing round can be repeated.
  std::mt19937_64 random_{2};
};

TEST_P(RandomFixpt, AssignmentIsExact) {
  forRandomValues([&](Twins& x, Twins& a, Twins& b) {
    x.actual = a.actual;
    x.expected.assign(a.expected);
    EXPECT_TRUE(agree(x));

    // Covers integers over the full 64 bits, far more than most of the word lengths can hold.
    const auto integer = static_cast<long>(bits(64));
    a.actual = integer;
    a.expected.assign(integer);
    EXPECT_TRUE(agree(a));

    const unsigned long re = bits(64);
    const unsigned long im = bits(64);
    b.actual.doSetUnsignedValue(re);
    b.actual.doSetUnsignedImagValue(im);
    b.expected.assign(re, im);
    EXPECT_TRUE(agree(b));
  });
}

TEST_P(RandomFixpt, SumsDifferencesAndHalvesAreExact) {
  forRandomValues([&](Twins& x, Twins& a, Twins& b) {
    x.actual += a.actual;
    x.expected += a.expected;
    EXPECT_TRUE(agree(x));

    // If a is x, this step starts from the sum just formed, as the changes carry on through the
    // round.
    a.actual -= b.actual;
    a.expected -= b.expected;
    EXPECT_TRUE(agree(a));

    // An exponent of 1 halves the value; otherwise it may be negative, which multiplies, or larger
    // than the word.
    const int exponent = coin() ? 1 : fractionLength();
    b.actual.doDivideByPow2(exponent);
    b.expected.divideByPow2(exponent);
    EXPECT_TRUE(agree(b));
  });
}

TEST_P(RandomFixpt, ProductsAndNormsAreExact) {
  forRandomValues([](Twins& x, Twins& a, Twins& b) {
    EXPECT_EQ(valueOf(a.actual * b.actual), a.expected * b.expected);
    EXPECT_EQ(valueOf(a.actual.norm()), a.expected.norm());

    x.actual.doMultiply(a.actual, b.actual);
    x.expected.assignProduct(a.expected, b.expected);
    EXPECT_TRUE(agree(x));
  });
}

TEST_P(RandomFixpt, QuotientsAreExact) {
  forRandomValues([](Twins& x, Twins& a, Twins& b) {
    // Divisors are not filtered and may be 0, so the model must define that result too.
    x.actual.doDivide(a.actual, b.actual);
    x.expected.assignQuotient(a.expected, b.expected);
    EXPECT_TRUE(agree(x));
  });
}

TEST_P(RandomFixpt, RootsAreExact) {
  forRandomValues([](Twins& x, Twins& a, Twins& /*b*/) {
    // Here the operand is the object and the destination the argument, the reverse of doMultiply
    // and doDivide.
    a.actual.doSqrt(x.actual);
    x.expected.assignSqrt(a.expected);
    EXPECT_TRUE(agree(x));
  });
}

TEST_P(RandomFixpt, ComparisonsAreExact) {
  forRandomValues([&](Twins& /*x*/, Twins& a, Twins& b) {
    if (coin()) {  // Unrelated values are seldom close.
      // Assignment rounds to b's own type, so the two end up equal or, where b has fewer bits,
      // often just apart.
      b.actual = a.actual;
      b.expected.assign(a.expected);
    }
    EXPECT_EQ(a.actual < b.actual, a.expected < b.expected);
    EXPECT_EQ(a.actual > b.actual, a.expected > b.expected);
    EXPECT_EQ(a.actual.doIsZero(), a.expected.isZero());
  });
}

INSTANTIATE_TEST_SUITE_P(FractionLengthsUpTo, RandomFixpt, testing::Values(3, 20, 70, 400),
                         testing::PrintToStringParamName());

/// Cases worked by hand, on signed bytes.
class FixptByHand : public testing::Test {
 protected:
  Fixpt& byte(int stored, int fractionLength, Rounding rounding = Rounding::Floor, Overflow overflow = Overflow::Wrap) {
    const FixptSpec spec{"byte", true, 8, fractionLength, false, 8, fractionLength, rounding, overflow};
    // The value works on this byte in place. Both containers must keep earlier elements where they
    // are, because the tests hold references from several calls at once.
    std::int8_t& storage = storage_.emplace_back(static_cast<std::int8_t>(stored));
    return *values_.emplace_back(FixptFactory::createFixpt(korvin::fixptType(block_, spec), &storage, 1));
  }

  static int stored(const Fixpt& value) { return static_cast<int>(value.doGetUpdatedIntArray()); }

 private:
  KorvStruct block_;
  std::deque<std::int8_t> storage_;
  // Declared last and so destroyed first, while the bytes and the block still exist.
  std::vector<std::unique_ptr<Fixpt>> values_;
};

TEST_F(FixptByHand, EachRoundingGoesItsOwnWay) {
  const auto rounded = [&](Rounding rounding) {
    std::vector<int> results;
    // Two fraction bits make these -1.75, -1.5, -1.25, 1.25, 1.5 and 1.75. They are assigned to a
    // byte without fraction bits, which forces the rounding.
    for (const int quarters : {-7, -6, -5, 5, 6, 7})
      results.push_back(stored(byte(0, 0, rounding) = byte(quarters, 2)));
    return results;
  };
  EXPECT_EQ(rounded(Rounding::Floor), (std::vector{-2, -2, -2, 1, 1, 1}));
  EXPECT_EQ(rounded(Rounding::Ceiling), (std::vector{-1, -1, -1, 2, 2, 2}));
  EXPECT_EQ(rounded(Rounding::Zero), (std::vector{-1, -1, -1, 1, 1, 1}));
  // Ties go upward: -1.5 becomes -1 and 1.5 becomes 2.
  EXPECT_EQ(rounded(Rounding::Nearest), (std::vector{-2, -1, -1, 1, 2, 2}));
}

TEST_F(FixptByHand, FractionLengthsAtTheEndsOfIntAreSound) {
  Fixpt& tiny = byte(-3, INT_MAX);
  Fixpt& huge = byte(3, INT_MIN);
  // However small, a negative addend takes the exact sum below 5, so Floor gives 4, while Nearest
  // on the next line returns to 5.
  EXPECT_EQ(stored(byte(5, 0) += tiny), 4);
  EXPECT_EQ(stored(byte(5, 0, Rounding::Nearest) += tiny), 5);
  // The addend is a multiple of 256, so wrapping leaves the low byte at 5. With saturation the
  // difference stops at -128 instead.
  EXPECT_EQ(stored(byte(5, 0) += huge), 5);
  EXPECT_EQ(stored(byte(5, 0, Rounding::Floor, Overflow::Saturate) -= huge), -128);
  EXPECT_EQ(stored(tiny * tiny), 0);
  EXPECT_TRUE(tiny < huge);
  // The exponents differ by 6, so 127 counts as 127 / 64, or about 1.98, against 3.
  EXPECT_TRUE(huge > byte(127, INT_MIN + 6));

  Fixpt& result = byte(0, 0);
  result.doMultiply(tiny, huge);  // −9 × 2
  EXPECT_EQ(stored(result), -18);
  result.doDivide(byte(1, INT_MIN), byte(3, 0));  // An even power of two over 3 is 0101…01 in binary.
  EXPECT_EQ(stored(result), 0x55);
  huge.doSqrt(result);
  // The root is far too large for the byte and ends at the maximum, although the result's overflow
  // mode is Wrap.
  EXPECT_EQ(stored(result), 127);
  // The result is set to 9 first, so the 0 below must come from the root, which is positive but
  // rounds down.
  byte(4, INT_MAX - 1).doSqrt(result = 9);
  EXPECT_EQ(stored(result), 0);
}

}  // namespace
