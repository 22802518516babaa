#pragma once

#include "nh/core/geometry/block.hpp"

namespace NH {

/// Runs an iterator until it is done. It keeps the iterator between runs, so that a run allocates nothing.
template <class Iterator>
class WhileLoop {
 public:
  explicit WhileLoop(int nDims) : iterator_(nDims) {}

  /// Calls `body(indexInFirst, indexInSecond)` for every index of `box`; see NDIterator::reset().
  template <class Vector, class Body>
  void run(const Block& first, const Block& second, const Traversable<Vector>& box, Body body) {
    iterator_.reset(first, second, box);
    while (!iterator_.done()) {
      body(iterator_.inFirst(), iterator_.inSecond());
      iterator_.advance();
    }
  }

 private:
  Iterator iterator_;
};

}  // namespace NH
