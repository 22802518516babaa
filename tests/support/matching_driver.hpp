// Plays the host of a template-matching filter.
#pragma once

#include <korvin/korvin.hpp>
#include <nh/nh.hpp>

#include "support/matching_reference.hpp"

/// A filter that has its work vectors and waits for its set-up. It borrows the extents in `matching`.
template <class TTemplate, class TImage = TTemplate, class TOut = TImage>
struct MatchingDriver {
  /// `types` are none, or the accumulator's, the input's, the output's and the filter's.
  template <class... Types>
  MatchingDriver(KorvStruct& block, reference::Matching asked, bool reSetupEachStep = false, Types&... types)
      : matching(std::move(asked)),
        filter(&block, static_cast<int>(matching.templateDims.size()), matching.templateDims.data(),
               static_cast<int>(matching.imageDims.size()), matching.imageDims.data(), NH::PadTypeEnum::Constant,
               matching.outputMode, matching.metric, matching.mode, reSetupEachStep, !matching.roi.empty(),
               matching.roiValidOutput, matching.search, types...) {
    korvin::createWorkVectors(block, *filter.getAllocator());
  }

  /// The metrics go to `metric` and `nhoodMetric`, and the rest to `outputs`.
  template <class T>
  void setup(TTemplate* wanted, TImage* image, TOut* metric, TOut* nhoodMetric, reference::Match<T>& outputs,
             const void* padValue = nullptr) {
    filter.setup(wanted, image, matching.roi.data(), metric, outputs.location.data(), matching.nhoodN, nhoodMetric,
                 &outputs.nhoodValid, &outputs.roiValid, padValue, /*valueIsComplex=*/false);
  }

  void setup(Array<TTemplate>& wanted, Array<TImage>& image, reference::Match<TOut>& outputs) {
    setup(wanted.data(), image.data(), outputs.metric.data(), outputs.nhoodMetric.data(), outputs);
  }

  reference::Matching matching;
  NH::TemplateMatchingSFun<TTemplate, TImage, TOut> filter;
};

/// One step of a new floating-point filter.
template <class TTemplate, class TImage, class TOut>
void runMatching(const reference::Matching& matching, Array<TTemplate> wanted, Array<TImage> image,
                 reference::Match<TOut>& outputs) {
  KorvStruct block;
  MatchingDriver<TTemplate, TImage, TOut> driver(block, matching);
  driver.setup(wanted, image, outputs);
  driver.filter.computeOutputs();
}
