/*
 * Runs a reduction over all positions, either into a target or to find the smallest value. Both
 * entry points first ask chooseLoop, which declines before anything is written. PanelWalk then
 * gathers the samples panel by panel, and the visitor sets the panel's target before it runs the
 * loop. A contiguous single row is turned into a column for the walk, and the areas or positions
 * that come out are turned back for the caller.
 */
#include "simd/reduce.hpp"

#include <algorithm>
#include <complex>

#include "simd/panel_walk.hpp"

namespace simd {
namespace {

Size transposed(Size size) { return {size.columns, size.rows}; }
Point transposed(Point point) { return {point.column, point.row}; }
Area transposed(const Area& area) { return {transposed(area.first), transposed(area.size)}; }

/// Vectors run down the columns, so one row would fill a single lane. If it is contiguous it can be read as a column.
template <class T>
bool isContiguousRow(const Windows<T>& windows) {
  const auto& [image, window, positions] = windows;
  return image.size.rows == 1 && image.stride == 1 && window.rows == 1 && positions.size.rows == 1;
}

// The weights need no turning: a window of one row lists its taps in the same order as the column
// made from it. The new stride is never stepped over, since the turned image has one column,
// number 0.
template <class T>
Windows<T> asColumn(const Windows<T>& row) {
  const Image<T>& image = row.image;
  return {{image.data, transposed(image.size), image.size.columns, image.outside, image.padValue},
          transposed(row.window),
          transposed(row.positions)};
}

/// The loop for a call, or null if the call is to be declined.
template <class TWeight, class TSample>
PanelLoop<TWeight, TSample> chooseLoop(Reduction reduction, const Windows<TSample>& windows, ScratchView scratch) {
  const bool needsRealData = reduction != Reduction::ProductSum && reduction != Reduction::NormalisedProductSum;
  // The loops for complex data would take these reductions for a plain product sum.
  if (needsRealData && kIsComplex<Reduced<TWeight, TSample>>) return nullptr;
  // Zero stands for a layout that is too large, so it must be told apart from a need that any
  // scratch meets.
  const std::size_t bytes = reduceScratchBytes<TWeight, TSample>(windows.window, windows.positions.size);
  const auto* loops = panelLoops<Real<TSample>>();
  if (!loops || bytes == 0 || bytes > scratch.size) return nullptr;
  // The types of the tuple's entries all differ, so the pair of weight and sample types names
  // exactly one loop.
  return std::get<PanelLoop<TWeight, TSample>>(*loops);
}

/// The first smallest value in storage order, from runs of values that arrive strip by strip.
template <class T>
class Smallest {
 public:
  // Takes one column of one strip. The minimum is found first and its row searched for afterwards,
  // so runs that cannot win cost no search.
  void offer(const T* values, Index count, Point first) {
    const T candidate = minimum_(values, count);
    // Storage order goes down the columns, but strips arrive from top to bottom. A value at row 0,
    // column 5 thus gives way to an equal one that comes later at row 40, column 2. Within the
    // same column the earlier strip has the smaller row and stays.
    if (found_ && !(candidate < value_ || (candidate == value_ && first.column < position_.column))) return;
    const Index row = std::find(values, values + count, candidate) - values;
    // The minimum of such a run is +infinity, which is not among its values. Returning before the
    // fields change keeps an earlier find, even a true infinity.
    if (row == count) return;  // All are NaN.
    found_ = true;
    value_ = candidate;
    position_ = {first.row + row, first.column};
  }

  Point position() const { return position_; }

