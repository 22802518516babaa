// Template matching as it is defined. Nothing but the enumerations is shared with the library.
#pragma once

#include "support/window_reference.hpp"

namespace reference {

using NH::AlgorithmModeEnum;
using NH::SearchMethodEnum;
using NH::TMModeEnum;

inline constexpr AlgorithmModeEnum kMetrics[] = {AlgorithmModeEnum::Convolution, AlgorithmModeEnum::Correlation,
                                                 AlgorithmModeEnum::SAD, AlgorithmModeEnum::SSD,
                                                 AlgorithmModeEnum::MaxAD};
inline constexpr TMModeEnum kTMModes[] = {TMModeEnum::MetricMatrix, TMModeEnum::BestMatch,
                                          TMModeEnum::BestMatchAndNeighbourhood};
inline constexpr SearchMethodEnum kSearches[] = {SearchMethodEnum::Exhaustive, SearchMethodEnum::CoarseToFine};

/// What one step is asked for.
struct Matching {
  Dims templateDims;
  Dims imageDims;
  TMModeEnum mode = TMModeEnum::MetricMatrix;
  AlgorithmModeEnum metric = AlgorithmModeEnum::SSD;
  OutputModeEnum outputMode = OutputModeEnum::Valid;
  SearchMethodEnum search = SearchMethodEnum::Exhaustive;
  std::vector<int> roi{};  ///< The first position, then the extents; empty without region-of-interest processing.
  // The neighbourhood has this many rows and columns, and a single position in any further
  // dimension.
  int nhoodN = 3;
  bool roiValidOutput = true;

  std::size_t nDims() const { return std::max({templateDims.size(), imageDims.size(), std::size_t{2}}); }
};

inline std::ostream& operator<<(std::ostream& out, const Matching& matching) {
  const auto print = [&](const char* name, const std::vector<int>& entries) {
    out << name;
    for (const int entry : entries) out << ' ' << entry;
  };
  print("template", matching.templateDims);
  print(", image", matching.imageDims);
  print(", roi", matching.roi);
  return out << ", mode " << static_cast<int>(matching.mode) << ", metric " << static_cast<int>(matching.metric)
             << ", output mode " << static_cast<int>(matching.outputMode) << ", search "
             << static_cast<int>(matching.search) << ", neighbourhood " << matching.nhoodN;
}

/// The positions from `first` to `last` of one dimension.
struct Span {
  // Both ends belong to the span, so a single position has `first == last`.
  long first;
  long last;

