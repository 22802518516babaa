#pragma once

#include "nh/core/index.hpp"

namespace NH {

/// Indices in the first two dimensions of an array.
struct Position {
  Index row;
  Index column;
};

/// A rectangle of the destination array, `last` included, and where its windows lie.
struct LoopBounds {
  bool isEmpty() const { return last.row < first.row || last.column < first.column; }
  Index rows() const { return last.row - first.row + 1; }
  Index columns() const { return last.column - first.column + 1; }

  /// The first tap of the window at `at`, as indices of the input array.
  Position windowAt(Position at) const { return {at.row - offset.row, at.column - offset.column}; }

  Position first;
  Position last;
  Position offset;
};

/// Calls `visit(position)` in storage order.
template <class Visit>
void forEachPosition(const LoopBounds& bounds, Visit visit) {
  for (Index column = bounds.first.column; column <= bounds.last.column; ++column) {
    for (Index row = bounds.first.row; row <= bounds.last.row; ++row) visit(Position{row, column});
  }
}

}  // namespace NH
