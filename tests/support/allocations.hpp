// A program that links allocations.cpp has its global operator new and delete replaced, so that a test can count
// allocations and make one fail. Only those of the calling thread are seen, and none that go to malloc directly.
#pragma once

#include <cstddef>

/// Whether the allocations after a failed one succeed again.
enum class Shortage { Passing, Lasting };

/// Watches the allocations from its construction on. Test macros allocate too, so keep them out of its lifetime.
class AllocationWatch {
 public:
  /// The allocation with the number `failing`, counted from 1, finds no memory; 0 lets all succeed.
  explicit AllocationWatch(std::size_t failing = 0, Shortage shortage = Shortage::Passing);
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;
  ~AllocationWatch();

  /// The allocations that were asked for, a failed one included.
  std::size_t count() const;

  /// The blocks that were allocated, less those that were freed.
  std::ptrdiff_t balance() const;

 private:
  std::size_t countBefore_;
  std::ptrdiff_t balanceBefore_;
  std::size_t outerFailing_;
  Shortage outerShortage_;
};

template <class F>
std::size_t allocationsOf(F action) {
  const AllocationWatch watch;
  action();
  return watch.count();
}

template <class F>
std::ptrdiff_t balanceOf(F action) {
  const AllocationWatch watch;
  action();
  return watch.balance();
}
