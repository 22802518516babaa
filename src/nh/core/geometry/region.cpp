/*
 * Settles which positions two regions share by double dispatch: the first region passes itself to
 * the second, and the second, knowing both kinds, calls the matching setROI method of the plan.
 * Blocks can also be tested for containment, and fitSupport() derives a block from the window and
 * the data.
 */
#include "nh/core/geometry/region.hpp"

#include "nh/core/geometry/plan.hpp"

namespace NH {
namespace {

bool liesIn(const Block& inner, const Block& outer) {
  for (int d = 0; d < inner.nDims(); ++d) {
    if (inner.loc[d] < outer.loc[d] || inner.loc[d] + inner.dims[d] > outer.loc[d] + outer.dims[d]) return false;
  }
  return true;
}

}  // namespace

void RestrictedRegion::fitSupport(const Block& window, const IndexVector& dataDims, OutputModeEnum outputMode) {
  for (int d = 0; d < block.nDims(); ++d) {
    const Range positions = computeOutputExtent(dataDims[d], {window.loc[d], window.dims[d]}, outputMode);
    block.loc[d] = positions.start;
    block.dims[d] = positions.extent;
  }
}

void RestrictedRegion::intersectWithBlock(AnyPlan& plan, const Block& first) const {
  // The order matters: an empty intersection takes its origin from the second block.
  plan.setROIToIntersection(first, block);
}

void RestrictedRegion::intersectUnrestricted(AnyPlan& plan) const { plan.setROIToBlock(block); }

bool RestrictedRegion::contains(const Block& other) const { return liesIn(other, block); }

bool RestrictedRegion::isInsideBlock(const Block& other) const { return liesIn(block, other); }

void UnrestrictedRegion::intersectWithBlock(AnyPlan& plan, const Block& first) const { plan.setROIToBlock(first); }

void UnrestrictedRegion::intersectUnrestricted(AnyPlan& plan) const { plan.setROIUnrestricted(); }

}  // namespace NH
