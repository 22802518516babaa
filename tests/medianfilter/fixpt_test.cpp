// What fixed point adds: conversions, the mean's type, range logs and the ownership of values.
#include "medianfilter/options.hpp"
#include "support/allocations.hpp"
#include "support/matchers.hpp"
#include "support/ranges.hpp"

namespace {

using korvin::FixptSpec;
using korvin::Overflow;
using korvin::Rounding;
using NH::OutputModeEnum;
using NH::PadTypeEnum;
using reference::Fixed;
using reference::MedianTypes;

MedianTypes exactTypes() { return {exactSpec("in", 8, 0), exactSpec("out", 16, 2), exactSpec("acc", 16, 2)}; }

MedianTypes withAll(MedianTypes types, bool FixptSpec::*flag) {
  types.input.*flag = types.output.*flag = types.accumulator.*flag = true;
  return types;
}

FixptSpec lossySpec(const char* name, int wordLength, int fractionLength, Rounding rounding, Overflow overflow) {
  FixptSpec spec = exactSpec(name, wordLength, fractionLength);
  spec.rounding = rounding;
  spec.overflow = overflow;
  return spec;
}

/// Also compares the saved ranges with those of the values that the definition computes. The input's type is the
/// caller's, whose range the filter does not save. Set-up gives the result of a window that is not read, 0, to a value
/// of the output's type, and an even window on an edge first clears the mean.
void expectTheDefinition(const MedianTypes& types, const FixptSpec& sampleSpec) {
  const Shape shapes[] = {{{3, 2}, {1, 1}}, {{5, 4}, {3, 3}}, {{4, 4}, {2, 3}}, {{2, 2}, {5, 2}}, {{3, 3, 2}, {1, 2}}};
  std::mt19937 random(1);
  for (const Shape& shape : shapes) {
    forEachPadAndMode(shape, [&](const MedianOptions& options) {
      const auto input = randomArray(sampleSpec, shape.input, random);
      const Fixed pad = randomArray(sampleSpec, {1}, random).values[0];
      FixptMedianFilterDriver driver(options, types, input, pad);
      const Array<Fixed> output = driver.run();
      reference::RangeRecording recording;
      Fixed(types.output).assign(0);
      const bool hasEdgeWindows = options.mode != OutputModeEnum::Valid && countOf(shape.input) > 0;
      if (countOf(shape.window) % 2 == 0 && hasEdgeWindows) Fixed(types.accumulator).assign(0);
      EXPECT_THAT(output,
                  SameBits(reference::medianFilter({input, options.pad, pad}, shape.window, options.mode, types)));
      Ranges computed = recording.ranges();
      computed.erase(types.input.name);
      EXPECT_EQ(asPairs(driver.finish()), computed);
    });
  }
}

TEST(FixptMedian, MatchesASort) {
  expectTheDefinition(exactTypes(), exactTypes().input);
  expectTheDefinition(exactTypes(), exactSpec("ties", 2, 0));
}

// The input type wraps, so the order is wrong unless the samples are converted before they are compared.
TEST(FixptMedian, ConvertsToTheInputTypeThenTheAccumulatorsThenTheOutputs) {
  const MedianTypes types{lossySpec("in", 9, 4, Rounding::Zero, Overflow::Wrap),
                          lossySpec("out", 8, 2, Rounding::Ceiling, Overflow::Saturate),
                          lossySpec("acc", 8, 3, Rounding::Nearest, Overflow::Saturate)};
  expectTheDefinition(types, exactSpec("samples", 12, 6));
  expectTheDefinition(withAll(types, &FixptSpec::logRange), exactSpec("samples", 12, 6));
}

TEST(FixptMedian, OrdersComplexValuesByMagnitudeAndLoggingOnesByTheirRoundedNorm) {
  MedianTypes types = withAll(exactTypes(), &FixptSpec::isComplex);
  types.input.wordLength = 3;
  types.input.productWordLength = 3;
  types.input.productFractionLength = -2;
  types.input.overflow = Overflow::Wrap;
  expectTheDefinition(types, types.input);
  types.input.logRange = true;
  expectTheDefinition(types, types.input);
}

TEST(FixptMedian, FormsTheMeanInTheAccumulatorType) {
  const struct {
    FixptSpec accumulator;
    double lower, upper, mean;
  } cases[] = {
      {lossySpec("acc", 16, 1, Rounding::Floor, Overflow::Saturate), 2, 3, 2.5},
      {lossySpec("acc", 16, 0, Rounding::Floor, Overflow::Saturate), 2, 3, 2},
      {lossySpec("acc", 16, 0, Rounding::Nearest, Overflow::Saturate), 2, 3, 3},
      {lossySpec("acc", 16, 0, Rounding::Zero, Overflow::Saturate), -3, -2, -2},
      {lossySpec("acc", 8, 0, Rounding::Floor, Overflow::Saturate), 100, 120, 63},
      {lossySpec("acc", 8, 0, Rounding::Floor, Overflow::Wrap), 100, 120, -18},
      {lossySpec("acc", 4, 0, Rounding::Floor, Overflow::Saturate), -20, 12, 2},  // The lower one is limited alone.
  };
  for (const auto& [accumulator, lower, upper, mean] : cases) {
    MedianTypes types = exactTypes();
    types.accumulator = accumulator;
    FixptMedianFilterDriver driver({{2}, PadTypeEnum::Constant, OutputModeEnum::Valid}, types,
                                   quantised(types.input, {{2}, {upper, lower}}), Fixed(types.input));
    EXPECT_THAT(driver.run(), SameBits(quantised(types.output, Array<double>({1}, mean)))) << lower << ", " << upper;
  }
}

// The output type's range always holds 0, which set-up gives to the result of windows that are not read. Every result
// passes through the accumulator's type.
TEST(FixptMedian, LogsTheOutputTheAccumulatorAndForEvenWindowsTheMean) {
  const struct {
    int window;
    OutputModeEnum mode;
    Ranges expected;
  } cases[] = {
      {2, OutputModeEnum::Valid, {{"acc", {10, 61}}, {"out", {0, 30.5}}}},
      {2, OutputModeEnum::Same, {{"acc", {0, 82}}, {"out", {0, 41}}}},  // A window on the edge clears the mean first.
      {3, OutputModeEnum::Valid, {{"acc", {20, 20}}, {"out", {0, 20}}}},
      {3, OutputModeEnum::Same, {{"acc", {10, 41}}, {"out", {0, 41}}}},
  };
  const MedianTypes types = withAll(exactTypes(), &FixptSpec::logRange);
  for (const auto& [window, mode, expected] : cases) {
    FixptMedianFilterDriver driver({{window}, PadTypeEnum::Replicate, mode}, types,
                                   quantised(types.input, {{3}, {10, 20, 41}}), Fixed(types.input));
    driver.run();
    EXPECT_EQ(asPairs(driver.finish()), expected) << "window " << window << ", mode " << static_cast<int>(mode);
  }
}

class FixptMedianFrontEnd : public testing::Test {
 protected:
  Array<Fixed> expected(const Dims& window, const Fixed& padValue) const {
    return reference::medianFilter({input, PadTypeEnum::Constant, padValue}, window, OutputModeEnum::Same, types);
  }

