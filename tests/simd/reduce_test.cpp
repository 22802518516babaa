/*
 * Holds the vectorised reductions against their definitions, for real, complex and mixed data.
 * geometries() lays out the windows, a Call owns the arrays of one case, and forEachCall builds
 * one for each geometry, kind of data and side of the guard page. expectDefinition then compares
 * the target with the reference on each instruction set, gaps included, and allows the fallback
 * only for complex results on special data. The remaining tests cover the search for the smallest
 * value, distant columns, scratch sizes and declined calls.
 */
#include "simd/reduce.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "simd/geometry.hpp"
#include "simd/reduce_reference.hpp"
#include "support/array.hpp"
#include "support/guarded_array.hpp"
#include "support/instruction_sets.hpp"

namespace simd {
namespace {

// Positions may begin before the image and end beyond it. In the case of one column, a window of 6
// rows starts at -5 and takes 4200 + 5 = 4205 positions, which are all those that touch the image.
std::vector<Geometry> geometries() {
  std::vector<Geometry> all{
      {{40, 20}, nullptr, {8, 8}, {{0, 0}, {33, 13}}, 0},        // inside only
      {{200, 12}, nullptr, {4, 5}, {{0, 0}, {197, 8}}, 0},       // inside only, tall
      {{3, 2}, wrap, {17, 11}, {{-16, -10}, {19, 12}}, 0},       // a window many times the image
      {{0, 0}, nullptr, {2, 3}, {{-1, -1}, {9, 5}}, 0},          // no image
      {{9, 9}, replicate, {3, 3}, {{-40, 30}, {20, 6}}, 1},      // far outside
      {{9, 9}, nullptr, {3, 3}, {{30, 2}, {20, 6}}, 1},          // far below
      {{30, 30}, wrap, {5, 5}, {{-2, -2}, {2, 30}}, 3},          // a boundary strip
      {{4200, 6}, replicate, {2, 3}, {{-1, -1}, {4200, 6}}, 0},  // several strips
      {{4200, 1}, nullptr, {6, 1}, {{-5, 0}, {4205, 1}}, 0},     // one column
      {{1, 4200}, wrap, {1, 6}, {{0, -2}, {1, 4200}}, 0},        // one row
      {{1, 40}, nullptr, {1, 4}, {{1, -2}, {1, 40}}, 0},         // the padding below one row
      {{1, 40}, replicate, {1, 4}, {{0, -2}, {1, 40}}, 2},       // one row that is not contiguous
      {{1, 40}, nullptr, {3, 4}, {{-1, -2}, {1, 40}}, 0},        // one row under a taller window
  };
  // Both sides of every vector and block height, against every way to fill a panel.
  const IndexRule rules[] = {nullptr, replicate, wrap};
  // The running number n varies width, rule, window height and gap with periods of 7, 3, 4 and 2
  // over the 100 cases. For example, n = 5 has 2 rows and 8 columns, wraps, and has a window of 2
  // x 1 and a gap of 1.
  Index n = 0;
  for (const Index rows : {1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 160}) {
    for (Index windowColumns = 1; windowColumns <= 5; ++windowColumns, ++n) {
      all.push_back(sameSize({rows, 3 + n % 7}, rules[n % 3], {1 + n % 4, windowColumns}, n % 2));
    }
  }
  return all;
}

/// The arguments of one call, each array against a guard page.
template <class TWeight, class TSample>
struct Call {
  using Result = Reduced<TWeight, TSample>;

