/*
 * Walks the combinations of one band per dimension, skips those without positions and hands each
 * of the others to a visitor as a sector. An odometer writes the current combination into the
 * plan; handOver() then fills a sector object from the margins, raises the counter of its kind and
 * calls visit(). The plan must be set up first, because its margins steer the walk, and it can
 * serve only one walk at a time, because it holds the combination and the counters.
 */
#include "nh/core/geometry/sector_walk.hpp"

#include <algorithm>

namespace NH {
namespace {

using BandSet = unsigned;
constexpr BandSet kInside = 1U << Inside;
constexpr BandSet kBoundary = 1U << LowBoundary | 1U << HighBoundary;
constexpr BandSet kOutside = 1U << LowOutside | 1U << HighOutside;
constexpr BandSet kLow = 1U << LowBoundary | 1U << LowOutside;
constexpr BandSet kHigh = 1U << HighBoundary | 1U << HighOutside;

constexpr bool isIn(int band, BandSet bands) { return (bands >> band & 1U) != 0; }

bool usesAny(const Plan& plan, BandSet bands) {
  return std::any_of(plan.combination.begin(), plan.combination.end(), [=](Band band) { return isIn(band, bands); });
}

/// An odometer whose digit d, the first the fastest, runs over those of `bandsOf(d)` that hold positions.
template <class BandsOf, class Visit>
void forEachCombination(Plan& plan, BandsOf bandsOf, Visit visit) {
  // A digit that finds no further band keeps its value and reports false, which is the carry.
  const auto turn = [&](int d, int from) {
    for (int band = from; band < kBandCount; ++band) {
      if (isIn(band, bandsOf(d)) && plan.margins[band].width[d] > 0) {
        plan.combination[d] = static_cast<Band>(band);
        return true;
      }
    }
    return false;
  };
  for (int d = 0; d < plan.nDims(); ++d) {
    // One dimension without a usable band makes every box empty, so nothing is visited.
    if (!turn(d, 0)) return;
  }
  for (int d = 0; d < plan.nDims();) {
    visit();
    // Digits that run out go back to their first band and the next dimension advances. Once the
    // last has run out, d equals nDims(), which ends the outer loop too.
    for (d = 0; d < plan.nDims() && !turn(d, plan.combination[d] + 1); ++d) turn(d, 0);
  }
}

auto everywhere(BandSet bands) {
  return [bands](int /*d*/) { return bands; };
}

/// Makes `sector` reach, in dimension d, from the start of the band `low` to the end of the band `high`.
void span(const Plan& plan, Sector& sector, int d, Band low, Band high) {
  sector.start[d] = plan.margins[low].loc[d];
  // The end is inclusive: a band at 9 of width 1 runs from 9 to 9.
  sector.end[d] = plan.margins[high].loc[d] + (plan.margins[high].width[d] - 1);
}

void span(const Plan& plan, OuterSector& sector, int d, Band low, Band high) {
  // The cast picks the overload above; without it this one would call itself.
  span(plan, static_cast<Sector&>(sector), d, low, high);
  // Dimension 0 starts both lists afresh, so callers must go through the dimensions upwards from
  // 0.
  if (d == 0) sector.preEdgeCount = sector.postEdgeCount = 0;
  const auto crosses = [&](Band band, BandSet side) { return band == Inside ? plan.isHgtUpd[d] : isIn(band, side); };
  if (crosses(low, kLow)) sector.preEdgeDims[sector.preEdgeCount++] = d;
  if (crosses(high, kHigh)) sector.postEdgeDims[sector.postEdgeCount++] = d;
}

template <class SectorKind>
void handOver(const Plan& plan, SectorKind& sector, int& counter, SectorVisitor& visitor) {
  for (int d = 0; d < plan.nDims(); ++d) span(plan, sector, d, plan.combination[d], plan.combination[d]);
  ++counter;
  visitor.visit(sector);
}

void handOverAsBoundary(Plan& plan, SectorVisitor& visitor) {
  handOver(plan, plan.getBoundarySector(plan.boundaryCounter), plan.boundaryCounter, visitor);
}

void handOverAsOutside(Plan& plan, SectorVisitor& visitor) {
  handOver(plan, plan.getOutsideSector(plan.outsideCounter), plan.outsideCounter, visitor);
}

void traverseInsideSector(Plan& plan, SectorVisitor& visitor) {
  forEachCombination(plan, everywhere(kInside),
                     [&] { handOver(plan, plan.getInsideSector(), plan.insideCounter, visitor); });
}

void traverseBoundarySectors(Plan& plan, SectorVisitor& visitor) {
  forEachCombination(plan, everywhere(kInside | kBoundary), [&] {
    // Without an inside sector the all-middle combination crosses edges, so it goes out here.
    if (usesAny(plan, kBoundary) || !plan.hasInside()) handOverAsBoundary(plan, visitor);
  });
}

void traverseOutsideSectors(Plan& plan, SectorVisitor& visitor) {
  forEachCombination(plan, everywhere(kInside | kOutside), [&] {
    if (usesAny(plan, kOutside)) handOverAsOutside(plan, visitor);
  });
}

/// The combinations of outside with boundary bands, grouped by their first outside dimension.
template <class HandOver>
void traverseMixedSectors(Plan& plan, SectorVisitor& visitor, HandOver handOverAs) {
  for (int pivot = 0; pivot < plan.nDims(); ++pivot) {
    // Below the pivot no outside band is allowed, and at the pivot nothing else, so a combination
    // turns up under one pivot only. In two dimensions each pivot gives 4 mixed boxes if all bands
    // hold positions, 8 together.
    const auto bandsOf = [pivot](int d) { return (d != pivot ? kInside | kBoundary : 0) | (d >= pivot ? kOutside : 0); };
    forEachCombination(plan, bandsOf, [&] {
      if (usesAny(plan, kBoundary)) handOverAs(plan, visitor);
    });
  }
}

}  // namespace

void traverseSectors(Plan& plan, SectorVisitor& visitor) {
  plan.insideCounter = plan.boundaryCounter = plan.outsideCounter = 0;
  if (plan.hasInside()) traverseInsideSector(plan, visitor);
  if (plan.hasBoundary()) traverseBoundarySectors(plan, visitor);
  if (!plan.hasOutside()) return;
  if (plan.geometry.distanceBased) traverseMixedSectors(plan, visitor, handOverAsBoundary);
  traverseOutsideSectors(plan, visitor);
  if (!plan.geometry.distanceBased) traverseMixedSectors(plan, visitor, handOverAsOutside);
}

void traverseAsOneSector(Plan& plan, SectorVisitor& visitor) {
  BoundarySector& sector = plan.getBoundarySector(0);
  for (int d = 0; d < plan.nDims(); ++d) {
    // Where a boundary band is empty, the box starts or ends with the middle one. That works even
    // if the middle is empty: its end, loc - 1, is then the last position of LowBoundary.
    const auto orMiddle = [&](Band band) { return plan.margins[band].width[d] > 0 ? band : Inside; };
    span(plan, sector, d, orMiddle(LowBoundary), orMiddle(HighBoundary));
  }
  plan.insideCounter = plan.outsideCounter = 0;
  plan.boundaryCounter = 1;
  visitor.visit(sector);
}

}  // namespace NH
