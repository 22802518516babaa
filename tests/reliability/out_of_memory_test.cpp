// Each allocation in the life of each entry fails in turn, and the host reacts in each of the ways that it might.
#include <stdexcept>

#include "support/allocations.hpp"
#include "support/entries.hpp"

namespace {

enum class Reaction {
  Retry,    ///< Runs the stage again, and gets all that it would have got.
  CarryOn,  ///< Goes on to the next stage, and gets the same or is told that a stage is missing.
  GiveUp,   ///< Destroys the filter, with memory still exhausted.
};

class OutOfMemory : public EntryTest {
 protected:
  /// Whether the stage got as far as that allocation. If so, the host must have been told.
  bool fails(Entry& entry, Stage stage, std::size_t failing, Shortage shortage) {
    warnings = 0;
    bool raised = false;
    {
      const AllocationWatch watch(failing, shortage);
      try {
        entry.run(stage);
      } catch (const std::bad_alloc&) {
        raised = true;
      }
      if (watch.count() < failing) return false;
    }
    const bool hasStatus = entry.block.errorStatus != nullptr;
    EXPECT_EQ(raised + warnings + hasStatus, 1);
    EXPECT_EQ(hasStatus, stage == Stage::Destroy);
    return true;
  }

  /// One life, in which an allocation of the stage at `index` fails. False if that stage has fewer.
  bool liveThrough(std::size_t index, std::size_t failing, Reaction reaction) {
    const Stage stage = kLifeCycle[index];
    const auto entry = GetParam().make(Guard::After);
    entry->live(0, index);
    if (!fails(*entry, stage, failing, reaction == Reaction::GiveUp ? Shortage::Lasting : Shortage::Passing)) {
      return false;
    }
    if (stage == Stage::Destroy) return true;

    if (reaction == Reaction::GiveUp) {
      fails(*entry, Stage::Destroy, 1, Shortage::Lasting);
    } else if (reaction == Reaction::Retry) {
      EXPECT_TRUE(entry->live(index) == undisturbed);
    } else if (stage != Stage::Construct && stage != Stage::Step) {
      try {
        EXPECT_TRUE(entry->live(index + 1) == undisturbed);
      } catch (const std::logic_error&) {
        EXPECT_TRUE(stage == Stage::CreateWorkVectors || stage == Stage::SetUp);
      }
    }
    return true;
  }

  const Outcome undisturbed = GetParam().make(Guard::After)->live();
};

TEST_P(OutOfMemory, IsReportedLeaksNothingAndLeavesTheFilterSound) {
  int allocations = 0;
  for (std::size_t index = 0; index < kLifeCycle.size(); ++index) {
    bool failed = true;
    for (std::size_t failing = 1; failed; ++failing) {
      for (const Reaction reaction : {Reaction::Retry, Reaction::CarryOn, Reaction::GiveUp}) {
        const auto leaked = balanceOf([&] { failed = liveThrough(index, failing, reaction); });
        ASSERT_TRUE(!HasFailure() && leaked == 0) << leaked << " blocks left by stage " << index << ", allocation "
                                                  << failing << ", reaction " << static_cast<int>(reaction);
      }
      allocations += failed;
    }
  }
  EXPECT_GT(allocations, 0);
  RecordProperty("allocations", allocations);
}

INSTANTIATE_TEST_SUITE_P(, OutOfMemory, testing::ValuesIn(entryKinds()), testing::PrintToStringParamName());

}  // namespace
