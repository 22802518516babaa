/*
 * Checks the caller's raw arrays, wraps them as borrowed buffers and leaves the arithmetic to a
 * Correlation. The constructor rejects bad arguments before it builds anything. After that setup()
 * must succeed once before invoke(), which checks the shape again and then computes.
 */
#include "nh/standalone/correlation_stand_alone.hpp"

#include "nh/standalone/correlation.hpp"

namespace NH {
namespace {

// The correlation keeps only this pointer, and a literal lives as long as the program.
constexpr const char* kName = "NH::CorrelationStandAlone";

void checkShape(const CorrelationShape& shape) {
  if (shape.nDims < 1) rejectArgument(kName, "nDims", shape.nDims, "1 or more");
  checkNotNull(kName, "kernelDims", shape.kernelDims);
  checkNotNull(kName, "imageDims", shape.imageDims);
  checkNotNull(kName, "kernelOrigin", shape.kernelOrigin);
  for (int d = 0; d < shape.nDims; ++d) {
    const int taps = shape.kernelDims[d];
    const int origin = shape.kernelOrigin[d];
    if (taps < 1) rejectArgument(kName, entryName("kernelDims", d), taps, "1 or more");
    if (shape.imageDims[d] < 0) rejectArgument(kName, entryName("imageDims", d), shape.imageDims[d], "0 or more");
    // Extents below 1 are already rejected, so the range in the message is not empty: 3 taps give
    // 0 to 2.
    if (origin < 0 || origin >= taps) {
      rejectArgument(kName, entryName("kernelOrigin", d), origin, "0 to " + std::to_string(taps - 1));
    }
  }
}

}  // namespace

template <class T>
CorrelationStandAlone<T>::CorrelationStandAlone(int nDims, int* kernelDims, int* imageDims, PadTypeEnum padType,
                                                OutputModeEnum outputMode, T* padValue, int* kernelOrigin,
                                                T* kernelData, T* imageData, T* outputData) {
  const CorrelationShape shape{nDims, kernelDims, kernelOrigin, imageDims, outputMode};
  checkPadType(kName, padType);
  checkOutputMode(kName, outputMode);
  checkShape(shape);
  checkNotNull(kName, "kernelData", kernelData);
  checkNotNull(kName, "imageData", imageData);
  checkNotNull(kName, "outputData", outputData);
  if (padType == PadTypeEnum::Constant) checkNotNull(kName, "padValue", padValue);

  kernel_.borrow(kernelData);
  image_.borrow(imageData);
  output_.borrow(outputData);
  correlation_ = std::make_unique<Correlation<T>>(kName, allocator_, shape, padType, kernel_, image_, output_);
  // The fast path passes a pad value along whatever the padding type, so one is stored even if the
  // caller gave none.
  const T value = padValue != nullptr ? *padValue : T{};
  correlation_->setPadValue(&value, /*valueIsComplex=*/false);
}

template <class T>
CorrelationStandAlone<T>::~CorrelationStandAlone() = default;

template <class T>
void CorrelationStandAlone<T>::setup() {
  correlation_->setup(setupModeT::DeriveViews);
  correlation_->setup(setupModeT::Initialize);
}

template <class T>
void CorrelationStandAlone<T>::invoke() {
  // This must come first: compute() itself checks neither that set-up has run nor that the shape
  // is unchanged.
  correlation_->setup(setupModeT::BeginStep);
  correlation_->compute();
}

// The member functions are defined in this source file, so callers can link only the types
// instantiated here.
template class CorrelationStandAlone<double>;
template class CorrelationStandAlone<float>;

}  // namespace NH