  // The arrays come before the views in the list of members, because windows and weights take
  // pointers into samples and taps. The norm is a fixed 1.375 that is not computed from the taps;
  // the reference divides by the same value.
  Call(const Geometry& at, Values data, Guard side, std::mt19937& random)
      : guard(side),
        samples(randomValues<TSample>(span(at.image, at.gap), random, data), guard),
        taps(randomValues<TWeight>(span(at.window, 0), random, data), guard),
        memory(reduceScratchBytes<TWeight, TSample>(at.window, at.positions.size), guard),
        windows{{samples.data(), at.image, at.image.rows + at.gap, at.outside,
                 randomValues<TSample>(1, random, data).front()},
                at.window,
                at.positions},
        weights{taps.data(), random() % 2 == 0, 1.375},
        stride(at.positions.size.rows + at.gap),
        held(randomValues<Result>(span(at.positions.size, at.gap), random, data)) {
    std::fill(memory.begin(), memory.end(), std::byte{0xFF});
  }

  ScratchView scratch() const { return {memory.data(), memory.size()}; }

  /// The target after the call, gaps included.
  std::vector<std::optional<Result>> expected(Reduction reduction) const {
    // Starts from the held values, so that elements in the gaps are expected to stay as they are.
    std::vector<std::optional<Result>> values(held.begin(), held.end());
    for (Index i = 0; i < static_cast<Index>(held.size()); ++i) {
      if (i % stride >= windows.positions.size.rows) continue;
      values[i] = reference::reduce(reduction, windows, weights, {i % stride, i / stride}, held[i]);
    }
    return values;
  }

