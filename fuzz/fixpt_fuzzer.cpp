// The host's fixed-point arithmetic against rational numbers: any sequence of operations on a few values of any types.
#include <deque>

#include "choices.hpp"
#include "support/fixpt_twins.hpp"
#include "verdict.hpp"

namespace {

/// Extremes and short numbers, which give ties and exact results, as often as noise.
std::uint64_t chooseWord(Choices& choices, int length) {
  switch (choices.between(0, 3)) {
    // The patterns at the two ends of a signed word: for 8 bits 128, which reads as -128, and 127.
    case 0: return (std::uint64_t{1} << (length - 1)) - choices.between(0, 1);
    case 1: {
      // Made unsigned before the shift, so that negative numbers wrap in a defined way: -3 shifted
      // by 2 gives the pattern of -12. Bits above `length` stay set and are not cut off here.
      const auto number = static_cast<std::uint64_t>(choices.between(-9, 9));
      return number << (choices.coin() ? 0 : choices.between(0, length - 1));
    }
    default: return choices.bits();
  }
}

// Starts from a type with ordinary fields and spoils just one, so that a missing refusal points to
// that field. Lengths otherwise run from 1 to 64 and roundings from 0 to 3, so the values tried
// lie just outside.
void tryMeaninglessType(Choices& choices, KorvStruct& block) {
  korvin::FixptSpec spec = choices.spec("meaningless", 4);
  const int length = choices.among({-1, 0, 65});
  switch (choices.between(0, 4)) {
    case 0: spec.wordLength = length; break;
    case 1: spec.productWordLength = length; break;
    case 2: spec.complexProductWordLength = length; break;
    case 3: spec.rounding = static_cast<korvin::Rounding>(choices.among({-1, 4})); break;
    default: spec.overflow = static_cast<korvin::Overflow>(choices.among({-1, 2}));
  }
  attempt("a meaningless type", {kInvalidArgument}, [&] { korvin::fixptType(block, spec); });
}

/// Twins, and the range of the results that they have taken.
struct Value : Twins {
  using Twins::Twins;

  // Has to run after each operation on this value, because the log covers the results that later
  // ones overwrite too. If a call were left out, `range` could stay too narrow for the checks that
  // follow.
  void verifyResult() {
    if (!agree()) finding("the result is ", valueOf(actual), "; expected ", expected);
    const korvin::FixptSpec& spec = expected.spec();
    const auto take = [&](fxpScalarOversized stored) {
      // A stored 40 with a fraction length of 3 stands for 40 / 8 = 5.
      const double number = std::ldexp(static_cast<double>(stored), -spec.fractionLength);
      // Without logging the range stays as it began, and so must the log.
      if (spec.logRange) range = {std::min(range.min, number), std::max(range.max, number)};
    };
    take(actual.doGetUpdatedIntArray());
    // Both parts widen the same range.
    if (spec.isComplex) take(actual.doGetUpdatedImagIntArray());
    const korvin::Range& logged = actual.type().logRecord()->range;
    if (logged.min != range.min || logged.max != range.max) finding("the log is ", logged.min, " to ", logged.max);
  }

  korvin::Range range;
};

/// Gives `x` a new value.
void operate(Choices& choices, int reach, Twins& x, Twins& a, Twins& b) {
  // `x` may be the same object as `a` or `b`. That does no harm to the comparison, since the
  // actual values and the models each read only their own side.
  const int operation = choices.between(0, 10);
  trace("operation ", operation, " on ", x.expected, "; a = ", a.expected, "; b = ", b.expected);
  switch (operation) {
    case 0: x.actual = a.actual, x.expected.assign(a.expected); break;
    case 1: x.actual += a.actual, x.expected += a.expected; break;
    case 2: x.actual -= a.actual, x.expected -= a.expected; break;
    case 3: x.actual.doMultiply(a.actual, b.actual), x.expected.assignProduct(a.expected, b.expected); break;
    case 4: x.actual += a.actual * b.actual, x.expected += a.expected * b.expected; break;
    case 5: x.actual += a.actual.norm(), x.expected += a.expected.norm(); break;
    case 6: x.actual.doDivide(a.actual, b.actual), x.expected.assignQuotient(a.expected, b.expected); break;
    // Runs the other way round: the root of `a` goes to the argument.
    case 7: a.actual.doSqrt(x.actual), x.expected.assignSqrt(a.expected); break;
    case 8: {
      const int exponent = choices.between(-reach, reach);
      x.actual.doDivideByPow2(exponent), x.expected.divideByPow2(exponent);
      break;
    }
    case 9: {
      const auto integer = static_cast<long>(chooseWord(choices, 64));
      x.actual = integer, x.expected.assign(integer);
      break;
    }
    default: {
      // Declarators are evaluated in order, so the real part draws its bytes first; as arguments
      // of one call their order would be open.
      const unsigned long re = chooseWord(choices, 64), im = chooseWord(choices, 64);
      x.actual.doSetUnsignedValue(re), x.actual.doSetUnsignedImagValue(im), x.expected.assign(re, im);
    }
  }
}

// Testing both directions also covers equality, where neither may hold. Only `a` is tested for
// zero.
void compare(const Twins& a, const Twins& b) {
  if ((a.actual < b.actual) != (a.expected < b.expected) || (a.actual > b.actual) != (a.expected > b.expected) ||
      a.actual.doIsZero() != a.expected.isZero()) {
    finding(a.expected, " compares wrongly with ", b.expected, " or with 0");
  }
}

}  // namespace

void play(Choices& choices) {
  KorvStruct block;
  if (choices.oneIn(32)) tryMeaninglessType(choices, block);

  // From words that overlap to ones that lie further apart than any native shift.
  const int reach = choices.among({3, 20, 70, 400});
  std::deque<Value> values;
  for (const char* name : {"x", "y", "z"}) {
    const korvin::FixptSpec spec = choices.spec(name, reach);
    values.emplace_back(block, spec, [&] { return chooseWord(choices, spec.wordLength); });
  }

  for (int operations = choices.between(1, 8); operations > 0; --operations) {
    const auto any = [&]() -> Value& { return values[choices.between(0, 2)]; };
    // Drawn independently, so one value may fill two or all three roles, as in x = x * x.
    Value &x = any(), &a = any(), &b = any();
    operate(choices, reach, x, a, b);
    x.verifyResult();
    // Matters for the values other than `x`: their models have not changed, so they must not have
    // either.
    for (const Value& value : values) {
      if (!(valueOf(value.actual) == value.expected)) finding("an operand has changed from ", value.expected);
    }
    compare(x, a);
  }
}
