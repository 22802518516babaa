/*
 * Checks template matching in fixed point and on logical samples, in three ways. Seeded random
 * types and samples go through both the filter and a reference that rounds at the same steps, and
 * the outputs and the logged ranges must agree. Small matchings with whole-number data then pin
 * the saved ranges to values that can be worked out by hand. The last group wraps plain arrays in
 * handles and follows them through build, set-up, pointer updates and step, with preset values in
 * the outputs to show when a step has written nothing.
 */
#include <map>
#include <stdexcept>

#include "support/allocations.hpp"
#include "support/matching_fixpt_driver.hpp"
#include "support/matching_fixpt_reference.hpp"
#include "support/ranges.hpp"
#include "templatematching/matching_checks.hpp"

namespace {

using QEMFixpt::Fixpt;
using reference::Fixed;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// Short words of different scalings, so that every assignment is likely to round or to overflow.
korvin::FixptSpec randomSpec(const char* name, int wordLength, bool isComplex, std::mt19937& random) {
  // Each call takes the next number of the generator, so adding, removing or reordering draws
  // changes all the types and samples that follow for the same seed.
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  // A base word length of 9 gives 9 to 12 bits, and the scaling argument runs from -1 to 3.
  korvin::FixptSpec spec = exactSpec(name, wordLength + below(4), below(5) - 1);
  spec.isSigned = below(3) > 0;
  spec.isComplex = isComplex;
  spec.productWordLength -= below(4);
  spec.productFractionLength -= below(3);
  spec.rounding = static_cast<korvin::Rounding>(below(4));
  spec.overflow = static_cast<korvin::Overflow>(below(2));
  spec.logRange = below(2) > 0;
  return spec;
}

/// Checks every metric and output mode, with the types and data that `check(matching)` chooses.
template <class Check>
void forEachMatching(std::mt19937& random, Check check) {
  // An ordinary case, a template of one sample, a template with 4 columns over an image with 3, so
  // that no window fits inside it, and a template without samples.
  const std::pair<Dims, Dims> shapes[] = {{{3, 2}, {7, 6}}, {{1, 1}, {4, 3}}, {{2, 4}, {3, 3}}, {{0, 2}, {2, 2}}};
  for (const auto metric : reference::kMetrics) {
    for (const auto outputMode : reference::kOutputModes) {
      for (const auto mode : reference::kTMModes) {
        // The ordinary shape comes three times because each pass draws new types and data; the
        // edge shapes come once.
        for (const int shape : {0, 0, 0, 1, 2, 3}) {
          const auto& [templateDims, imageDims] = shapes[shape];
          Matching matching{templateDims, imageDims, mode, metric, outputMode, reference::kSearches[random() % 2]};
          // About one matching in four gets a region, which starts at -1 in its second entry and
          // has 0, 3 or 6 as its last.
          if (random() % 4 == 0) matching.roi = Dims{1, -1, 4, static_cast<int>(random() % 3) * 3};
          SCOPED_TRACE(matching);
          check(matching);
          // Leaves the whole walk at the first matching that fails, so the trace names that one
          // and later ones do not bury it.
          ASSERT_FALSE(testing::Test::HasFailure());
        }
      }
    }
  }
}

// Runs the filter and the reference on the same data, and compares their outputs and then their
// ranges. T is Fixed or bool.
template <class T>
void expectTheDefinition(const Matching& matching, const MatchingSpecs& specs, const Array<T>& wanted,
                         const Array<T>& image) {
  Match<Fixed> actual(matching, Fixed(specs.output, 2), true);
  // Copied before the run, so both start from the same fill of 2 and true. An element that only
  // one side writes then shows up as a difference, unless it happens to receive the fill value.
  Match<Fixed> expected = actual;
  MatchingHost host{specs};
  host.run(matching, wanted, image, actual);
  // Made after the filter has run, so that it covers the reference's side of the comparison.
  reference::RangeRecording recording;
  Fixed(specs.output).assign(0);  // At set-up, the result of a window that is not read.
  reference::match(matching, wanted, image, specs.accumulator, specs.output, expected);
  expectSame(actual, expected);
  Ranges computed = recording.ranges();
  // The host is expected to save nothing under the names of the image and template types
  // themselves. Only these exact names go; an entry such as "image product" stays in the
  // comparison.
  computed.erase(specs.input.name);
  computed.erase(specs.filter.name);
  EXPECT_EQ(asPairs(host.block.savedRanges), computed);
}

TEST(FixedPointMatching, MatchesTheDefinitionRoundingByRounding) {
  std::mt19937 random(11);
  forEachMatching(random, [&](const Matching& matching) {
    // One complex operand is enough to make the sum and the metric complex, while the image and
    // the template each keep their own kind.
    const bool complexImage = random() % 3 == 0, complexTemplate = random() % 3 == 0;
    const bool isComplex = complexImage || complexTemplate;
    // The order is accumulator, input, output, filter. A braced list is evaluated from left to
    // right, so the draws come in a fixed order.
    const MatchingSpecs specs{randomSpec("sum", 9, isComplex, random), randomSpec("image", 3, complexImage, random),
                              randomSpec("metric", 9, isComplex, random),
                              randomSpec("template", 3, complexTemplate, random)};
    // Drawn in a statement of its own, before the image, so that the order of evaluation of
    // arguments cannot change the data.
    const auto wanted = randomArray(specs.filter, matching.templateDims, random);
    expectTheDefinition(matching, specs, wanted, randomArray(specs.input, matching.imageDims, random));
  });
}

TEST(LogicalMatching, MatchesTheDefinitionRoundingByRounding) {
  std::mt19937 random(12);
  forEachMatching(random, [&](const Matching& matching) {
    // Logical samples have no fixed-point type, so the input and filter entries are mere
    // placeholders that share one name.
    const auto unused = exactSpec("unused", 8, 0);
    // The accumulator may have as few as 3 bits, while a 3 by 2 template can count up to 6
    // mismatches, so the counting itself can overflow.
    const MatchingSpecs specs{randomSpec("sum", 3, false, random), unused, randomSpec("metric", 5, false, random),
                              unused};
    const auto wanted = randomArray<bool>(matching.templateDims, random);
    expectTheDefinition(matching, specs, wanted, randomArray<bool>(matching.imageDims, random));
  });
}

MatchingSpecs loggingSpecs() {
  MatchingSpecs specs{exactSpec("sum", 16, 0), exactSpec("image", 8, 0), exactSpec("metric", 16, 0),
                      exactSpec("template", 8, 0)};
  // The list holds pointers because a list of the specs themselves would hold copies, and the flag
  // would be lost.
  for (auto* spec : {&specs.accumulator, &specs.input, &specs.output, &specs.filter}) spec->logRange = true;
  return specs;
}

// Runs one matching with range logging on for all four types, and returns only what the host
// saved; the outputs are dropped.
template <class T>
Ranges rangesSavedBy(TMModeEnum mode, AlgorithmModeEnum metric, const Array<T>& wanted, const Array<T>& image) {
  MatchingHost host{loggingSpecs()};
  Matching matching{wanted.dims, image.dims, mode, metric};
  matching.nhoodN = 1;
  Match<Fixed> outputs(matching, Fixed(host.specs.output), false);
  host.run(matching, wanted, image, outputs);
  return asPairs(host.block.savedRanges);
}

TEST(FixedPointMatching, SavesTheRangesOfItsWorkingValuesAndResults) {
  // The windows are (4, -7) and (-7, 3). SAD gives 3 + 5 = 8 and 8 + 5 = 13, SSD gives 9 + 25 = 34
  // and 64 + 25 = 89, and MaxAD gives 5 and 8. Convolution flips the template to (-2, 1), which
  // gives -8 - 7 = -15 and 14 + 3 = 17.
  const auto wanted = quantised(loggingSpecs().filter, {{2}, {1, -2}});
  const auto image = quantised(loggingSpecs().input, {{3}, {4, -7, 3}});
  // The type of the results also holds the 0 of positions without a metric.
  const std::pair<AlgorithmModeEnum, Ranges> cases[] = {
      {AlgorithmModeEnum::SAD, {{"sum", {-2, 13}}, {"metric", {0, 13}}}},
      {AlgorithmModeEnum::SSD, {{"sum", {-8, 89}}, {"sum product", {9, 64}}, {"metric", {0, 89}}}},
      {AlgorithmModeEnum::MaxAD, {{"sum", {-7, 8}}, {"metric", {0, 8}}}},
      {AlgorithmModeEnum::Convolution, {{"sum", {-15, 17}}, {"image product", {-8, 14}}, {"metric", {-15, 17}}}},
  };
  for (const auto& [metric, ranges] : cases) {
    EXPECT_EQ(rangesSavedBy(TMModeEnum::MetricMatrix, metric, wanted, image), ranges);
  }
  // Both windows are still summed, so the sum reaches 13, but only the best result, 8, is
  // converted to the metric's type.
  EXPECT_EQ(rangesSavedBy(kWithNeighbourhood, AlgorithmModeEnum::SAD, wanted, image),
            (Ranges{{"sum", {-2, 13}}, {"metric", {0, 8}}}));
}

TEST(LogicalMatching, SavesTheRangesOfItsCountsAndResults) {
  // The windows (false, true) and (true, true) differ from the template in 2 samples and in 1, so
  // the counts reach 2, and the largest difference is 1 in both.
  const Array<bool> wanted({2}, {true, false}), image({3}, {false, true, true});
  EXPECT_EQ(rangesSavedBy(TMModeEnum::MetricMatrix, AlgorithmModeEnum::SSD, wanted, image),
            (Ranges{{"sum", {0, 2}}, {"metric", {0, 2}}}));
  // MaxAD counts nothing, but each window's result passes through the accumulator's type.
  EXPECT_EQ(rangesSavedBy(TMModeEnum::MetricMatrix, AlgorithmModeEnum::MaxAD, wanted, image),
            (Ranges{{"metric", {0, 1}}, {"sum", {1, 1}}}));
}

// Holds the plain arrays that the handles refer to. Drivers are locals of the tests, so they are
// gone before these arrays and the host are.
class FixedPointHandles : public testing::Test {
 protected:
  static Fixpt* handle(const MatchingHost::Type& type, void* storage, int count) {
    return QEMFixpt::FixptFactory::createFixpt(type, storage, count);
  }
  static Matching asked(TMModeEnum mode) { return {{2}, {3}, mode, AlgorithmModeEnum::SAD, {}, {}, {}, /*nhoodN=*/1}; }

