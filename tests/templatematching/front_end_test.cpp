/*
 * Exercises the filter's calling sequence: construction, set-up, steps, pointer updates and set-up
 * again. A driver owns the filter and the extents it reads, while a scene owns the arrays, so a
 * filter has to be given a scene's addresses before it can step. Accepted calls are judged by
 * comparing the scene after a step with the reference result. Refused ones are judged by the type
 * and text of the exception and, where a scene exists, by its outputs staying as they were.
 */
#include <stdexcept>

#include "nh/core/geometry/plan.hpp"
#include "templatematching/matching_checks.hpp"

namespace {

using NH::setupModeT;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Matches on a substring, so `text` may stop before the end of the message, but it must directly
// follow the class prefix.
auto Rejects(const std::string& text) {
  return ThrowsMessage<std::invalid_argument>(HasSubstr("NH::TemplateMatchingSFun: " + text));
}

class MatchingFrontEnd : public testing::Test {
 protected:
  /// Expects the next step to leave in `scene` what a new filter would.
  static void expectNormalStep(MatchingDriver<double>& driver, const Scene<double>& scene) {
    // Has to come before the step: the reference starts from a copy of the current outputs, so an
    // element that the mode leaves alone is expected to keep the value it has now.
    const auto expected = scene.expected(driver.matching);
    driver.filter.computeOutputs();
    expectSame(scene.outputs, expected);
  }

  static Matching withROI(TMModeEnum mode) {
    Matching matching{{3, 2}, {10, 9}, mode};
    // Starts come first, then extents: rows 2 to 7 and columns 1 to 6, counted from zero, which
    // lies wholly inside the 10 by 9 image.
    matching.roi = Dims{2, 1, 6, 6};
    return matching;
  }

