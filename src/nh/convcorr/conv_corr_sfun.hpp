/// @file
/// Convolution and correlation.
#pragma once

#include <memory>

#include "nh/core/frontend/front_end.hpp"

namespace NH {

/// Convolves or correlates the first plane of an input with a kernel, or with a column and a row kernel in turn.
///
/// A sum starts at +0 and takes the taps in storage order, in the precision of the elements. Nothing is conjugated.
/// The origin of a kernel of extent k is its element (k − 1) / 2, rounded down.
///
/// It exists for float and for double, with the kernel and the input each real or complex and the output complex if
/// either is; and for QEMFixpt::Fixpt throughout, which needs a constructor with data types.
///
/// The extent arrays stay borrowed, and may change between steps: see FrontEnd::setup(). A separable filter, and one
/// with two dimensions and a kernel above 10 × 10 whose output is not `Valid`, cannot grow beyond the extents that it
/// was built with, and raises std::length_error instead.
template <class TKernel, class TIn, class TOut>
class NH_API ConvCorrSFun final : public FrontEnd {
 public:
  /// A fixed-point data type.
  using DataType = QEMFixpt::QEMDataAttributesHandle;

  /// With one kernel. With `reSetupEachStep` every step reads the extents again.
  ConvCorrSFun(KorvStruct* block, int nDimsKernel, int* kernelDims, int nDimsInput, int* inputDims, PadTypeEnum padType,
               OutputModeEnum outputMode, AlgorithmModeEnum algorithmMode, NormEnum norm, bool reSetupEachStep);

  /// With one kernel, and the data types that plain fixed-point output needs.
  ConvCorrSFun(KorvStruct* block, int nDimsKernel, int* kernelDims, int nDimsInput, int* inputDims, PadTypeEnum padType,
               OutputModeEnum outputMode, AlgorithmModeEnum algorithmMode, NormEnum norm, bool reSetupEachStep,
               DataType& inputType, DataType& outputType, DataType& filterType, DataType& accumulatorType);

  /// With one kernel, and the data types that normalised fixed-point output needs: the norms are of `sqrtType`.
  ConvCorrSFun(KorvStruct* block, int nDimsKernel, int* kernelDims, int nDimsInput, int* inputDims, PadTypeEnum padType,
               OutputModeEnum outputMode, AlgorithmModeEnum algorithmMode, NormEnum norm, bool reSetupEachStep,
               DataType& inputType, DataType& outputType, DataType& filterType, DataType& accumulatorType,
               DataType& sqrtType);

  /// Separable: the first kernel is taken as a column and the second as a row, whatever their shapes.
  ConvCorrSFun(KorvStruct* block, int nDimsKernel1, int* kernel1Dims, int nDimsKernel2, int* kernel2Dims,
               int nDimsInput, int* inputDims, PadTypeEnum padType, OutputModeEnum outputMode,
               AlgorithmModeEnum algorithmMode, bool reSetupEachStep);

  /// Separable, with fixed-point data types. The values between the two passes are of `outputType`.
  ConvCorrSFun(KorvStruct* block, int nDimsKernel1, int* kernel1Dims, int nDimsKernel2, int* kernel2Dims,
               int nDimsInput, int* inputDims, PadTypeEnum padType, OutputModeEnum outputMode,
               AlgorithmModeEnum algorithmMode, bool reSetupEachStep, DataType& inputType, DataType& outputType,
               DataType& filterType, DataType& accumulatorType);

  /// Saves the range logs, if the host has asked for them.
  ~ConvCorrSFun() override;

  /// Builds the operation for one kernel. The constructors do this; a second call raises std::logic_error.
  void constructConvCorr(int nDimsKernel, int* kernelDims, int nDimsInput, int* inputDims, PadTypeEnum padType,
                         OutputModeEnum outputMode, AlgorithmModeEnum algorithmMode, NormEnum norm);

  /// Builds the separable operation. The constructors do this; a second call raises std::logic_error.
  void constructConvCorr(int nDimsKernel1, int* kernel1Dims, int nDimsKernel2, int* kernel2Dims, int nDimsInput,
                         int* inputDims, PadTypeEnum padType, OutputModeEnum outputMode,
                         AlgorithmModeEnum algorithmMode);

  using FrontEnd::setup;

  /// Hands over the arrays, once the host has created the work vectors. `padValue` points to one input element, or to
  /// its real part alone unless `valueIsComplex`; it is read at every step, and only if useConstantPad().
  void setup(TKernel* kernel, TIn* input, TOut* output, const void* padValue, bool valueIsComplex);

  /// The same, for a separable filter.
  void setup(TKernel* kernel1, TKernel* kernel2, TIn* input, TOut* output, const void* padValue, bool valueIsComplex);

  /// Replaces those that are not null. For fixed point the kernels are pointers to their storage, and the pad value is
  /// a new QEMFixpt::Fixpt.
  void tune(void* kernel, void* kernel2, void* padValue) override;

  void fillAllDims() override;

  /// Whether the filter was built with two kernels.
  bool isSeparable() const { return separable_; }

  /// The same as isSeparable().
  bool getIsSeparable() const { return separable_; }

  /// The operation.
  AnyCorrelation* getConvCorr() const { return convCorr_.get(); }

  /// The column pass of a separable filter; else the operation.
  AnyCorrelation* getConvCorr1() const { return convCorr_->getConvCorr1(); }

  /// The row pass of a separable filter; else the operation.
  AnyCorrelation* getConvCorr2() const { return convCorr_->getConvCorr2(); }

 private:
  ConvCorrSFun(KorvStruct* block, PadTypeEnum padType, OutputModeEnum outputMode, bool reSetupEachStep, Types types);

  AnyNH& operation() const override { return *convCorr_; }
  void setupAs(bool separable, TKernel* kernel1, TKernel* kernel2, TIn* input, TOut* output, const void* padValue,
               bool valueIsComplex);

  bool separable_ = false;
  HostExtents kernel2Extents_;
  NamedBuffer<TKernel> kernel_;
  NamedBuffer<TKernel> kernel2_;
  NamedBuffer<TIn> input_;
  NamedBuffer<TOut> output_;
  std::unique_ptr<AnyCorrelation> convCorr_;
};

}  // namespace NH
