// A pass walks a plan's sectors and gives each to the kernel operation for its kind.
#pragma once

#include "nh/core/geometry/sector_walk.hpp"
#include "nh/core/kernel/kernel.hpp"

namespace NH {

/// Calls one of three member functions of a kernel, with the sector and then the same further arguments.
template <class Call, class Inside, class Boundary, class Outside>
class KernelVisitor final : public SectorVisitor {
 public:
  KernelVisitor(Call call, Inside inside, Boundary boundary, Outside outside)
      : call_(call), inside_(inside), boundary_(boundary), outside_(outside) {}

  void visit(const InsideSector& sector) override { call_(inside_, sector); }
  void visit(const BoundarySector& sector) override { call_(boundary_, sector); }
  void visit(const OutsideSector& sector) override { call_(outside_, sector); }

 private:
  Call call_;
  Inside inside_;
  Boundary boundary_;
  Outside outside_;
};

/// Writes the value of every position of the plan's output.
template <class T>
void computePass(Plan& plan, Kernel<T>& kernel, const Output<T>& output) {
  using K = Kernel<T>;
  KernelVisitor visitor([&](auto operation, const auto& sector) { (kernel.*operation)(sector, output); },
                        &K::computeInside, &K::computeBoundary, &K::computeOutside);
  if (plan.hasBoundary() && !plan.hasOutside() && kernel.prefersOneSector()) {
    traverseAsOneSector(plan, visitor);
  } else {
    traverseSectors(plan, visitor);
  }
}

/// Leaves in `best` the indices, within the plan's output, of the smallest value that the search finds.
template <class T>
void searchPass(Plan& plan, Kernel<T>& kernel, const Output<T>& output, SearchMethodEnum method, const Location& best) {
  using K = Kernel<T>;
  const auto call = [&](auto operation, const auto& sector) { (kernel.*operation)(sector, output, best); };
  auto visitor = method == SearchMethodEnum::Exhaustive
                     ? KernelVisitor(call, &K::fullSearchInside, &K::fullSearchBoundary, &K::fullSearchOutside)
                     : KernelVisitor(call, &K::stepSearchInside, &K::stepSearchBoundary, &K::stepSearchOutside);
  traverseSectors(plan, visitor);
}

}  // namespace NH
