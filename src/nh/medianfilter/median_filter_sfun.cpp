/*
 * Lets a host block run the median filter. Two constructors delegate to a third, which gives
 * FrontEnd the options and types, and then build the operation on input_ and output_. Each setup()
 * points these buffers at the caller's arrays without taking ownership, so the arrays must outlive
 * their use.
 */
#include "nh/medianfilter/median_filter_sfun.hpp"

#include "nh/medianfilter/median_filter.hpp"

namespace NH {

template <class TIn, class TOut>
MedianFilterSFun<TIn, TOut>::MedianFilterSFun(KorvStruct* block, PadTypeEnum padType, OutputModeEnum outputMode,
                                              bool reSetupEachStep, Types types)
    : FrontEnd(block, {"NH::MedianFilterSFun", padType, outputMode, reSetupEachStep, isFixpt<TIn>}, types) {}

template <class TIn, class TOut>
MedianFilterSFun<TIn, TOut>::MedianFilterSFun(KorvStruct* block, int nDimsWindow, int* dimsWindow, int nDimsInput,
                                              int* dimsInput, PadTypeEnum padType, OutputModeEnum outputMode,
                                              bool reSetupEachStep)
    : MedianFilterSFun(block, padType, outputMode, reSetupEachStep, {}) {
  constructMedianFilter(nDimsWindow, dimsWindow, nDimsInput, dimsInput, padType, outputMode);
}

// The type names matter: MedianFilterAlgorithm asks for "input" to hold the gathered samples and
// for "accumulator" to hold the mean.
template <class TIn, class TOut>
MedianFilterSFun<TIn, TOut>::MedianFilterSFun(KorvStruct* block, int nDimsWindow, int* dimsWindow, int nDimsInput,
                                              int* dimsInput, PadTypeEnum padType, OutputModeEnum outputMode,
                                              bool reSetupEachStep, DataType& inputType, DataType& outputType,
                                              DataType& accumulatorType)
    : MedianFilterSFun(block, padType, outputMode, reSetupEachStep,
                       {{"input", &inputType}, {"output", &outputType}, {"accumulator", &accumulatorType}}) {
  constructMedianFilter(nDimsWindow, dimsWindow, nDimsInput, dimsInput, padType, outputMode);
}

// The pointer is still null if the pad type or the operation's construction was refused, and there
// is nothing to finish then.
template <class TIn, class TOut>
MedianFilterSFun<TIn, TOut>::~MedianFilterSFun() {
  // A constructor that fails after it has delegated ends up here too.
  if (medianFilter_) finish();
}

// The output mode is not read here, as the delegated constructor has already given it to FrontEnd.
template <class TIn, class TOut>
void MedianFilterSFun<TIn, TOut>::constructMedianFilter(int nDimsWindow, int* dimsWindow, int nDimsInput,
                                                        int* dimsInput, PadTypeEnum padType,
                                                        OutputModeEnum /*outputMode*/) {
  const OperationContext context =
      describe({"dimsWindow", nDimsWindow, dimsWindow}, {"dimsInput", nDimsInput, dimsInput});
  checkPadType(context.name, padType);
  medianFilter_ = std::make_unique<MedianFilter<TIn>>(context, padType, input_, output_);
}

template <class TIn, class TOut>
void MedianFilterSFun<TIn, TOut>::setup(TIn* input, TOut* output, const void* padValue, bool valueIsComplex) {
  const ArrayHandles arrays{{input, false}, {output, true}};
  takeOver(arrays, padValue);
  input_.borrow(input);
  output_.borrow(output);
  start(arrays, padValue, valueIsComplex);
}

// The first two pointers go unused, since the window is a shape without data; only the pad value
// can change.
template <class TIn, class TOut>
void MedianFilterSFun<TIn, TOut>::tune(void* /*first*/, void* /*second*/, void* padValue) {
  replacePadValue(padValue);
}

// The member definitions are in this file, so a type pair needs its line here to link. Both types
// must agree, because MedianFilter takes two buffers of one element type.
template class MedianFilterSFun<double, double>;
template class MedianFilterSFun<float, float>;
template class MedianFilterSFun<bool, bool>;
template class MedianFilterSFun<QEMFixpt::Fixpt, QEMFixpt::Fixpt>;

}  // namespace NH
