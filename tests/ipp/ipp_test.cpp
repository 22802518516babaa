/*
 * Checks the filter functions against a plain loop, bit by bit, and then their answers to bad
 * arguments. A Filter carries out the required order of calls: ask for the sizes, allocate,
 * initialize the spec, and only then run. Source and destination lie in guarded arrays, and the
 * comparison is repeated for each instruction set.
 */
#include "ipp/ipp.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/array.hpp"
#include "support/guarded_array.hpp"
#include "support/instruction_sets.hpp"

namespace {

/// A kernel that is ready for use, with its work buffer.
class Filter {
 public:
  // The sizes are in bytes and must be asked for with the same kernel and region that are used
  // later. The checks are EXPECT because the ASSERT macros cannot return from a constructor.
  Filter(const std::vector<float>& kernel, IppiSize kernelSize, IppiSize roi) {
    int specSize = 0, bufferSize = 0;
    EXPECT_EQ(ippiFilterBorderGetSize(kernelSize, roi, kIppFloat32, kIppFloat32, 1, &specSize, &bufferSize),
              ippStsNoErr);
    spec_.reset(ippsMalloc_8u(specSize));
    buffer_.reset(ippsMalloc_8u(bufferSize));
    EXPECT_EQ(ippiFilterBorderInit_32f(kernel.data(), kernelSize, kIppFloat32, 1, kIppRoundMode, spec()), ippStsNoErr);
  }

  IppiFilterBorderSpec* spec() const { return reinterpret_cast<IppiFilterBorderSpec*>(spec_.get()); }

  // Steps are in bytes, not elements. With the default border the filter reads the neighbours of
  // the region from memory, so `source` must have enough elements around it on all sides.
  IppStatus run(const float* source, int sourceStep, float* destination, int destinationStep, IppiSize roi,
                IppiBorderType border = kIppBorderInMemory) const {
    const float zero = 0;
    return ippiFilterBorder_32f_C1R(source, sourceStep, destination, destinationStep, roi, border, &zero, spec(),
                                    buffer_.get());
  }