  const MedianTypes types = exactTypes();
  std::mt19937 random{2};
  const Array<Fixed> input = randomArray(types.input, {4, 3}, random);
  const Fixed pad{types.input, 5};
  FixptMedianFilterDriver driver{{{3, 3}}, types, input, pad};
};

TEST_F(FixptMedianFrontEnd, TakesALargerWindow) {
  driver.run();
  driver.window[0] = 4;
  driver.filter->setup(NH::setupModeT::Resize);
  EXPECT_THAT(driver.step(), SameBits(expected({4, 3}, pad)));
}

TEST_F(FixptMedianFrontEnd, IsTunedAfterSetUpOnlyAndKeepsThePadValueThatItHolds) {
  EXPECT_THROW(driver.filter->tune(nullptr, nullptr, nullptr), std::logic_error);
  driver.setup();
  QEMFixpt::Fixpt* const other = QEMFixpt::FixptFactory::createFixpt(driver.sampleType, 1, -9);
  driver.filter->tune(nullptr, nullptr, other);
  driver.filter->tune(nullptr, nullptr, other);
  EXPECT_THAT(driver.step(), SameBits(expected({3, 3}, Fixed(types.input, -9))));
}

TEST_F(FixptMedianFrontEnd, FreesTheValuesThatItNoLongerHolds) {
  driver.setup();
  EXPECT_EQ(balanceOf([&] { driver.setup(); }), 0);
  EXPECT_EQ(balanceOf([&] { driver.filter->tune(nullptr, nullptr, driver.padValue.newHandle()); }), 0);
  EXPECT_THAT(driver.step(), SameBits(expected({3, 3}, pad)));
}

TEST_F(FixptMedianFrontEnd, WithoutDataTypesTellsTheHostAndWritesNothing) {
  driver.filter.emplace(&driver.block, 2, driver.window.data(), 2, driver.input.dims.data(), PadTypeEnum::Constant,
                        OutputModeEnum::Same, false);
  korvin::createWorkVectors(driver.block, *driver.filter->getAllocator());
  EXPECT_THAT(driver.run(), SameBits(Array(input.dims, Fixed(types.output))));
  EXPECT_STREQ(driver.block.errorStatus, "AllocatorSFun: specified type name was not registered");
  EXPECT_TRUE(driver.finish().empty());
}

// The calls of an input that the fuzz target found: a set-up with an extent that cannot be read, then extents that can
// be read but have no meaning. A filter without its data types reads them, and refuses only what it cannot read; it
// checks nothing else, and its steps write nothing.
TEST(FixptMedian, WithoutDataTypesRefusesOnlyTheExtentsThatItCannotRead) {
  const MedianTypes types = exactTypes();
  for (const bool hasTypes : {true, false}) {
    SCOPED_TRACE(hasTypes ? "with data types" : "without data types");
    FixptMedianFilterDriver driver({{5, 0}, PadTypeEnum::Constant, OutputModeEnum::Full}, types,
                                   Array({1, 7}, Fixed(types.input, 1)), Fixed(types.input, 3));
    const auto setExtents = [&](const Dims& window, const Dims& input) {
      std::copy(window.begin(), window.end(), driver.window.begin());
      std::copy(input.begin(), input.end(), driver.input.dims.begin());
    };
    const auto resize = [&] { driver.filter->setup(NH::setupModeT::Resize); };
    const auto rejects = [](const std::string& message) {
      return testing::ThrowsMessage<std::invalid_argument>(testing::HasSubstr(message));
    };
    setExtents({1, 4}, {2, -1});
    if (!hasTypes) {
      driver.filter.emplace(&driver.block, 2, driver.window.data(), 2, driver.input.dims.data(), PadTypeEnum::Constant,
                            OutputModeEnum::Full, false);
      korvin::createWorkVectors(driver.block, *driver.filter->getAllocator());
    }
    const Array<Fixed> untouched = driver.output.read();
    EXPECT_THAT([&] { driver.setup(); }, rejects("dimsInput[1] is -1"));

    setExtents({5, 0}, {1, 7});
    if (hasTypes) {
      EXPECT_THAT(resize, rejects("the window's element count is 0"));
      EXPECT_THAT([&] { driver.step(); }, rejects("the window's element count is 0"));
    } else {
      EXPECT_NO_THROW(resize());
      EXPECT_THAT(driver.step(), SameBits(untouched));
    }
    EXPECT_THAT(driver.output.read(), SameBits(untouched));

    setExtents({5, 0}, {-1, 7});
    EXPECT_THAT(resize, rejects("dimsInput[0] is -1"));
    EXPECT_THAT([&] { driver.step(); }, rejects("dimsInput[0] is -1"));
    if (hasTypes) {
      EXPECT_EQ(driver.block.errorStatus, nullptr);
    } else {
      EXPECT_STREQ(driver.block.errorStatus, "AllocatorSFun: specified type name was not registered");
    }
  }
}

}  // namespace
