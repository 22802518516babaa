// Plans, at compile time, the minima and maxima that give the medians of several neighbouring windows.
#pragma once

#include <algorithm>

#include "simd/windows.hpp"

namespace simd {

/// A network gives the medians of `width` neighbouring columns at once. A wider one shares more work but is more code.
struct NetworkShape {
  Size window;
  int width;
};

constexpr int kWidestNetwork = 8;

/// The windows in common use, and those too small to repay the ranking of a tile.
constexpr NetworkShape kNetworkShapes[] = {
    {{1, 1}, 1}, {{1, 2}, 1}, {{1, 3}, 2}, {{1, 4}, 2}, {{1, 5}, 2}, {{2, 1}, 1}, {{3, 1}, 1}, {{4, 1}, 1},
    {{5, 1}, 1}, {{2, 2}, 2}, {{2, 3}, 2}, {{3, 2}, 2}, {{3, 3}, 8}, {{4, 4}, 2}, {{5, 5}, 8}, {{7, 7}, 4},
};

enum class NetworkOperation {
  Load,   ///< The sample in row `a` of column `b`.
  Min,    ///< Of the values of steps `a` and `b`.
  Max,    ///< Likewise.
  Mean,   ///< Likewise.
  Store,  ///< The value of step `a` is the median of window `b`.
};

/// A straight-line program for `Width` windows of `Rows` × `Columns` samples, each one column on from the last.
///
/// Every column is sorted once. The columns that all windows share are merged, then the windows are halved, and each
/// half merges in the further columns that it shares, down to single windows. Every merge rules out the values that
/// are too small or too large to end in the middle. The steps that lead only to those are left to the compiler to drop.
template <int Rows, int Columns, int Width>
class MedianNetwork {
 public:
  using Operation = NetworkOperation;

  struct Step {
    Operation operation;
    int a;
    int b;
  };

  constexpr MedianNetwork() { select({0, Width}, {}); }

  constexpr int size() const { return size_; }
  constexpr Step operator[](int index) const { return steps_[index]; }

 private:
  static constexpr int kTaps = Rows * Columns;
  static constexpr int kLowerMiddle = (kTaps - 1) / 2;
  static constexpr int kUpperMiddle = kTaps / 2;
  static constexpr int kSpan = Columns + Width - 1;

  struct Range {
    int begin;
    int end;

    constexpr int size() const { return end - begin; }
  };

  /// Steps whose values ascend.
  struct Run {
    int steps[kTaps];
    int size;

    constexpr void append(int step) { steps[size++] = step; }

    constexpr Run slice(int begin, int end, int stride = 1) const {
      Run part{};
      for (int i = begin; i < end; i += stride) part.append(steps[i]);
      return part;
    }
  };

  /// What remains of some columns that may yet be a middle value.
  struct Candidates {
    Range columns;
    Run run;
    int tooSmall;
  };

  constexpr int emit(Operation operation, int a, int b) {
    steps_[size_] = {operation, a, b};
    return size_++;
  }

  constexpr void appendInOrder(Run& run, int a, int b) {
    run.append(emit(Operation::Min, a, b));
    run.append(emit(Operation::Max, a, b));
  }

  /// Batcher's odd-even merge, which holds for runs of any lengths.
  constexpr Run merge(const Run& a, const Run& b) {
    if (a.size == 0) return b;
    if (b.size == 0) return a;
    Run merged{};
    if (a.size == 1 && b.size == 1) {
      appendInOrder(merged, a.steps[0], b.steps[0]);
      return merged;
    }
    const Run even = merge(a.slice(0, a.size, 2), b.slice(0, b.size, 2));
    const Run odd = merge(a.slice(1, a.size, 2), b.slice(1, b.size, 2));
    merged.append(even.steps[0]);
    for (int i = 0; i < odd.size || i + 1 < even.size; ++i) {
      if (i < odd.size && i + 1 < even.size) {
        appendInOrder(merged, odd.steps[i], even.steps[i + 1]);
      } else {
        merged.append(i < odd.size ? odd.steps[i] : even.steps[i + 1]);
      }
    }
    return merged;
  }

  constexpr Run sortRows(Range rows, int column) {
    if (rows.size() == 1) return {{emit(Operation::Load, rows.begin, column)}, 1};
    const int half = rows.begin + rows.size() / 2;
    const Run upper = sortRows({rows.begin, half}, column);
    return merge(upper, sortRows({half, rows.end}, column));
  }

  constexpr Run sortColumns(Range columns) {
    if (columns.size() == 0) return {};
    Run& sorted = sortedColumns_[columns.begin][columns.size() - 1];
    if (sorted.size > 0) return sorted;
    if (columns.size() == 1) return sorted = sortRows({0, Rows}, columns.begin);
    const int half = columns.begin + columns.size() / 2;
    const Run left = sortColumns({columns.begin, half});
    return sorted = merge(left, sortColumns({half, columns.end}));
  }

  /// Extends `known`, on one side, to `columns`.
  constexpr Candidates extend(const Candidates& known, Range columns) {
    Range added = columns;
    if (known.columns.size() > 0) {
      added = columns.begin < known.columns.begin ? Range{columns.begin, known.columns.begin}
                                                  : Range{known.columns.end, columns.end};
    }
    const Run run = merge(known.run, sortColumns(added));
    const int unseen = kTaps - Rows * columns.size();
    const int begin = std::max(kLowerMiddle - known.tooSmall - unseen, 0);
    const int end = std::min(kUpperMiddle - known.tooSmall + 1, run.size);
    return {columns, run.slice(begin, end), known.tooSmall + begin};
  }

  constexpr void select(Range windows, Candidates candidates) {
    const Range shared{windows.end - 1, windows.begin + Columns};
    if (shared.size() > 0) candidates = extend(candidates, shared);
    if (windows.size() == 1) {
      const int lower = candidates.run.steps[0], upper = candidates.run.steps[kUpperMiddle - kLowerMiddle];
      emit(Operation::Store, lower == upper ? lower : emit(Operation::Mean, upper, lower), windows.begin);
      return;
    }
    const int half = windows.begin + windows.size() / 2;
    select({windows.begin, half}, candidates);
    select({half, windows.end}, candidates);
  }

  Step steps_[8 * kTaps * Width]{};  // Too few would fail to compile.
  int size_ = 0;
  Run sortedColumns_[kSpan][Columns]{};  // By first column and by count, so that windows share them.
};

template <std::size_t Shape>
constexpr MedianNetwork<kNetworkShapes[Shape].window.rows, kNetworkShapes[Shape].window.columns,
                        kNetworkShapes[Shape].width>
    kNetwork;

}  // namespace simd
