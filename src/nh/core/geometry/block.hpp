// Where an array lies. All positions are counted in one index space, that of the caller's input, whose first element
// is at 0 in every dimension.
#pragma once

#include "nh/core/geometry/extents.hpp"

namespace NH {

/// A box in the common index space.
struct Block {
  explicit Block(int dimensions) : dims(dimensions), origin(dimensions), loc(dimensions) {}

  int nDims() const { return static_cast<int>(dims.size()); }

  IndexVector dims;
  IndexVector origin;  ///< Of an input or an output: the position of its first element.
  IndexVector loc;     ///< Of a region: its first position. Of a window: its first tap, counted from its position.
};

/// The indices that a loop walks, `end` included.
template <class Vector>
struct Traversable {
  Vector start;
  Vector end;
};

/// A block whose elements can be walked.
struct TraversableBlock : Block, Traversable<IndexVector> {
  explicit TraversableBlock(int dimensions)
      : Block(dimensions), Traversable{IndexVector(dimensions), IndexVector(dimensions)}, strides(dimensions) {}

  /// Brings everything that follows from `dims` up to date. Raises the size-overflow exception.
  void update() {
    count = numElements(dims);
    computeEndIndices();
    computeStrides();
  }

  void resize(const IndexVector& newDims) {
    dims = newDims;
    update();
  }

  /// The elements of the first two dimensions, which are all that the host's filters touch.
  Index planeCount() const { return count == 0 ? 0 : dims[0] * dims[1]; }

  IndexVector strides;
  Index count = 0;

 private:
  void computeEndIndices() {
    for (int d = 0; d < nDims(); ++d) end[d] = start[d] + dims[d] - 1;
  }

  void computeStrides() {
    for (int d = 0; d < nDims(); ++d) strides[d] = d == 0 ? 1 : cappedProduct(strides[d - 1], dims[d - 1]);
  }
};

}  // namespace NH
