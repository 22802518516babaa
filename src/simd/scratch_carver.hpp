// Cuts scratch into arrays. The code that lays the arrays out also measures them, so the two cannot disagree.
#pragma once

#include <cstdint>

#include "simd/scratch.hpp"
#include "simd/windows.hpp"

namespace simd {

constexpr Index roundUp(Index count, Index step) { return (count + step - 1) / step * step; }

class ScratchCarver {
 public:
  /// Only measures: every array is null.
  ScratchCarver() = default;

  explicit ScratchCarver(ScratchView scratch)
      : memory_(scratch.data + -reinterpret_cast<std::uintptr_t>(scratch.data) % kAlignment) {}

  template <class T>
  T* take(Index count) {
    T* const array = memory_ ? reinterpret_cast<T*>(memory_ + taken_) : nullptr;
    taken_ += roundUp(count * sizeof(T), kAlignment);
    return array;
  }

  /// The scratch that holds the arrays taken so far, wherever it begins.
  std::size_t bytes() const { return taken_ + kAlignment - 1; }

 private:
  static constexpr std::size_t kAlignment = 64;

  std::byte* memory_ = nullptr;
  std::size_t taken_ = 0;
};

}  // namespace simd
