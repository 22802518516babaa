#pragma once

#include <cstddef>
#include <vector>

namespace simd {

/// Memory that a loop may overwrite, aligned to nothing in particular.
struct ScratchView {
  std::byte* data;
  std::size_t size;
};

/// Working memory that is sized ahead of the loops, so that they allocate nothing.
class Scratch {
 public:
  void reserve(std::size_t bytes) {
    if (bytes > bytes_.size()) bytes_ = std::vector<std::byte>(bytes);
  }

  ScratchView view() { return {bytes_.data(), bytes_.size()}; }

 private:
  std::vector<std::byte> bytes_;
};

}  // namespace simd
