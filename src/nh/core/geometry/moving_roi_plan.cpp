/*
 * Places the vectors of the plan and its three sectors in the host's work memory. One function
 * lists them all, so the constructor declares exactly those that the Bind stage later binds. The
 * host creates the memory between the two, so the vectors have no content to rely on before Bind.
 */
#include "nh/core/geometry/moving_roi_plan.hpp"

#include "nh/core/memory/allocator_sfun.hpp"

namespace NH {

// The order decides the suffixes that the vectors of a block's second plan get.
template <class Visit>
void MovingROIPlan::forEachWorkVector(Visit visit) {
  // The base plan's vectors come first; each sector vector after them has one entry per dimension.
  forEachPlanVector(visit);
  visit(insideSector_.start, nDims(), "inSStart");
  visit(insideSector_.end, nDims(), "inSEnd");
  visit(boundarySector_.start, nDims(), "bSStart");
  visit(boundarySector_.end, nDims(), "bSEnd");
  visit(boundarySector_.preEdgeDims, nDims(), "bSPreEdg");
  visit(boundarySector_.postEdgeDims, nDims(), "bSPstEdg");
  visit(outsideSector_.start, nDims(), "oSStart");
  visit(outsideSector_.end, nDims(), "oSecEnd");
  visit(outsideSector_.preEdgeDims, nDims(), "oSPreEdg");
  visit(outsideSector_.postEdgeDims, nDims(), "oSPstEdg");
}

MovingROIPlan::MovingROIPlan(AllocatorSFun& allocator, const PlanGeometry& planGeometry)
    : Plan(planGeometry, /*movingROI=*/true), allocator_(allocator) {
  forEachWorkVector([&](auto& buffer, Index count, const char* name) {
    allocator_.declareWorkVector(buffer, count, name, /*callerFlag=*/1);
  });
}

void MovingROIPlan::setup(setupModeT mode) {
  Plan::setup(mode);
  if (mode == setupModeT::Bind) {
    forEachWorkVector([&](auto& buffer, Index /*count*/, const char* /*name*/) { allocator_.bindWorkVector(buffer); });
  }
}

}  // namespace NH
