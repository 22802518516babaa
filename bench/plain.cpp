/*
 * Provides scalar reference loops for correlation and median. `overStrip` moves a window over the
 * image and hands a callback the address of its first tap; the callback computes one output.
 * Samples are stored column by column, so (row, column) lies at row + column * side. The reported
 * outputs are those of the strip alone, which keeps times per output comparable with a full image.
 */
#include "plain.hpp"

#include <algorithm>

namespace plain {
namespace {

/// Calls `valueAt(firstTap)` for the windows of a strip.
template <class T, class ValueAt>
Workload overStrip(Shape shape, std::size_t pixels, ValueAt valueAt) {
  constexpr int kStripColumns = 32;
  const int rows = shape.side - shape.windowRows + 1;
  // The strip has at most 32 columns, fewer if the image is small. Side 1024 and window 7 give
  // 1018 rows × 32 columns, or 32576 outputs.
  const int columns = std::min(shape.side - shape.windowColumns + 1, kStripColumns);
  const auto step = [=, image = noise<T>(pixels), output = noise<T>(shape.pixels())]() mutable {
    for (int column = 0; column < columns; ++column) {
      for (int row = 0; row < rows; ++row) output[row + column * rows] = valueAt(&image[row + column * shape.side]);
    }
  };
  return {step, static_cast<double>(rows) * columns};
}

}  // namespace

Workload correlation(Shape shape, int dimensions) {
  // In three dimensions the image is just as thick as the window, so the window has a single
  // position along the planes.
  const int planes = dimensions == 3 ? shape.windowRows : 1;
  return overStrip<float>(shape, shape.pixels() * planes,
                          [=, kernel = noise<float>(shape.taps() * planes)](const float* first) {
                            // Starts afresh for each window and then advances in storage order, so
                            // the loops must keep rows innermost and planes outermost.
                            const float* weight = kernel.get();
                            float sum = 0;
                            for (int plane = 0; plane < planes; ++plane) {
                              for (int column = 0; column < shape.windowColumns; ++column) {
                                const float* samples = first + (column + plane * shape.side) * shape.side;
                                for (int row = 0; row < shape.windowRows; ++row) sum += samples[row] * *weight++;
                              }
                            }
                            return sum;
                          });
}

template <class T>
Workload median(Shape shape) {
  return overStrip<T>(shape, shape.pixels(), [=, gathered = noise<T>(shape.taps())](const T* first) {
    if constexpr (std::is_same_v<T, bool>) {
      std::size_t count = 0;
      for (int column = 0; column < shape.windowColumns; ++column) {
        for (int row = 0; row < shape.windowRows; ++row) count += first[row + column * shape.side];
      }
      // Ties count as true: 12 of 24 taps suffice, while 225 taps need 113.
      return 2 * count >= shape.taps();
    } else {
      T* const begin = gathered.get();
      T* end = begin;
      for (int column = 0; column < shape.windowColumns; ++column) {
        // Works on a copy, since nth_element reorders its input and neighbouring windows share
        // samples. The buffer is reused for every window.
        end = std::copy_n(first + column * shape.side, shape.windowRows, end);
      }
      T* const middle = begin + shape.taps() / 2;
      std::nth_element(begin, middle, end);
      // For 49 taps the middle is element 24. For 24 taps it is element 12, the upper of the two
      // middle values; nth_element leaves the smaller ones before it, so their maximum is the
      // lower one.
      return shape.taps() % 2 == 1 ? *middle : (*middle + *std::max_element(begin, middle)) / 2;
    }
  });
}

// The template's body is visible only in this file, so each further element type needs its own
// line here.
template Workload median<float>(Shape);
template Workload median<double>(Shape);
template Workload median<bool>(Shape);

}  // namespace plain
