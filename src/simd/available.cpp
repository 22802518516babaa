// Asked through the dispatch table, so that the answer is the one the loops get. hwy::SupportedTargets would query the
// CPU anew each time, which takes many microseconds in a virtual machine.
#include "simd/windows.hpp"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd/available.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

namespace simd::HWY_NAMESPACE {

bool hasVectors() { return HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128; }

}  // namespace simd::HWY_NAMESPACE

#if HWY_ONCE
namespace simd {

HWY_EXPORT(hasVectors);

bool available() { return HWY_DYNAMIC_DISPATCH(hasVectors)(); }

}  // namespace simd
#endif
