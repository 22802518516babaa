// Correlation in any number of dimensions, as it is defined.
#pragma once

#include "support/window_reference.hpp"

namespace reference {

/// The kernel, the image and the origin have the same number of dimensions.
template <class T>
struct NDCorrelation {
  Array<T> kernel;
  Dims origin;
  Array<T> image;
  PadTypeEnum pad;
  OutputModeEnum mode;
  T padValue;
};

// Taps run towards higher image indices, so the kernel is not flipped. A kernel without taps
// leaves each sum at 0.
template <class T>
Array<T> correlateND(const NDCorrelation<T>& problem) {
  const Array<T>&kernel = problem.kernel, &image = problem.image;
  Array<T> output(outputDims(image.dims, kernel.dims, problem.mode));

  // Takes both linear numbers apart by remainder and division, first dimension fastest: with 3
  // output rows, position 4 is row 1, column 1.
  const auto sampleUnder = [&](long position, long tap) {
    long element = 0, stride = 1;
    for (int d = 0; d < image.nDims(); ++d) {
      // In Same mode, a kernel extent of 3 with origin 1 puts tap 0 of output 0 at index -1.
      const long first = firstTap(kernel.dims[d], problem.origin[d], problem.mode) + position % output.dims[d];
      const auto index = padIndex(first + tap % kernel.dims[d], image.dims[d], problem.pad);
      // One dimension that falls on the constant pad settles the whole sample.
      if (!index) return problem.padValue;
      element += *index * stride;
      stride *= image.dims[d];
      position /= output.dims[d];
      tap /= kernel.dims[d];
    }
    return image.values[element];
  };

  for (std::size_t position = 0; position < output.values.size(); ++position) {
    T sum = 0;
    for (std::size_t tap = 0; tap < kernel.values.size(); ++tap) sum += kernel.values[tap] * sampleUnder(position, tap);
    output.values[position] = sum;
  }
  return output;
}

}  // namespace reference