  KorvStruct block;
  std::mt19937 random{10};
};

TEST_F(MatchingFrontEnd, RejectsArgumentsWithoutMeaningBySetUp) {
  // The enum values sit just outside the accepted range, such as 3 and -1 for a mode that runs
  // from 0 to 2. The texts also fix the index that is reported, so a check that names the wrong
  // dimension fails.
  const std::pair<Matching, const char*> cases[] = {
      {{{2, 2}, {4, 4}, static_cast<TMModeEnum>(3)}, "tmMode is 3"},
      {{{2, 2}, {4, 4}, static_cast<TMModeEnum>(-1)}, "tmMode is -1"},
      {{{2, 2}, {4, 4}, {}, static_cast<AlgorithmModeEnum>(5)}, "algorithmMode is 5"},
      {{{2, 2}, {4, 4}, {}, static_cast<AlgorithmModeEnum>(-1)}, "algorithmMode is -1"},
      {{{2, 2}, {4, 4}, {}, {}, static_cast<OutputModeEnum>(3)}, "outputMode is 3"},
      {{{}, {}}, "the dimension count is 0"},
      {{{2, -2}, {4, 4}}, "templateDims[1] is -2"},
      {{{2, 2}, {-4, 4}}, "imageDims[0] is -4"},
      {{{2, 2, 2}, {4, 4, 4}}, "the window's extents[2] is 2"},
      {{{2, 2}, {4, 4}, kWithNeighbourhood, {}, {}, {}, {}, -2}, "nhoodN is -2"},
  };
  for (const auto& bad : cases) {
    Match<double> outputs({{1}, {1}}, kUntouched, false);
    // Construction and set-up share one lambda because either may be the one that throws. The null
    // inputs must not be reported in place of the bad argument.
    const auto setUp = [&] {
      MatchingDriver<double>(block, bad.first).setup(nullptr, nullptr, nullptr, nullptr, outputs);
    };
    EXPECT_THAT(setUp, Rejects(bad.second));
  }
}

TEST_F(MatchingFrontEnd, OverflowsWithMoreThan13Dimensions) {
  // Parentheses matter here: Dims(13, 1) is thirteen extents of 1, while braces would make the two
  // extents 13 and 1.
  EXPECT_NO_THROW(MatchingDriver<double>(block, {Dims(13, 1), {4, 4}}));
  EXPECT_THROW(MatchingDriver<double>(block, {Dims(14, 1), {4, 4}}), NH::SizeOverflow);
}

TEST_F(MatchingFrontEnd, RejectsCallsOutOfOrder) {
  MatchingDriver<double> driver(block, withROI(kWithNeighbourhood));
  // The driver has constructed the filter but not set it up, which is the state this call must
  // refuse.
  EXPECT_THAT([&] { driver.filter.computeOutputs(); }, ThrowsMessage<std::logic_error>(HasSubstr("before the set-up")));
  int dims[] = {2, 2};
  // The constructor has already done this once, so even valid extents are refused.
  EXPECT_THAT([&] { driver.filter.constructTemplateMatching(2, dims, 2, dims); },
              ThrowsMessage<std::logic_error>(HasSubstr("a second time")));
}

TEST_F(MatchingFrontEnd, ANeighbourhoodOfTwoToThe31ElementsOverflowsUntilItIsPutRight) {
  MatchingDriver<double> driver(block, withROI(kWithNeighbourhood));
  Scene<double> scene(driver.matching, random);
  const Match<double> before = scene.outputs;
  // The smallest side whose square exceeds INT_MAX: 46341 * 46341 is 2147488281, while 46340 *
  // 46340 is 2147395600. The scene was made earlier, so its arrays keep their small size.
  driver.matching.nhoodN = 46341;
  EXPECT_THROW(driver.setup(scene.wanted, scene.image, scene.outputs), NH::SizeOverflow);
  // A failed set-up has to keep failing at the step, instead of letting it run on sizes that were
  // only partly worked out.
  EXPECT_THROW(driver.filter.computeOutputs(), NH::SizeOverflow);
  expectSame(scene.outputs, before);

  // Has to agree with the side for which the scene's neighbourhood array was made.
  driver.matching.nhoodN = 3;
  driver.setup(scene.wanted, scene.image, scene.outputs);
  expectNormalStep(driver, scene);
}

TEST_F(MatchingFrontEnd, AStepNeedsExactlyTheArraysOfItsModeAndWritesNothingWithoutThem) {
  // The flags are indexed by the number of the mode: `metric` is needed in mode 0 alone, the two
  // neighbourhood arrays in mode 2 alone.
  const std::pair<std::string, std::array<bool, 3>> neededByMode[] = {
      {"templateData", {true, true, true}}, {"imageData", {true, true, true}}, {"roi", {true, true, true}},
      {"metric", {true, false, false}},     {"location", {false, true, true}}, {"nhoodMetric", {false, false, true}},
      {"nhoodValid", {false, false, true}}, {"roiValid", {true, true, true}},
  };
  for (const auto& array : neededByMode) {
    for (const auto mode : reference::kTMModes) {
      MatchingDriver<double> driver(block, withROI(mode));
      SCOPED_TRACE(testing::Message() << "without " << array.first << ": " << driver.matching);
      Scene<double> scene(driver.matching, random);
      Match<double>& outputs = scene.outputs;
      // The scene picks this flag at random. Starting from false makes a premature write of true
      // show up in each run.
      outputs.roiValid = false;
      // Replaces just the array under test with null, comparing the names by content.
      const auto pass = [&](const char* name, auto* data) { return name == array.first ? nullptr : data; };
      driver.filter.setup(pass("templateData", scene.wanted.data()), pass("imageData", scene.image.data()),
                          pass("roi", driver.matching.roi.data()), pass("metric", outputs.metric.data()),
                          pass("location", outputs.location.data()), 3, pass("nhoodMetric", outputs.nhoodMetric.data()),
                          pass("nhoodValid", &outputs.nhoodValid), pass("roiValid", &outputs.roiValid), nullptr, false);
      // A needed array makes the step throw before it writes anything, and a complete set-up then
      // makes the same filter usable again. An array that is not needed skips this block, so the
      // step below runs with its pointer still null.
      if (array.second[static_cast<int>(mode)]) {
        const Match<double> before = outputs;
        EXPECT_THAT([&] { driver.filter.computeOutputs(); }, Rejects(array.first + " is null"));
        expectSame(outputs, before);
        driver.setup(scene.wanted, scene.image, outputs);
      }
      expectNormalStep(driver, scene);
    }
  }
}

TEST_F(MatchingFrontEnd, PointerUpdatesReplaceTheArraysThatAreNotNull) {
  for (const auto mode : reference::kTMModes) {
    MatchingDriver<double> driver(block, withROI(mode));
    auto& filter = driver.filter;
    filter.setup(nullptr, nullptr, driver.matching.roi.data(), nullptr, nullptr, 3, nullptr, nullptr, nullptr, nullptr,
                 false);
    // Two scenes with different data, so a step that kept an address from the first would read or
    // write the wrong arrays.
    Scene<double> scenes[] = {{driver.matching, random}, {driver.matching, random}};
    for (Scene<double>& scene : scenes) {
      Match<double>& outputs = scene.outputs;
      // The image comes first here, whereas `setup` and `tune` take the template first.
      filter.updateInputPointers(scene.image.data(), scene.wanted.data());
      filter.updateOutputPointers(outputs.metric.data(), outputs.location.data(), outputs.nhoodMetric.data(),
                                  &outputs.nhoodValid, &outputs.roiValid);
      expectNormalStep(driver, scene);
    }

    Scene<double>& scene = scenes[1];
    scene.wanted = randomArray<double>(scene.wanted.dims, random);
    // The new template may live at a new address, so it is handed over again. The image passed is
    // the other scene's, yet the step is expected to use this scene's own: `tune` must take up the
    // template alone.
    filter.tune(scene.wanted.data(), scenes[0].image.data(), nullptr);
    // From here on each pointer is null, and the arrays already known must stay in use.
    filter.tune(nullptr, nullptr, nullptr);
    filter.updateInputPointers(nullptr, nullptr);
    filter.updateOutputPointers(nullptr, nullptr, nullptr, nullptr, nullptr);
    expectNormalStep(driver, scene);
  }
}

TEST_F(MatchingFrontEnd, ChangedExtentsTakeEffectWhenTheyAreReadAgain) {
  // An empty entry stands for a filter that reads its extents again at each step. The other two
  // need the explicit set-up call below.
  const std::optional<setupModeT> ways[] = {std::nullopt, setupModeT::Resize, setupModeT::Initialize};
  for (const auto& setupMode : ways) {
    for (const auto mode : reference::kTMModes) {
      MatchingDriver<double> driver(block, {{2, 2}, {4, 4}, mode}, /*reSetupEachStep=*/!setupMode);
      Scene<double> first(driver.matching, random);
      driver.setup(first.wanted, first.image, first.outputs);
      // Template extents, then image extents. They grow, then make the template taller than the
      // image, then shrink, so sizes left from an earlier round would show.
      for (const Dims& extents : {Dims{7, 6, 90, 30}, Dims{5, 5, 4, 9}, Dims{1, 2, 6, 3}}) {
        // Copied in place because the filter reads the extents through pointers into these arrays.
        std::copy_n(extents.begin(), 2, driver.matching.templateDims.begin());
        std::copy_n(extents.begin() + 2, 2, driver.matching.imageDims.begin());
        SCOPED_TRACE(driver.matching);
        Scene<double> scene(driver.matching, random);
        Match<double>& outputs = scene.outputs;
        driver.filter.updateInputPointers(scene.image.data(), scene.wanted.data());
        driver.filter.updateOutputPointers(outputs.metric.data(), outputs.location.data(), outputs.nhoodMetric.data(),
                                           &outputs.nhoodValid, &outputs.roiValid);
        if (setupMode) driver.filter.setup(*setupMode);
        expectNormalStep(driver, scene);
      }
    }
  }
}

TEST_F(MatchingFrontEnd, NeitherChecksNorUsesThePadding) {
  Matching matching{{3, 3}, {5, 5}, TMModeEnum::MetricMatrix, AlgorithmModeEnum::SAD, OutputModeEnum::Full};
  matching.roiValidOutput = false;
  for (const auto padType : {NH::PadTypeEnum::Constant, NH::PadTypeEnum::Circular, static_cast<NH::PadTypeEnum>(9)}) {
    Scene<double> scene(matching, random);
    const auto expected = scene.expected(matching);
    NH::TemplateMatchingSFun<double, double, double> filter(
        &block, 2, matching.templateDims.data(), 2, matching.imageDims.data(), padType, matching.outputMode,
        matching.metric, matching.mode, false, false, false, matching.search);
    // The driver is bypassed to pass a padding type, so the test does the host's part between
    // construction and set-up.
    korvin::createWorkVectors(block, *filter.getAllocator());
    const double padValue = 7;
    // In this mode the null pointers and the side of -1 must do no harm, and the padding value 7
    // must not reach the result.
    filter.setup(scene.wanted.data(), scene.image.data(), nullptr, scene.outputs.metric.data(), nullptr, -1, nullptr,
                 nullptr, nullptr, &padValue, false);
    filter.computeOutputs();
    expectSame(scene.outputs, expected);
    EXPECT_EQ(filter.getPadType(), padType);
    EXPECT_NE(filter.getTemplateMatching()->getPlan(), nullptr);
  }
}

TEST_F(MatchingFrontEnd, LeadsToThePlanOfItsSteps) {
  MatchingDriver<double> driver(block, withROI(TMModeEnum::BestMatch));
  Scene<double> scene(driver.matching, random);
  driver.setup(scene.wanted, scene.image, scene.outputs);
  driver.filter.computeOutputs();
  const NH::InsideSector& inside = driver.filter.getTemplateMatching()->getPlan()->getInsideSector();
  // The ends are inclusive: 2 + 6 - 1 is 7 and 1 + 6 - 1 is 6. The sector is the whole region
  // because a 3 by 2 window fits in the image at each of its positions.
  EXPECT_EQ((Dims{inside.start[0], inside.start[1], inside.end[0], inside.end[1]}), (Dims{2, 1, 7, 6}));
}

TEST_F(MatchingFrontEnd, AsksTheHostForThePlansVectorsAlone) {
  const MatchingDriver<double> driver(block, {{12, 12}, {30, 30}, kWithNeighbourhood, {}, OutputModeEnum::Same});
  std::vector<std::string> names;
  for (const korvin::WorkVector& vector : block.workVectors) names.push_back(vector.name);
  // The order is free but the set is exact, so an additional vector fails the test just as a
  // lacking one does.
  EXPECT_THAT(names, testing::UnorderedElementsAre("mWidth", "mLoc", "sCnt", "isHgtUpd", "inSStart", "inSEnd",
                                                   "bSStart", "bSEnd", "bSPreEdg", "bSPstEdg", "oSStart", "oSecEnd",
                                                   "oSPreEdg", "oSPstEdg"));
}

}  // namespace