 private:
  // Dereferenced without a test, so a Smallest may be made only after chooseLoop has returned a
  // loop.
  MinimumLoop<T> minimum_ = std::get<MinimumLoop<T>>(*panelLoops<T>());
  bool found_ = false;
  T value_{};
  Point position_{};
};

}  // namespace

// Also measures the turned walk, which reduce and findSmallest may choose when the window has one
// row. Its positions are taken as a single row whatever their number of rows, because the result
// must also serve smaller calls: a window of 1 × 5 over 20 × 1000 positions is measured again as 5
// × 1 over 1000 × 1.
template <class TWeight, class TSample>
std::size_t reduceScratchBytes(Size window, Size positions) {
  using Walk = PanelWalk<TWeight, TSample>;
  const std::size_t bytes = Walk::scratchBytes(window, positions);
  if (bytes == 0 || window.rows != 1) return bytes;
  return std::max(bytes, Walk::scratchBytes(transposed(window), {positions.columns, 1}));
}

template <class TWeight, class TSample>
bool reduce(Reduction reduction, const Windows<TSample>& windows, const Weights<TWeight>& weights,
            Target<Reduced<TWeight, TSample>> target, ScratchView scratch, Fallback fallback) {
  const auto loop = chooseLoop<TWeight>(reduction, windows, scratch);
  if (!loop) return false;

  // The loops write down a column, so the values of a turned row must be contiguous in the target
  // too.
  const bool turned = isContiguousRow(windows) && target.stride == 1;
  const PanelWalk<TWeight, TSample> walk(turned ? asColumn(windows) : windows, scratch);
  walk.forEachPanel(reduction, weights, [&](Panel<TWeight, TSample>& panel, Point first) {
    // In a turned walk `first.column` is 0 and `first.row` counts the caller's columns, which a
    // stride of 1 makes the right offset.
    panel.target = {target.data + first.row + first.column * target.stride, target.stride};
    const Area area{first, panel.size};
    // The fallback comes after the loop, and its area is counted from the first position, in the
    // caller's orientation.
    if (!loop(panel)) fallback(turned ? transposed(area) : area);
  });
  return true;
}

template <class T>
std::optional<Point> findSmallest(Reduction reduction, const Windows<T>& windows, const Weights<T>& weights,
                                  ScratchView scratch) {
  const auto loop = chooseLoop<T>(reduction, windows, scratch);
  // A continued sum starts from what the target holds, and the spare target holds no such values.
  if (!loop || reduction == Reduction::ContinuedProductSum) return std::nullopt;

  const bool turned = isContiguousRow(windows);
  const PanelWalk<T, T> walk(turned ? asColumn(windows) : windows, scratch);
  // Each panel overwrites these values, so they must be offered before the next visit.
  const Target<T> values = walk.spareTarget();
  Smallest<T> smallest;
  walk.forEachPanel(reduction, weights, [&](Panel<T, T>& panel, Point first) {
    panel.target = values;
    // The result can be dropped, as no reducer over real data may need recovery.
    loop(panel);
    for (Index column = 0; column < panel.size.columns; ++column) {
      smallest.offer(values.data + column * values.stride, panel.size.rows, {first.row, first.column + column});
    }
  });
  // Turning keeps the order of the positions in a single row, so the first smallest is still the
  // first.
  return turned ? transposed(smallest.position()) : smallest.position();
}

using ComplexFloat = std::complex<float>;
using ComplexDouble = std::complex<double>;

// The templates are defined in this source, so other sources can link to just the types listed
// here.
template std::size_t reduceScratchBytes<float, float>(Size, Size);
template std::size_t reduceScratchBytes<float, ComplexFloat>(Size, Size);
template std::size_t reduceScratchBytes<ComplexFloat, float>(Size, Size);
template std::size_t reduceScratchBytes<ComplexFloat, ComplexFloat>(Size, Size);
template std::size_t reduceScratchBytes<double, double>(Size, Size);
template std::size_t reduceScratchBytes<double, ComplexDouble>(Size, Size);
template std::size_t reduceScratchBytes<ComplexDouble, double>(Size, Size);
template std::size_t reduceScratchBytes<ComplexDouble, ComplexDouble>(Size, Size);

template bool reduce(Reduction, const Windows<float>&, const Weights<float>&, Target<float>, ScratchView, Fallback);
template bool reduce(Reduction, const Windows<ComplexFloat>&, const Weights<float>&, Target<ComplexFloat>, ScratchView,
                     Fallback);
template bool reduce(Reduction, const Windows<float>&, const Weights<ComplexFloat>&, Target<ComplexFloat>, ScratchView,
                     Fallback);
template bool reduce(Reduction, const Windows<ComplexFloat>&, const Weights<ComplexFloat>&, Target<ComplexFloat>,
                     ScratchView, Fallback);
template bool reduce(Reduction, const Windows<double>&, const Weights<double>&, Target<double>, ScratchView, Fallback);
template bool reduce(Reduction, const Windows<ComplexDouble>&, const Weights<double>&, Target<ComplexDouble>,
                     ScratchView, Fallback);
template bool reduce(Reduction, const Windows<double>&, const Weights<ComplexDouble>&, Target<ComplexDouble>,
                     ScratchView, Fallback);
template bool reduce(Reduction, const Windows<ComplexDouble>&, const Weights<ComplexDouble>&, Target<ComplexDouble>,
                     ScratchView, Fallback);

template std::optional<Point> findSmallest(Reduction, const Windows<float>&, const Weights<float>&, ScratchView);
template std::optional<Point> findSmallest(Reduction, const Windows<double>&, const Weights<double>&, ScratchView);

}  // namespace simd
