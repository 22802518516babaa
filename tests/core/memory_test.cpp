/*
 * Tests how counts are held to the 32-bit limit, how named buffers get their memory from the host,
 * and how fixed-point types and value ranges are kept by name. The buffer tests share one path:
 * declaring a buffer makes a record, korvin::createWorkVectors gives that record a vector in the
 * block, updatePointers takes over the addresses, and bindWorkVector points the buffer at its
 * vector. Each test has a block and an allocator of its own, so names and errors do not carry
 * over.
 */
#include <gmock/gmock.h>

#include "nh/core/data/range_log.hpp"
#include "nh/core/geometry/extents.hpp"
#include "nh/core/memory/allocator_sfun.hpp"
#include "nh/core/memory/size_overflow.hpp"

namespace NH {
namespace {

using QEMFixpt::Fixpt;

TEST(SizeOverflow, BeginsAtTwoToThe31) {
  EXPECT_EQ(checkedIntCount((1U << 31) - 1), 2147483647);
  EXPECT_THROW(checkedIntCount(~0ULL), std::exception);
  EXPECT_THAT([] { checkedIntCount(1U << 31); }, testing::Throws<SizeOverflow>(testing::Property(
                                                     &SizeOverflow::GetID, "Zelta:legacy_two_part:p64bitsize")));
  // 65536^4 is 2^64, which wraps to 0 in 64 bits, so a check of the final product alone would miss
  // it. The next line has the same factors and a 0, where the count really is 0.
  EXPECT_THROW(numElements(IndexVector(4, 65536)), SizeOverflow);
  EXPECT_EQ(numElements({65536, 65536, 65536, 65536, 0}), 0);
  // Two negative extents must not multiply to a count of 6.
  EXPECT_EQ(numElements({-2, -3}), 0);
}

class HostAllocator : public testing::Test {
 protected:
  KorvStruct block;
  AllocatorSFun allocator{block};
};

TEST_F(HostAllocator, BindsEachBufferToItsOwnVectorOnceTheHostHasCreatedIt) {
  NamedBuffer<std::int32_t> first, second, undeclared;
  allocator.declareWorkVector(first, 2, "sCnt", 1);
  allocator.declareWorkVector(second, 3, "sCnt", 1);
  EXPECT_EQ(second.name, "sCnt_1");
  EXPECT_THROW(allocator.updatePointers(), std::logic_error);

  korvin::createWorkVectors(block, allocator);
  allocator.updatePointers();
  // The buffer gets memory of its own first, so the null expected below shows that binding a
  // buffer without a record takes its pointer away.
  undeclared.allocateArray(1);
  for (auto* buffer : {&first, &second, &undeclared}) allocator.bindWorkVector(*buffer);
  EXPECT_EQ(first.data(), block.workVectors[0].data());
  EXPECT_EQ(second.data(), block.workVectors[1].data());
  EXPECT_EQ(undeclared.data(), nullptr);
  EXPECT_EQ(allocator.workRecords().size(), 2U);

  // Index 0 is the vector of two elements made for sCnt, while this record asks for three.
  allocator.workRecords().at("sCnt_1")->vectorIndex = 0;  // too short
  EXPECT_THROW(allocator.updatePointers(), std::logic_error);
}

TEST_F(HostAllocator, ADeclaredBufferIsEmptyAndSharesItsNameWithNone) {
  NamedBuffer<std::int32_t> buffer;
  allocator.declareWorkVector(buffer, 1, "a_2", 1);
  allocator.declareWorkVector(buffer, 1, "a", 1);
  buffer.allocateArray(1);
  // Finding 9 under the buffer's new name shows that neither earlier record, both of count 1, was
  // reused.
  allocator.declareWorkVector(buffer, 9, "a", 1);
  EXPECT_EQ(buffer.data(), nullptr);
  EXPECT_EQ(allocator.workRecords().at(buffer.name)->count, 9);
}

TEST_F(HostAllocator, KeepsTheFirstTypeOfANameAndReportsThroughTheHost) {
  allocator.registerType("input", korvin::fixptType(block, {"first", true, 12, 4, true}));
  EXPECT_EQ(block.errorStatus, nullptr);
  allocator.registerType("input", korvin::fixptType(block, {"second"}));
  EXPECT_STREQ(block.errorStatus, "AllocatorSFun: attempted to register duplicate type name");

  NamedBuffer<Fixpt> padded;
  allocator.declareFixptWorkVector(padded, 6, "uPad", "input", 0);
  korvin::createWorkVectors(block, allocator);
  allocator.updatePointers();
  allocator.bindWorkVector(padded);
  const WorkRecord& record = *allocator.workRecords().at("uPad");
  EXPECT_EQ(std::tie(record.isFixpt, record.isComplex, record.fixptTypeName), std::tuple(true, true, "input"));
  padded[5] = 2;
  // Four fraction bits store 2 as 2 · 16 = 32. Real and imaginary parts alternate, so the real
  // part of element 5 is at 10.
  EXPECT_EQ(static_cast<std::int16_t*>(record.data)[10], 32);
  EXPECT_FALSE(allocator.lacksType());

  NamedBuffer<Fixpt> missing;
  allocator.allocate(missing, 1, "sqrt");
  allocator.declareFixptWorkVector(missing, 1, "other", "sqrt", 0);
  EXPECT_STREQ(block.errorStatus, "AllocatorSFun: specified type name was not registered");
  EXPECT_EQ(missing.data(), nullptr);
  EXPECT_EQ(allocator.workRecords().size(), 1U);
}

TEST_F(HostAllocator, RangesOfOneNameMergeAndWorkSpacesAreAlwaysEntered) {
  korvin::FixptSpec spec{"x"};
  spec.logRange = true;
  const auto valueOf = [&](long number) {
    std::unique_ptr<Fixpt> value(QEMFixpt::FixptFactory::createFixpt(korvin::fixptType(block, spec), 1, 0));
    *value = number;
    value->norm();
    return value;
  };
  korvin::FixptLogMap logs;
  // The flag decides whether a value enters the range of "x" itself: 7 stays out, which leaves -3
  // to 5. The squares that norm() forms are logged without regard to it, which gives 9 to 49.
  logFixptMinMax(*valueOf(-3), logs, true);
  logFixptMinMax(*valueOf(5), logs, true);
  logFixptMinMax(*valueOf(7), logs, false);
  saveFixptLogs(logs);
  const korvin::Range own = block.savedRanges.at("x"), products = block.savedRanges.at("x product");
  EXPECT_EQ(std::tuple(own.min, own.max, products.min, products.max), std::tuple(-3, 5, 9, 49));
}

}  // namespace
}  // namespace NH
