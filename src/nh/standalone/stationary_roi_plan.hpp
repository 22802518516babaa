#pragma once

#include <vector>

#include "nh/core/geometry/plan.hpp"
#include "nh/core/memory/allocator.hpp"

namespace NH {

/// The plan of an output that stays where it is. It walks the bands once, when set-up reshapes, and keeps the sectors:
/// only those that hold positions, which in many dimensions are few of the 3ⁿ.
class StationaryROIPlan final : public Plan {
 public:
  StationaryROIPlan(Allocator& allocator, const PlanGeometry& planGeometry);

  void setup(setupModeT mode) override;

  /// A number that is asked for the first time gets a new object, which may move the others.
  InsideSector& getInsideSector() override { return insideSector_; }
  BoundarySector& getBoundarySector(int index) override;
  OutsideSector& getOutsideSector(int index) override;

  /// Calls `visit(sector)` for the sectors that set-up has built.
  template <class Visit>
  void forEachSector(Visit visit) const {
    if (insideCounter > 0) visit(insideSector_);
    for (int i = 0; i < boundaryCounter; ++i) visit(boundarySectors_[i]);
    for (int i = 0; i < outsideCounter; ++i) visit(outsideSectors_[i]);
  }

 private:
  template <class SectorKind>
  SectorKind& sectorAt(std::vector<SectorKind>& sectors, int index);

  Allocator& allocator_;
  InsideSector insideSector_;
  std::vector<BoundarySector> boundarySectors_;
  std::vector<OutsideSector> outsideSectors_;
};

}  // namespace NH
