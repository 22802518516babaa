/// @file
/// The median filter.
#pragma once

#include <memory>

#include "nh/core/frontend/front_end.hpp"

namespace NH {

/// Gives each position the median of the samples under a window, over the first plane of an input.
///
/// The origin of a window of extent k is its element (k − 1) / 2, rounded down. A window with an even number of samples
/// gives half the sum of the two middle ones; that sum is taken in the precision of the elements, and may overflow. One
/// that holds a NaN gives a NaN or is answered from its other samples, depending on where the NaN lies.
///
/// It exists with `TIn` and `TOut` alike, for float, double, bool and QEMFixpt::Fixpt, which needs the constructor with
/// data types. A logical window gives true if at least half of its samples are true. Only a logical window may be
/// without elements; for the other types set-up raises std::invalid_argument.
///
/// The extent arrays stay borrowed, and may change between steps: see FrontEnd::setup().
template <class TIn, class TOut>
class NH_API MedianFilterSFun final : public FrontEnd {
 public:
  /// A fixed-point data type.
  using DataType = QEMFixpt::QEMDataAttributesHandle;

  /// With `reSetupEachStep` every step reads the extents again.
  MedianFilterSFun(KorvStruct* block, int nDimsWindow, int* dimsWindow, int nDimsInput, int* dimsInput,
                   PadTypeEnum padType, OutputModeEnum outputMode, bool reSetupEachStep);

  /// With fixed-point data types. Samples are compared in `inputType`; the mean of two is formed in `accumulatorType`,
  /// and every median passes through that type on its way to the output.
  MedianFilterSFun(KorvStruct* block, int nDimsWindow, int* dimsWindow, int nDimsInput, int* dimsInput,
                   PadTypeEnum padType, OutputModeEnum outputMode, bool reSetupEachStep, DataType& inputType,
                   DataType& outputType, DataType& accumulatorType);

  /// Saves the range logs, if the host has asked for them: the output's and, for an even window, the accumulator's.
  ~MedianFilterSFun() override;

  /// Builds the operation. The constructors do this; a second call raises std::logic_error.
  void constructMedianFilter(int nDimsWindow, int* dimsWindow, int nDimsInput, int* dimsInput, PadTypeEnum padType,
                             OutputModeEnum outputMode);

  using FrontEnd::setup;

  /// Hands over the arrays, once the host has created the work vectors. `padValue` points to one input element; it is
  /// read at every step, and only if useConstantPad(). `valueIsComplex` has no effect.
  void setup(TIn* input, TOut* output, const void* padValue, bool valueIsComplex);

  /// Replaces the pad value, unless that is null; for fixed point it is a new QEMFixpt::Fixpt. The window has no data,
  /// so the first two arguments are ignored.
  void tune(void* first, void* second, void* padValue) override;

  /// The operation.
  AnyCorrelation* getMedianFilter() const { return medianFilter_.get(); }

 private:
  MedianFilterSFun(KorvStruct* block, PadTypeEnum padType, OutputModeEnum outputMode, bool reSetupEachStep,
                   Types types);

  AnyNH& operation() const override { return *medianFilter_; }

  NamedBuffer<TIn> input_;
  NamedBuffer<TOut> output_;
  std::unique_ptr<AnyCorrelation> medianFilter_;
};

}  // namespace NH
