// What every vector loop is given: a rectangle of window positions over a column-major image.
#pragma once

#include <cstddef>

namespace simd {

using Index = std::ptrdiff_t;

struct Point {
  Index row;
  Index column;
};

struct Size {
  Index rows;
  Index columns;
};

/// The rectangle of samples that lies under the windows at `positions`.
constexpr Size coveredBy(Size window, Size positions) {
  return {positions.rows + window.rows - 1, positions.columns + window.columns - 1};
}

constexpr Index elementsOf(Size size) { return size.rows * size.columns; }

struct Area {
  Point first;
  Size size;
};

/// Maps any index into [0, extent).
using IndexRule = Index (*)(Index index, Index extent);

/// A column-major image, continued without end on every side.
template <class T>
struct Image {
  const T* data;
  Size size;          ///< May be empty where there is no `outside` rule.
  Index stride;       ///< Elements from one column to the next.
  IndexRule outside;  ///< Finds the sample for a row or column outside the image. Without it that is `padValue`.
  T padValue;
};

/// The windows of one call. Neither `window` nor `positions` is empty.
template <class T>
struct Windows {
  Image<T> image;
  Size window;
  Area positions;  ///< Where the windows' first taps lie, in the image's coordinates; anywhere, outside it too.
};

/// Where the values go: the one of the first position to `data[0]`. Nothing else of the array is touched.
template <class T>
struct Target {
  T* data;
  Index stride;
};

/// The caller's own way to fill an area of the target, counted from its first element. A loop uses it for the data
/// whose exact result it cannot give. Refers to its function and does not own it.
class Fallback {
 public:
  template <class Function>
  explicit Fallback(const Function& function)
      : function_(&function),
        call_([](const void* erased, const Area& area) { (*static_cast<const Function*>(erased))(area); }) {}

  void operator()(const Area& area) const { call_(function_, area); }

 private:
  const void* function_;
  void (*call_)(const void*, const Area&);
};

/// Whether this CPU has a vector unit that the loops can use. Without one they all decline.
bool available();

}  // namespace simd
