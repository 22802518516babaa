/*
 * Holds the vectorised median against a plain sort, for float, double and bool. geometries() lays
 * out the windows, expectMediansOf fills an image for each, and expectMedians compares the results
 * on each instruction set with arrays next to guard pages. Where a window holds a NaN or zeros of
 * both signs, referenceMedian gives nothing and the call has to hand the position to its fallback.
 * Further tests bound the scratch memory and check which calls are declined.
 */
#include "simd/median.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "simd/geometry.hpp"
#include "simd/median_network.hpp"
#include "simd/reduce_reference.hpp"
#include "support/array.hpp"
#include "support/guarded_array.hpp"
#include "support/instruction_sets.hpp"

namespace simd {
namespace {

// Each entry holds the image, the rule for outside indices, the window, the first position with
// the number of positions, and the gap. In the first, 40 - 5 + 1 = 36 rows and 20 - 5 + 1 = 16
// columns of windows lie wholly inside. The window of 260 x 255 has 66300 taps, more than 65535.
std::vector<Geometry> geometries() {
  std::vector<Geometry> all{
      {{40, 20}, nullptr, {5, 5}, {{0, 0}, {36, 16}}, 0},    // inside only
      {{3, 2}, wrap, {17, 12}, {{-16, -11}, {19, 13}}, 0},   // a window many times the image
      {{0, 0}, nullptr, {2, 3}, {{-1, -1}, {9, 5}}, 0},      // no image
      {{9, 9}, replicate, {6, 3}, {{-40, 30}, {20, 6}}, 1},  // far outside
      {{9, 9}, wrap, {260, 255}, {{-99, -99}, {2, 1}}, 0},   // more taps than 16 bits count
      sameSize({257, 33}, replicate, {3, 3}),                // several tiles of a network
      sameSize({33, 35}, nullptr, {9, 15}, 2),               // several ranked tiles
      sameSize({130, 3}, wrap, {70, 2}),                     // the tallest ranked tile
      sameSize({2, 130}, replicate, {1, 71}),                // the widest
      sameSize({2050, 2}, wrap, {2, 3}, 1),                  // several strips of logical data
  };
  // Every network and the windows next to it, each on other sides of the vectors' heights and the networks' widths.
  const IndexRule rules[] = {nullptr, replicate, wrap};
  // The running number n picks height, width, rule and gap with different periods, so that they
  // combine differently from window to window. For example, n = 13 is the window of 2 x 6 and gets
  // height 1, width 4, replicate and a gap of 1.
  const Index heights[] = {1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33};
  Index n = 0;
  for (Index rows = 1; rows <= 8; ++rows) {
    for (Index columns = 1; columns <= 8; ++columns, ++n) {
      all.push_back(sameSize({heights[n % 13], 1 + n % 10}, rules[n % 3], {rows, columns}, n % 2));
    }
  }
  for (const NetworkShape& shape : kNetworkShapes) all.push_back(sameSize({35, 17}, wrap, shape.window, 1));
  return all;
}

/// The median by a sort; nothing where it depends on the steps of the selection.
template <class T>
std::optional<T> referenceMedian(const Windows<T>& windows, Point position) {
  const auto& [image, window, positions] = windows;
  // std::vector<bool> is a packed specialisation, so logical taps are kept as int.
  std::vector<std::conditional_t<std::is_same_v<T, bool>, int, T>> taps;
  bool zeroOfSign[2] = {};
  for (Index column = 0; column < window.columns; ++column) {
    for (Index row = 0; row < window.rows; ++row) {
      const T tap = reference::sampleAt(image, positions.first.row + position.row + row,
                                        positions.first.column + position.column + column);
      if (std::isnan(tap)) return std::nullopt;
      if (tap == 0) zeroOfSign[std::signbit(tap)] = true;
      taps.push_back(tap);
    }
  }
  // The two zeros compare equal, so a sort cannot tell which of them the selection would leave in
  // the middle.
  if (zeroOfSign[0] && zeroOfSign[1]) return std::nullopt;
  const std::size_t n = taps.size();
  if constexpr (std::is_same_v<T, bool>) {
    // With four taps, two true ones give 4 <= 4 and so true, while one gives 4 <= 2 and so false.
    return n <= 2 * static_cast<std::size_t>(std::count(taps.begin(), taps.end(), 1));
  } else {
    std::sort(taps.begin(), taps.end());
    // The middle pair is added first and halved afterwards, which fixes both rounding and
    // overflow.
    return n % 2 == 1 ? taps[n / 2] : (taps[n / 2] + taps[n / 2 - 1]) * T{0.5};
  }
}

/// Holds one call against the reference on every instruction set, with each end of each array against a guard page. No
/// more than `mostFallbacks` positions may go to the fallback.
template <class T>
void expectMedians(const Geometry& at, const std::vector<T>& samples, T padValue, Index mostFallbacks) {
  const Size size = at.positions.size;
  SCOPED_TRACE(testing::Message() << size.rows << " x " << size.columns << " windows of " << at.window.rows << " x "
                                  << at.window.columns);
  const Index stride = size.rows + at.gap;
  const auto untouched = static_cast<T>(77);
  // Elements in the gaps keep the filler as their expected value, so a write between columns is
  // noticed. With 3 rows, 2 columns and a gap of 1 the span is 2 * 4 - 1 = 7, and element 3 is the
  // gap.
  std::vector<std::optional<T>> expected(span(size, at.gap), untouched);

  for (const Guard guard : kGuards) {
    const GuardedArray<T> image(samples, guard), target(expected.size(), guard);
    const GuardedArray<std::byte> scratch(medianScratchBytes<T>(at.window, size), guard);
    const Windows<T> windows{
        {image.data(), at.image, at.image.rows + at.gap, at.outside, padValue}, at.window, at.positions};
    for (Index i = 0; i < span(size, at.gap); ++i) {
      if (i % stride < size.rows) expected[i] = referenceMedian(windows, {i % stride, i / stride});
    }

    forEachInstructionSet([&] {
      std::fill(target.begin(), target.end(), untouched);
      // The result must not depend on what the scratch memory held before. With all bits set, it
      // reads as NaN in float and double.
      std::fill(scratch.begin(), scratch.end(), std::byte{0xFF});
      std::vector<bool> fellBack(target.size());
      const auto fallback = [&](const Area& area) {
        // A row past the end would land in the gap or in the next column, where the bounds check
        // of at() does not notice it.
        ASSERT_LE(area.first.row + area.size.rows, size.rows);
        for (Index i = 0; i < area.size.rows * area.size.columns; ++i) {
          fellBack.at(area.first.row + i % area.size.rows + (area.first.column + i / area.size.rows) * stride) = true;
        }
      };
      const bool done = median(windows, {target.data(), stride}, {scratch.data(), scratch.size()}, Fallback(fallback));
      // The call has to report success exactly when the instruction set is available. Otherwise
      // the whole target must still hold the filler.
      ASSERT_EQ(done, available());
      EXPECT_LE(std::count(fellBack.begin(), fellBack.end(), true), mostFallbacks);
      for (std::size_t i = 0; i < target.size(); ++i) {
        // The call must leave a position that it hands over unwritten. If the reference has no
        // value and the position was not handed over, wanted is empty and the assertion below
        // fails.
        const std::optional<T> wanted = done && !fellBack[i] ? expected[i] : untouched;
        ASSERT_TRUE(wanted && sameBits(target[i], *wanted))
            << "element " << i << " is " << target[i] << ", not " << testing::PrintToString(wanted);
      }
    });
  }
}

/// Samples and pad values come from `draw(random)`, and none may need the fallback.
template <class T, class Draw>
void expectMediansOf(const Draw& draw) {
  std::mt19937 random(1);
  for (const Geometry& at : geometries()) {
    std::vector<T> samples(span(at.image, at.gap));
    std::generate(samples.begin(), samples.end(), [&] { return draw(random); });
    expectMedians<T>(at, samples, draw(random), 0);
    if (testing::Test::HasFailure()) return;
  }
}

template <class T>
class Median : public testing::Test {};
using Precisions = testing::Types<float, double>;
TYPED_TEST_SUITE(Median, Precisions, );

TYPED_TEST(Median, MatchesASortOnDistinctValues) {
  expectMediansOf<TypeParam>([](auto& random) { return std::uniform_real_distribution<TypeParam>(-2, 2)(random); });
}

TYPED_TEST(Median, MatchesASortOnSmallIntegers) {
  // The samples have many ties, but their zeros are all positive, so no window needs the fallback.
  expectMediansOf<TypeParam>(
      [](auto& random) { return static_cast<TypeParam>(random() % 3 == 0 ? 0 : random() % 256); });
}

TYPED_TEST(Median, MatchesASortOnValuesThatDifferOnlyInTheirLastBits) {
  using T = TypeParam;
  expectMediansOf<T>([](auto& random) {
    // The values step by one or by 4096 units in the last place, up to 98 steps above 1. None is
    // zero, so the change of sign cannot bring in a zero of either sign.
    const T nearOne =
        1 + std::ldexp(std::numeric_limits<T>::epsilon(), random() % 2 * 12) * static_cast<T>(random() % 99);
    return random() % 3 == 0 ? -nearOne : nearOne;
  });
}

TYPED_TEST(Median, KeepsMinusZeroAndOrdersExtremes) {
  using T = TypeParam;
  using Limits = std::numeric_limits<T>;
  for (const T sign : {T{1}, T{-1}}) {
    const T values[] = {-Limits::infinity(),  -Limits::denorm_min(), 0,
                        Limits::denorm_min(), Limits::max(),         Limits::infinity()};
    // Multiplying by -1 turns the zero into -0 and swaps the extremes. One run therefore sees
    // zeros of one sign only, in the samples and the pad value alike.
    expectMediansOf<T>([&](auto& random) { return sign * values[random() % std::size(values)]; });
  }
}

TYPED_TEST(Median, HandsOverTheWindowsWithANanOrBothZerosWhereverTheyLie) {
  using T = TypeParam;
  for (const Size window : {Size{3, 3}, Size{6, 2}}) {
    const Geometry at = sameSize({19, 4}, nullptr, window);
    const Index count = span(at.image, 0);
    for (const T odd : {std::numeric_limits<T>::quiet_NaN(), T{-0.0}}) {
      const std::vector<T> zeros(count);
      // Here the pad value alone is odd, so the windows that reach over the edge are the ones that
      // must be handed over. The limit of count allows neighbouring windows to go with them.
      expectMedians(at, zeros, odd, count);
      for (Index i = 0; i < count; ++i) {
        std::vector<T> samples = zeros;
        samples[i] = odd;
        // Inside only, so that the first and the last sample are those of the tile too.
        const Area inside{{0, 0}, {at.image.rows - window.rows + 1, at.image.columns - window.columns + 1}};
        // The odd sample visits each element in turn. expectMedians fails if a window that
        // contains it is not handed over, or if a window that is kept has a wrong median.
        expectMedians<T>({at.image, nullptr, window, inside, 0}, samples, 0, count);
      }
    }
  }
}

TYPED_TEST(Median, OneNanLeavesTheOtherTilesAlone) {
  using T = TypeParam;
  for (const Size window : {Size{2, 2}, Size{2, 4}}) {
    const Geometry at = sameSize({300, 70}, replicate, window, 1);
    std::vector<T> samples(span(at.image, at.gap), 1);
    // Columns start 301 elements apart, so this is row 280 of column 40. At most 2100 of the 21000
    // positions, a tenth, may go to the fallback.
    samples[280 + 40 * 301] = std::numeric_limits<T>::quiet_NaN();
    expectMedians<T>(at, samples, 0, 300 * 70 / 10);
  }
}

TEST(LogicalMedian, IsTheMajorityAndTrueOnATie) {
  expectMediansOf<bool>([](auto& random) { return random() % 2 == 0; });
}

template <class T>
class MedianScratch : public testing::Test {};
using Elements = testing::Types<float, double, bool>;
TYPED_TEST_SUITE(MedianScratch, Elements, );

TYPED_TEST(MedianScratch, IsBoundedAndServesFewerPositions) {
  const auto bytes = medianScratchBytes<TypeParam>;
  const Index huge = Index{1} << 40;
  for (const Size window : {Size{1, 9}, Size{3, 3}, Size{15, 15}}) {
    // Even 2^40 x 2^40 positions need less than 128 KiB. The size also never shrinks as the square
    // of positions grows, so memory reserved for a larger square serves a smaller one.
    EXPECT_LT(bytes(window, {huge, huge}), 1u << 17);
    for (Index n = 1; n < 300; ++n) ASSERT_LE(bytes(window, {n, n}), bytes(window, {n + 1, n + 1}));
  }
}

TYPED_TEST(MedianScratch, ACallDeclinesTooLittleOfItAndAbsurdWindows) {
  using T = TypeParam;
  Scratch scratch;
  scratch.reserve(medianScratchBytes<T>({3, 3}, {1, 1}) - 1);
  // The first window is ordinary but finds its scratch one byte short. The others have 2^32, 2^64
  // and 2^32 taps, the second of which does not fit into 64 bits, and their scratch size is
  // reported as 0.
  for (const Size window : {Size{3, 3}, Size{1 << 16, 1 << 16}, Size{Index{1} << 62, 4}, Size{1, Index{1} << 32}}) {
    EXPECT_EQ(medianScratchBytes<T>(window, {1, 1}) == 0, window.rows != 3);
    T value{};
    const auto fallback = [](const Area&) { ADD_FAILURE() << "needless fallback"; };
    // The image is empty and the pad value is 1, so a call that went ahead would write 1 over the
    // initial zero.
    const Windows<T> windows{{nullptr, {0, 0}, 0, nullptr, T{1}}, window, {{0, 0}, {1, 1}}};
    EXPECT_FALSE(median(windows, {&value, 1}, scratch.view(), Fallback(fallback)));
    EXPECT_EQ(value, T{});
  }
}

}  // namespace
}  // namespace simd
