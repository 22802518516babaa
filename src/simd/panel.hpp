// The seam between the walk over an image, which is compiled once, and the loops, which are compiled for each
// instruction set. A panel is a few neighbouring columns of positions whose samples are ready to be read.
#pragma once

#include <complex>
#include <tuple>
#include <type_traits>

#include "simd/reduce.hpp"

namespace simd {

constexpr Index kPanelColumns = 4;

/// No loop uses wider vectors.
constexpr Index kVectorBytes = 64;

template <class TWeight, class TSample>
struct Panel {
  Reduction reduction;
  Size window;
  const TWeight* weights;  ///< In the order of the taps.
  double norm;
  Size size;  ///< The positions; at most kPanelColumns columns.
  /// The columns under the windows, each from the first window's top row. Each may be read for kVectorBytes past its
  /// last sample.
  const TSample* const* columns;
  Target<Reduced<TWeight, TSample>> target;
};

/// Writes the values of a panel. Returns false if some of them may need the recovery of infinities.
template <class TWeight, class TSample>
using PanelLoop = bool (*)(const Panel<TWeight, TSample>&);

/// The smallest value that is not NaN; +infinity if there is none.
template <class T>
using MinimumLoop = T (*)(const T* values, Index count);

template <class T>
using PanelLoops = std::tuple<PanelLoop<T, T>, PanelLoop<T, std::complex<T>>, PanelLoop<std::complex<T>, T>,
                              PanelLoop<std::complex<T>, std::complex<T>>, MinimumLoop<T>>;

/// The loops for this CPU, in the precision of T; null if it has no vector unit.
template <class T>
const PanelLoops<T>* panelLoops();
template <>
const PanelLoops<float>* panelLoops<float>();
template <>
const PanelLoops<double>* panelLoops<double>();

/// The type of a number's parts.
template <class T>
using Real = decltype(std::real(T{}));

template <class T>
constexpr bool kIsComplex = !std::is_same_v<T, Real<T>>;

}  // namespace simd
