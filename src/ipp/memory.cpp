/*
 * Pairs the nothrow operator new with operator delete, so a lack of memory shows as null instead
 * of an exception.
 */
#include <cstddef>
#include <new>

#include "ipp/ipp.hpp"

namespace {

template <class T>
T* allocate(int count) {
  // Precedes the cast, which would turn −1 into a huge size.
  if (count < 0) return nullptr;
  return static_cast<T*>(::operator new(static_cast<std::size_t>(count) * sizeof(T), std::nothrow));
}

}  // namespace

float* ippsMalloc_32f(int count) { return allocate<float>(count); }

std::uint8_t* ippsMalloc_8u(int count) { return allocate<std::uint8_t>(count); }

void ippsFree(void* memory) { ::operator delete(memory); }
