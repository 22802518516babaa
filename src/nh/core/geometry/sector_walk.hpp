// The walk that turns a plan's bands into sectors.
#pragma once

#include "nh/core/geometry/plan.hpp"

namespace NH {

class SectorVisitor {
 public:
  virtual void visit(const InsideSector& sector) = 0;
  virtual void visit(const BoundarySector& sector) = 0;
  virtual void visit(const OutsideSector& sector) = 0;

 protected:
  ~SectorVisitor() = default;
};

/// Hands over every sector that is not empty and that the plan's scope reaches: the inside one, the boundary ones, then
/// those outside. The order is fixed, since it settles a search's ties.
void traverseSectors(Plan& plan, SectorVisitor& visitor);

/// Hands over the inside and boundary positions together, as one boundary sector. The output must not be empty.
void traverseAsOneSector(Plan& plan, SectorVisitor& visitor);

}  // namespace NH
