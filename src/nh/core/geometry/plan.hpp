#pragma once

#include <array>
#include <vector>

#include "nh/core/geometry/region.hpp"
#include "nh/core/geometry/sector.hpp"

namespace NH {

class AnyPlan {
 public:
  virtual ~AnyPlan() = default;

  virtual void setup(setupModeT mode) = 0;

  /// Shapes the output. An empty intersection has its origin at `second`.
  virtual void setROIToIntersection(const Block& first, const Block& second) = 0;
  virtual void setROIToBlock(const Block& block) = 0;
  virtual void setROIUnrestricted() = 0;

  /// The object that holds a pass's sector of that kind and number.
  virtual InsideSector& getInsideSector() = 0;
  virtual BoundarySector& getBoundarySector(int index) = 0;
  virtual OutsideSector& getOutsideSector(int index) = 0;
};

/// What a plan cuts up. The operation owns all of it, and may switch the output and the scope between passes.
struct PlanGeometry {
  const TraversableBlock* window;
  const TraversableBlock* input;
  TraversableBlock* output;
  const Scope* scope;
  bool distanceBased;  ///< Whether what a tap reads outside the input depends on where it lies.
};

/// Shapes the output from the scope and cuts its positions into bands. A derived plan provides the memory of the
/// vectors, and the sector objects.
class Plan : public AnyPlan {
 public:
  void setup(setupModeT mode) override;
  void setROIToIntersection(const Block& first, const Block& second) final;
  void setROIToBlock(const Block& block) final;
  void setROIUnrestricted() final {}

  int nDims() const { return geometry.output->nDims(); }
  bool hasInside() const { return !kernelLarger_; }
  bool hasBoundary() const { return geometry.scope->sectorMode != SectorMode::InsideOnly; }
  bool hasOutside() const { return geometry.scope->sectorMode == SectorMode::ToOutside; }

  PlanGeometry geometry;
  std::array<Margins, kBandCount> margins;  ///< By band. Those of the first band hold the memory of all five.
  NamedBuffer<bool> isHgtUpd;               ///< The dimensions whose middle band crosses both edges.
  std::vector<Band> combination;            ///< The bands of the sector that the walk has reached.

  /// The sectors that the last walk has handed out.
  int insideCounter = 0;
  int boundaryCounter = 0;
  int outsideCounter = 0;

  /// The band combinations of each kind, empty ones included.
  int boundaryCount = 0;
  int outsideCount = 0;

 protected:
  /// Raises the size-overflow exception if there are so many dimensions that the combinations cannot be counted.
  /// A plan with a `movingROI` may be given any scope later, so it counts for the widest.
  Plan(const PlanGeometry& planGeometry, bool movingROI);

  /// Calls `visit(buffer, count, name)` for each vector of the plan itself.
  template <class Visit>
  void forEachPlanVector(Visit visit) {
    visit(margins[Inside].width, Index{kBandCount} * nDims(), "mWidth");
    visit(margins[Inside].loc, Index{kBandCount} * nDims(), "mLoc");
    visit(sCnt_, nDims(), "sCnt");
    visit(isHgtUpd, nDims(), "isHgtUpd");
  }

 private:
  void countSectors(bool movingROI);
  void deriveViews();
  void computeBands(int d);

  PlanVector sCnt_;  // Hosts expect this vector; nothing is kept in it.
  bool kernelLarger_;
};

}  // namespace NH
