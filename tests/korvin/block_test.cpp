/*
 * Tests the host block that stands behind the allocators: its error status, its table of work
 * vectors and the type numbers that describe their elements. Vectors are added by type and count
 * and found again by index. The last test lets createWorkVectors fill the table from the records
 * of two allocators and write the indices back into them.
 */
#include <gmock/gmock.h>

#include <climits>
#include <cstring>
#include <korvin/korvin.hpp>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int fixptId(KorvStruct& block, int wordLength) {
  return QEMKorvCommon::qemGetFixPtDataTypeIDFromAttribs(&block, true, wordLength, 3,
                                                         QEMKorvCommon::overrideDType::Off);
}

TEST(Block, KeepsTheLastErrorAndClearsOnlyItsFlag) {
  KorvStruct block;
  block.statusFlags = 0xFF;
  korvin::setErrorStatus(block, "first");
  korvin::setErrorStatus(block, "second");
  EXPECT_STREQ(block.errorStatus, "second");
  // 0xFF without 0xEF is 0x10, the one flag that an error clears.
  EXPECT_EQ(block.statusFlags, 0xEF);
}

TEST(Block, WorkVectorsAreZeroedLargeEnoughAndStayPut) {
  KorvStruct block;
  // This pointer is kept while sixteen more vectors are added, to show that growth does not move
  // the earlier ones. The vector has no elements, yet its data must not be null.
  const korvin::WorkVector* first = korvin::findWorkVector(block, korvin::addWorkVector(block, "first", 0, 0, false));
  const std::map<int, std::size_t> sizes{{korvin::kDoubleType, 8},  {korvin::kSingleType, 4}, {korvin::kInt32Type, 4},
                                         {korvin::kBooleanType, 1}, {fixptId(block, 8), 1},   {fixptId(block, 9), 2},
                                         {fixptId(block, 17), 4},   {fixptId(block, 33), 8}};
  // Two types with the same number would have merged into one key, so eight entries prove the
  // numbers distinct.
  ASSERT_EQ(sizes.size(), 8U);
  for (const auto& [hostType, size] : sizes) {
    for (const bool isComplex : {false, true}) {
      const int index = korvin::addWorkVector(block, "vector", 100, hostType, isComplex);
      // A complex element takes twice the bytes, so a vector of 100 eight-byte elements must offer
      // 1600 zeroed bytes.
      const std::vector<char> zeros(100 * size * (isComplex ? 2 : 1));
      EXPECT_EQ(std::memcmp(korvin::findWorkVector(block, index)->data(), zeros.data(), zeros.size()), 0) << hostType;
    }
  }
  EXPECT_EQ(korvin::findWorkVector(block, 0), first);
  EXPECT_NE(first->data(), nullptr);
  EXPECT_EQ(sizes.count(fixptId(block, 9)), 1U);
}

TEST(Block, RejectsUnknownTypesCountsAndIndices) {
  KorvStruct block;
  // The block has registered a single fixed-point type at this point, so the number after it is
  // unknown.
  for (const int hostType : {INT_MIN, 2, fixptId(block, 8) + 1}) {
    EXPECT_THROW(korvin::addWorkVector(block, "vector", 1, hostType, false), std::invalid_argument);
  }
  EXPECT_THROW(korvin::addWorkVector(block, "vector", -1, korvin::kDoubleType, false), std::invalid_argument);
  EXPECT_THROW(fixptId(block, 65), std::invalid_argument);
  // Index 0 is null as well, which shows that the rejected calls added no vector.
  for (const int index : {-1, 0, INT_MAX}) EXPECT_EQ(korvin::findWorkVector(block, index), nullptr);
}

TEST(Block, ServesSeveralAllocatorsWithTheSameNames) {
  struct Record {
    int count;
    int hostType;
    bool isComplex;
    int vectorIndex = -1;
  };
  struct Allocator {
    std::map<std::string, Record*> records;
    [[nodiscard]] const auto& workRecords() const { return records; }
  };
  Record a{2, korvin::kInt32Type, false};
  Record b{3, korvin::kSingleType, true};
  Record otherA{4, korvin::kBooleanType, false};
  KorvStruct block;
  // The loop works on copies of the allocators, but they hold pointers, so the indices arrive in
  // the records above.
  for (Allocator allocator : {Allocator{{{"b", &b}, {"a", &a}}}, Allocator{{{"a", &otherA}}}}) {
    korvin::createWorkVectors(block, allocator);
  }
  // The map goes by name, so "a" comes before "b" despite the order in the list. The second "a"
  // gets a vector of its own.
  EXPECT_THAT((std::vector{a.vectorIndex, b.vectorIndex, otherA.vectorIndex}), testing::ElementsAre(0, 1, 2));
  EXPECT_THAT(*korvin::findWorkVector(block, 1), testing::FieldsAre("b", 3, korvin::kSingleType, true, testing::_));
}

}  // namespace
