#pragma once

#include <gtest/gtest.h>

#include "support/matchers.hpp"
#include "support/matching_driver.hpp"

using NH::AlgorithmModeEnum;
using NH::OutputModeEnum;
using NH::SearchMethodEnum;
using NH::TMModeEnum;
using reference::Match;
using reference::Matching;

inline constexpr TMModeEnum kWithNeighbourhood = TMModeEnum::BestMatchAndNeighbourhood;

/// What an output holds until it is written.
inline constexpr float kUntouched = -99;

template <class T>
void expectSame(const Match<T>& actual, const Match<T>& expected) {
  EXPECT_THAT(actual.metric, SameBits(expected.metric));
  EXPECT_EQ(actual.location, expected.location);
  EXPECT_THAT(actual.nhoodMetric, SameBits(expected.nhoodMetric));
  EXPECT_EQ(actual.nhoodValid, expected.nhoodValid);
  EXPECT_EQ(actual.roiValid, expected.roiValid);
}

/// Random floating-point data, and the outputs of one filter.
template <class TTemplate, class TImage = TTemplate>
struct Scene {
  using TOut = decltype(TTemplate{} * TImage{});

  Scene(const Matching& matching, std::mt19937& random, Values kind = Values::Ordinary)
      : wanted(randomArray<TTemplate>(matching.templateDims, random, kind)),
        image(randomArray<TImage>(matching.imageDims, random, kind)),
        outputs(matching, kUntouched, randomValue<bool>(random)) {}

  /// The outputs as a step should leave them.
  Match<TOut> expected(const Matching& matching) const {
    Match<TOut> result = outputs;
    reference::match(matching, wanted, image, result);
    return result;
  }

  /// The outputs as a step of a new filter leaves them.
  Match<TOut> actual(const Matching& matching) const {
    Match<TOut> result = outputs;
    runMatching(matching, wanted, image, result);
    return result;
  }

  Array<TTemplate> wanted;
  Array<TImage> image;
  Match<TOut> outputs;
};
