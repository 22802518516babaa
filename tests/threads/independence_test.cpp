// A program of its own, so that ThreadSanitizer needs no other built: see `scripts/test threads`.
#include <future>

#include "support/entries.hpp"

namespace {

using Independence = EntryTest;

// CTest gives each test a new process and the lone run comes last, so the threads race for every first use, such as the
// choice of the instruction set. They share no lock after construction, which would hide a race from the sanitizer.
TEST_P(Independence, FiltersOnSeparateThreadsGiveWhatOneGivesAlone) {
  const auto live = [&kind = GetParam()]() -> Outcome { return kind.make(Guard::After)->live(); };
  std::array<std::future<Outcome>, 4> threads;
  for (auto& thread : threads) thread = std::async(std::launch::async, live);
  for (const auto& thread : threads) thread.wait();

  const Outcome alone = live();
  for (auto& thread : threads) EXPECT_TRUE(thread.get() == alone);
}

INSTANTIATE_TEST_SUITE_P(, Independence, testing::ValuesIn(entryKinds()), testing::PrintToStringParamName());

}  // namespace
