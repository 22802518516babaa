/*
 * Connects the host's calls to the template-matching operation. The constructors store the options
 * and build the operation, which keeps a reference to `buffers_`; after that, setup(), tune() and
 * the two update calls reach it by changing what those buffers point to. The options are fixed at
 * construction, whereas the arrays, the region of interest and the neighbourhood's size can change
 * with a new set-up. The template's members are defined here, so the instantiations at the end
 * decide which type combinations can be linked.
 */
#include "nh/templatematching/template_matching_sfun.hpp"

#include "nh/templatematching/template_matching.hpp"

namespace NH {
namespace {

constexpr const char* kName = "NH::TemplateMatchingSFun";

// Has to reject bad modes before the operation is built, since the kernel's switch would take an
// unknown algorithm mode, such as 5, for a product sum. The search method is not checked here.
void checkOptions(const MatchingOptions& options) {
  if (options.algorithmMode < AlgorithmModeEnum::Convolution || options.algorithmMode > AlgorithmModeEnum::MaxAD) {
    rejectArgument(kName, "algorithmMode", static_cast<Index>(options.algorithmMode), "0 (product sum) to 4 (MaxAD)");
  }
  if (options.tmMode < TMModeEnum::MetricMatrix || options.tmMode > TMModeEnum::BestMatchAndNeighbourhood) {
    rejectArgument(kName, "tmMode", static_cast<Index>(options.tmMode),
                   "0 (metric matrix) to 2 (best match and neighbourhood)");
  }
}

/// The type of a logical tap's result.
QEMFixpt::QEMDataAttributesHandle uint8Type(KorvStruct* block) {
  // Eight unsigned bits without a fraction hold the whole numbers 0 to 255, so the 0 or 1 of a tap
  // is exact and never wraps.
  constexpr int kWord = 8;
  constexpr int kFraction = 0;
  return {kWord,
          kFraction,
          kWord,
          kFraction,
          kWord,
          kFraction,
          block,
          korvin::Overflow::Wrap,
          korvin::Rounding::Nearest,
          /*isSigned=*/false,
          /*isComplex=*/false,
          "uint8",
          "Product output",
          "Accumulator",
          QEMKorvCommon::overrideDType::Off,
          /*logRange=*/true};
}

/// Null keeps a borrowed array. It cannot keep a fixed-point value, which a set-up frees unless it is handed over
/// again.
template <class T>
void setOutput(NamedBuffer<T>& buffer, T* data) {
  // With double output, a null `metric` leaves the earlier matrix in use. With fixed-point output
  // the null is handed on, while `location` and the two flags still keep their earlier arrays.
  if (data != nullptr || isFixpt<T>) buffer.borrow(data);
}

}  // namespace

// The options are stored before the body runs, because constructTemplateMatching() reads them from
// the member and not from its arguments.
template <class TTemplate, class TImage, class TOut>
TemplateMatchingSFun<TTemplate, TImage, TOut>::TemplateMatchingSFun(KorvStruct* block, int nTemplateDims,
                                                                    int* templateDims, int nImageDims, int* imageDims,
                                                                    PadTypeEnum padType, OutputModeEnum outputMode,
                                                                    AlgorithmModeEnum algorithmMode, TMModeEnum tmMode,
                                                                    bool reSetupEachStep, bool roiProcessing,
                                                                    bool roiValidOutput, SearchMethodEnum searchMethod)
    : FrontEnd(block, {kName, padType, outputMode, reSetupEachStep, isFixpt<TImage>}, {}),
      matchingOptions_{algorithmMode, tmMode, roiProcessing, roiValidOutput, searchMethod} {
  constructTemplateMatching(nTemplateDims, templateDims, nImageDims, imageDims);
}

template <class TTemplate, class TImage, class TOut>
TemplateMatchingSFun<TTemplate, TImage, TOut>::TemplateMatchingSFun(
    KorvStruct* block, int nTemplateDims, int* templateDims, int nImageDims, int* imageDims, PadTypeEnum padType,
    OutputModeEnum outputMode, AlgorithmModeEnum algorithmMode, TMModeEnum tmMode, bool reSetupEachStep,
    bool roiProcessing, bool roiValidOutput, SearchMethodEnum searchMethod, DataType& accumulatorType,
    DataType& inputType, DataType& outputType, DataType& filterType)
    : FrontEnd(
          block, {kName, padType, outputMode, reSetupEachStep, isFixpt<TImage>},
          {{"accumulator", &accumulatorType}, {"input", &inputType}, {"output", &outputType}, {"filter", &filterType}}),
      matchingOptions_{algorithmMode, tmMode, roiProcessing, roiValidOutput, searchMethod} {
  // The logical metrics ask for "uint8" by name when they are constructed, so the type must be
  // registered before the operation is built.
  getAllocator()->registerType("uint8", uint8Type(block));
  constructTemplateMatching(nTemplateDims, templateDims, nImageDims, imageDims);
}

template <class TTemplate, class TImage, class TOut>
TemplateMatchingSFun<TTemplate, TImage, TOut>::~TemplateMatchingSFun() {
  // Called here and not left to the base class, whose destructor runs when `templateMatching_` is
  // already gone and this class's operation() can no longer be reached.
  finish();
}

template <class TTemplate, class TImage, class TOut>
void TemplateMatchingSFun<TTemplate, TImage, TOut>::constructTemplateMatching(int nTemplateDims, int* templateDims,
                                                                              int nImageDims, int* imageDims) {
  checkOptions(matchingOptions_);
  const OperationContext context =
      describe({"templateDims", nTemplateDims, templateDims}, {"imageDims", nImageDims, imageDims});
  // The operation keeps a reference to `buffers_`, which may still be empty now. `buffers_` is
  // declared before `templateMatching_`, so it is destroyed after it; keep that order.
  templateMatching_.reset(new TemplateMatching<TTemplate, TImage, TOut>(context, matchingOptions_, buffers_));
}

template <class TTemplate, class TImage, class TOut>
void TemplateMatchingSFun<TTemplate, TImage, TOut>::setup(TTemplate* templateData, TImage* imageData, int* roi,
                                                          TOut* metric, int* location, int nhoodN, TOut* nhoodMetric,
                                                          bool* nhoodValid, bool* roiValid, const void* padValue,
                                                          bool valueIsComplex) {
  // Lists the arrays that can be fixed point, with true for the outputs. `location`, `roi` and the
  // flags are plain integers and bools and stay out of it.
  const ArrayHandles arrays{{imageData, false}, {templateData, false}, {metric, true}, {nhoodMetric, true}};
  takeOver(arrays, padValue);
  // Comes before the buffers are assigned, so a pair that is rejected here does not get into
  // `buffers_`.
  requireDistinct({templateData, false}, {imageData, false});
  // Unlike the outputs, the two inputs are borrowed without a test for null, so each set-up has to
  // pass both again.
  buffers_.templateData.borrow(templateData);
  buffers_.imageData.borrow(imageData);
  // Only the pointer is kept. The steps read the entries through it, so the host's array must stay
  // alive between them.
  buffers_.roi = roi;
  // A negative size is not refused here but in the operation's reshape().
  buffers_.nhoodN = nhoodN;
  setOutput(buffers_.metric, metric);
  setOutput(buffers_.location, location);
  setOutput(buffers_.nhoodMetric, nhoodMetric);
  setOutput(buffers_.nhoodValid, nhoodValid);
  setOutput(buffers_.roiValid, roiValid);
  // Comes last, so that the operation finds the new arrays and the new `nhoodN` in `buffers_`.
  start(arrays, padValue, valueIsComplex);
}

template <class TTemplate, class TImage, class TOut>
void TemplateMatchingSFun<TTemplate, TImage, TOut>::tune(void* templateData, void* /*ignored*/, void* padValue) {
  replacePadValue(padValue);
  replaceData(buffers_.templateData, templateData, "tune");
}

// Takes the image first, whereas setup() takes the template first. Both are untyped pointers, so
// the compiler does not notice if they are swapped.
template <class TTemplate, class TImage, class TOut>
void TemplateMatchingSFun<TTemplate, TImage, TOut>::updateInputPointers(void* imageData, void* templateData) {
  constexpr const char* kCall = "updateInputPointers";
  replaceData(buffers_.imageData, imageData, kCall);
  replaceData(buffers_.templateData, templateData, kCall);
}

// The region of interest and `nhoodN` cannot be changed this way; they need a new setup().
template <class TTemplate, class TImage, class TOut>
void TemplateMatchingSFun<TTemplate, TImage, TOut>::updateOutputPointers(void* metric, void* location,
                                                                         void* nhoodMetric, void* nhoodValid,
                                                                         void* roiValid) {
  constexpr const char* kCall = "updateOutputPointers";
  replaceData(buffers_.metric, metric, kCall);
  replaceData(buffers_.location, location, kCall);
  replaceData(buffers_.nhoodMetric, nhoodMetric, kCall);
  replaceData(buffers_.nhoodValid, nhoodValid, kCall);
  replaceData(buffers_.roiValid, roiValid, kCall);
}

// In the floating-point combinations the output is complex as soon as the template or the image
// is, and the precision is never mixed.
template class TemplateMatchingSFun<double, double, double>;
template class TemplateMatchingSFun<double, std::complex<double>, std::complex<double>>;
template class TemplateMatchingSFun<std::complex<double>, double, std::complex<double>>;
template class TemplateMatchingSFun<std::complex<double>, std::complex<double>, std::complex<double>>;
template class TemplateMatchingSFun<float, float, float>;
template class TemplateMatchingSFun<float, std::complex<float>, std::complex<float>>;
template class TemplateMatchingSFun<std::complex<float>, float, std::complex<float>>;
template class TemplateMatchingSFun<std::complex<float>, std::complex<float>, std::complex<float>>;
// Here only the output is fixed point, so the base class is told that the image is not, while
// setOutput() still hands on a null metric.
template class TemplateMatchingSFun<bool, bool, QEMFixpt::Fixpt>;
template class TemplateMatchingSFun<QEMFixpt::Fixpt, QEMFixpt::Fixpt, QEMFixpt::Fixpt>;

}  // namespace NH
