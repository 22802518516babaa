#pragma once

#include <string>

#include "workload.hpp"

/// One row of the table.
struct Comparison {
  enum class Goal {
    Ahead,   ///< The peer's time over ours is at least the target.
    Within,  ///< Our time over the peer's is at most the target.
  };

  std::string work;
  std::function<Workload()> ours;
  std::string peerName;
  std::function<Workload()> peer;
  Goal goal;
  double target;
};

/// With `tiny`, every image is just large enough to prove that the benchmark runs.
std::vector<Comparison> comparisons(bool tiny);
