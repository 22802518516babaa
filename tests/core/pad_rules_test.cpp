/*
 * Compares the padding rules with a plain reference over many extents, then checks that a padded
 * input applies them in each dimension before it reads an element.
 */
#include "nh/core/data/pad_rules.hpp"

#include <gmock/gmock.h>

#include "nh/core/data/input.hpp"
#include "nh/core/memory/allocator.hpp"
#include "support/window_reference.hpp"

namespace NH {
namespace {

TEST(PadRules, AgreeWithTheirDefinitionsManyExtentsAway) {
  for (const auto pad : {PadTypeEnum::Replicate, PadTypeEnum::Symmetric, PadTypeEnum::Circular}) {
    for (Index extent = 1; extent <= 6; ++extent) {
      for (Index index = -20 * extent; index <= 20 * extent; ++index) {
        ASSERT_EQ(redirectorOf(pad)(index, extent), reference::padIndex(index, extent, pad));
      }
    }
  }
  constexpr Index kLongest = std::numeric_limits<std::int32_t>::max();
  // One past the end mirrors to the last element, two past it to the one before; here index and
  // extent lie at the 32-bit limit.
  EXPECT_EQ(symmetricIndex(kLongest + 1, kLongest), kLongest - 2);
}

TEST(PadExtendedInput, MapsEveryDimensionOfAnIndex) {
  Allocator allocator;
  NamedBuffer<float> data;
  allocator.allocate(data, 24);
  // Each element holds its own offset, with strides 1, 4 and 12, so a sample tells which index was
  // read: {3, 2, 1} gives 3 + 8 + 12 = 23.
  for (int i = 0; i < 24; ++i) data[i] = static_cast<float>(i);
  const auto sampleAt = [&](PadTypeEnum pad, const IndexVector& index) {
    PadExtendedInput<float, float> input(allocator, 3, data, pad);
    input.dataBlock.resize({4, 3, 2});
    *input.padValue = -1;
    return input.getBoundaryElement(index);
  };
  EXPECT_EQ(sampleAt(PadTypeEnum::Constant, {3, 2, 1}), 23);
  EXPECT_EQ(sampleAt(PadTypeEnum::Constant, {0, 0, 2}), -1);
  EXPECT_EQ(sampleAt(PadTypeEnum::Replicate, {-1, 3, 9}), 0 + 2 * 4 + 12);
  EXPECT_EQ(sampleAt(PadTypeEnum::Symmetric, {-2, 4, -2}), 1 + 1 * 4 + 12);
  // The index lacks its third coordinate, which counts as 0; -1 wraps to 3 and 3 wraps to 0.
  EXPECT_EQ(sampleAt(PadTypeEnum::Circular, {-1, 3}), 3);
}

}  // namespace
}  // namespace NH
