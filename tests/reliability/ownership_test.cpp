// A fixed-point handle that is never freed leaves a positive balance, and one that is freed twice a negative one.
#include <stdexcept>

#include "support/allocations.hpp"
#include "support/entries.hpp"

namespace {

using Ownership = EntryTest;

TEST_P(Ownership, EndsWithTheFilterAtEveryStage) {
  for (std::size_t end = 1; end < kLifeCycle.size(); ++end) {
    const auto leaked = balanceOf([&] { GetParam().make(Guard::After)->live(0, end); });
    EXPECT_EQ(leaked, 0) << "after " << end << " stages";
  }
}

TEST_P(Ownership, PassesToTheFilterEvenIfItRefusesTheCall) {
  const auto leaked = balanceOf([&] {
    const auto entry = GetParam().make(Guard::After);
    entry->run(Stage::Construct);
    for (const Stage stage : {Stage::Tune, Stage::SetUp, Stage::SetUp, Stage::Tune}) {
      try {
        entry->run(stage);
      } catch (const std::logic_error&) {  // A host filter cannot be set up without its work vectors.
      }
    }
  });
  EXPECT_EQ(leaked, 0);
}

INSTANTIATE_TEST_SUITE_P(, Ownership, testing::ValuesIn(entryKinds()), testing::PrintToStringParamName());

}  // namespace
