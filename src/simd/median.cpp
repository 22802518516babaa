/*
 * Computes window medians through a walk chosen by sample type, whose constructor serves twice:
 * once to measure the scratch it would take, then to divide up the real memory by the same steps.
 */
#include "simd/median.hpp"

#include <type_traits>

#include "simd/majority_walk.hpp"
#include "simd/median_walk.hpp"

namespace simd {
namespace {

template <class T>
using Walk = std::conditional_t<std::is_same_v<T, bool>, MajorityWalk, MedianWalk<T>>;

}  // namespace

template <class T>
std::size_t medianScratchBytes(Size window, Size positions) {
  if (!Walk<T>::accepts(window)) return 0;
  ScratchCarver measure;
  const Walk<T> walk(measure, window, positions);
  return measure.bytes();
}

template <class T>
bool median(const Windows<T>& windows, Target<T> target, ScratchView scratch, Fallback fallback) {
  const std::size_t bytes = medianScratchBytes<T>(windows.window, windows.positions.size);
  // Must precede the run: without vectors medianLoops gives null, which MedianWalk's constructor
  // merely stores but its run would dereference. Zero bytes means that the walk does not accept
  // the window.
  if (!available() || bytes == 0 || bytes > scratch.size) return false;
  ScratchCarver carver(scratch);
  Walk<T>(carver, windows.window, windows.positions.size).run(windows, target, fallback);
  return true;
}

template std::size_t medianScratchBytes<float>(Size, Size);
template std::size_t medianScratchBytes<double>(Size, Size);
template std::size_t medianScratchBytes<bool>(Size, Size);

template bool median(const Windows<float>&, Target<float>, ScratchView, Fallback);
template bool median(const Windows<double>&, Target<double>, ScratchView, Fallback);
template bool median(const Windows<bool>&, Target<bool>, ScratchView, Fallback);

}  // namespace simd
