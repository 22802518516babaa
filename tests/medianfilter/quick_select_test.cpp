/*
 * Runs the selection on elements whose comparisons give random or constant answers, for each rank
 * of up to 24 elements. It must still finish, keep each element exactly once and stay within its
 * range.
 */
#include "nh/medianfilter/quick_select.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

/// An element whose comparisons answer whatever they like.
struct Fickle {
  bool operator<(const Fickle& /*other*/) const { return (*answer)(); }
  bool operator>(const Fickle& /*other*/) const { return (*answer)(); }

  int id = 0;
  const std::function<bool()>* answer = nullptr;
};

TEST(QuickSelect, EndsAndOnlyPermutesItsElementsWhateverTheComparisonsAnswer) {
  KorvStruct block;
  NH::AllocatorSFun allocator(block);
  const NH::Selector<Fickle> selector(allocator);
  std::mt19937 random(1);

  for (const unsigned percentTrue : {0, 50, 90, 100}) {
    for (int count = 1; count <= 24; ++count) {
      for (int rank = 0; rank < count; ++rank) {
        int asked = 0;
        const std::function<bool()> answer = [&] {
          // The limit turns an endless loop into a failure: 24 elements may take 2 * 24 * 24 =
          // 1152 comparisons. The count starts afresh for each rank.
          if (++asked > 2 * count * count) throw std::runtime_error("the selection does not end");
          return random() % 100 < percentTrue;
        };
        const std::function<bool()> trespass = []() -> bool { throw std::out_of_range("a neighbour was compared"); };
        // One extra element stands at either end, and the buffer starts at the second. A
        // comparison with such a neighbour on its left throws.
        std::vector<Fickle> elements(count + 2, {-1, &trespass});
        NH::NamedBuffer<Fickle> buffer;
        buffer.borrow(&elements[1]);
        for (int i = 0; i < count; ++i) buffer[i] = {i, &answer};

        selector.quickSelect(buffer, rank, count);

        std::vector<int> ids(count);
        std::vector<int> expected(count);
        for (int i = 0; i < count; ++i) ids[i] = buffer[i].id;
        std::iota(expected.begin(), expected.end(), 0);
        // The ids were 0 to count - 1, so a lost or duplicated element shows here.
        ASSERT_TRUE(std::is_permutation(ids.begin(), ids.end(), expected.begin())) << count << ", " << rank;
      }
    }
  }
}

}  // namespace
