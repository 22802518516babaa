// A row of these images is a column of the vector loops: width counts their rows and height their columns.
#include <algorithm>
#include <limits>
#include <new>

#include "ipp/ipp.hpp"
#include "simd/reduce.hpp"

/// The weights follow it in memory.
struct IppiFilterBorderSpec {
  // The filter call has no kernel size among its arguments and takes it from here.
  IppiSize kernelSize;
};

namespace {

using simd::Index;

constexpr int kSampleBytes = sizeof(float);

simd::Size toSize(IppiSize size) { return {size.width, size.height}; }

bool isEmpty(IppiSize size) { return size.width <= 0 || size.height <= 0; }

Index tapCount(IppiSize kernelSize) { return simd::elementsOf(toSize(kernelSize)); }

/// The bytes of the prepared kernel have to fit an int.
bool isValidKernel(IppiSize size) {
  // With a struct of 8 bytes and samples of 4 this is 536870909 taps, which make 2147483644 bytes.
  // One tap more would overflow the int in which ippiFilterBorderGetSize reports the size.
  constexpr Index kMostTaps = (std::numeric_limits<int>::max() - sizeof(IppiFilterBorderSpec)) / kSampleBytes;
  // The sign has to be tested as well as the product, since −3 by −3 would pass for 9 taps.
  return !isEmpty(size) && tapCount(size) <= kMostTaps;
}

// For a width of 5 a step of 20 passes, while 18 is no whole number of samples and 16 is too
// short. Negative steps fail too, provided that the region has been found not to be empty.
bool isValidStep(int step, IppiSize roi) { return step % kSampleBytes == 0 && step / kSampleBytes >= roi.width; }

// ippiFilterBorderGetSize reports this number and the filter later claims as many bytes of the
// caller's buffer, so both have to go on computing it here.
std::size_t bufferBytes(IppiSize kernelSize, IppiSize roi) {
  return simd::reduceScratchBytes<float, float>(toSize(kernelSize), toSize(roi));
}

/// Serves what the vector loops decline. Every window lies inside the image.
void correlatePlainly(const simd::Windows<float>& windows, const float* weights, simd::Target<float> target,
                      const simd::Area& area) {
  const auto& [image, window, positions] = windows;
  for (Index column = area.first.column; column < area.first.column + area.size.columns; ++column) {
    for (Index row = area.first.row; row < area.first.row + area.size.rows; ++row) {
      // Starting at +0 and adding the taps in storage order is part of the interface. Another
      // order could round differently.
      float sum = 0;
      for (Index c = 0; c < window.columns; ++c) {
        // image.data is already the corner of the window at position (0, 0), so the anchor needs
        // no further offset here.
        const float* samples = image.data + row + (column + c) * image.stride;
        for (Index r = 0; r < window.rows; ++r) sum += samples[r] * weights[r + c * window.rows];
      }
      target.data[row + column * target.stride] = sum;
    }
  }
}

}  // namespace

IppStatus ippiFilterBorderGetSize(IppiSize kernelSize, IppiSize roi, IppDataType dataType, IppDataType kernelType,
                                  int channels, int* specSize, int* bufferSize) {
  // All checks come before the first write, so a call that fails leaves both outputs as they were.
  if (!specSize || !bufferSize) return kIppNullPointer;
  if (!isValidKernel(kernelSize) || isEmpty(roi)) return kIppBadSize;
  if (dataType != kIppFloat32 || kernelType != kIppFloat32 || channels != 1) return kIppUnsupportedMode;
  *specSize = static_cast<int>(sizeof(IppiFilterBorderSpec) + tapCount(kernelSize) * kSampleBytes);
  *bufferSize = static_cast<int>(bufferBytes(kernelSize, roi));
  return ippStsNoErr;
}

IppStatus ippiFilterBorderInit_32f(const float* kernel, IppiSize kernelSize, IppDataType dataType, int channels,
                                   IppRoundMode roundMode, IppiFilterBorderSpec* spec) {
  if (!kernel || !spec) return kIppNullPointer;
  if (!isValidKernel(kernelSize)) return kIppBadSize;
  if (dataType != kIppFloat32 || channels != 1 || roundMode != kIppRoundMode) return kIppUnsupportedMode;
  // Starts the struct's lifetime in the caller's raw memory, which must have at least the bytes
  // that ippiFilterBorderGetSize reported.
  new (spec) IppiFilterBorderSpec{kernelSize};
  // The weights are copied, so the caller may change or release the kernel afterwards.
  std::copy_n(kernel, tapCount(kernelSize), reinterpret_cast<float*>(spec + 1));
  return ippStsNoErr;
}

IppStatus ippiFilterBorder_32f_C1R(const float* source, int sourceStep, float* destination, int destinationStep,
                                   IppiSize roi, IppiBorderType border, const float* /*borderValue*/,
                                   const IppiFilterBorderSpec* spec, std::uint8_t* buffer) {
  if (!source || !destination || !spec || !buffer) return kIppNullPointer;
  // Has to precede the check of the steps, which relies on a positive width to turn down negative
  // ones.
  if (isEmpty(roi)) return kIppBadSize;
  if (!isValidStep(sourceStep, roi) || !isValidStep(destinationStep, roi)) return kIppBadStep;
  if (border != kIppBorderInMemory) return kIppUnsupportedMode;

  const simd::Size window = toSize(spec->kernelSize);
  const Index stride = sourceStep / kSampleBytes;
  // Moves from the anchor of the first window to its first sample. A kernel 4 wide and 3 high goes
  // back (4 − 1) / 2 = 1 sample and (3 − 1) / 2 = 1 step. The halves are rounded down before the
  // stride is applied. The caller's memory must reach that far around the region.
  const float* corner = source - (window.rows - 1) / 2 - (window.columns - 1) / 2 * stride;
  const simd::Size covered = simd::coveredBy(window, toSize(roi));
  const simd::Windows<float> windows{{corner, covered, stride, nullptr, 0}, window, {{0, 0}, toSize(roi)}};
  const simd::Weights<float> weights{reinterpret_cast<const float*>(spec + 1), false, 0};
  const simd::Target<float> target{destination, destinationStep / kSampleBytes};
  const simd::ScratchView scratch{reinterpret_cast<std::byte*>(buffer), bufferBytes(spec->kernelSize, roi)};

  // Captures by reference, so it must not be used after this function returns.
  const auto plainly = [&](const simd::Area& area) { correlatePlainly(windows, weights.data, target, area); };
  // reduce gets the plain loops for areas that it hands back. If it returns false, they compute
  // the whole region instead.
  if (!simd::reduce(simd::Reduction::ProductSum, windows, weights, target, scratch, simd::Fallback(plainly))) {
    plainly(windows.positions);
  }
  return ippStsNoErr;
}