  // The counts are for the template, the image, the metric and the neighbourhood metric. The
  // defaults are just enough: 2 and 3 samples, 3 - 2 + 1 = 2 positions, and a neighbourhood of 1.
  void setUp(MatchingDriver<Fixpt>& driver, std::array<int, 4> counts = {2, 3, 2, 1}, const Fixpt* padValue = nullptr) {
    driver.setup(handle(host.filter, wanted, counts[0]), handle(host.input, image, counts[1]),
                 handle(host.output, metric, counts[2]), handle(host.output, &nhoodMetric, counts[3]), outputs,
                 padValue);
  }

  // Relies on the presets below. A sum of absolute differences cannot be negative, so -1 cannot be
  // mistaken for a result.
  void expectNothingWritten() {
    EXPECT_THAT(metric, testing::Each(-1));
    EXPECT_EQ(nhoodMetric, -1);
    expectSame(outputs, {asked({}), 0, true});
  }

  MatchingHost host{
      {exactSpec("sum", 16, 0), exactSpec("image", 8, 0), exactSpec("metric", 16, 0), exactSpec("template", 8, 0)}};
  std::int8_t wanted[2] = {1, -2};
  std::int8_t image[3] = {4, -7, 3};
  std::int16_t metric[2] = {-1, -1};
  std::int16_t nhoodMetric = -1;
  Match<int> outputs{asked({}), 0, true};
};

TEST_F(FixedPointHandles, AreReboundByThePointerUpdates) {
  std::int8_t otherImage[] = {0, 5, 6}, otherWanted[] = {5, 9}, tuned[] = {5, 7};
  std::int16_t otherMetric[2]{}, otherNhoodMetric = 0;
  for (const auto mode : {TMModeEnum::MetricMatrix, kWithNeighbourhood}) {
    auto driver = host.build<Fixpt>(asked(mode));
    // Tuning needs the handles that set-up brings, so before it the call must throw.
    EXPECT_THROW(driver.filter.tune(tuned, nullptr, nullptr), std::logic_error);
    setUp(driver);
    driver.filter.updateInputPointers(otherImage, otherWanted);
    driver.filter.updateOutputPointers(otherMetric, nullptr, &otherNhoodMetric, nullptr, nullptr);
    // Has to follow the pointer updates, since it replaces the template they have just set.
    if (mode == kWithNeighbourhood) driver.filter.tune(tuned, nullptr, nullptr);
    driver.filter.computeOutputs();
  }
  // From the first mode, with template (5, 9): 5 + 4 = 9 and 0 + 3 = 3. The second mode leaves
  // this array alone.
  EXPECT_THAT(otherMetric, testing::ElementsAre(9, 3));
  // From the second mode, with the tuned template (5, 7): the windows give 5 + 2 = 7 and 0 + 1 =
  // 1, and the smaller wins. Without the tuning it would be 3.
  EXPECT_EQ(otherNhoodMetric, 1);
}

TEST_F(FixedPointHandles, AreRejectedIfTooSmallOrShared) {
  // Each row makes one handle a single element too short for a template of 2, an image of 3, 2
  // positions or 1 neighbourhood value.
  const std::tuple<TMModeEnum, std::array<int, 4>, std::string> cases[] = {
      {kWithNeighbourhood, {1, 3, 2, 1}, "templateData is 1"},
      {kWithNeighbourhood, {2, 2, 2, 1}, "imageData is 2"},
      {TMModeEnum::MetricMatrix, {2, 3, 1, 1}, "metric is 1"},
      {kWithNeighbourhood, {2, 3, 2, 0}, "nhoodMetric is 0"},
  };
  for (const auto& [mode, counts, message] : cases) {
    auto driver = host.build<Fixpt>(asked(mode));
    // Set-up accepts short handles; the step is what refuses them, before it writes.
    setUp(driver, counts);
    EXPECT_THAT([&] { driver.filter.computeOutputs(); }, ThrowsMessage<std::invalid_argument>(HasSubstr(message)));
  }
  expectNothingWritten();

  // One handle in two roles is refused earlier, at set-up.
  Fixpt* const shared = handle(host.input, image, 3);
  EXPECT_THROW(host.build<Fixpt>(asked({})).setup(shared, shared, nullptr, nullptr, outputs), std::invalid_argument);
}

TEST_F(FixedPointHandles, AreFreedWhenTheyAreReplaced) {
  auto driver = host.build<Fixpt>(asked({}));
  std::int8_t pad = 0;
  setUp(driver, {2, 3, 2, 1}, handle(host.input, &pad, 1));
  // As many handles are freed as are created, so a repeated set-up neither leaks nor piles up.
  EXPECT_EQ(balanceOf([&] { setUp(driver, {2, 3, 2, 1}, handle(host.input, &pad, 1)); }), 0);
  EXPECT_EQ(balanceOf([&] { driver.filter.tune(nullptr, nullptr, handle(host.input, &pad, 1)); }), 0);

  // A result that is not handed over again is gone, so the step must not reach for it.
  EXPECT_EQ(balanceOf([&] {
              // Two handles arrive and the five from before are freed, template, image, both
              // results and pad value: 2 - 5 = -3.
              driver.setup(handle(host.filter, wanted, 2), handle(host.input, image, 3), nullptr, nullptr, outputs);
            }),
            -3);
  EXPECT_THROW(driver.filter.computeOutputs(), std::invalid_argument);
}

TEST_F(FixedPointHandles, WithoutDataTypesAStepWritesNothing) {
  for (const auto mode : reference::kTMModes) {
    Matching matching = asked(mode);
    matching.roi = Dims{0, 0, 0, 0};
    // Built directly on the block instead of through the host's build(), so no data types are
    // registered and the constructor reports an error.
    MatchingDriver<Fixpt> driver(host.block, matching);
    EXPECT_STREQ(host.block.errorStatus, "AllocatorSFun: specified type name was not registered");
    setUp(driver);
    driver.filter.computeOutputs();
    expectNothingWritten();
  }
}

// A set-up with an extent that cannot be read, then extents that can be read but have no meaning. A filter without its
// data types reads them, and refuses only what it cannot read; it checks nothing else, and its steps write nothing.
TEST_F(FixedPointHandles, WithoutDataTypesRefusesOnlyTheExtentsThatItCannotRead) {
  Matching matching = asked(TMModeEnum::MetricMatrix);
  matching.templateDims = {2, 1, 1};
  matching.imageDims = {3, 1, -1};
  const auto rejects = [](const std::string& message) {
    return ThrowsMessage<std::invalid_argument>(HasSubstr(message));
  };
  const auto check = [&](MatchingDriver<Fixpt>& driver, bool hasTypes) {
    SCOPED_TRACE(hasTypes ? "with data types" : "without data types");
    const auto resize = [&] { driver.filter.setup(NH::setupModeT::Resize); };
    const auto step = [&] { driver.filter.computeOutputs(); };
    EXPECT_THAT([&] { setUp(driver); }, rejects("imageDims[2] is -1"));

    // The filter sees these changes without a new hand-over. Both extents can now be read, but a
    // window with a third extent of 2 is refused only where there are data types.
    driver.matching.imageDims[2] = 1;
    driver.matching.templateDims[2] = 2;
    if (hasTypes) {
      EXPECT_THAT(resize, rejects("the window's extents[2] is 2"));
      EXPECT_THAT(step, rejects("the window's extents[2] is 2"));
    } else {
      EXPECT_NO_THROW(resize());
      EXPECT_NO_THROW(step());
    }
    expectNothingWritten();

    driver.matching.imageDims[0] = -1;
    EXPECT_THAT(resize, rejects("imageDims[0] is -1"));
    EXPECT_THAT(step, rejects("imageDims[0] is -1"));
  };
  {
    auto driver = host.build<Fixpt>(matching);
    check(driver, /*hasTypes=*/true);
    // Must be checked before the next driver is built, because that one sets the error on the same
    // block.
    EXPECT_EQ(host.block.errorStatus, nullptr);
  }
  MatchingDriver<Fixpt> driver(host.block, matching);
  check(driver, /*hasTypes=*/false);
  EXPECT_STREQ(host.block.errorStatus, "AllocatorSFun: specified type name was not registered");
}

}  // namespace
