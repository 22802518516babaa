#include <hwy/targets.h>

#include "simd/windows.hpp"

namespace simd {

bool available() { return (hwy::SupportedTargets() & HWY_TARGETS & ~(HWY_SCALAR | HWY_EMU128)) != 0; }

}  // namespace simd
