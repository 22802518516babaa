/*
 * Checks the numbers a filter produces, for real and complex types in single and double precision.
 * The broad tests draw random arrays, let the driver compute the expected result from the
 * definition and compare it bit by bit under each instruction set. The later tests state their
 * results outright, so they do not lean on the reference: small sums worked by hand, infinities
 * and NaNs in complex products, and norms that overflow or vanish.
 */
#include "support/conv_corr_driver.hpp"
#include "support/instruction_sets.hpp"
#include "support/matchers.hpp"

namespace {

using namespace std::complex_literals;
using Complex = std::complex<double>;
using NH::AlgorithmModeEnum;
using NH::NormEnum;
using NH::OutputModeEnum;
using NH::PadTypeEnum;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Shape {
  Dims kernel;
  Dims input;
};

const Shape kShapes[] = {
    {{3, 3}, {37, 9}},    {{4, 2}, {6, 7}},       {{1, 1}, {3, 2}}, {{5, 4}, {5, 4}},  // exactly as large as the data
    {{4, 3}, {3, 5}},                                                                  // one larger
    {{9, 8}, {2, 1}},                                                                  // many times larger
    {{10, 11}, {12, 13}},                                      // the largest that is not pre-padded
    {{11, 12}, {12, 13}}, {{11, 11}, {2, 3}},     {{3}, {7}},  // one dimension
    {{2, 3}, {4, 5, 2}},                                       // planes that must stay untouched
    {{0, 3}, {4, 5}},     {{2, 2, 0}, {4, 5, 2}},              // no taps
};

template <class Driver>
void expectTheDefinition(Driver& driver) {
  SCOPED_TRACE(testing::Message() << driver.settings << "; kernel " << driver.kernel << "; input " << driver.input);
  const auto expected = driver.expected();
  // The definition is evaluated once for all instruction sets. A failed ASSERT leaves only the
  // lambda, so callers have to ask for failures themselves.
  forEachInstructionSet([&] { ASSERT_THAT(driver.setUp().step(), SameBits(expected)); });
}

template <class Driver>
class ConvCorrValues : public testing::Test {};

template <class T>
using C = std::complex<T>;
using Mixes = testing::Types<std::pair<double, double>, std::pair<double, C<double>>, std::pair<C<double>, double>,
                             std::pair<C<double>, C<double>>, std::pair<float, float>, std::pair<float, C<float>>,
                             std::pair<C<float>, float>, std::pair<C<float>, C<float>>>;
TYPED_TEST_SUITE(ConvCorrValues, Mixes, );

TYPED_TEST(ConvCorrValues, EveryFormMatchesTheDefinition) {
  using TKernel = typename TypeParam::first_type;
  using TIn = typename TypeParam::second_type;
  std::mt19937 random(1);
  const auto check = [&](const ConvCorrSettings& settings, const Shape& shape, Values kind, bool separable) {
    const auto kernel = [&](const Dims& dims) { return randomArray<TKernel>(dims, random); };
    // The column is given as a row and the row as a column: only their lengths count.
    ConvCorrDriver<TKernel, TIn> driver(settings, kernel(separable ? Dims{1, shape.kernel[0]} : shape.kernel),
                                        randomArray<TIn>(shape.input, random, kind),
                                        separable ? std::optional(kernel({extentOf(shape.kernel, 1)})) : std::nullopt);
    driver.padValue = randomValue<TIn>(random, kind);
    expectTheDefinition(driver);
  };
  for (const Shape& shape : kShapes) {
    for (const Values kind : {Values::Ordinary, Values::Special}) {
      // Normalized runs cover the whole kernel only; the separable form is tried with the plain
      // norm.
      forEachSetting(NormEnum::Normalized, [&](const auto& settings) { check(settings, shape, kind, false); });
      forEachSetting(NormEnum::Plain, [&](const auto& settings) {
        check(settings, shape, kind, false);
        check(settings, shape, kind, true);
      });
      // Stops after the first failing combination instead of reporting a long series with the same
      // cause.
      if (this->HasFailure()) return;
    }
  }
}

TEST(ConvCorr, EmptyInputGivesThePadValueOrNothing) {
  std::mt19937 random(2);
  // Only a full output has positions here: 3 by 2 taps on 0 by 4 samples give 2 by 5, and 11 by 11
  // taps on nothing give 10 by 10, all computed from padding alone.
  for (const Shape& shape : {Shape{{3, 2}, {0, 4}}, Shape{{3, 2}, {4, 0}}, Shape{{11, 11}, {0, 0}}}) {
    for (const auto mode : reference::kOutputModes) {
      const auto kernel = randomArray<float>(shape.kernel, random);
      ConvCorrDriver<float> single({PadTypeEnum::Constant, mode}, kernel, Array<float>(shape.input));
      expectTheDefinition(single);
      ConvCorrDriver<float> separable({PadTypeEnum::Constant, mode}, kernel, Array<float>(shape.input), kernel);
      expectTheDefinition(separable);
    }
  }
}

TEST(ConvCorr, EmptyInputNeedsNoPaddingWhereOnlyTheFirstOfTwoPassesHasPositions) {
  // The first pass has 0 + 3 - 1 = 2 rows in either case. With no row taps the result has 1 + 0 -
  // 1 = 0 columns and the missing data do not matter; with one tap it has 2 elements, and circular
  // padding has nothing to repeat.
  const auto driver = [](int rowTaps) {
    return ConvCorrDriver<float>({PadTypeEnum::Circular, OutputModeEnum::Full}, Array<float>({3}), Array<float>({0, 1}),
                                 Array<float>({rowTaps}));
  };
  EXPECT_THAT(driver(0).setUp().step().values, testing::IsEmpty());
  EXPECT_THROW(driver(1).setUp(), std::invalid_argument);
}

TEST(ConvCorr, SmallCasesWorkedByHand) {
  const auto run = [](PadTypeEnum pad, OutputModeEnum mode, AlgorithmModeEnum algorithm, const Array<double>& kernel) {
    ConvCorrDriver<double> driver({pad, mode, algorithm}, kernel, {{4}, {1, 2, 3, 4}});
    driver.padValue = 5;
    const auto& values = driver.setUp().step().values;
    return std::vector(values.begin(), values.end());
  };
  using testing::ElementsAre;
  constexpr auto kCorrelate = AlgorithmModeEnum::Correlation;
  const Array<double> odd({3}, {1, 10, 100});
  // The weights make the window readable in the digits: the first one is 1, 1, 2, giving 1 + 10 +
  // 200 = 211.
  EXPECT_THAT(run(PadTypeEnum::Replicate, OutputModeEnum::Same, kCorrelate, odd), ElementsAre(211, 321, 432, 443));
  // The first window holds two pad values and a sample: 5 + 50 + 100 = 155.
  EXPECT_THAT(run(PadTypeEnum::Constant, OutputModeEnum::Full, kCorrelate, odd),
              ElementsAre(155, 215, 321, 432, 543, 554));
  // Convolution reverses the weights to 100, 10, 1, and the first window mirrors to 2, 1, 1: 200 +
  // 10 + 1 = 211.
  EXPECT_THAT(run(PadTypeEnum::Symmetric, OutputModeEnum::Full, AlgorithmModeEnum::Convolution, odd),
              ElementsAre(211, 112, 123, 234, 344, 443));
  // With two taps the window starts at its own position, so only the last one wraps: 4 + 10 * 1 =
  // 14.
  EXPECT_THAT(run(PadTypeEnum::Circular, OutputModeEnum::Same, kCorrelate, {{2}, {1, 10}}),
              ElementsAre(21, 32, 43, 14));
}

TEST(ConvCorr, ComplexProductsRecoverInfinitiesAndConjugateNothing) {
  struct Case {
    Complex sample, weight;
    NormEnum norm;
    Complex expected;
  };
  // A product is recovered only if both parts come out NaN, so 1e300 squared keeps its NaN beside
  // the infinity. In the normalized cases, (3 + 4i) * 2i = -8 + 6i is divided by 5 * 2, and a zero
  // norm gives 0 rather than NaN. 2^512 squared overflows, so its norm is infinite; times a zero
  // norm that is NaN, which the test for zero does not catch.
  const Case cases[] = {
      {1i, 1i, NormEnum::Plain, -1},
      {{kInf, kInf}, 1, NormEnum::Plain, {kInf, kInf}},
      {kInf, 0, NormEnum::Plain, {kNaN, kNaN}},
      {{1e300, 1e300}, {1e300, 1e300}, NormEnum::Plain, {kNaN, kInf}},
      {-1, 0, NormEnum::Plain, 0},
      {3. + 4i, 2i, NormEnum::Normalized, -0.8 + 0.6i},
      {0, 1, NormEnum::Normalized, 0},
      {0x1p512, 1, NormEnum::Normalized, 0},             // a finite sum over an infinite norm
      {0x1p512, 0, NormEnum::Normalized, {kNaN, kNaN}},  // the product of the norms is tested, not each norm
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sample << " * " << c.weight);
    ConvCorrSettings settings;
    settings.norm = c.norm;
    ConvCorrDriver<Complex> driver(settings, Array<Complex>({1}, c.weight), Array<Complex>({1}, c.sample));
    forEachInstructionSet([&] { EXPECT_THAT(driver.setUp().step(), SameBits(Array<Complex>({1}, c.expected))); });
  }
}

TEST(ConvCorr, RealTimesComplexKeepsThePartsApart) {
  // If the weight 2 were widened to 2 + 0i, the real part would include infinity times 0 and
  // become NaN instead of 6.
  ConvCorrDriver<double, Complex> driver({}, {{1}, {2}}, Array<Complex>({1}, Complex(3, kInf)));
  forEachInstructionSet([&] { EXPECT_THAT(driver.setUp().step(), SameBits(Array<Complex>({1}, Complex(6, kInf)))); });
}

TEST(ConvCorr, ARealPadValueHasNoImaginaryPartToRead) {
  ConvCorrDriver<double, Complex> driver({PadTypeEnum::Constant}, {{2}, {0, 1}}, Array<Complex>({1}));
  // A lone double on the heap, so reading an imaginary part would go past the allocation. The
  // second tap falls on the padding, and the result is 0 * sample + 1 * 3 = 3.
  const auto real = std::make_unique<double>(3);
  driver.setUp().filter->setup(driver.kernel.data(), driver.input.data(), driver.output.data(), real.get(), false);
  EXPECT_EQ(driver.step().values[0], Complex(3));
}

}  // namespace
