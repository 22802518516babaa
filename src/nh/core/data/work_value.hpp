#pragma once

#include "nh/core/memory/named_buffer.hpp"

namespace NH {

/// One working value. A fixed-point one has the data type registered under its name, and every assignment to it may
/// round, saturate and be logged.
template <class T>
class WorkValue {
 public:
  template <class Alloc>
  WorkValue(Alloc& allocator, const char* typeName) {
    allocator.allocate(buffer_, 1, typeName);
  }

  T& operator*() const { return buffer_[0]; }

  /// Null for a fixed-point value whose type was never registered.
  T* get() const { return buffer_.data(); }

  /// Somewhere to compute whose content need not outlast the caller's `auto&&`: the fixed-point value itself, but for
  /// other types a new local, which the compiler can keep in a register.
  decltype(auto) scratch() const {
    if constexpr (isFixpt<T>) {
      return **this;
    } else {
      return T{};
    }
  }

 private:
  NamedBuffer<T> buffer_;
};

}  // namespace NH
