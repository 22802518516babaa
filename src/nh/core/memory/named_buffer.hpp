/// @file
/// The holder of every array of elements.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "nh/core/element_traits.hpp"
#include "nh/core/index.hpp"

namespace NH {

/// An array that is owned, or borrowed from the caller or the host. Like a pointer, a const buffer has mutable
/// elements.
template <class T>
class NamedBuffer {
 public:
  /// What owns the elements: an array, or the one handle that stands for a fixed-point array.
  using Storage = std::unique_ptr<std::conditional_t<isFixpt<T>, T, T[]>>;

  /// The first element, or the fixed-point handle; null while the buffer is empty.
  T* data() const { return data_; }

  /// Element `index`. A fixed-point array has a single handle, so the result holds until the next access only.
  T& operator[](Index index) const {
    if constexpr (isFixpt<T>) {
      return data_->at(index);
    } else {
      return data_[index];
    }
  }

  /// Refers to elements that stay someone else's.
  void borrow(T* data) {
    storage_.reset();
    data_ = data;
  }

  /// Takes the elements over.
  void own(Storage storage) {
    storage_ = std::move(storage);
    data_ = storage_.get();
  }

  /// Owns `count` new zeros. Fixed-point values have a data type, so they come from an allocator instead.
  void allocateArray(Index count) { own(Storage(new T[count]())); }

  /// The name under which the allocator has filed the buffer's work vector, if it has one.
  std::string name = "unnamed";

 private:
  T* data_ = nullptr;
  Storage storage_;
};

}  // namespace NH
