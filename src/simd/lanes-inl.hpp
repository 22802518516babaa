// Arithmetic on a vector of positions, in each mix of real and complex. Complex values stay interleaved, as they lie in
// memory, so that one loop sums and stores them like real ones.
//
// Part of panel.cpp, which includes it once for each instruction set.

HWY_BEFORE_NAMESPACE();
namespace simd::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

template <class T>
using Tag = hn::CappedTag<Real<T>, kVectorBytes / sizeof(Real<T>)>;

template <class T>
using Vector = hn::Vec<Tag<T>>;

template <class T>
HWY_INLINE Vector<T> load(const T* values) {
  return hn::LoadU(Tag<T>(), reinterpret_cast<const Real<T>*>(values));
}

template <class T>
HWY_INLINE void store(Vector<T> vector, T* values) {
  hn::StoreU(vector, Tag<T>(), reinterpret_cast<Real<T>*>(values));
}

template <class T>
HWY_INLINE Vector<T> broadcast(T value) {
  return hn::Set(Tag<T>(), value);
}

template <class T>
HWY_INLINE Vector<T> broadcast(std::complex<T> value) {
  return hn::OddEven(broadcast(value.imag()), broadcast(value.real()));
}

/// GCC would otherwise repeat a load in each instruction that uses it, and most of ours straddle two cache lines.
template <class V>
HWY_INLINE V heldInRegister(V vector) {
#if HWY_ARCH_X86 && HWY_COMPILER_GCC_ACTUAL
  asm("" : "+v"(vector.raw));
#endif
  return vector;
}

/// |sample|², in every lane of that sample.
template <class TSample>
HWY_INLINE Vector<TSample> energy(Vector<TSample> samples) {
  const auto squares = samples * samples;
  if constexpr (kIsComplex<TSample>) return squares + hn::Reverse2(Tag<TSample>(), squares);
  return squares;
}

/// The samples of one tap, laid out lane for lane like the results.
template <class TWeight, class TSample>
HWY_INLINE Vector<TSample> loadSamples(const TSample* samples) {
  if constexpr (kIsComplex<TWeight> && !kIsComplex<TSample>) {
    static constexpr hwy::MakeSigned<TSample> kEachTwice[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
    return hn::TableLookupLanes(load(samples), hn::SetTableIndices(Tag<TSample>(), kEachTwice));
  }
  return heldInRegister(load(samples));
}

template <class TSample, class TWeight>
HWY_INLINE Vector<TSample> product(Vector<TSample> samples, const TWeight& weight) {
  if constexpr (kIsComplex<TWeight> && kIsComplex<TSample>) {
    // (a, b)·c + (−b, a)·d rounds exactly like (ac − bd, ad + bc).
    const auto timesI = hn::Xor(hn::Reverse2(Tag<TSample>(), samples), broadcast(TSample(-0.0f, 0.0f)));
    return samples * broadcast(weight.real()) + timesI * broadcast(weight.imag());
  }
  return samples * broadcast(weight);
}

}  // namespace
}  // namespace simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
