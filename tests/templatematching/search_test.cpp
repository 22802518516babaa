/*
 * Checks where the filter finds the best match and what it reports around it, mostly against the
 * reference over random extents and regions of interest. A shared helper runs each case through
 * the modes, output modes and searches. Other tests plant a patch of the image as the template, so
 * that the right position is known without the reference. The last one keeps a single filter
 * through a series of regions, where state from one step could leak into the next.
 */
#include <climits>

#include "support/instruction_sets.hpp"
#include "templatematching/matching_checks.hpp"

namespace {

using testing::ElementsAre;

/// Checks every mode, output mode and search for the extents and the region of interest of `matching`.
void expectTheDefinition(Matching matching, std::mt19937& random, Values kind) {
  for (const auto mode : reference::kTMModes) {
    for (const auto outputMode : reference::kOutputModes) {
      for (const auto search : reference::kSearches) {
        // `matching` is a copy, so the caller's settings survive these changes.
        matching.mode = mode;
        matching.outputMode = outputMode;
        matching.search = search;
        SCOPED_TRACE(matching);
        const Scene<float> scene(matching, random, kind);
        const auto expected = scene.expected(matching);
        forEachInstructionSet([&] { expectSame(scene.actual(matching), expected); });
      }
    }
  }
}

TEST(MatchingSearch, MatchesTheDefinitionForRegionsInsideAcrossAndOutside) {
  std::mt19937 random(4);
  const auto between = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
  // The cycles of 5, 7 and 3 share no factor, so each combination of them turns up within 105
  // rounds.
  for (int round = 0; round < 300 && !HasFailure(); ++round) {
    Matching matching{{between(1, 4), between(1, 4)}, {between(2, 30), between(2, 20)}};
    // The ranges also yield negative starts, empty or negative extents and regions beyond the
    // image. One round in five has no region at all.
    if (round % 5 > 0) matching.roi = Dims{between(-5, 14), between(-5, 10), between(-1, 20), between(-1, 16)};
    if (round % 5 == 4) {
      matching.imageDims.push_back(3);
      // All starts precede all extents, so the third start goes in at index 2 and its extent at
      // the end: row, column, plane, then the three extents.
      matching.roi.insert(matching.roi.begin() + 2, between(-2, 3));
      matching.roi.push_back(between(0, 4));
    }
    // Starts at 1, which leaves the first metric of the list out of these rounds.
    matching.metric = reference::kMetrics[between(1, 4)];
    matching.nhoodN = between(0, 9);
    matching.roiValidOutput = round % 7 > 0;
    expectTheDefinition(matching, random, static_cast<Values>(round % 3));
  }
}

TEST(MatchingSearch, TakesRegionsAtTheEndsOfInt32) {
  std::mt19937 random(5);
  // An end worked out in 32 bits would overflow: start 3 with extent INT_MAX ends at 2147483649.
  // The region must still be cut to the image correctly.
  for (const int first : {INT_MIN, INT_MIN + 5, -1, 3, INT_MAX - 1, INT_MAX}) {
    for (const int extent : {INT_MIN, 1, INT_MAX}) {
      for (const Dims& roi : {Dims{first, 2, extent, 3}, Dims{first, first, extent, extent}}) {
        Matching matching{{3, 2}, {9, 8}};
        matching.roi = roi;
        matching.nhoodN = 6;
        expectTheDefinition(matching, random, Values::Ordinary);
      }
    }
  }
}

TEST(MatchingSearch, FindsAPatchWhereItWasCut) {
  std::mt19937 random(6);
  for (const auto metric : {AlgorithmModeEnum::SAD, AlgorithmModeEnum::SSD, AlgorithmModeEnum::MaxAD}) {
    for (const auto outputMode : reference::kOutputModes) {
      // The first and last positions where the patch fits, 80 - 8 = 72 and 40 - 5 = 35, and one in
      // the interior.
      for (const auto& [row, column] : {std::pair{0, 0}, {41, 17}, {72, 35}}) {
        const Matching matching{{8, 5}, {80, 40}, kWithNeighbourhood, metric, outputMode};
        Scene<float> scene(matching, random);
        for (int i = 0; i < 40; ++i) scene.wanted(i % 8, i / 8) = scene.image(row + i % 8, column + i / 8);
        const auto found = scene.actual(matching);
        // The location is the centre of the window, (8 - 1) / 2 = 3 rows and (5 - 1) / 2 = 2
        // columns from its first element.
        EXPECT_THAT(found.location, ElementsAre(row + 3, column + 2)) << matching;
        // The centre of the 3 by 3 neighbourhood is the match itself, whose differences are all
        // zero.
        EXPECT_TRUE(sameBits(found.nhoodMetric(1, 1), 0.0F)) << matching;
        // At a corner some neighbours would need windows that leave the image, and the Valid
        // output has no such positions.
        EXPECT_EQ(found.nhoodValid, row == 41 || outputMode != OutputModeEnum::Valid) << matching;
      }
    }
  }
}

TEST(MatchingSearch, TheFirstEdgePositionBeatsAnInexactMatch) {
  std::mt19937 random(7);
  Matching matching{{5, 5}, {10, 10}, TMModeEnum::BestMatch, AlgorithmModeEnum::SAD, OutputModeEnum::Same};
  const Scene<double> scene(matching, random);
  // Template and image are unrelated random data, so no window fits exactly. The winner lies in
  // row 0, where the window covers rows -2 to 2 and hangs over the top edge.
  EXPECT_THAT(scene.actual(matching).location, ElementsAre(0, 2));
  // This value is accepted, not refused, and leads to another winner on the same data.
  matching.search = static_cast<SearchMethodEnum>(-3);
  EXPECT_THAT(scene.actual(matching).location, ElementsAre(0, 3));
}

TEST(MatchingSearch, FurtherDimensionsLeaveTheNeighbourhoodAsThePlaneAloneGivesIt) {
  std::mt19937 random(8);
  Matching matching{{3, 3}, {12, 12}, kWithNeighbourhood};
  Scene<double> plane(matching, random);
  for (int i = 0; i < 9; ++i) plane.wanted(i % 3, i / 3) = plane.image(4 + i % 3, 6 + i / 3);
  const auto alone = plane.actual(matching);

  matching.imageDims = {12, 12, 1, 2};
  // Made anew because the location now has four entries, one for each image dimension.
  Match<double> outputs(matching, kUntouched, false);
  runMatching(matching, plane.wanted, plane.image, outputs);  // The second plane is not even there.
  // The patch was cut at (4, 6), so its centre is (5, 7), in the first plane.
  EXPECT_THAT(outputs.location, ElementsAre(5, 7, 0, 0));
  EXPECT_THAT(outputs.nhoodMetric, SameBits(alone.nhoodMetric));
  EXPECT_TRUE(outputs.nhoodValid);
}

TEST(MatchingSearch, EachStepFollowsTheRegionOfInterestAndForgetsTheLast) {
  std::mt19937 random(9);
  Matching matching{{2, 3}, {20, 15}, kWithNeighbourhood};
  // Set-up sees an empty region, so the steps cannot rely on anything worked out for it.
  matching.roi = Dims{0, 0, 0, 0};
  Scene<double> scene(matching, random);
  KorvStruct block;
  MatchingDriver<double> driver(block, matching);
  driver.setup(scene.wanted, scene.image, scene.outputs);
  // The whole image, an interior part, a region without rows, one that starts below the last row,
  // and an interior part again. A step that kept the previous region would give itself away after
  // each change.
  for (const Dims& roi :
       {Dims{0, 0, 20, 15}, Dims{9, 8, 3, 3}, Dims{4, 4, 0, 2}, Dims{40, 2, 3, 3}, Dims{1, 2, 6, 5}}) {
    std::copy(roi.begin(), roi.end(), driver.matching.roi.begin());
    SCOPED_TRACE(driver.matching);
    const auto expected = scene.expected(driver.matching);
    driver.filter.computeOutputs();
    expectSame(scene.outputs, expected);
  }
}

}  // namespace
