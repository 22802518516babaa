/// @file
/// Template matching.
#pragma once

#include <memory>

#include "nh/core/frontend/front_end.hpp"
#include "nh/templatematching/any_template_matching.hpp"
#include "nh/templatematching/matching_arguments.hpp"

namespace NH {

/// Slides a template over the first plane of an image, and gives the metric of every position or the position of the
/// smallest metric.
///
/// A position is the index of the image element under the template's origin, which for an extent k is its element
/// (k − 1) / 2, rounded down. The output mode's positions are the search region. With `roiProcessing`, a step covers
/// those of them that lie in the region of interest, and the metric matrix has the extents of that intersection.
///
/// It exists for float and for double, with the template and the image each real or complex and the output complex if
/// either is; for a bool template and image with QEMFixpt::Fixpt output; and for QEMFixpt::Fixpt throughout. The last
/// two need the constructor with data types. The extent arrays stay borrowed, and may change between steps: see
/// FrontEnd::setup().
///
/// What may surprise:
/// - Nothing is padded. A position whose template leaves the image holds 0 and takes part in the searches, where it
///   beats every inexact match. For a best match, ask for OutputModeEnum::Valid.
/// - The pad type and the pad value are not used, and not checked.
/// - Every metric is minimised, the product sum too. That sum is the convolution's, in both of its algorithm modes.
/// - `roiValid` is false without `roiProcessing`.
/// - The first plane is searched even if the region of interest starts in a later one, which `location` then names.
/// - Complex SAD, SSD and MaxAD are complex numbers: an absolute difference is the operand of greater modulus less the
///   other, and a square is not conjugated. The searches compare moduli.
/// - Of equal values the first stays the best, and so does a first value that is NaN.
template <class TTemplate, class TImage, class TOut>
class NH_API TemplateMatchingSFun final : public FrontEnd {
 public:
  /// A fixed-point data type.
  using DataType = QEMFixpt::QEMDataAttributesHandle;

  /// With `reSetupEachStep` every step reads the extents again. With `roiValidOutput` it writes `roiValid`.
  /// @throws std::invalid_argument for an output mode, algorithm mode or `tmMode` outside its enumeration.
  TemplateMatchingSFun(KorvStruct* block, int nTemplateDims, int* templateDims, int nImageDims, int* imageDims,
                       PadTypeEnum padType, OutputModeEnum outputMode, AlgorithmModeEnum algorithmMode,
                       TMModeEnum tmMode, bool reSetupEachStep, bool roiProcessing, bool roiValidOutput,
                       SearchMethodEnum searchMethod);

  /// With the data types that fixed-point output needs. Metrics are computed and compared in `accumulatorType`.
  TemplateMatchingSFun(KorvStruct* block, int nTemplateDims, int* templateDims, int nImageDims, int* imageDims,
                       PadTypeEnum padType, OutputModeEnum outputMode, AlgorithmModeEnum algorithmMode,
                       TMModeEnum tmMode, bool reSetupEachStep, bool roiProcessing, bool roiValidOutput,
                       SearchMethodEnum searchMethod, DataType& accumulatorType, DataType& inputType,
                       DataType& outputType, DataType& filterType);

  /// Saves the range logs, if the host has asked for them.
  ~TemplateMatchingSFun() override;

  /// Builds the operation. The constructors do this; a second call raises std::logic_error.
  void constructTemplateMatching(int nTemplateDims, int* templateDims, int nImageDims, int* imageDims);

  using FrontEnd::setup;

  /// Hands over the arrays, once the host has created the work vectors. Any may be null until a step needs it. A null
  /// output that is not fixed point leaves the earlier one in place. Below, n is the larger dimension count, at
  /// least 2.
  ///
  /// @param templateData What is looked for.
  /// @param imageData Where it is looked for.
  /// @param roi The first position of the region of interest, then its extents: 2n entries of any value, read at every
  ///   step. An extent of 0 or less makes both flags false and `location` and `nhoodMetric` zero.
  /// @param metric Written in TMModeEnum::MetricMatrix.
  /// @param location The best position, n entries; written in the other two modes. Where there is no position to
  ///   search, it is the start of the region of interest, or without one that of the search region.
  /// @param nhoodN The neighbourhood's rows and columns, 0 or more. It starts (nhoodN − 1) / 2 before `location`.
  /// @param nhoodMetric The metric over the neighbourhood; written in TMModeEnum::BestMatchAndNeighbourhood.
  /// @param nhoodValid Whether the neighbourhood lies in the search region and the region of interest; written with it.
  /// @param roiValid Whether the region of interest lies in the search region.
  /// @param padValue Never read. With a fixed-point image it is a QEMFixpt::Fixpt or null, and the filter's to free.
  /// @param valueIsComplex Not used.
  void setup(TTemplate* templateData, TImage* imageData, int* roi, TOut* metric, int* location, int nhoodN,
             TOut* nhoodMetric, bool* nhoodValid, bool* roiValid, const void* padValue, bool valueIsComplex);

  /// Replaces those that are not null. For fixed point the template is a pointer to its storage, and the pad value is a
  /// new QEMFixpt::Fixpt.
  void tune(void* templateData, void* ignored, void* padValue) override;

  /// Replaces those that are not null. For fixed point they are pointers to the storage.
  void updateInputPointers(void* imageData, void* templateData) override;

  /// Replaces those that are not null. For fixed point the two metrics are pointers to the storage.
  void updateOutputPointers(void* metric, void* location, void* nhoodMetric, void* nhoodValid, void* roiValid) override;

  /// The operation.
  AnyTemplateMatching* getTemplateMatching() const { return templateMatching_.get(); }

 private:
  AnyNH& operation() const override { return *templateMatching_; }
  bool readsExtents(setupModeT mode) const override { return reshapes(mode); }
  void sendPadValue() override {}

  MatchingOptions matchingOptions_;
  MatchingArrays<TTemplate, TImage, TOut> buffers_;
  std::unique_ptr<AnyTemplateMatching> templateMatching_;
};

}  // namespace NH
