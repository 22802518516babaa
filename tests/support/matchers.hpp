#pragma once

#include <gmock/gmock.h>

#include "support/array.hpp"

/// Matches an Array with the same elements, to the bit.
MATCHER_P(SameBits, expected, "") {
  if (arg.values.size() != expected.values.size()) return false;
  for (std::size_t i = 0; i < arg.values.size(); ++i) {
    if (sameBits(arg.values[i], expected.values[i])) continue;
    *result_listener << "whose element " << i << " is " << arg.values[i] << ", not " << expected.values[i];
    return false;
  }
  return true;
}
