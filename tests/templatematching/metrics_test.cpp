/*
 * Compares the metrics bit for bit with the reference for real and complex element types, and with
 * a few values worked out by hand. Most tests build a scene and let a new filter work on a copy of
 * its outputs, so one scene can serve several runs. Two tests keep a filter alive across steps
 * instead, to watch its allocations and its recovery from an exception. The IPP tests switch a
 * global preference, which their fixture has to put back.
 */
#include "support/allocations.hpp"
#include "support/instruction_sets.hpp"
#include "templatematching/matching_checks.hpp"

namespace {

using Complex = std::complex<double>;
using ComplexFloat = std::complex<float>;

// Template extents, then image extents. Besides ordinary sizes there are templates as large as the
// image or larger, empty templates and images, a single dimension, and a third dimension of
// several planes or none.
const std::pair<Dims, Dims> kShapes[] = {
    {{1, 1}, {3, 2}}, {{3, 3}, {9, 8}},    {{4, 2}, {37, 6}},      {{2, 5}, {70, 7}},   {{3}, {20}},
    {{5, 4}, {5, 4}}, {{6, 2}, {5, 6}},    {{9, 8}, {3, 2}},       {{0, 2}, {4, 4}},    {{2, 0}, {4, 4}},
    {{2, 2}, {0, 3}}, {{3, 2}, {6, 5, 3}}, {{2, 2, 0}, {4, 4, 1}}, {{2, 2}, {4, 4, 0}},
};

// The pair holds the template's type, then the image's. The output has the type of their product,
// so it is complex as soon as one of them is.
template <class Pair>
class FloatingPointMatching : public testing::Test {};

using Combinations =
    testing::Types<std::pair<double, double>, std::pair<double, Complex>, std::pair<Complex, double>,
                   std::pair<Complex, Complex>, std::pair<float, float>, std::pair<float, ComplexFloat>,
                   std::pair<ComplexFloat, float>, std::pair<ComplexFloat, ComplexFloat>>;
TYPED_TEST_SUITE(FloatingPointMatching, Combinations, );

TYPED_TEST(FloatingPointMatching, MatchesTheDefinition) {
  std::mt19937 random(1);
  for (const auto& [templateDims, imageDims] : kShapes) {
    for (const auto metric : reference::kMetrics) {
      for (const auto outputMode : reference::kOutputModes) {
        for (const auto mode : {TMModeEnum::MetricMatrix, kWithNeighbourhood}) {
          for (const auto kind : {Values::Ordinary, Values::Ties, Values::Special}) {
            // The search is drawn at random instead of adding another loop. The fixed seed keeps
            // the draw the same in each run.
            const Matching matching{templateDims, imageDims,  mode,
                                    metric,       outputMode, reference::kSearches[random() % 2]};
            SCOPED_TRACE(matching);
            const Scene<typename TypeParam::first_type, typename TypeParam::second_type> scene(matching, random, kind);
            const auto expected = scene.expected(matching);
            forEachInstructionSet([&] { expectSame(scene.actual(matching), expected); });
            // Ends the test at the first combination that fails, since the ones after it would
            // mostly repeat the same report.
            ASSERT_FALSE(this->HasFailure());
          }
        }
      }
    }
  }
}

TYPED_TEST(FloatingPointMatching, AllocatesNothingWhileTheRegionOfInterestMoves) {
  using TestScene = Scene<typename TypeParam::first_type, typename TypeParam::second_type>;
  std::mt19937 random(2);
  for (const auto metric : reference::kMetrics) {
    for (const auto mode : reference::kTMModes) {
      Matching matching{{3, 4}, {50, 20}, mode, metric, OutputModeEnum::Full};
      // Made while no region is set, so the single position of the first region does not determine
      // the size of its outputs.
      TestScene scene(matching, random);
      matching.roi = Dims{5, 5, 1, 1};
      KorvStruct block;
      MatchingDriver<typename TypeParam::first_type, typename TypeParam::second_type, typename TestScene::TOut> driver(
          block, matching, /*reSetupEachStep=*/true);
      driver.setup(scene.wanted, scene.image, scene.outputs);
      // Set-up saw a region of one position, and the next one reaches beyond the image on all
      // sides. Whatever memory the largest region takes must therefore be there before the steps,
      // even though this filter reads its sizes again at each of them.
      for (const Dims& roi : {Dims{5, 5, 1, 1}, Dims{-9, -9, 99, 99}, Dims{3, 3, 0, 0}, Dims{20, 2, 25, 9}}) {
        std::copy(roi.begin(), roi.end(), driver.matching.roi.begin());
        EXPECT_EQ(allocationsOf([&] { driver.filter.computeOutputs(); }), 0U) << driver.matching;
      }
    }
  }
}

template <class T>
T metricOfOneWindow(AlgorithmModeEnum metric, const Array<T>& wanted, const Array<T>& image) {
  const Matching matching{wanted.dims, image.dims, TMModeEnum::MetricMatrix, metric};
  Match<T> outputs(matching, kUntouched, false);
  runMatching(matching, wanted, image, outputs);
  // The callers use equal extents, so this is the position where the template covers the whole
  // image.
  return outputs.metric(0, 0);
}

TEST(MatchingMetrics, GiveTheValuesWorkedOutByHand) {
  const Array<Complex> wanted({2}, {{1, 0}, {0, 4}});
  const Array<Complex> image({2}, {{0, 2}, {3, 0}});
  // The absolute difference of complex numbers is the difference itself with one of its two signs,
  // not its modulus: 2i - 1 gives -1+2i, and 4i - 3 gives -3+4i.
  EXPECT_EQ(metricOfOneWindow(AlgorithmModeEnum::SAD, wanted, image), Complex(-1, 2) + Complex(-3, 4));
  // Plain squares without conjugation: (-1+2i) squared is -3-4i, and (-3+4i) squared is -7-24i.
  EXPECT_EQ(metricOfOneWindow(AlgorithmModeEnum::SSD, wanted, image), Complex(-3, -4) + Complex(-7, -24));
  EXPECT_EQ(metricOfOneWindow(AlgorithmModeEnum::MaxAD, wanted, image), Complex(-3, 4));
  // The elements are paired in reverse order and not conjugated: 4i * 2i is -8 and 1 * 3 is 3.
  EXPECT_EQ(metricOfOneWindow(AlgorithmModeEnum::Correlation, wanted, image), Complex(-8 + 3, 0));
}

TEST(MatchingMetrics, MaxADOrdersComplexFloatsByTheSumOfTheirSquares) {
  // The sum of squares, 1 + 9e-8, still rounds to a float above 1, but its root, about 1 + 4.5e-8,
  // rounds to 1. Ordering by modulus would see a tie and could keep the first element.
  const ComplexFloat smaller(1, 0), larger(1, 0.0003F);
  ASSERT_EQ(std::abs(smaller), std::abs(larger));
  EXPECT_EQ(
      metricOfOneWindow<ComplexFloat>(AlgorithmModeEnum::MaxAD, Array<ComplexFloat>({2}), {{2}, {smaller, larger}}),
      larger);
}

class MatchingWithIpp : public testing::Test {
 protected:
  MatchingWithIpp() { korvin::setPreference("UseIPPL", true); }
  // Both settings outlive the test, so they are reset here, where a failed or interrupted test
  // gets as well.
  ~MatchingWithIpp() override {
    korvin::setPreference("UseIPPL", false);
    korvin::setWarningSink({});
  }

