// What each reduction keeps and does for one vector of positions. A reducer is started, is given every tap in turn, and
// then yields its value. One that may need the recovery of infinities also yields a `doubt`, which is NaN in the lanes
// that do.
//
// Part of panel.cpp, which includes it once for each instruction set.

HWY_BEFORE_NAMESPACE();
namespace simd::HWY_NAMESPACE {
namespace {

/// What a reducer may start from.
template <class TWeight, class TSample>
struct Start {
  const TSample* firstSamples;
  const TWeight* firstWeight;
  const Reduced<TWeight, TSample>* target;
};

/// A sum from +0 that is its own value. The reducers replace what they do differently.
template <class TWeight, class TSample>
struct Sum {
  using V = Vector<TSample>;

  HWY_INLINE void start(const Start<TWeight, TSample>&) { total = hn::Zero(Tag<TSample>()); }
  HWY_INLINE V value(V /*norm*/) const { return total; }

  static constexpr bool kMayNeedRecovery = false;
  V total;
};

template <class TWeight, class TSample>
struct ProductSum : Sum<TWeight, TSample> {
  HWY_INLINE void add(Vector<TSample> samples, const TWeight& weight) {
    this->total += product<TSample>(samples, weight);
  }

  HWY_INLINE Vector<TSample> doubt(Vector<TSample> /*norm*/) const { return this->total; }

  static constexpr bool kMayNeedRecovery = kIsComplex<TWeight> && kIsComplex<TSample>;
};

template <class T>
struct ContinuedProductSum : ProductSum<T, T> {
  HWY_INLINE void start(const Start<T, T>& from) { this->total = load(from.target); }
};

template <class TWeight, class TSample>
struct NormalisedProductSum {
  using V = Vector<TSample>;

  HWY_INLINE void start(const Start<TWeight, TSample>&) { total = windowEnergy = hn::Zero(Tag<TSample>()); }

  HWY_INLINE void add(V samples, const TWeight& weight) {
    windowEnergy += energy<TSample>(samples);
    total += product<TSample>(samples, weight);
  }

  HWY_INLINE V divisor(V norm) const { return hn::Sqrt(windowEnergy) * norm; }

  HWY_INLINE V value(V norm) const {
    const V by = divisor(norm);
    return hn::IfThenZeroElse(by == hn::Zero(Tag<TSample>()), total / by);
  }

  /// x − x is NaN unless x is finite.
  HWY_INLINE V doubt(V norm) const {
    const V by = divisor(norm);
    return (total - total) + (by - by);
  }

  static constexpr bool kMayNeedRecovery = kIsComplex<Reduced<TWeight, TSample>>;
  V total;
  V windowEnergy;
};

template <class T>
struct AbsoluteDifferences : Sum<T, T> {
  /// Abs differs from the definition only in the sign of a zero, which a sum from +0 forgets.
  HWY_INLINE void add(Vector<T> samples, T weight) { this->total += hn::Abs(samples - broadcast(weight)); }
};

template <class T>
struct SquaredDifferences : Sum<T, T> {
  HWY_INLINE void add(Vector<T> samples, T weight) {
    const auto difference = samples - broadcast(weight);
    this->total += difference * difference;
  }
};

template <class T>
struct LargestDifference : Sum<T, T> {
  /// Only the first difference can leave a NaN or a −0, so only that one is formed as defined. Meeting it again in
  /// `add` changes nothing.
  HWY_INLINE void start(const Start<T, T>& from) {
    const auto samples = load(from.firstSamples);
    const auto weight = broadcast(*from.firstWeight);
    this->total = hn::IfThenElse(samples > weight, samples - weight, weight - samples);
  }

  HWY_INLINE void add(Vector<T> samples, T weight) {
    const auto difference = hn::Abs(samples - broadcast(weight));
    // The maximum of x86 is this very selection; other CPUs treat NaN and zeros differently.
    this->total = HWY_ARCH_X86 ? hn::Max(difference, this->total)
                               : hn::IfThenElse(difference > this->total, difference, this->total);
  }
};

}  // namespace
}  // namespace simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
