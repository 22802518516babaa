#pragma once

#include <map>
#include <string>
#include <utility>

#include "korvin/range_log.hpp"

/// Saved ranges in a form that tests can compare and print.
using Ranges = std::map<std::string, std::pair<double, double>>;

inline Ranges asPairs(const korvin::SavedRanges& saved) {
  Ranges ranges;
  for (const auto& [name, range] : saved) ranges[name] = {range.min, range.max};
  return ranges;
}
