#pragma once

#include <utility>

#include "nh/standalone/nd_iterator.hpp"
#include "nh/standalone/stationary_roi_plan.hpp"
#include "nh/standalone/while_loop.hpp"

namespace NH {

/// Binds a kernel to the loop over the output positions.
template <class TKernel>
class LoopIterator {
 public:
  explicit LoopIterator(TKernel kernel) : kernel_(std::move(kernel)), positions_(kernel_.input().nDims()) {}

  /// Writes the kernel's value for every position of the plan's sectors.
  void run(const StationaryROIPlan& plan, const Output<typename TKernel::Value>& output) {
    plan.forEachSector([&](const auto& sector) {
      positions_.run(kernel_.input(), output, sector, [&](const IndexVector& position, const IndexVector& inOutput) {
        elementAt(output, inOutput) = kernel_.valueAt(sector, position);
      });
    });
  }

 private:
  TKernel kernel_;
  WhileLoop<StorageOrderIterator> positions_;
};

}  // namespace NH