  std::mt19937 random{3};
};

TEST_F(MatchingWithIpp, GivesTheSameBits) {
  for (const auto& [templateDims, imageDims] : kShapes) {
    for (const auto outputMode : reference::kOutputModes) {
      for (const auto mode : reference::kTMModes) {
        const Matching matching{templateDims, imageDims, mode, AlgorithmModeEnum::Correlation, outputMode};
        SCOPED_TRACE(matching);
        const Scene<float> scene(matching, random);
        expectSame(scene.actual(matching), scene.expected(matching));
      }
    }
  }
}

TEST_F(MatchingWithIpp, TakesANormalStepAfterAnExceptionInTheNeighbourhoodPass) {
  const Matching matching{{3, 2}, {12, 9}, kWithNeighbourhood, AlgorithmModeEnum::Convolution};
  Scene<float> scene(matching, random);
  KorvStruct block;
  MatchingDriver<float> driver(block, matching);
  driver.setup(scene.wanted, scene.image, scene.outputs);

  // The search does not go through IPP, so the first allocation, and with it the warning, is the neighbourhood's.
  struct Warning {};
  korvin::setWarningSink([](auto /*id*/, auto /*text*/) { throw Warning(); });
  const auto stepWithoutMemory = [&] {
    // Goes out of scope when the exception leaves the lambda, so the later step can allocate
    // again.
    const AllocationWatch watch(/*failing=*/1);
    driver.filter.computeOutputs();
  };
  EXPECT_THROW(stepWithoutMemory(), Warning);

  // Changes the data in place, so the addresses stay valid without a new set-up, while anything
  // left over from the interrupted step no longer fits.
  std::reverse(scene.image.values.begin(), scene.image.values.end());
  // Taken after the exception, because the interrupted step may already have written some outputs.
  const auto expected = scene.expected(matching);
  driver.filter.computeOutputs();
  expectSame(scene.outputs, expected);
}

}  // namespace
