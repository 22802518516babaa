// Runs a median network on a vector of rows at a time. Its steps are constants, so it unfolds into straight-line code.
//
// Part of median_loops.cpp, which includes it once for each instruction set.

HWY_BEFORE_NAMESPACE();
namespace simd::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

template <class T>
using RowsTag = hn::CappedTag<T, kMedianBlockRows>;

// Checks for undefined behaviour on each of thousands of constant indices would take many minutes to compile. Addresses
// are still checked.
template <NetworkOperation Operation, int A, int B, class T, class Vector>
__attribute__((no_sanitize("undefined"))) HWY_INLINE Vector perform(const Vector* values, const T* samples,
                                                                    Index stride, Target<T> target) {
  const RowsTag<T> tag;
  if constexpr (Operation == NetworkOperation::Load) {
    return hn::LoadU(tag, samples + B * stride + A);
  } else if constexpr (Operation == NetworkOperation::Min) {
    return hn::Min(values[A], values[B]);
  } else if constexpr (Operation == NetworkOperation::Max) {
    return hn::Max(values[A], values[B]);
  } else if constexpr (Operation == NetworkOperation::Mean) {
    return (values[A] + values[B]) * hn::Set(tag, T{0.5});
  } else {
    hn::StoreU(values[A], tag, target.data + B * target.stride);
    return values[A];
  }
}

template <const auto& Network, class T, int... Steps>
__attribute__((no_sanitize("undefined"))) HWY_INLINE void performAll(const T* samples, Index stride, Target<T> target,
                                                                     std::integer_sequence<int, Steps...>) {
  // The elements are initialised in order, each from earlier ones.
  const hn::Vec<RowsTag<T>> values[sizeof...(Steps)] = {
      perform<Network[Steps].operation, Network[Steps].a, Network[Steps].b>(values, samples, stride, target)...};
}

template <std::size_t Shape, class T>
void runNetwork(const T* samples, Index stride, Index rows, Target<T> target) {
  for (Index row = 0; row < rows; row += hn::Lanes(RowsTag<T>())) {
    performAll<kNetwork<Shape>, T>(samples + row, stride, {target.data + row, target.stride},
                                   std::make_integer_sequence<int, kNetwork<Shape>.size()>());
  }
}

}  // namespace
}  // namespace simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
