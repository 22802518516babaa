/*
 * Checks which position a minimum collector settles on when values tie, are NaN or are complex,
 * with a fresh block and allocator for each list.
 */
#include "nh/core/kernel/collectors.hpp"

#include <gtest/gtest.h>

namespace NH {
namespace {

template <class T>
Index indexOfSmallest(std::initializer_list<T> values) {
  KorvStruct block;
  AllocatorSFun allocator(block);
  MinIdxCollector<T> collector(allocator);
  // A very low value at {-1, -1} goes in first, so a clear() that kept the old minimum would give
  // -1 in the real cases.
  collector.collect(T(-1e9), {-1, -1});
  collector.clear();
  Index index = 0;
  for (const T& value : values) collector.collect(value, {index++, 0});
  return collector.position().row;
}

TEST(MinIdxCollector, KeepsTheFirstOfEqualValuesAndNeverTradesWithANaN) {
  const double nan = std::nan("");
  EXPECT_EQ(indexOfSmallest<double>({5, 3, 3, 4}), 1);
  EXPECT_EQ(indexOfSmallest<double>({5, nan, 4}), 2);
  EXPECT_EQ(indexOfSmallest<double>({nan, 1}), 0);
  using Complex = std::complex<float>;
  EXPECT_EQ(indexOfSmallest<Complex>({{3, 4}, {-5, 0}, {0, 6}}), 0);
  EXPECT_EQ(indexOfSmallest<Complex>({{0x1p70F, 0}, {0x1p65F, 0}}), 0);  // Both squares are infinite.
  EXPECT_EQ(indexOfSmallest<Complex>({{3, 4}, {0, 1}}), 1);
}

}  // namespace
}  // namespace NH
