#pragma once

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>

/// Runs `check` with each instruction set of this CPU forced in turn. Under the scalar one, and under any that the
/// library was built without, the vector loops decline.
template <class F>
void forEachInstructionSet(F check) {
  struct Restore {
    ~Restore() { hwy::SetSupportedTargetsForTest(0); }
  } restore;
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    SCOPED_TRACE(hwy::TargetName(target));
    hwy::SetSupportedTargetsForTest(target);
    check();
  }
}
