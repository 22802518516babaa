/*
 * Compiles the panel loops for each instruction set and picks those that suit the running CPU.
 * foreach_target.h includes this source again for each target, so what stands in HWY_NAMESPACE
 * exists once per target, while the part under HWY_ONCE exists once in all. A call goes from
 * panelLoops through the dynamic dispatch to a table of function pointers; a loop from that table
 * chooses a reducer by the panel's reduction and hands the panel to WindowLoop.
 */
#include "simd/panel.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd/panel.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128

namespace simd::HWY_NAMESPACE {

// Null makes chooseLoop in reduce.cpp decline the call.
const PanelLoops<float>* floatLoops() { return nullptr; }
const PanelLoops<double>* doubleLoops() { return nullptr; }

}  // namespace simd::HWY_NAMESPACE

#else

#include "simd/lanes-inl.hpp"
#include "simd/reducers-inl.hpp"
#include "simd/window_loop-inl.hpp"

HWY_BEFORE_NAMESPACE();
namespace simd::HWY_NAMESPACE {
namespace {

template <class Reducer, class TWeight, class TSample>
bool reduceWith(const Panel<TWeight, TSample>& panel) {
  return WindowLoop<Reducer, TWeight, TSample>::run(panel);
}

// Takes whatever is not the normalised sum for a plain product sum, so reductions for real data
// must be kept from complex panels beforehand, as chooseLoop does.
template <class TWeight, class TSample>
bool reduceProducts(const Panel<TWeight, TSample>& panel) {
  return panel.reduction == Reduction::NormalisedProductSum ? reduceWith<NormalisedProductSum<TWeight, TSample> >(panel)
                                                            : reduceWith<ProductSum<TWeight, TSample> >(panel);
}

template <class T>
bool reduceReals(const Panel<T, T>& panel) {
  switch (panel.reduction) {
    case Reduction::ContinuedProductSum: return reduceWith<ContinuedProductSum<T> >(panel);
    case Reduction::AbsoluteDifferences: return reduceWith<AbsoluteDifferences<T> >(panel);
    case Reduction::SquaredDifferences: return reduceWith<SquaredDifferences<T> >(panel);
    case Reduction::LargestDifference: return reduceWith<LargestDifference<T> >(panel);
    default: return reduceProducts(panel);
  }
}

template <class T>
T minimum(const T* values, Index count) {
  constexpr Index kLanes = sizeof(Vector<T>) / sizeof(T);
  // A comparison with NaN is false, so a NaN leaves its lane as it was. Infinity therefore remains
  // if there is no number at all.
  auto minima = broadcast(std::numeric_limits<T>::infinity());
  Index i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    const auto next = load(values + i);
    minima = hn::IfThenElse(next < minima, next, minima);
  }
  T smallest = hn::GetLane(hn::MinOfLanes(Tag<T>(), minima));
  // With 8 lanes and 11 values, one vector takes the first 8 and this loop the last 3.
  for (; i < count; ++i) smallest = values[i] < smallest ? values[i] : smallest;
  return smallest;
}

// In the order of the tuple PanelLoops, the weight's type before the sample's.
template <class T>
constexpr PanelLoops<T> kLoops{&reduceReals<T>, &reduceProducts<T, std::complex<T> >,
                               &reduceProducts<std::complex<T>, T>, &reduceProducts<std::complex<T>, std::complex<T> >,
                               &minimum<T>};

}  // namespace

const PanelLoops<float>* floatLoops() { return &kLoops<float>; }
const PanelLoops<double>* doubleLoops() { return &kLoops<double>; }

}  // namespace simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif

#if HWY_ONCE
namespace simd {

HWY_EXPORT(floatLoops);
HWY_EXPORT(doubleLoops);

template <>
const PanelLoops<float>* panelLoops<float>() {
  return HWY_DYNAMIC_DISPATCH(floatLoops)();
}

template <>
const PanelLoops<double>* panelLoops<double>() {
  return HWY_DYNAMIC_DISPATCH(doubleLoops)();
}

}  // namespace simd
#endif
