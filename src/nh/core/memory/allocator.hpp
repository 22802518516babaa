/// @file
/// Memory for a filter that has no host block.
#pragma once

#include "nh/core/memory/named_buffer.hpp"

namespace NH {

/// The plain heap.
class Allocator {
 public:
  /// Gives `buffer` `count` zeros. The type name matters to fixed point alone, which needs a host.
  template <class T>
  void allocate(NamedBuffer<T>& buffer, Index count, const char* /*typeName*/ = "ignore") {
    buffer.allocateArray(count);
  }
};

}  // namespace NH
