#pragma once

#include "nh/core/geometry/plan.hpp"

namespace NH {

class AllocatorSFun;

/// The plan of the host's filters, whose region may move from step to step. It has one sector object of each kind,
/// refilled as the walk goes, and keeps all its vectors in the host's work memory.
class MovingROIPlan final : public Plan {
 public:
  MovingROIPlan(AllocatorSFun& allocator, const PlanGeometry& planGeometry);

  void setup(setupModeT mode) override;

  InsideSector& getInsideSector() override { return insideSector_; }
  BoundarySector& getBoundarySector(int /*index*/) override { return boundarySector_; }
  OutsideSector& getOutsideSector(int /*index*/) override { return outsideSector_; }

 private:
  template <class Visit>
  void forEachWorkVector(Visit visit);

  AllocatorSFun& allocator_;
  InsideSector insideSector_;
  BoundarySector boundarySector_;
  OutsideSector outsideSector_;
};

}  // namespace NH
