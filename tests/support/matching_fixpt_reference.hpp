// The template-matching metrics that have fixed-point results, rounding by rounding.
#pragma once

#include "support/fixpt_reference.hpp"
#include "support/matching_reference.hpp"

namespace reference {

/// Whether the window of `samples` is read: then it has a sample for each element of the template.
template <class T>
bool readsWindow(const Array<T>& wanted, const boost::container::vector<T>& samples) {
  // An empty template covers no elements, so its window counts as read even though there are no
  // samples.
  return !samples.empty() || wanted.values.empty();
}

inline Fixed metricOf(AlgorithmModeEnum metric, const Array<Fixed>& wanted,
                      const boost::container::vector<Fixed>& samples, const korvin::FixptSpec& accumulator) {
  const auto rounded = [&](const Fixed& x) -> Fixed { return Fixed(accumulator).assign(x); };
  // Only `a` is rounded before the subtraction, and `b` enters exactly. With rounding down to
  // integers, 1.5 less 0.5 becomes 1 - 0.5, which is stored as 0 and not as 1.
  const auto minus = [&](const Fixed& a, const Fixed& b) -> Fixed { return rounded(a) -= b; };
  const auto distance = [&](const Fixed& g, const Fixed& t) { return g > t ? minus(g, t) : minus(t, g); };
  Fixed value(accumulator);
  // The constructor tells a RangeRecording nothing, so this assign() is what puts the starting
  // zero into the ranges. MaxAD has no such zero, as it begins with its first difference.
  if (metric != AlgorithmModeEnum::MaxAD && readsWindow(wanted, samples)) value.assign(0);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Fixed &g = samples[i], &t = wanted.values[i];
    if (metric == AlgorithmModeEnum::SAD) {
      value += distance(g, t);
    } else if (metric == AlgorithmModeEnum::SSD) {
      // The square is rounded into the accumulator's product type, and then the sum into the
      // accumulator's own type.
      value += minus(g, t) * minus(g, t);
    } else if (metric == AlgorithmModeEnum::MaxAD) {
      // Both operands are rounded before they are compared: rounded down to integers, 1.5 and 0.5
      // differ by 1 here, where SAD finds 0.
      const Fixed difference = distance(rounded(g), rounded(t));
      if (i == 0 || value < difference) value = difference;
    } else {
      value += g * wanted.values[samples.size() - 1 - i];
    }
  }
  return rounded(value);  // Every position's value passes through the accumulator's type, read or not.
}

inline Fixed metricOf(AlgorithmModeEnum metric, const Array<bool>& wanted,
                      const boost::container::vector<bool>& samples, const korvin::FixptSpec& accumulator) {
  const Fixed rounded(accumulator);
  if (metric == AlgorithmModeEnum::MaxAD) {
    return Fixed(rounded).assign(std::equal(samples.begin(), samples.end(), wanted.values.begin()) ? 0 : 1);
  }
  const bool isDistance = metric == AlgorithmModeEnum::SAD || metric == AlgorithmModeEnum::SSD;
  Fixed count(accumulator);
  if (readsWindow(wanted, samples)) count.assign(0);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (isDistance ? samples[i] != wanted.values[i] : samples[i] && wanted.values[samples.size() - 1 - i]) {
      // Each partial count passes through the accumulator's type: an unsigned one of 3 integer
      // bits that saturates stays at 7.
      count.assign(count.re() + 1);
    }
  }
  return Fixed(rounded).assign(count);
}

// Overload resolution prefers this to the template for Fixed, which has no default constructor.
// The assign() also lets a RangeRecording see the zero.
inline Fixed zeroLike(const Fixed& value) { return Fixed(value.spec()).assign(0); }

/// One step on logical or fixed-point data.
template <class T>
void match(const Matching& matching, const Array<T>& wanted, const Array<T>& image,
           const korvin::FixptSpec& accumulator, const korvin::FixptSpec& output, Match<Fixed>& outputs) {
  match(
      matching, image, [&](const auto& samples) { return metricOf(matching.metric, wanted, samples, accumulator); },
      [&](const Fixed& value) -> Fixed { return Fixed(output).assign(value); }, outputs);
}

}  // namespace reference
