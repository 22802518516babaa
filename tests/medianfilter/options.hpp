/*
 * Pairs an input's dimensions with a window's and runs a check on each combination of pad type and
 * output mode. A trace names the combination, so that an expectation that fails inside the check
 * shows its options.
 */
#pragma once

#include <gtest/gtest.h>

#include "support/median_filter_driver.hpp"

struct Shape {
  Dims input;
  Dims window;
};

/// Runs `check(options)` with every pad type and every output mode.
template <class Check>
void forEachPadAndMode(const Shape& shape, Check check) {
  for (const auto pad : reference::kPadTypes) {
    for (const auto mode : reference::kOutputModes) {
      SCOPED_TRACE(testing::Message() << "input " << testing::PrintToString(shape.input) << ", window "
                                      << testing::PrintToString(shape.window) << ", pad " << static_cast<int>(pad)
                                      << ", mode " << static_cast<int>(mode));
      check(MedianOptions{shape.window, pad, mode});
    }
  }
}