  Guard guard;
  GuardedArray<TSample> samples;
  GuardedArray<TWeight> taps;
  GuardedArray<std::byte> memory;
  // This view and the weights point into the arrays above, so they are valid only as long as those
  // arrays live.
  Windows<TSample> windows;
  Weights<TWeight> weights;
  Index stride;
  // What the target holds before the call: the start of a continued sum, and the expected content
  // wherever nothing is written.
  std::vector<Result> held;
};

template <class TWeight, class TSample, class Check>
void forEachCall(const Check& check) {
  std::mt19937 random(1);
  for (const Geometry& at : geometries()) {
    for (const Values data : {Values::Ordinary, Values::Zeros, Values::Special}) {
      SCOPED_TRACE(testing::Message() << at.positions.size.rows << " x " << at.positions.size.columns << " windows of "
                                      << at.window.rows << " x " << at.window.columns << ", data "
                                      << static_cast<int>(data));
      // The generator runs on from call to call, so the two sides of the guard page see different
      // samples. The temporary lives until the check returns, which is long enough for the views
      // in it.
      for (const Guard guard : kGuards) check(Call<TWeight, TSample>(at, data, guard, random), data);
      if (testing::Test::HasFailure()) return;
    }
  }
}

template <class TWeight, class TSample>
void expectDefinition(Reduction reduction, const Call<TWeight, TSample>& call, Values data) {
  SCOPED_TRACE(testing::Message() << "reduction " << static_cast<int>(reduction));
  using Result = Reduced<TWeight, TSample>;
  const auto expected = call.expected(reduction);
  const GuardedArray<Result> target(call.held.size(), call.guard);

  forEachInstructionSet([&] {
    // The target is reset for each instruction set, since a continued sum reads it and the
    // previous run has overwritten it.
    std::copy(call.held.begin(), call.held.end(), target.begin());
    std::vector<bool> fellBack(target.size());
    const auto fallback = [&](const Area& area) {
      EXPECT_TRUE(data == Values::Special && !std::is_floating_point_v<Result>) << "needless fallback";
      for (Index c = 0; c < area.size.columns; ++c) {
        for (Index r = 0; r < area.size.rows; ++r) {
          fellBack.at(area.first.row + r + (area.first.column + c) * call.stride) = true;
        }
      }
    };
    const bool done =
        reduce(reduction, call.windows, call.weights, {target.data(), call.stride}, call.scratch(), Fallback(fallback));
    ASSERT_EQ(done, available());
    for (std::size_t i = 0; i < target.size(); ++i) {
      // A call that is not done must leave the target as it was. Positions that were handed over
      // are not compared at all, but an empty reference value anywhere else fails.
      const std::optional<Result> wanted = done ? expected[i] : call.held[i];
      ASSERT_TRUE(fellBack[i] || (wanted && sameBits(target[i], *wanted)))
          << "element " << i << " is " << target[i] << ", not " << testing::PrintToString(wanted);
    }
  });
}

template <class TWeight, class TSample>
void expectDefinitions(std::initializer_list<Reduction> reductions) {
  forEachCall<TWeight, TSample>([&](const auto& call, Values data) {
    for (const Reduction reduction : reductions) expectDefinition(reduction, call, data);
  });
}

const auto kNoFallback = [](const Area&) { ADD_FAILURE() << "needless fallback"; };

template <class T>
class Reduce : public testing::Test {};
using Precisions = testing::Types<float, double>;
TYPED_TEST_SUITE(Reduce, Precisions, );

TYPED_TEST(Reduce, RealDataMatchTheDefinition) {
  expectDefinitions<TypeParam, TypeParam>({Reduction::ProductSum, Reduction::ContinuedProductSum,
                                           Reduction::NormalisedProductSum, Reduction::AbsoluteDifferences,
                                           Reduction::SquaredDifferences, Reduction::LargestDifference});
}

TYPED_TEST(Reduce, ComplexDataMatchTheDefinitionOrFallBack) {
  using Complex = std::complex<TypeParam>;
  // Differences are left out because the call declines them for complex data.
  const auto products = {Reduction::ProductSum, Reduction::NormalisedProductSum};
  expectDefinitions<TypeParam, Complex>(products);
  expectDefinitions<Complex, TypeParam>(products);
  expectDefinitions<Complex, Complex>(products);
}

TYPED_TEST(Reduce, FindsTheFirstSmallestValue) {
  forEachCall<TypeParam, TypeParam>([](const auto& call, Values) {
    for (const Reduction reduction : {Reduction::ProductSum, Reduction::LargestDifference}) {
      const auto values = call.expected(reduction);
      Index best = -1;
      for (Index i = 0; i < static_cast<Index>(values.size()); ++i) {
        // Gaps are no positions, and a NaN never counts as smallest. The values can be read
        // without a check, as the reference always has one for real data.
        if (i % call.stride >= call.windows.positions.size.rows || std::isnan(*values[i])) continue;
        // The strict comparison keeps the first of equal values, counted down each column and then
        // across the columns.
        if (best < 0 || *values[i] < *values[best]) best = i;
      }
      forEachInstructionSet([&] {
        const auto found = findSmallest(reduction, call.windows, call.weights, call.scratch());
        ASSERT_EQ(found.has_value(), available());
        if (!found) return;
        // If no position has a comparable value, best stays at -1 and the search has to answer
        // with the first position.
        EXPECT_EQ(found->row + found->column * call.stride, std::max<Index>(best, 0));
      });
    }
  });
}

TYPED_TEST(Reduce, SmallestValueTiesGoToTheEarlierColumnEvenFromALaterStrip) {
  if (!available()) GTEST_SKIP();
  using T = TypeParam;
  const Size size{9000, 6};
  const T one = 1;
  Scratch scratch;
  scratch.reserve(reduceScratchBytes<T, T>({1, 1}, size));
  // Infinity is tried as well because a search that starts from infinity and looks for something
  // smaller would find nothing here.
  for (const T tie : {T{-3}, std::numeric_limits<T>::infinity()}) {
    std::vector<T> image(size.rows * size.columns, std::numeric_limits<T>::quiet_NaN());
    // Everything else is NaN, so these three compete: row 7 of column 5 and rows 4500 and 8999 of
    // column 1. A search that takes the rows in strips meets row 7 first, yet the earlier column
    // has to win. The window of one tap with weight 1 makes each product sum equal to its sample.
    image[7 + 5 * size.rows] = image[4500 + size.rows] = image[8999 + size.rows] = tie;
    const Windows<T> windows{{image.data(), size, size.rows, nullptr, 0}, {1, 1}, {{0, 0}, size}};
    const Point found = findSmallest<T>(Reduction::ProductSum, windows, {&one, false, 0}, scratch.view()).value();
    EXPECT_EQ(found.row, 4500);
    EXPECT_EQ(found.column, 1);
  }
}

TEST(Reduce, ReachesColumnsThatLieGigabytesApart) {
  if (!available()) GTEST_SKIP();
  // Four bytes times 2^29 + 3 is just over 2 GiB, so even the distance to the next column exceeds
  // a signed 32-bit byte offset.
  const Index stride = (Index{1} << 29) + 3;
  const Size size{1, 5};
  const GuardedArray<float> image(4 * stride + 1, Guard::After), target(4 * stride + 1, Guard::After);
  for (Index c = 0; c < size.columns; ++c) image[c * stride] = static_cast<float>(c);
  const float weights[] = {1, 10, 100};
  Scratch scratch;
  scratch.reserve(reduceScratchBytes<float, float>({1, 3}, size));
  // The extra parentheses keep the commas between the template arguments from splitting the
  // macro's argument.
  ASSERT_TRUE(
      (reduce<float, float>(Reduction::ProductSum, {{image.data(), size, stride, wrap, 0}, {1, 3}, {{0, -1}, size}},
                            {weights, false, 0}, {target.data(), stride}, scratch.view(), Fallback(kNoFallback))));
  // The window at column 3 covers columns 2, 3 and 4, giving 2 + 30 + 400 = 432. At column 4 it
  // covers 3 and 4 and wraps to 0, giving 3 + 40 + 0 = 43.
  EXPECT_EQ(target[3 * stride], 432);
  EXPECT_EQ(target[4 * stride], 43);
}

TEST(Reduce, ScratchIsBoundedAndServesFewerPositions) {
  const auto bytes = reduceScratchBytes<float, float>;
  const Index huge = Index{1} << 40;
  // Less than 512 KiB has to do for any number of positions, here 2^40 x 2^40. The two windows
  // below, one of them with 25 million taps, are answered with a size of 0.
  EXPECT_LT(bytes({7, 7}, {huge, huge}), 1u << 19);
  EXPECT_EQ(bytes({huge, huge}, {1, 1}), 0u);
  EXPECT_EQ(bytes({5000, 5000}, {1, 1}), 0u);
  for (const Size window : {Size{1, 9}, Size{9, 1}, Size{5, 5}}) {
    for (Index n = 1; n < 5000; ++n) {
      ASSERT_LE(bytes(window, {n, 9}), bytes(window, {n + 1, 9}));
      // Memory that was reserved for more positions must also serve fewer, whether they grow in
      // rows alone or in both directions.
      ASSERT_LE(bytes(window, {1, n}), bytes(window, {2, n + 1}));
    }
  }
}

TEST(Reduce, DeclinesShortScratchAndComplexDistances) {
  using Complex = std::complex<float>;
  std::mt19937 random(1);
  Call<float, Complex> call(geometries().front(), Values::Ordinary, Guard::After, random);
  std::vector<Complex> target = call.held;
  // The number of bytes is passed separately, so that a call can be told of less scratch memory
  // than there is.
  const auto attempt = [&](Reduction reduction, std::size_t bytes) {
    return reduce(reduction, call.windows, call.weights, {target.data(), call.stride}, {call.scratch().data, bytes},
                  Fallback(kNoFallback));
  };
  EXPECT_FALSE(attempt(Reduction::ProductSum, call.scratch().size - 1));
  // The scratch memory is sufficient here; the call is declined because the samples are complex
  // and the reduction is a distance.
  EXPECT_FALSE(attempt(Reduction::SquaredDifferences, call.scratch().size));
  // A declined call must not have written anything, so that the caller can still compute the
  // result in another way.
  EXPECT_EQ(target, call.held);
}

}  // namespace
}  // namespace simd
