/*
 * Replaces the global allocation operators so that tests can count requests, follow the number of
 * live blocks and make a chosen request fail. The new forms go through allocateOrNull and the
 * delete forms through release, which update counters belonging to the calling thread. An
 * AllocationWatch remembers the counters at its construction and reports the differences since
 * then. It can also schedule a failure, and its destructor puts back the schedule it found, so
 * watches are to be nested like scopes and used on one thread.
 */
#include "support/allocations.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t requests = 0;
// Zero means that no failure is scheduled: requests is incremented before the comparison, so the
// first request is number 1.
thread_local std::size_t failingRequest = 0;
thread_local Shortage currentShortage = Shortage::Passing;
// Signed, because a thread may free blocks that another thread allocated.
thread_local std::ptrdiff_t liveBlocks = 0;

constexpr std::align_val_t kUsual{alignof(std::max_align_t)};

/// Unlike aligned_alloc, posix_memalign takes the exact size, so a sanitizer still sees the smallest overrun.
void* allocateOrNull(std::size_t size, std::align_val_t alignment = kUsual) noexcept {
  if (++requests == failingRequest) {
    // Moving the mark along makes the next request fail as well: after request 5 fails, 6 is the
    // failing one.
    if (currentShortage == Shortage::Lasting) ++failingRequest;
    return nullptr;
  }
  void* block = nullptr;
  const auto boundary = static_cast<std::size_t>(std::max(alignment, kUsual));
  // A size of zero still gets a block of its own, so null can only mean failure.
  if (posix_memalign(&block, boundary, std::max<std::size_t>(size, 1)) != 0) return nullptr;
  ++liveBlocks;
  return block;
}

void* allocate(std::size_t size, std::align_val_t alignment = kUsual) {
  void* const block = allocateOrNull(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void release(void* block) noexcept {
  // Deleting null is legal and must not disturb the balance.
  if (block != nullptr) --liveBlocks;
  std::free(block);
}

}  // namespace

AllocationWatch::AllocationWatch(std::size_t failing, Shortage shortage)
    : countBefore_(requests),
      balanceBefore_(liveBlocks),
      outerFailing_(failingRequest),
      outerShortage_(currentShortage) {
  if (failing == 0) return;
  // Counted from now: after 10 requests, a failing of 3 picks request 13.
  failingRequest = requests + failing;
  currentShortage = shortage;
}

AllocationWatch::~AllocationWatch() {
  failingRequest = outerFailing_;
  currentShortage = outerShortage_;
}

std::size_t AllocationWatch::count() const { return requests - countBefore_; }

std::ptrdiff_t AllocationWatch::balance() const { return liveBlocks - balanceBefore_; }

// Every form is replaced: a sanitizer brings its own of each, and those do not forward to the plain ones.
using std::align_val_t, std::nothrow_t, std::size_t;

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void* operator new(size_t size, align_val_t to) { return allocate(size, to); }
void* operator new[](size_t size, align_val_t to) { return allocate(size, to); }
void* operator new(size_t size, const nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](size_t size, const nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new(size_t size, align_val_t to, const nothrow_t&) noexcept { return allocateOrNull(size, to); }
void* operator new[](size_t size, align_val_t to, const nothrow_t&) noexcept { return allocateOrNull(size, to); }

// free needs neither size nor alignment, so all the delete forms can share one release.
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, size_t) noexcept { release(block); }
void operator delete[](void* block, size_t) noexcept { release(block); }
void operator delete(void* block, align_val_t) noexcept { release(block); }
void operator delete[](void* block, align_val_t) noexcept { release(block); }
void operator delete(void* block, size_t, align_val_t) noexcept { release(block); }
void operator delete[](void* block, size_t, align_val_t) noexcept { release(block); }
void operator delete(void* block, const nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const nothrow_t&) noexcept { release(block); }
void operator delete(void* block, align_val_t, const nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, align_val_t, const nothrow_t&) noexcept { release(block); }
