/*
 * Runs each kind of entry with its arrays behind and then in front of guard pages, and expects the
 * same outcome from both lives.
 */
#include "support/entries.hpp"
#include "support/instruction_sets.hpp"

namespace {

using GuardPages = EntryTest;

TEST_P(GuardPages, AreNotTouchedAtEitherEndOfAnyArray) {
  forEachInstructionSet(
      [] { EXPECT_TRUE(GetParam().make(Guard::Before)->live() == GetParam().make(Guard::After)->live()); });
}

INSTANTIATE_TEST_SUITE_P(, GuardPages, testing::ValuesIn(entryKinds()), testing::PrintToStringParamName());

}  // namespace
