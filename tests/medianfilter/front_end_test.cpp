// The filter's life in a host: its work vectors, changes between steps, memory and errors.
#include "nh/core/geometry/plan.hpp"
#include "support/allocations.hpp"
#include "support/instruction_sets.hpp"
#include "support/matchers.hpp"
#include "support/median_filter_driver.hpp"

namespace {

using NH::OutputModeEnum;
using NH::PadTypeEnum;
using Driver = MedianFilterDriver<double>;

// The seed is fixed, so equal arguments give equal values on each call.
Array<double> image(const Dims& dims, Values kind = Values::Ordinary) {
  std::mt19937 random(1);
  return randomArray<double>(dims, random, kind);
}

// Fits drivers that pad with a constant and use Same mode; it does not look at a driver's own
// options.
Array<double> expected(const Array<double>& input, const Dims& window, double padValue = 0) {
  return reference::medianFilter<double>({input, PadTypeEnum::Constant, padValue}, window, OutputModeEnum::Same);
}

auto rejects(const std::string& message) {
  return testing::ThrowsMessage<std::invalid_argument>(testing::StartsWith("NH::MedianFilterSFun: " + message));
}

TEST(MedianFrontEnd, AsksTheHostForThePlansVectorsAlone) {
  const Driver driver({{11, 11}}, image({12, 12, 2}));
  std::map<std::string, int> counts;
  for (const korvin::WorkVector& vector : driver.block.workVectors) counts[vector.name] = vector.count;
  std::map<std::string, int> wanted{{"mWidth", 15}, {"mLoc", 15}};
  for (const char* name : {"sCnt", "isHgtUpd", "inSStart", "inSEnd", "bSStart", "bSEnd", "bSPreEdg", "bSPstEdg",
                           "oSStart", "oSecEnd", "oSPreEdg", "oSPstEdg"}) {
    // One entry for each of the input's three dimensions, although the window has two.
    wanted[name] = 3;
  }
  EXPECT_EQ(counts, wanted);
}

TEST(MedianFrontEnd, LeadsToThePlanOfItsSteps) {
  Driver driver({{3, 2}, PadTypeEnum::Constant, OutputModeEnum::Valid}, image({10, 7}));
  driver.run();
  // The bounds are input positions of the window's origin, ends included. A window of 3 rows has
  // its origin at row 1, so rows run from 1 to 10 - 2 = 8; one of 2 columns has it at column 0, so
  // columns run from 0 to 7 - 2 = 5.
  const NH::InsideSector& inside = driver.filter.getMedianFilter()->getPlan()->getInsideSector();
  EXPECT_EQ((Dims{inside.start[0], inside.start[1], inside.end[0], inside.end[1]}), (Dims{1, 0, 8, 5}));
}

// The filter holds a pointer to the pad value and reads through it at each step, so the new 3
// counts without tuning, and other must outlive the last step. A null pad value keeps the pointer
// held so far. The first two arguments must not replace the arrays here: other is one element, too
// small for a 5 by 4 image.
TEST(MedianFrontEnd, ReadsThePadValueAtEveryStepFromWhereItWasLastTuned) {
  Driver driver({{3, 3}}, image({5, 4}));
  driver.run();
  driver.padValue = 3;
  double other = -4;
  driver.filter.tune(&other, &other, nullptr);
  EXPECT_THAT(driver.step(), SameBits(expected(driver.input, {3, 3}, 3)));
  driver.filter.tune(nullptr, nullptr, &other);
  EXPECT_THAT(driver.step(), SameBits(expected(driver.input, {3, 3}, -4)));
}

TEST(MedianFrontEnd, TakesChangedExtentsOnceItReadsThemAgain) {
  forEachInstructionSet([] {
    for (const bool reSetupEachStep : {false, true}) {
      Driver driver({{1, 2}, PadTypeEnum::Constant, OutputModeEnum::Same, reSetupEachStep},
                    image({4, 30}, Values::Special));
      Array<double> last = driver.run();
      for (const auto& [rows, windowRows] : {std::pair{40, 13}, {10, 2}, {2, 30}}) {
        driver.input.dims[0] = rows;
        // Keeps the 120 elements of the 4 by 30 image, so the same buffer is read under new
        // extents: 40 by 3, 10 by 12, then 2 by 60.
        driver.input.dims[1] = 120 / rows;
        driver.window[0] = windowRows;
        if (!reSetupEachStep) {
          // Without a set-up in each step, changed extents are not seen until the Resize, so the
          // result is still the last one.
          EXPECT_THAT(driver.step(), SameBits(last));
          driver.filter.setup(NH::setupModeT::Resize);
        }
        last = expected(driver.input, driver.window);
        EXPECT_THAT(driver.step(), SameBits(last));
      }
    }
  });
}

TEST(MedianFrontEnd, AllocatesNothingInAStep) {
  forEachInstructionSet([] {
    for (const Dims& window : {Dims{3, 3}, Dims{8, 9}}) {
      const MedianOptions options{window, PadTypeEnum::Symmetric, OutputModeEnum::Full, /*reSetupEachStep=*/true};
      Driver selecting(options, image({40, 12}, Values::Special));
      MedianFilterDriver<bool> counting(options, Array<bool>({40, 12}));
      // Set-up runs outside the measurement, but reSetupEachStep repeats it inside the step, so
      // that repetition must not allocate either.
      selecting.setup();
      counting.setup();
      EXPECT_EQ(allocationsOf([&] { selecting.step(); }), 0U);
      EXPECT_EQ(allocationsOf([&] { counting.step(); }), 0U);
    }
  });
}

TEST(MedianFrontEnd, RejectsOptionsAndExtentsThatHaveNoMeaning) {
  const auto expectRejected = [](const MedianOptions& options, const Dims& input, const char* message) {
    EXPECT_THAT([&] { Driver(options, image(input)).setup(); }, rejects(message));
  };
  expectRejected({{3, 3}, PadTypeEnum{7}}, {4, 4}, "padType is 7; expected 1 (constant) to 4 (circular)");
  expectRejected({{3, 3}, PadTypeEnum{0}}, {4, 4}, "padType is 0");
  expectRejected({{3, 3}, PadTypeEnum::Constant, OutputModeEnum{3}}, {4, 4}, "outputMode is 3");
  expectRejected({}, {}, "the dimension count is 0");
  expectRejected({{3, -1}}, {4, 4}, "dimsWindow[1] is -1");
  expectRejected({{3, 3}}, {-4, 4}, "dimsInput[0] is -4");
  expectRejected({{3, 0}}, {4, 4}, "the window's element count is 0");
  expectRejected({{3, 3, 2}}, {4, 4, 2}, "the window's extents[2] is 2");
  expectRejected({{3, 3}, PadTypeEnum::Circular, OutputModeEnum::Full}, {0, 4}, "the input's element count is 0");
  // 65536 * 65536 is 2^32, which would wrap to 0 in a 32-bit count.
  EXPECT_THROW(Driver({{65536, 65536}}, image({4, 4})).setup(), NH::SizeOverflow);
  EXPECT_THROW(Driver({{3, 3}}, image(Dims(14, 1))), NH::SizeOverflow);
}

// Null pointers are refused by setup, so the step in the lambda is not reached and the output
// keeps its zeros. The last step needs no separate set-up, as reSetupEachStep makes it read the
// window again.
TEST(MedianFrontEnd, WritesNothingOnAnErrorAndWorksOnceItIsPutRight) {
  Driver driver({{3, 2}, PadTypeEnum::Constant, OutputModeEnum::Same, /*reSetupEachStep=*/true}, image({5, 4}));
  const auto stepWith = [&](double* input, double* output, const double* padValue) {
    return [=, &driver] {
      driver.filter.setup(input, output, padValue, false);
      driver.step();
    };
  };
  EXPECT_THAT([&] { driver.step(); }, testing::ThrowsMessage<std::logic_error>(testing::HasSubstr("before")));
  EXPECT_THAT(stepWith(nullptr, driver.output.data(), &driver.padValue), rejects("input is null"));
  EXPECT_THAT(stepWith(driver.input.data(), nullptr, &driver.padValue), rejects("output is null"));
  EXPECT_THAT(stepWith(driver.input.data(), driver.output.data(), nullptr), rejects("padValue is null"));
  driver.setup();
  driver.window[0] = 0;
  EXPECT_THAT([&] { driver.step(); }, rejects("the window's element count is 0"));
  EXPECT_THAT(driver.output, SameBits(Array<double>({5, 4})));

  driver.window[0] = 4;
  EXPECT_THAT(driver.step(), SameBits(expected(driver.input, {4, 2})));
}

TEST(MedianFrontEnd, ItsOperationDoesNotPutOldExtentsOnTheArraysOfAFailedSetUp) {
  Driver driver({{3, 3}}, image({20, 20}));
  driver.run();
  Array<double> input = image({2, 2}), output({2, 2});
  driver.input.dims[0] = driver.input.dims[1] = 2;
  driver.window[0] = -1;
  EXPECT_THROW(driver.filter.setup(input.data(), output.data(), &driver.padValue, false), std::invalid_argument);
  // The last good set-up was for 20 by 20 values, while the new arrays hold 2 by 2. Computing with
  // the old extents would touch 400 elements where there are 4, so the operation has to refuse.
  EXPECT_THROW(driver.filter.getMedianFilter()->compute(), std::logic_error);

  driver.window[0] = 3;
  // No setup call comes first: computeOutputs makes up for the failed one, using the arrays that
  // were passed to it.
  driver.filter.computeOutputs();
  EXPECT_THAT(output, SameBits(expected(input, {3, 3})));
}

}  // namespace
