#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

enum class Guard { Before, After };

inline constexpr Guard kGuards[] = {Guard::Before, Guard::After};

/// A zeroed array that lies flush against an inaccessible page, so that the smallest overrun at that end faults. With
/// the page after it, one of odd size is aligned to its element and no further. Untouched pages take no memory.
template <class T>
class GuardedArray {
 public:
  GuardedArray(std::size_t size, Guard guard) : size_(size) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t usable = (size * sizeof(T) + page - 1) / page * page;
    mappedBytes_ = usable + 2 * page;
    mapping_ = mmap(nullptr, mappedBytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping_ == MAP_FAILED) throw std::bad_alloc();
    std::byte* const first = static_cast<std::byte*>(mapping_) + page;
    mprotect(first, usable, PROT_READ | PROT_WRITE);
    data_ = reinterpret_cast<T*>(guard == Guard::Before ? first : first + usable - size * sizeof(T));
  }

  GuardedArray(const std::vector<T>& values, Guard guard) : GuardedArray(values.size(), guard) {
    std::copy(values.begin(), values.end(), data_);
  }

  GuardedArray(const GuardedArray&) = delete;
  GuardedArray& operator=(const GuardedArray&) = delete;
  ~GuardedArray() { munmap(mapping_, mappedBytes_); }

  T* data() const { return data_; }
  std::size_t size() const { return size_; }
  T* begin() const { return data_; }
  T* end() const { return data_ + size_; }
  T& operator[](std::size_t index) const { return data_[index]; }

 private:
  void* mapping_;
  std::size_t mappedBytes_;
  T* data_;
  std::size_t size_;
};
