// Windows, padding and searches as they are defined. Nothing but the enumerations is shared with the library.
#pragma once

#include <array>
#include <optional>

#include "nh/core/options.hpp"
#include "support/array.hpp"

namespace reference {

using NH::OutputModeEnum;
using NH::PadTypeEnum;

inline constexpr PadTypeEnum kPadTypes[] = {PadTypeEnum::Constant, PadTypeEnum::Replicate, PadTypeEnum::Symmetric,
                                            PadTypeEnum::Circular};
inline constexpr OutputModeEnum kOutputModes[] = {OutputModeEnum::Valid, OutputModeEnum::Same, OutputModeEnum::Full};

/// The index that `index` reads, found by stepping back towards the data; none where it reads the pad value.
inline std::optional<long> padIndex(long index, long extent, PadTypeEnum pad) {
  while (index < 0 || index >= extent) {
    switch (pad) {
      case PadTypeEnum::Constant: return std::nullopt;
      case PadTypeEnum::Replicate: index = index < 0 ? 0 : extent - 1; break;
      case PadTypeEnum::Symmetric: index = index < 0 ? -1 - index : 2 * extent - 1 - index; break;
      case PadTypeEnum::Circular: index += index < 0 ? extent : -extent; break;
    }
  }
  return index;
}

inline int originOf(int windowExtent) { return static_cast<int>(std::floor((windowExtent - 1) / 2.0)); }

/// The input index under the first tap of the first output's window.
inline int firstTap(int windowExtent, int origin, OutputModeEnum mode) {
  return mode == OutputModeEnum::Valid ? 0 : mode == OutputModeEnum::Same ? -origin : 1 - windowExtent;
}

/// At least two extents, none below 0 or above what an int holds.
inline Dims outputDims(const Dims& input, const Dims& window, OutputModeEnum mode) {
  Dims dims(std::max({input.size(), window.size(), std::size_t{2}}));
  for (std::size_t d = 0; d < dims.size(); ++d) {
    const long growth = (static_cast<int>(mode) - 1) * (extentOf(window, d) - 1L);
    dims[d] = static_cast<int>(std::clamp<long>(extentOf(input, d) + growth, 0, std::numeric_limits<int>::max()));
  }
  return dims;
}

template <class T>
struct Padded {
  const Array<T>& data;
  PadTypeEnum pad;
  T padValue;

  /// The samples under the window whose first tap is at (row, column), in storage order.
  boost::container::vector<T> window(const Dims& dims, long row, long column) const {
    boost::container::vector<T> samples;
    if (countOf(dims) == 0) return samples;
    for (int c = 0; c < extentOf(dims, 1); ++c) {
      for (int r = 0; r < extentOf(dims, 0); ++r) {
        const auto i = padIndex(row + r, data.rows(), pad);
        const auto j = padIndex(column + c, data.columns(), pad);
        samples.push_back(i && j ? data(*i, *j) : padValue);
      }
    }
    return samples;
  }
};

/// The output whose first plane holds `valueOf(samples)` for each window, and whose other planes hold `untouched`.
template <class T, class TOut, class ValueOf>
Array<TOut> filter(const Padded<T>& input, const Dims& window, OutputModeEnum mode, const TOut& untouched,
                   ValueOf valueOf) {
  Array<TOut> output(outputDims(input.data.dims, window, mode), untouched);
  if (output.values.empty()) return output;
  const auto first = [&](int d) { return firstTap(extentOf(window, d), originOf(extentOf(window, d)), mode); };
  for (int column = 0; column < output.columns(); ++column) {
    for (int row = 0; row < output.rows(); ++row) {
      output(row, column) = valueOf(input.window(window, row + first(0), column + first(1)));
    }
  }
  return output;
}

/// The order of the searches: complex values by their squared modulus.
template <class A, class B>
bool greater(const A& a, const B& b) {
  if constexpr (kIsComplex<A> || kIsComplex<B>) {
    return std::abs(a) * std::abs(a) > std::abs(b) * std::abs(b);
  } else {
    return a > b;
  }
}

using Point = std::array<long, 2>;

/// Rows and columns from `first` to `last`, both included.
struct Box {
  Point first;
  Point last;
};

/// A search for the smallest of `valueAt(row, column)`, over one box after another.
template <class T>
class Search {
 public:
  template <class ValueAt>
  void run(NH::SearchMethodEnum method, const Box& box, ValueAt valueAt) {
    if (box.last[0] < box.first[0] || box.last[1] < box.first[1]) return;
    if (method == NH::SearchMethodEnum::Exhaustive) {
      for (long column = box.first[1]; column <= box.last[1]; ++column) {
        for (long row = box.first[0]; row <= box.last[0]; ++row) offer(valueAt(row, column), {row, column});
      }
      return;
    }
    const Point half{(box.last[0] - box.first[0]) / 2, (box.last[1] - box.first[1]) / 2};
    Point centre{box.first[0] + half[0], box.first[1] + half[1]};
    for (long step = std::min(half[0], half[1]) / 2 + 1; step >= 1; --step) {
      const auto probe = [&](int d, int n) {
        return std::min(std::max(centre[d] - step, box.first[d]) + n * step, box.last[d]);
      };
      for (int n = 0; n < 9; ++n) {
        const Point at{probe(0, n % 3), probe(1, n / 3)};
        offer(valueAt(at[0], at[1]), at);
      }
      centre = position;
    }
  }

  Point position{};

 private:
  void offer(const T& value, Point at) {
    if (best_ && !greater(*best_, value)) return;
    best_ = value;
    position = at;
  }

  std::optional<T> best_;
};

}  // namespace reference