  bool isEmpty() const { return last < first; }
  bool holds(Span other) const { return first <= other.first && other.last <= last; }
};

// A position is the image index of the template's origin element. The number of positions depends
// on the output mode's numeric value: for a template extent of 3 and an image extent of 8, the
// values 0, 1 and 2 give 6, 8 and 10 positions. A template much longer than the image can make
// that number negative, which leaves an empty span.
inline Span searchSpan(const Matching& matching, std::size_t d) {
  const int extent = extentOf(matching.templateDims, d);
  const long first = firstTap(extent, originOf(extent), matching.outputMode) + originOf(extent);
  const long growth = (static_cast<int>(matching.outputMode) - 1L) * (extent - 1);
  return {first, first + extentOf(matching.imageDims, d) + growth - 1};
}

inline Span roiSpan(const Matching& matching, std::size_t d) {
  if (matching.roi.empty()) return searchSpan(matching, d);
  // With two dimensions, a `roi` of {2, 1, 4, 3} means rows 2 to 5 and columns 1 to 3. The first
  // position is widened before the sum, and an extent of 0 gives an empty span.
  return {matching.roi[d], long{matching.roi[d]} + matching.roi[matching.nDims() + d] - 1};
}

inline Span coveredSpan(const Matching& matching, std::size_t d) {
  const Span a = searchSpan(matching, d), b = roiSpan(matching, d);
  // Spans that do not meet give an empty one: a search span of 1 to 6 and a region of 8 to 9
  // become 8 to 6.
  return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

inline Dims metricDims(const Matching& matching) {
  Dims dims(matching.nDims());
  for (std::size_t d = 0; d < dims.size(); ++d) {
    const Span span = coveredSpan(matching, d);
    // The ends of an empty span can be further apart than one, as in 8 to 6, so the subtraction
    // alone could give a negative extent.
    dims[d] = span.isEmpty() ? 0 : static_cast<int>(span.last - span.first + 1);
  }
  return dims;
}

/// Every output, whichever of them a mode writes.
template <class T>
struct Match {
  // Outputs that a mode does not write keep these initial values, so a comparison can also reveal
  // a write that should not have happened.
  Match(const Matching& matching, const T& untouched, bool flags)
      : metric(metricDims(matching), untouched),
        location(matching.nDims(), -77),
        nhoodMetric({matching.nhoodN, matching.nhoodN}, untouched),
        nhoodValid(flags),
        roiValid(flags) {}

  Array<T> metric;
  std::vector<int> location;
  Array<T> nhoodMetric;
  bool nhoodValid;
  bool roiValid;
};

/// Where the template at `position` leaves the image: 0 nowhere, 1 at the low end, 2 at the high end, 3 at both.
inline int crossedEdges(const Matching& matching, std::size_t d, long position) {
  const int extent = extentOf(matching.templateDims, d);
  const long first = position - originOf(extent);
  // With an image extent of 8 and a template extent of 3, a first element at -1 gives 1, and one
  // at 6 gives 2, because 6 + 3 exceeds 8.
  return (first < 0 ? 1 : 0) + (first + extent > extentOf(matching.imageDims, d) ? 2 : 0);
}

/// The covered positions in the order of the searches: the middle ones, those at the low edge, those at the high edge.
inline std::array<Span, 3> bandsOf(const Matching& matching, std::size_t d) {
  std::array<Span, 3> bands{{{0, -1}, {0, -1}, {0, -1}}};
  const Span covered = coveredSpan(matching, d);
  for (long position = covered.first; position <= covered.last; ++position) {
    // The remainder puts code 3 into the middle band with code 0. The two cannot occur together:
    // crossing both ends takes a template longer than the image, and such a template fits nowhere.
    Span& band = bands[crossedEdges(matching, d, position) % 3];
    // Positions come in rising order and those of one band are adjacent, so moving the end is
    // enough to extend it.
    band = {band.isEmpty() ? position : band.first, position};
  }
  return bands;
}

/// A zero of the same type, that no window gave.
template <class T>
T zeroLike(const T& /*value*/) {
  return T{};
}

template <class ValueAt>
std::vector<int> bestMatch(const Matching& matching, ValueAt valueAt) {
  const bool coversNothing = countOf(metricDims(matching)) == 0;
  std::vector<int> location(matching.nDims());
  for (std::size_t d = 0; d < location.size(); ++d) {
    // If nothing is covered, the answer is the start of the region of interest, or of the search
    // span if there is no region.
    location[d] = static_cast<int>((coversNothing ? roiSpan(matching, d) : coveredSpan(matching, d)).first);
  }
  if (coversNothing) return location;

  Search<decltype(valueAt(0, 0))> search;
  // One search object goes through all nine pairs of bands, so its position at the end is the
  // outcome of them all. The pair of middle bands comes first, and empty bands are passed on as
  // well.
  for (const Span& columns : bandsOf(matching, 1)) {
    for (const Span& rows : bandsOf(matching, 0)) {
      search.run(matching.search, {{rows.first, columns.first}, {rows.last, columns.last}}, valueAt);
    }
  }
  // Only rows and columns are searched; further dimensions keep their first covered position.
  for (int d = 0; d < 2; ++d) location[d] = static_cast<int>(search.position[d]);
  return location;
}

/// Writes what one step writes. `metricOf(samples)` gives a window's value, and 0 for no samples; `toOutput(value)`
/// converts that to an output element.
template <class TImage, class TOut, class MetricOf, class ToOutput>
void match(const Matching& matching, const Array<TImage>& image, MetricOf metricOf, ToOutput toOutput,
           Match<TOut>& outputs) {
  const auto valueAt = [&](long row, long column) {
    boost::container::vector<TImage> samples;
    // Where the template would leave the image, `samples` stays empty and the metric gives its
    // zero. The test for an empty image also guards the read of `values[0]` below.
    if (!image.values.empty() && crossedEdges(matching, 0, row) == 0 && crossedEdges(matching, 1, column) == 0) {
      const Dims& dims = matching.templateDims;
      samples = Padded<TImage>{image, PadTypeEnum::Constant, image.values[0]}.window(
          dims, row - originOf(extentOf(dims, 0)), column - originOf(extentOf(dims, 1)));
    }
    return metricOf(samples);
  };
  const auto fill = [&](Array<TOut>& array, long firstRow, long firstColumn) {
    // An array can have rows and columns but no elements, if a further dimension is 0. Nothing may
    // be written then.
    for (int column = 0; column < array.columns() && !array.values.empty(); ++column) {
      for (int row = 0; row < array.rows(); ++row) {
        array(row, column) = toOutput(valueAt(firstRow + row, firstColumn + column));
      }
    }
  };

  bool roiIsEmpty = false;
  bool roiIsInside = !matching.roi.empty();
  // Without a region this loop does not run, and `roiIsInside` stays false, so `roiValid` becomes
  // false if it is written at all.
  for (std::size_t d = 0; d < matching.roi.size() / 2; ++d) {
    roiIsEmpty = roiIsEmpty || roiSpan(matching, d).isEmpty();
    roiIsInside = roiIsInside && searchSpan(matching, d).holds(roiSpan(matching, d));
  }
  // An empty region can still pass holds(), which compares only the ends, so emptiness is tested
  // separately.
  if (matching.roiValidOutput) outputs.roiValid = roiIsInside && !roiIsEmpty;
  if (matching.mode == TMModeEnum::MetricMatrix) {
    return fill(outputs.metric, coveredSpan(matching, 0).first, coveredSpan(matching, 1).first);
  }

  // An empty region gives zeros, unlike a region that has positions but lies outside the search
  // span: for that one bestMatch() returns the region's start.
  outputs.location = roiIsEmpty ? std::vector<int>(matching.nDims(), 0) : bestMatch(matching, valueAt);
  if (matching.mode == TMModeEnum::BestMatch) return;

  outputs.nhoodValid = !roiIsEmpty;
  if (roiIsEmpty) {
    for (TOut& value : outputs.nhoodMetric.values) value = zeroLike(value);
    return;
  }
  const auto around = [&](std::size_t d) {
    const int extent = d < 2 ? matching.nhoodN : 1;
    const long first = long{outputs.location[d]} - originOf(extent);
    return Span{first, first + extent - 1};
  };
  for (std::size_t d = 0; d < matching.nDims(); ++d) {
    // The whole neighbourhood must be covered: if positions 2 to 6 are, a neighbourhood from 5 to
    // 7 is not valid.
    outputs.nhoodValid = outputs.nhoodValid && coveredSpan(matching, d).holds(around(d));
  }
  // The neighbourhood is filled even where it is not valid. Positions beyond the covered ones get
  // their true metric if the template fits in the image there, and the metric's zero otherwise.
  fill(outputs.nhoodMetric, around(0).first, around(1).first);
}

/// The order in which MaxAD keeps differences.
template <class T>
bool isLargerDifference(const T& a, const T& b) {
  // Squared magnitudes are compared, without a root: 3+4i and 5i both give 25, so neither is
  // larger and MaxAD keeps the earlier one.
  if constexpr (std::is_same_v<T, std::complex<float>>) {
    return a.real() * a.real() + a.imag() * a.imag() > b.real() * b.real() + b.imag() * b.imag();
  } else {
    return greater(a, b);
  }
}

/// The metric of floating-point `samples`.
template <class TTemplate, class TImage>
auto metricOf(AlgorithmModeEnum metric, const Array<TTemplate>& wanted,
              const boost::container::vector<TImage>& samples) {
  using T = decltype(TTemplate{} * TImage{});
  T value{};
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const T g = samples[i], t = wanted.values[i];
    // For complex data this is still a complex difference and not a magnitude, and SAD adds it up
    // as such.
    const T absolute = greater(g, t) ? g - t : t - g;
    switch (metric) {
      case AlgorithmModeEnum::SAD: value += absolute; break;
      case AlgorithmModeEnum::SSD: value += (g - t) * (g - t); break;
      // The first difference is taken unconditionally, so the initial zero does not compete with
      // it.
      case AlgorithmModeEnum::MaxAD: value = i == 0 || isLargerDifference(absolute, value) ? absolute : value; break;
      // Convolution and Correlation both end up here, with the template read backwards: of three
      // samples, the first meets the last element.
      default: value += samples[i] * wanted.values[samples.size() - 1 - i];
    }
  }
  return value;
}

/// One step on floating-point data.
template <class TTemplate, class TImage, class TOut>
void match(const Matching& matching, const Array<TTemplate>& wanted, const Array<TImage>& image, Match<TOut>& outputs) {
  // The search compares values in the metric's own type. Conversion to TOut happens only when an
  // element is written, through the parameter of the second lambda.
  match(
      matching, image, [&](const auto& samples) { return metricOf(matching.metric, wanted, samples); },
      [](TOut value) { return value; }, outputs);
}

}  // namespace reference
