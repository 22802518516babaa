// What the filter gives for float, double and bool.
#include "medianfilter/options.hpp"
#include "support/instruction_sets.hpp"
#include "support/matchers.hpp"

namespace {

using NH::OutputModeEnum;
using NH::PadTypeEnum;

// Each entry gives the dimensions of the input and then those of the window. The two lists may
// differ in length, and either may hold an extent of zero or be empty.
const Shape kShapes[] = {
    {{5, 4}, {1, 1}},    {{6, 5}, {2, 1}},    {{37, 9}, {3, 3}},      {{70, 7}, {5, 5}},    // odd
    {{19, 6}, {2, 2}},   {{21, 8}, {4, 3}},   {{9, 20}, {1, 6}},      {{24, 13}, {11, 8}},  // even
    {{4, 5}, {4, 5}},    {{3, 8}, {6, 3}},    {{2, 3}, {9, 14}},      {{1, 1}, {3, 4}},     // large for the data
    {{17}, {4}},         {{6, 5}, {3}},       {{7}, {3, 2}},          {{4, 3}, {}},         // missing dimensions
    {{6, 5, 3}, {3, 2}}, {{4, 4, 0}, {3, 3}}, {{5, 4}, {2, 3, 1, 1}},                       // further ones
};

// Holds one call against the reference on each instruction set. The reference and the driver get
// the same filler, so an element that the definition leaves alone must keep that value. For bool
// the filler 77 becomes true.
template <class T>
void expectTheDefinition(const Array<T>& input, const MedianOptions& options, T padValue) {
  const auto untouched = static_cast<T>(77);
  const auto expected =
      reference::medianFilter<T>({input, options.pad, padValue}, options.window, options.mode, untouched);
  forEachInstructionSet(
      [&] { EXPECT_THAT(MedianFilterDriver<T>(options, input, padValue, untouched).run(), SameBits(expected)); });
}

template <class T, class Draw>
void expectTheDefinitionOnEveryShape(Draw draw) {
  for (const Shape& shape : kShapes) {
    forEachPadAndMode(shape, [&](const MedianOptions& options) {
      Array<T> input(shape.input);
      // std::generate takes its own copy of draw, so draw has to refer to its random engine rather
      // than own it. Otherwise each input would repeat the same samples.
      std::generate(input.values.begin(), input.values.end(), draw);
      expectTheDefinition<T>(input, options, draw());
    });
  }
}

// The window is as long as the one-dimensional input, so Valid mode leaves a single position: 9
// samples under a window of 9 give 9 - 9 + 1 = 1 output. No padding enters the result.
template <class T>
void expectMedian(std::initializer_list<T> samples, T expected) {
  const Dims dims{static_cast<int>(samples.size())};
  forEachInstructionSet([&] {
    MedianFilterDriver<T> driver({dims, PadTypeEnum::Constant, OutputModeEnum::Valid}, Array<T>(dims, samples));
    EXPECT_THAT(driver.run(), SameBits(Array<T>({1}, expected))) << testing::PrintToString(std::vector(samples));
  });
}

template <class T>
class FloatingPointMedian : public testing::Test {};
using FloatingPointTypes = testing::Types<float, double>;
TYPED_TEST_SUITE(FloatingPointMedian, FloatingPointTypes, );

TYPED_TEST(FloatingPointMedian, MatchesASort) {
  std::mt19937 random(1);
  for (const Values kind : {Values::Ordinary, Values::Ties}) {
    expectTheDefinitionOnEveryShape<TypeParam>([&] { return randomValue<TypeParam>(random, kind); });
  }
}

// Rare ones leave most windows to the vector loops; frequent ones reach every turn of the selection.
TYPED_TEST(FloatingPointMedian, FollowsTheStepsOfTheSelectionAmongNaNsAndZerosOfBothSigns) {
  using T = TypeParam;
  std::mt19937 random(2);
  expectTheDefinitionOnEveryShape<T>([&] { return randomValue<T>(random, Values::Special); });
  // One value in seven is a NaN, so about three in four windows of 3 x 3 hold at least one, as
  // (6/7)^9 is about 0.25. The minus sign applies to T{0} because an integer -0 would be a plain
  // zero.
  const T frequent[] = {std::numeric_limits<T>::quiet_NaN(), 0, -T{0}, -2, -1, 1, 2};
  expectTheDefinitionOnEveryShape<T>([&] { return frequent[random() % std::size(frequent)]; });
}

// Worked by hand, so that the library and the reference cannot drift together.
TYPED_TEST(FloatingPointMedian, GivesKnownValues) {
  using T = TypeParam;
  using Limits = std::numeric_limits<T>;
  const T nan = Limits::quiet_NaN();
  // From this value on, neighbouring numbers lie 2 apart; for float it is 2^24. The mean of big
  // and big + 2 cannot be represented, and the sum rounds to the even neighbour, which gives big
  // again.
  const T big = 2 / Limits::epsilon();
  expectMedian<T>({9, 1, 8, 2, 7, 3, 6, 4, 5}, 5);
  expectMedian<T>({4, 1, 3, 2}, 2.5);
  expectMedian<T>({big, big + 2}, big);
  // The two middle values are added before they are halved, so this sum overflows to infinity.
  // With the smallest denormals below, halving first would round each to zero.
  expectMedian<T>({Limits::max(), Limits::max()}, Limits::infinity());
  expectMedian<T>({Limits::denorm_min(), Limits::denorm_min()}, Limits::denorm_min());
  expectMedian<T>({nan, 2, 1}, 1);
  // Comparisons with a NaN are false, so the result depends on where it stands: the same three
  // samples give 1, NaN or 2.
  expectMedian<T>({2, nan, 1}, nan);
  expectMedian<T>({2, 1, nan}, 2);
  expectMedian<T>({5, nan, 1, 4, 2}, 4);
  expectMedian<T>({0, -T{0}, 0}, -T{0});
}

TEST(LogicalMedian, MatchesASort) {
  std::mt19937 random(3);
  expectTheDefinitionOnEveryShape<bool>([&] { return randomValue<bool>(random); });
  // An even split counts as true: two of four is enough, one of four is not.
  expectMedian({true, false, false, true}, true);
  expectMedian({true, false, false, false}, false);
}

TEST(LogicalMedian, OfAWindowWithoutElementsIsTrueAndReadsNoInput) {
  for (const Dims& window : {Dims{0, 0}, Dims{0, 3}, Dims{7, 0}, Dims{2, 2, 0}}) {
    forEachPadAndMode({{4, 5}, window}, [&](const MedianOptions& options) {
      MedianFilterDriver<bool> driver(options, Array<bool>({4, 5}));
      // The null input pointer makes a read of the input crash instead of passing unnoticed.
      driver.filter.setup(nullptr, driver.output.data(), &driver.padValue, false);
      EXPECT_THAT(driver.step(),
                  SameBits(reference::medianFilter<bool>({driver.input, options.pad, false}, window, options.mode)));
    });
  }
}

TEST(Median, OfAnEmptyInputIsThePadValue) {
  for (const Dims& dims : {Dims{0, 0}, Dims{0, 4}, Dims{4, 0}}) {
    for (const auto mode : reference::kOutputModes) {
      // The pad values 5 and false differ from the fillers 77 and true in expectTheDefinition, so
      // padding can be told from elements left alone.
      expectTheDefinition(Array<float>(dims), {{3, 2}, PadTypeEnum::Constant, mode}, 5.0F);
      expectTheDefinition(Array<bool>(dims), {{3, 2}, PadTypeEnum::Constant, mode}, false);
    }
  }
}

}  // namespace
