/*
 * Puts a host-style interface of dimension arrays and raw pointers in front of ConvCorr and
 * ConvCorrSeparable. A constructor first sets up the FrontEnd base, then constructConvCorr()
 * describes and reads the extents and builds the operation on this object's own buffers. setup()
 * later points those buffers at the caller's arrays and starts the operation, and tune() replaces
 * kernels and the pad value. The constructor settles whether there are one or two kernels, and
 * setup() holds the caller to that.
 */
#include "nh/convcorr/conv_corr_sfun.hpp"

#include "nh/convcorr/conv_corr_separable.hpp"

namespace NH {
namespace {

constexpr const char* kName = "NH::ConvCorrSFun";

// Evaluated as an argument of the operation's constructor, so a bad pad type or mode is reported
// before an operation exists. An algorithmMode of 2, for example, ends up in the default branch,
// which relies on rejectArgument() not returning.
ConvCorrOptions checkedOptions(PadTypeEnum padType, AlgorithmModeEnum algorithmMode, NormEnum norm) {
  checkPadType(kName, padType);
  switch (algorithmMode) {
    case AlgorithmModeEnum::Convolution: return {padType, KernelOrder::Convolution, norm};
    case AlgorithmModeEnum::Correlation: return {padType, KernelOrder::Correlation, norm};
    default:
      rejectArgument(kName, "algorithmMode", static_cast<Index>(algorithmMode), "0 (convolution) or 1 (correlation)");
  }
}

}  // namespace

// The public constructors delegate here and build the operation in their own bodies, when the
// FrontEnd base is ready for describe(). Those without data types pass an empty list.
template <class TKernel, class TIn, class TOut>
ConvCorrSFun<TKernel, TIn, TOut>::ConvCorrSFun(KorvStruct* block, PadTypeEnum padType, OutputModeEnum outputMode,
                                               bool reSetupEachStep, Types types)
    : FrontEnd(block, {kName, padType, outputMode, reSetupEachStep, isFixpt<TIn>}, types) {}

template <class TKernel, class TIn, class TOut>
ConvCorrSFun<TKernel, TIn, TOut>::ConvCorrSFun(KorvStruct* block, int nDimsKernel, int* kernelDims, int nDimsInput,
                                               int* inputDims, PadTypeEnum padType, OutputModeEnum outputMode,
                                               AlgorithmModeEnum algorithmMode, NormEnum norm, bool reSetupEachStep)
    : ConvCorrSFun(block, padType, outputMode, reSetupEachStep, {}) {
  constructConvCorr(nDimsKernel, kernelDims, nDimsInput, inputDims, padType, outputMode, algorithmMode, norm);
}

template <class TKernel, class TIn, class TOut>
ConvCorrSFun<TKernel, TIn, TOut>::ConvCorrSFun(KorvStruct* block, int nDimsKernel, int* kernelDims, int nDimsInput,
                                               int* inputDims, PadTypeEnum padType, OutputModeEnum outputMode,
                                               AlgorithmModeEnum algorithmMode, NormEnum norm, bool reSetupEachStep,
                                               DataType& inputType, DataType& outputType, DataType& filterType,
                                               DataType& accumulatorType)
    : ConvCorrSFun(block, padType, outputMode, reSetupEachStep,
                   {{"input", &inputType},
                    {"output", &outputType},
                    {"filter", &filterType},
                    {"accumulator", &accumulatorType}}) {
  constructConvCorr(nDimsKernel, kernelDims, nDimsInput, inputDims, padType, outputMode, algorithmMode, norm);
}

// The extra "sqrt" type exists only for one kernel, where a norm can be chosen; the separable form
// is fixed to NormEnum::Plain.
template <class TKernel, class TIn, class TOut>
ConvCorrSFun<TKernel, TIn, TOut>::ConvCorrSFun(KorvStruct* block, int nDimsKernel, int* kernelDims, int nDimsInput,
                                               int* inputDims, PadTypeEnum padType, OutputModeEnum outputMode,
                                               AlgorithmModeEnum algorithmMode, NormEnum norm, bool reSetupEachStep,
                                               DataType& inputType, DataType& outputType, DataType& filterType,
                                               DataType& accumulatorType, DataType& sqrtType)
    : ConvCorrSFun(block, padType, outputMode, reSetupEachStep,
                   {{"input", &inputType},
                    {"output", &outputType},
                    {"filter", &filterType},
                    {"accumulator", &accumulatorType},
                    {"sqrt", &sqrtType}}) {
  constructConvCorr(nDimsKernel, kernelDims, nDimsInput, inputDims, padType, outputMode, algorithmMode, norm);
}

// Kernel 1 becomes the column, which is applied first, and kernel 2 the row.
template <class TKernel, class TIn, class TOut>
ConvCorrSFun<TKernel, TIn, TOut>::ConvCorrSFun(KorvStruct* block, int nDimsKernel1, int* kernel1Dims, int nDimsKernel2,
                                               int* kernel2Dims, int nDimsInput, int* inputDims, PadTypeEnum padType,
                                               OutputModeEnum outputMode, AlgorithmModeEnum algorithmMode,
                                               bool reSetupEachStep)
    : ConvCorrSFun(block, padType, outputMode, reSetupEachStep, {}) {
  constructConvCorr(nDimsKernel1, kernel1Dims, nDimsKernel2, kernel2Dims, nDimsInput, inputDims, padType, outputMode,
                    algorithmMode);
}

template <class TKernel, class TIn, class TOut>
ConvCorrSFun<TKernel, TIn, TOut>::ConvCorrSFun(KorvStruct* block, int nDimsKernel1, int* kernel1Dims, int nDimsKernel2,
                                               int* kernel2Dims, int nDimsInput, int* inputDims, PadTypeEnum padType,
                                               OutputModeEnum outputMode, AlgorithmModeEnum algorithmMode,
                                               bool reSetupEachStep, DataType& inputType, DataType& outputType,
                                               DataType& filterType, DataType& accumulatorType)
    : ConvCorrSFun(block, padType, outputMode, reSetupEachStep,
                   {{"input", &inputType},
                    {"output", &outputType},
                    {"filter", &filterType},
                    {"accumulator", &accumulatorType}}) {
  constructConvCorr(nDimsKernel1, kernel1Dims, nDimsKernel2, kernel2Dims, nDimsInput, inputDims, padType, outputMode,
                    algorithmMode);
}

// convCorr_ is still null if constructConvCorr() threw before its reset(), and then there is
// nothing to finish.
template <class TKernel, class TIn, class TOut>
ConvCorrSFun<TKernel, TIn, TOut>::~ConvCorrSFun() {
  // A constructor that fails after it has delegated ends up here too.
  if (convCorr_) finish();
}

// `outputMode` is not read here, because the constructor delegated to has already given it to
// FrontEnd.
template <class TKernel, class TIn, class TOut>
void ConvCorrSFun<TKernel, TIn, TOut>::constructConvCorr(int nDimsKernel, int* kernelDims, int nDimsInput,
                                                         int* inputDims, PadTypeEnum padType,
                                                         OutputModeEnum /*outputMode*/, AlgorithmModeEnum algorithmMode,
                                                         NormEnum norm) {
  const OperationContext context =
      describe({"kernelDims", nDimsKernel, kernelDims}, {"inputDims", nDimsInput, inputDims});
  fillAllDims();
  // The braces bind references to the members, so the operation is built before any array is known
  // and sees what setup() puts into them.
  convCorr_.reset(new ConvCorr<TKernel, TIn, TOut>(context, checkedOptions(padType, algorithmMode, norm),
                                                   {kernel_, input_, output_}));
}

template <class TKernel, class TIn, class TOut>
void ConvCorrSFun<TKernel, TIn, TOut>::constructConvCorr(int nDimsKernel1, int* kernel1Dims, int nDimsKernel2,
                                                         int* kernel2Dims, int nDimsInput, int* inputDims,
                                                         PadTypeEnum padType, OutputModeEnum /*outputMode*/,
                                                         AlgorithmModeEnum algorithmMode) {
  const OperationContext context =
      describe({"kernel1Dims", nDimsKernel1, kernel1Dims}, {"inputDims", nDimsInput, inputDims}, nDimsKernel2);
  // Must be set, like kernel2Extents_, before fillAllDims(), which would otherwise return early
  // and leave the second kernel's extents unread.
  separable_ = true;
  kernel2Extents_ = {"kernel2Dims", nDimsKernel2, kernel2Dims};
  fillAllDims();
  // The constructor sizes the intermediate array from the extents, so they have to be filled in by
  // now. It also keeps a reference to kernel2Extents_.dims, which must therefore live as long as
  // the operation. With reSetupEachStep a column may get shorter later: for 10 input rows, 3 taps
  // and valid output, 8 rows would do now, but room for all 10 is kept.
  convCorr_.reset(new ConvCorrSeparable<TKernel, TIn, TOut>(
      context, checkedOptions(padType, algorithmMode, NormEnum::Plain), {kernel_, input_, output_},
      {kernel2Extents_.dims, kernel2_}, options().reSetupEachStep));
}

// The separable operation looks for the column's length at index 0 and for the row's at index 1.
// Both vectors are turned accordingly, so a pair with five taps each ends up as 5×1 and 1×5.
template <class TKernel, class TIn, class TOut>
void ConvCorrSFun<TKernel, TIn, TOut>::fillAllDims() {
  FrontEnd::fillAllDims();
  if (!separable_) return;
  kernel2Extents_.read(kName, nDims());
  toColumnDims(windowExtents_.dims);
  toRowDims(kernel2Extents_.dims);
}

// Passes null for the second kernel; an object built with two kernels rejects this call.
template <class TKernel, class TIn, class TOut>
void ConvCorrSFun<TKernel, TIn, TOut>::setup(TKernel* kernel, TIn* input, TOut* output, const void* padValue,
                                             bool valueIsComplex) {
  setupAs(/*separable=*/false, kernel, nullptr, input, output, padValue, valueIsComplex);
}

template <class TKernel, class TIn, class TOut>
void ConvCorrSFun<TKernel, TIn, TOut>::setup(TKernel* kernel1, TKernel* kernel2, TIn* input, TOut* output,
                                             const void* padValue, bool valueIsComplex) {
  setupAs(/*separable=*/true, kernel1, kernel2, input, output, padValue, valueIsComplex);
}

template <class TKernel, class TIn, class TOut>
void ConvCorrSFun<TKernel, TIn, TOut>::setupAs(bool separable, TKernel* kernel1, TKernel* kernel2, TIn* input,
                                               TOut* output, const void* padValue, bool valueIsComplex) {
  const ArrayHandles arrays{{input, false}, {kernel1, false}, {kernel2, false}, {output, true}};
  takeOver(arrays, padValue);
  // The message gives the number of kernels in this call, 2 or 1, not the number that the
  // constructor was given.
  if (separable != separable_) {
    rejectArgument(kName, "the number of kernels", separable ? 2 : 1, "as many as the constructor was given");
  }
  requireDistinct({kernel1, false}, {input, false});
  // All buffers are pointed at the new arrays before start(), so that the operation does not start
  // on old ones. In a call with one kernel kernel2_ gets null, which does no harm, since ConvCorr
  // is never handed that buffer.
  kernel_.borrow(kernel1);
  kernel2_.borrow(kernel2);
  input_.borrow(input);
  output_.borrow(output);
  start(arrays, padValue, valueIsComplex);
}

// Takes no extents: a new kernel is read with those already in force. Input and output stay as
// setup() left them. An object with one kernel has no use for `kernel2`.
template <class TKernel, class TIn, class TOut>
void ConvCorrSFun<TKernel, TIn, TOut>::tune(void* kernel, void* kernel2, void* padValue) {
  replacePadValue(padValue);
  replaceData(kernel_, kernel, "tune");
  replaceData(kernel2_, kernel2, "tune");
}

// The members are defined in this source file, so other files can link only against the
// combinations listed here, and a new one needs its own line. The output is complex as soon as
// kernel or input is, and precisions are not mixed.
template class ConvCorrSFun<double, double, double>;
template class ConvCorrSFun<double, std::complex<double>, std::complex<double>>;
template class ConvCorrSFun<std::complex<double>, double, std::complex<double>>;
template class ConvCorrSFun<std::complex<double>, std::complex<double>, std::complex<double>>;
template class ConvCorrSFun<float, float, float>;
template class ConvCorrSFun<float, std::complex<float>, std::complex<float>>;
template class ConvCorrSFun<std::complex<float>, float, std::complex<float>>;
template class ConvCorrSFun<std::complex<float>, std::complex<float>, std::complex<float>>;
// One line covers real and complex fixed-point values, because a Fixpt learns from its type at run
// time whether it is complex.
template class ConvCorrSFun<QEMFixpt::Fixpt, QEMFixpt::Fixpt, QEMFixpt::Fixpt>;

}  // namespace NH
