#pragma once

#include "nh/core/geometry/block.hpp"

namespace NH {

class AnyPlan;

/// A set of positions at which an operation may produce results.
class Region {
 public:
  virtual ~Region() = default;

  /// Shapes the plan's output as the positions that this region shares with `second`.
  virtual void intersect(AnyPlan& plan, const Region& second) const = 0;
  virtual void intersectWithBlock(AnyPlan& plan, const Block& first) const = 0;
  virtual void intersectUnrestricted(AnyPlan& plan) const = 0;

  virtual bool contains(const Block& other) const = 0;
  virtual bool isInsideBlock(const Block& other) const = 0;
  virtual bool isInside(const Region& other) const = 0;
  virtual bool isRestricted() const = 0;
};

/// The positions of one block.
class RestrictedRegion final : public Region {
 public:
  explicit RestrictedRegion(int nDims) : block(nDims) {}

  /// Becomes the region of support: the positions at which `outputMode` places `window` over the data.
  void fitSupport(const Block& window, const IndexVector& dataDims, OutputModeEnum outputMode);

  void intersect(AnyPlan& plan, const Region& second) const override { second.intersectWithBlock(plan, block); }
  void intersectWithBlock(AnyPlan& plan, const Block& first) const override;
  void intersectUnrestricted(AnyPlan& plan) const override;

  bool contains(const Block& other) const override;
  bool isInsideBlock(const Block& other) const override;
  bool isInside(const Region& other) const override { return other.contains(block); }
  bool isRestricted() const override { return true; }

  Block block;
};

/// Every position.
class UnrestrictedRegion final : public Region {
 public:
  void intersect(AnyPlan& plan, const Region& second) const override { second.intersectUnrestricted(plan); }
  void intersectWithBlock(AnyPlan& plan, const Block& first) const override;
  void intersectUnrestricted(AnyPlan& plan) const override;

  bool contains(const Block& /*other*/) const override { return true; }
  bool isInsideBlock(const Block& /*other*/) const override { return false; }
  bool isInside(const Region& other) const override { return !other.isRestricted(); }
  bool isRestricted() const override { return false; }
};

/// How far from the data a pass goes.
enum class SectorMode { InsideOnly, ToBoundary, ToOutside };

constexpr SectorMode sectorModeOf(OutputModeEnum outputMode) {
  return outputMode == OutputModeEnum::Valid ? SectorMode::InsideOnly : SectorMode::ToBoundary;
}

/// The positions of a pass: those that two regions share.
struct Scope {
  const Region* first;
  const Region* second;
  SectorMode sectorMode;
};

}  // namespace NH
