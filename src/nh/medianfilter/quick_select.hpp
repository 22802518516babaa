#pragma once

#include "nh/core/data/work_value.hpp"
#include "nh/core/memory/allocator_sfun.hpp"

namespace NH {

/// Selection in place, around median-of-three pivots.
///
/// Its steps are part of the library's results. They decide what a window with a NaN gives, and which of several
/// samples that compare alike is chosen: zeros of both signs, or complex values of one magnitude.
///
/// A fixed-point buffer stands at one element at a time, so two elements only ever meet through a copy.
template <class T>
class Selector {
 public:
  using Buffer = NamedBuffer<T>;

  /// The copies have the type of the samples, so that moving those about never rounds them.
  explicit Selector(AllocatorSFun& allocator)
      : first_(allocator, "input"), second_(allocator, "input"), pivot_(allocator, "input") {}

  /// Reorders the first `count` elements so that the one of `rank`, counted from 0, is in its place, and returns it.
  /// It ends, and stays among those elements, whatever their comparisons answer.
  T& quickSelect(const Buffer& buffer, Index rank, Index count) const {
    Index left = 0;
    Index right = count - 1;
    while (left + 1 < right) {
      const Index split = partition(buffer, left, right);
      if (rank == split) return buffer[rank];
      if (rank > split) {
        left = split + 1;
      } else {
        right = split - 1;
      }
    }
    if (left + 1 == right) orderPair(buffer, left, right);
    return buffer[rank];
  }

 private:
  /// Splits three elements or more around a pivot, and returns where that ends up: strictly between the two ends.
  Index partition(const Buffer& buffer, Index left, Index right) const {
    const Index parked = right - 1;
    swapElements(buffer, medianOfThree(buffer, left, right), parked);
    auto&& pivot = pivot_.scratch();
    pivot = buffer[parked];

    Index up = left;
    Index down = parked;
    while (true) {
      do ++up;
      while (up < parked && buffer[up] < pivot);
      do --down;
      while (down > left && buffer[down] > pivot);
      if (up >= down) break;
      swapElements(buffer, up, down);
    }
    swapElements(buffer, up, parked);
    return up;
  }

  /// Orders the two ends and the middle among themselves, and returns the middle's index.
  Index medianOfThree(const Buffer& buffer, Index left, Index right) const {
    const Index middle = (left + right) / 2;
    orderPair(buffer, left, middle);
    orderPair(buffer, left, right);
    orderPair(buffer, middle, right);
    return middle;
  }

  void orderPair(const Buffer& buffer, Index low, Index high) const {
    auto&& atHigh = first_.scratch();
    atHigh = buffer[high];
    if (buffer[low] > atHigh) swapElements(buffer, low, high);
  }

  void swapElements(const Buffer& buffer, Index a, Index b) const {
    auto&& atA = first_.scratch();
    auto&& atB = second_.scratch();
    atA = buffer[a];
    atB = buffer[b];
    buffer[a] = atB;
    buffer[b] = atA;
  }

  WorkValue<T> first_;
  WorkValue<T> second_;
  WorkValue<T> pivot_;
};

}  // namespace NH
