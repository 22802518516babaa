// An odometer over a box of indices in any number of dimensions, and the policies that turn it.
#pragma once

#include <numeric>

#include "nh/core/data/data_block.hpp"

namespace NH {

/// Leaves no index out.
struct UnitStep {
  static constexpr Index kLength = 1;
};

/// From a dimension's start up to its end.
struct ForwardDirection {
  static Index first(Index start, Index /*end*/) { return start; }
  static Index next(Index index, Index length) { return index + length; }
};

/// Goes through one dimension in equal steps.
template <class Step>
struct StepTraversal {
  /// Moves `index` on. If that leaves [start, end], begins again and returns false.
  template <class Direction>
  static bool advance(Index& index, Index start, Index end) {
    index = Direction::next(index, Step::kLength);
    if (start <= index && index <= end) return true;
    index = Direction::first(start, end);
    return false;
  }
};

/// Counts through a box, the first dimension fastest, in the indices of two blocks at once. Only construction
/// allocates.
template <class Traversal, class Direction>
class NDIterator {
 public:
  explicit NDIterator(int nDims) : start_(nDims), end_(nDims), offset_(nDims), inFirst_(nDims), inSecond_(nDims) {}

  /// Goes to the beginning of `box`, which is given in the indices of `first` and must not be empty.
  template <class Vector>
  void reset(const Block& first, const Block& second, const Traversable<Vector>& box) {
    for (std::size_t d = 0; d < start_.size(); ++d) {
      start_[d] = box.start[d];
      end_[d] = box.end[d];
      offset_[d] = (second.origin[d] + second.loc[d]) - (first.origin[d] + first.loc[d]);
      inFirst_[d] = Direction::first(start_[d], end_[d]);
      inSecond_[d] = inFirst_[d] - offset_[d];
    }
    done_ = false;
  }

  void advance() {
    for (std::size_t d = 0; d < start_.size(); ++d) {
      const bool moved = Traversal::template advance<Direction>(inFirst_[d], start_[d], end_[d]);
      inSecond_[d] = inFirst_[d] - offset_[d];
      if (moved) return;
    }
    done_ = true;
  }

  bool done() const { return done_; }

  /// The present place, as an index of the first block and as one of the second.
  const IndexVector& inFirst() const { return inFirst_; }
  const IndexVector& inSecond() const { return inSecond_; }

 private:
  IndexVector start_;
  IndexVector end_;
  IndexVector offset_;
  IndexVector inFirst_;
  IndexVector inSecond_;
  bool done_ = true;
};

using StorageOrderIterator = NDIterator<StepTraversal<UnitStep>, ForwardDirection>;

/// The element at `index`, which must lie in the block.
template <class T>
T& elementAt(const TraversableDataBlock<T>& block, const IndexVector& index) {
  return block[std::inner_product(index.begin(), index.end(), block.strides.begin(), Index{0})];
}

}  // namespace NH
