// Looks for the samples that make a selection's result depend on its steps.
//
// Part of median_loops.cpp, which includes it once for each instruction set.

HWY_BEFORE_NAMESPACE();
namespace simd::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

template <class Tag, class T>
HWY_INLINE hn::Mask<Tag> isNanOr(T zero, Tag tag, const T* samples) {
  const hn::RebindToUnsigned<Tag> bitsTag;
  const auto values = hn::LoadU(tag, samples);
  const auto isZero = hn::BitCast(bitsTag, values) == hn::BitCast(bitsTag, hn::Set(tag, zero));
  return hn::Or(hn::IsNaN(values), hn::RebindMask(tag, isZero));
}

/// Whether any sample is NaN, or a zero of the sign of `zero`.
template <class T>
bool holdsNanOr(T zero, const T* samples, Index count) {
  const hn::ScalableTag<T> tag;
  const Index lanes = hn::Lanes(tag);
  auto found = hn::FirstN(tag, 0);
  Index i = 0;
  for (; i + 2 * lanes <= count; i += 2 * lanes) {
    found = hn::Or(found, hn::Or(isNanOr(zero, tag, samples + i), isNanOr(zero, tag, samples + i + lanes)));
  }
  const hn::CappedTag<T, 1> single;
  for (; i < count; ++i) {
    if (!hn::AllFalse(single, isNanOr(zero, single, samples + i))) return true;
  }
  return !hn::AllFalse(tag, found);
}

template <class T>
bool isTotallyOrdered(const T* samples, Index count) {
  // −0 is the rare one, so most data is read only once.
  return !holdsNanOr(-T{0}, samples, count) || !holdsNanOr(T{0}, samples, count);
}

}  // namespace
}  // namespace simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
