// The median filter as it is defined: by a sort, and by the steps of the selection where no sort settles the result.
#pragma once

#include "support/fixpt_reference.hpp"
#include "support/window_reference.hpp"

namespace reference {

template <class T>
using Samples = boost::container::vector<T>;

/// The steps of the selection, one by one. Leaves the sample of `rank` in its place.
template <class T>
void selectByTheSteps(Samples<T>& s, long rank) {
  const auto order = [&](long a, long b) {
    if (s[a] > s[b]) std::swap(s[a], s[b]);
  };
  long l = 0;
  long r = static_cast<long>(s.size()) - 1;
  while (r - l >= 2) {
    const long mid = l + (r - l) / 2;
    order(l, mid);
    order(l, r);
    order(mid, r);
    std::swap(s[mid], s[r - 1]);
    const T pivot = s[r - 1];
    long i = l + 1;
    for (long j = r - 2;; ++i, --j) {
      while (pivot > s.at(i)) ++i;
      while (s.at(j) > pivot) --j;
      if (i >= j) break;
      std::swap(s[i], s[j]);
    }
    std::swap(s[i], s[r - 1]);
    if (rank >= i) l = i + 1;
    if (rank <= i) r = i - 1;
  }
  if (r - l == 1) order(l, r);
}

/// Whether the samples have one ascending order, to the bit.
template <class T>
bool canBeSorted(const Samples<T>& samples) {
  const auto holds = [&](T wanted) {
    return std::any_of(samples.begin(), samples.end(), [&](T sample) { return sameBits(sample, wanted); });
  };
  return !holds(std::numeric_limits<T>::quiet_NaN()) && !(holds(T{0}) && holds(-T{0}));
}

inline bool canBeSorted(const Samples<Fixed>& samples) { return !samples[0].spec().isComplex; }

/// The lower and the upper middle sample; the same one twice if their number is odd.
template <class T>
std::pair<T, T> middleSamples(Samples<T> samples) {
  const long count = static_cast<long>(samples.size());
  if (canBeSorted(samples)) {
    std::sort(samples.begin(), samples.end());
    return {samples[(count - 1) / 2], samples[count / 2]};
  }
  selectByTheSteps(samples, (count - 1) / 2);
  const T lower = samples[(count - 1) / 2];
  if (count % 2 == 0) selectByTheSteps(samples, count / 2);
  return {lower, samples[count / 2]};
}

template <class T>
T median(const Samples<T>& samples) {
  const auto [lower, upper] = middleSamples(samples);
  return samples.size() % 2 == 1 ? lower : (lower + upper) / 2;
}

/// The mean of false and true counts as true, and so does the median of nothing.
inline bool median(Samples<bool> samples) {
  std::sort(samples.begin(), samples.end());
  return samples.empty() || samples[samples.size() / 2];
}

/// For float, double and bool. The planes after the first hold `untouched`.
template <class T>
Array<T> medianFilter(const Padded<T>& input, const Dims& window, OutputModeEnum mode, T untouched = {}) {
  return filter(input, window, mode, untouched, [](const Samples<T>& samples) { return median(samples); });
}

/// The data types that a fixed-point filter is built with.
struct MedianTypes {
  korvin::FixptSpec input;
  korvin::FixptSpec output;
  korvin::FixptSpec accumulator;
};

/// The median in the output type. The samples may be of any type.
inline Fixed median(Samples<Fixed> samples, const MedianTypes& types) {
  for (Fixed& sample : samples) sample = Fixed(types.input).assign(sample);
  const auto [lower, upper] = middleSamples(samples);
  Fixed value = Fixed(types.accumulator).assign(lower);
  if (samples.size() % 2 == 0) (value += upper).halve();
  return Fixed(types.output).assign(value);
}

/// The planes after the first hold 0.
inline Array<Fixed> medianFilter(const Padded<Fixed>& input, const Dims& window, OutputModeEnum mode,
                                 const MedianTypes& types) {
  return filter(input, window, mode, Fixed(types.output),
                [&](const Samples<Fixed>& samples) { return median(samples, types); });
}

}  // namespace reference
