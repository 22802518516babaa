#pragma once

#include "nh/core/errors.hpp"
#include "nh/core/geometry/block.hpp"
#include "nh/core/memory/named_buffer.hpp"

namespace NH {

/// Raises std::invalid_argument unless `count` elements of the caller's array can be reached, as far as that can be told.
template <class T>
void requireElements(const char* operation, const char* argument, const T* data, Index count) {
  if (count == 0) return;
  checkNotNull(operation, argument, data);
  if constexpr (isFixpt<T>) {
    if (!data->hasStorage()) rejectArgument(operation, argument, "a value without storage", "one bound to its data");
    if (data->size() < count) {
      rejectArgument(operation, std::string("the element count of ") + argument, data->size(),
                     "at least " + std::to_string(count));
    }
  }
}

/// A block over column-major elements. It refers to their buffer, so it follows when the buffer is given new data.
template <class T>
struct TraversableDataBlock : TraversableBlock {
  TraversableDataBlock(int dimensions, const NamedBuffer<T>& buffer) : TraversableBlock(dimensions), data(&buffer) {}

  T& operator[](Index index) const { return (*data)[index]; }
  T& elementAt(Index row, Index column) const { return (*data)[row + column * dims[0]]; }

  void requirePlane(const char* operation, const char* argument) const {
    requireElements(operation, argument, data->data(), planeCount());
  }

  const NamedBuffer<T>* data;
};

/// Where a pass writes. The plan gives it its origin and its extents.
template <class T>
struct Output : TraversableDataBlock<T> {
  using TraversableDataBlock<T>::TraversableDataBlock;
};

}  // namespace NH
