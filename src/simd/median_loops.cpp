/*
 * Builds one table of median loops for each instruction set and picks the table for the running
 * CPU. The part above HWY_ONCE is compiled again for every target, and the part below it once, to
 * dispatch among the results.
 */
#include "simd/median_loops.hpp"

#include <algorithm>
#include <utility>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd/median_loops.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128

namespace simd::HWY_NAMESPACE {

// These are the targets for which available() is false, so median declines before a walk follows
// the null.
const MedianLoops<float>* floatMedianLoops() { return nullptr; }
const MedianLoops<double>* doubleMedianLoops() { return nullptr; }

}  // namespace simd::HWY_NAMESPACE

#else

#include "simd/median_network-inl.hpp"
#include "simd/median_ranks-inl.hpp"
#include "simd/total_order-inl.hpp"

namespace simd::HWY_NAMESPACE {
namespace {

// Expands in the order of kNetworkShapes, so networks[i] serves shape i. MedianWalk relies on this
// when it uses the index from findNetwork for both.
template <class T, std::size_t... Shapes>
constexpr MedianLoops<T> makeLoops(std::index_sequence<Shapes...>) {
  return {&isTotallyOrdered<T>, {&runNetwork<Shapes, T>...}, &slideOverRanks<T>};
}

template <class T>
constexpr MedianLoops<T> kLoops = makeLoops<T>(std::make_index_sequence<std::size(kNetworkShapes)>());

}  // namespace

const MedianLoops<float>* floatMedianLoops() { return &kLoops<float>; }
const MedianLoops<double>* doubleMedianLoops() { return &kLoops<double>; }

}  // namespace simd::HWY_NAMESPACE

#endif

#if HWY_ONCE
namespace simd {

HWY_EXPORT(floatMedianLoops);
HWY_EXPORT(doubleMedianLoops);

template <>
const MedianLoops<float>* medianLoops<float>() {
  return HWY_DYNAMIC_DISPATCH(floatMedianLoops)();
}

template <>
const MedianLoops<double>* medianLoops<double>() {
  return HWY_DYNAMIC_DISPATCH(doubleMedianLoops)();
}

}  // namespace simd
#endif
