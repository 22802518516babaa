#include "nh/standalone/stationary_roi_plan.hpp"

#include <utility>

#include "nh/core/geometry/sector_walk.hpp"

namespace NH {
namespace {

/// The walk fills the plan's own sector objects, so there is nothing left to do with them.
class LeaveInPlan final : public SectorVisitor {
 public:
  void visit(const InsideSector& /*sector*/) override {}
  void visit(const BoundarySector& /*sector*/) override {}
  void visit(const OutsideSector& /*sector*/) override {}
};

}  // namespace

StationaryROIPlan::StationaryROIPlan(Allocator& allocator, const PlanGeometry& planGeometry)
    : Plan(planGeometry, /*movingROI=*/false), allocator_(allocator) {
  forEachPlanVector([&](auto& buffer, Index count, const char* /*name*/) { allocator_.allocate(buffer, count); });
  allocator_.allocate(insideSector_.start, nDims());
  allocator_.allocate(insideSector_.end, nDims());
}

void StationaryROIPlan::setup(setupModeT mode) {
  Plan::setup(mode);
  if (!reshapes(mode)) return;
  LeaveInPlan visitor;
  traverseSectors(*this, visitor);
}

template <class SectorKind>
SectorKind& StationaryROIPlan::sectorAt(std::vector<SectorKind>& sectors, int index) {
  while (static_cast<int>(sectors.size()) <= index) {
    // Whole before it is kept, so that a set-up that has run out of memory can be tried again.
    SectorKind sector;
    for (PlanVector* vector : {&sector.start, &sector.end, &sector.preEdgeDims, &sector.postEdgeDims}) {
      allocator_.allocate(*vector, nDims());
    }
    sectors.push_back(std::move(sector));
  }
  return sectors[index];
}

BoundarySector& StationaryROIPlan::getBoundarySector(int index) { return sectorAt(boundarySectors_, index); }

OutsideSector& StationaryROIPlan::getOutsideSector(int index) { return sectorAt(outsideSectors_, index); }

}  // namespace NH