 private:
  using Memory = std::unique_ptr<std::uint8_t, decltype(&ippsFree)>;
  // Each pointer carries ippsFree as its deleter, because the memory comes from ippsMalloc_8u and
  // not from new.
  Memory spec_{nullptr, ippsFree}, buffer_{nullptr, ippsFree};
};

void expectPlainCorrelation(IppiSize size, IppiSize roi, Guard guard) {
  // The source is wider and higher than the region by one less than the kernel, so each tap stays
  // within it. Destination rows have two spare columns, which show writes past the end of a row.
  const int width = roi.width + size.width - 1, destinationWidth = roi.width + 2;
  std::mt19937 random(1);
  const std::vector<float> kernel = randomValues<float>(size.width * size.height, random);
  const GuardedArray<float> source(randomValues<float>(width * (roi.height + size.height - 1), random), guard);

  // The array ends with the last element of the last row and has no spare columns there: a region
  // of 3 by 2 needs 5 + 3 = 8 floats. The columns between the rows must still hold 7 afterwards.
  const std::vector<float> untouched(destinationWidth * (roi.height - 1) + roi.width, 7.0f);
  std::vector<float> expected = untouched;
  for (int y = 0; y < roi.height; ++y) {
    for (int x = 0; x < roi.width; ++x) {
      float& sum = expected[x + y * destinationWidth] = 0;
      // Taps are added in storage order and in float. As float sums depend on their order and the
      // results are compared as bytes, the filter must round just as this loop does.
      for (int tap = 0; tap < size.width * size.height; ++tap) {
        sum += source[x + tap % size.width + (y + tap / size.width) * width] * kernel[tap];
      }
    }
  }

  const Filter filter(kernel, size, roi);
  // The filter takes the address of the kernel's anchor at the first output. A kernel of 4 by 7
  // puts it at column 1 and row 3, with halves rounded down.
  const float* anchor = source.data() + (size.width - 1) / 2 + (size.height - 1) / 2 * width;
  forEachInstructionSet([&] {
    const GuardedArray<float> destination(untouched, guard);
    EXPECT_EQ(filter.run(anchor, width * 4, destination.data(), destinationWidth * 4, roi), ippStsNoErr);
    EXPECT_EQ(std::memcmp(destination.data(), expected.data(), expected.size() * sizeof(float)), 0);
  });
}

TEST(Ipp, FiltersLikeAPlainLoop) {
  for (const IppiSize size : {IppiSize{1, 1}, {3, 2}, {4, 7}}) {
    for (const IppiSize roi : {IppiSize{1, 1}, {3, 2}, {150, 9}}) {
      SCOPED_TRACE(testing::Message() << "kernel width " << size.width << ", region width " << roi.width);
      for (const Guard guard : kGuards) expectPlainCorrelation(size, roi, guard);
    }
  }
}

TEST(Ipp, RejectsBadArguments) {
  const IppiSize one{1, 1}, roi{2, 2};
  const std::vector<float> data(4, 1.0f);
  const Filter filter(data, one, roi);
  int bytes = 0;
  float out[4] = {};

  EXPECT_EQ(ippiFilterBorderGetSize(one, roi, kIppFloat32, kIppFloat32, 1, nullptr, &bytes), kIppNullPointer);
  EXPECT_EQ(ippiFilterBorderGetSize(one, {2, 0}, kIppFloat32, kIppFloat32, 1, &bytes, &bytes), kIppBadSize);
  // The product of the two extents is 2^32, which wraps to 0 in 32 bits.
  EXPECT_EQ(ippiFilterBorderGetSize({65536, 65536}, roi, kIppFloat32, kIppFloat32, 1, &bytes, &bytes), kIppBadSize);
  EXPECT_EQ(ippiFilterBorderGetSize(one, roi, kIppFloat32, kIppFloat32, 3, &bytes, &bytes), kIppUnsupportedMode);

  EXPECT_EQ(ippiFilterBorderInit_32f(nullptr, one, kIppFloat32, 1, kIppRoundMode, filter.spec()), kIppNullPointer);
  // The product of the extents is 1, so a check of the area alone would accept them.
  EXPECT_EQ(ippiFilterBorderInit_32f(data.data(), {-1, -1}, kIppFloat32, 1, kIppRoundMode, filter.spec()), kIppBadSize);
  EXPECT_EQ(ippiFilterBorderInit_32f(data.data(), one, 0, 1, kIppRoundMode, filter.spec()), kIppUnsupportedMode);

  EXPECT_EQ(filter.run(nullptr, 8, out, 8, roi), kIppNullPointer);
  EXPECT_EQ(filter.run(data.data(), 8, out, 8, {0, 2}), kIppBadSize);
  // A step of 9 bytes is no multiple of the size of a float. On the next line a step of 4 is too
  // short for a row of two floats, which takes 8.
  EXPECT_EQ(filter.run(data.data(), 9, out, 8, roi), kIppBadStep);
  EXPECT_EQ(filter.run(data.data(), 8, out, 4, roi), kIppBadStep);
  EXPECT_EQ(filter.run(data.data(), 8, out, 8, roi, 0), kIppUnsupportedMode);
  // None of the rejected calls may have written to the destination.
  EXPECT_EQ(out[0], 0);

  EXPECT_EQ(ippsMalloc_32f(-1), nullptr);
}

TEST(Ipp, EveryStatusHasATextOfItsOwn) {
  const auto statuses = {ippStsNoErr, kIppNoMemory, kIppNullPointer, kIppBadSize, kIppBadStep, kIppUnsupportedMode, 99};
  std::set<std::string> texts;
  // The set drops equal texts, so its size falls short if two statuses share one. 99 stands for a
  // status without a name, which needs a text too.
  for (const IppStatus status : statuses) texts.insert(ippGetStatusString(status));
  EXPECT_EQ(texts.size(), statuses.size());
}

}  // namespace
