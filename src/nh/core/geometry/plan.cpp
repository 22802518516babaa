/*
 * Works out where a plan's output lies and cuts it, dimension by dimension, into bands by how the
 * window meets the input there. The constructor counts the sector combinations; setup() redoes the
 * geometry, in which the scope's regions call back into the setROI methods and computeBands()
 * turns the resulting block into margins. The views of the bands have to be derived before margins
 * can be written.
 */
#include "nh/core/geometry/plan.hpp"

#include <algorithm>

#include "nh/core/errors.hpp"
#include "nh/core/memory/size_overflow.hpp"

namespace NH {
namespace {

void requireMemory(const PlanVector& vector) {
  if (vector.data() == nullptr) rejectCall("NH::Plan", "setup", "before the plan's work vectors were bound");
}

}  // namespace

Plan::Plan(const PlanGeometry& planGeometry, bool movingROI)
    : geometry(planGeometry),
      combination(nDims()),
      kernelLarger_(anyDimExceeds(geometry.window->dims, geometry.input->dims)) {
  countSectors(movingROI);
}

void Plan::countSectors(bool movingROI) {
  const auto combinationsOf = [this](Index bands) { return numElements(IndexVector(nDims(), bands)); };
  const bool inside = movingROI || hasInside();
  const bool outside = movingROI || hasOutside();
  if (movingROI || hasBoundary()) {
    const Index mixed = geometry.distanceBased && outside ? nDims() * combinationsOf(2) : 0;
    // In two dimensions three bands give 9 combinations. The all-inside one is left out if an
    // inside sector can exist; under a larger window it is walked as a boundary sector, so it
    // stays counted.
    boundaryCount = checkedIntCount(combinationsOf(3) + mixed - (inside ? 1 : 0));
  }
  if (outside) outsideCount = std::max(static_cast<int>(combinationsOf(kBandCount)) - boundaryCount - 1, 0);
}

void Plan::setup(setupModeT mode) {
  if (mode == setupModeT::DeriveViews) deriveViews();
  if (!reshapes(mode) && mode != setupModeT::BeginStep) return;

  requireMemory(margins[HighOutside].width);
  kernelLarger_ = anyDimExceeds(geometry.window->dims, geometry.input->dims);
  // The regions answer through one of the setROI calls, which may rewrite the output's origin and
  // dims. computeBands() reads both, so it has to come last.
  geometry.scope->first->intersect(*this, *geometry.scope->second);
  geometry.output->update();
  for (int d = 0; d < nDims(); ++d) computeBands(d);
}

// All five bands share one allocation, band after band: with two dimensions HighBoundary, number
// 2, starts at entry 4.
void Plan::deriveViews() {
  const Margins& all = margins[Inside];
  requireMemory(all.width);
  for (Index band = 1; band < kBandCount; ++band) {
    margins[band].width.borrow(all.width.data() + band * nDims());
    margins[band].loc.borrow(all.loc.data() + band * nDims());
  }
}

void Plan::setROIToIntersection(const Block& first, const Block& second) {
  Block& output = *geometry.output;
  bool empty = false;
  for (int d = 0; d < nDims(); ++d) {
    output.origin[d] = std::max(first.loc[d], second.loc[d]);
    output.dims[d] = std::min(first.loc[d] + first.dims[d], second.loc[d] + second.dims[d]) - output.origin[d];
    empty = empty || output.dims[d] <= 0;
  }
  if (empty) output.origin = second.loc;
}

void Plan::setROIToBlock(const Block& block) {
  geometry.output->origin = block.loc;
  geometry.output->dims = block.dims;
}

// Take input and output positions 0 to 9 and a window of three taps with loc -1: entry is 1, exit
// 11 and reach 2, so LowBoundary is [0, 1), Inside [1, 9) and HighBoundary [9, 10).
void Plan::computeBands(int d) {
  const Index begin = geometry.output->origin[d];
  // An empty intersection can leave a negative extent, and std::clamp needs begin <= end.
  const Index end = begin + std::max<Index>(geometry.output->dims[d], 0);
  const auto clip = [&](Index position) { return std::clamp(position, begin, end); };

  // The positions at which the window's first tap, or its last, enters the input and leaves it.
  const Index entry = geometry.input->origin[d] - geometry.window->loc[d];
  const Index exit = entry + geometry.input->dims[d];
  const Index reach = geometry.window->end[d];
  const Index firstEnters = clip(entry);
  const Index lastLeaves = clip(exit - reach);
  // A window without taps has its last tap before its first, and no boundary bands.
  const Index lastEnters = std::min(clip(entry - reach), firstEnters);
  const Index firstLeaves = std::max(clip(exit), lastLeaves);

  isHgtUpd[d] = lastLeaves < firstEnters;
  // If the last tap leaves before the first enters, the positions between the two cross both
  // edges, and sorting keeps the band's width from going negative.
  const auto [middleBegin, middleEnd] = std::minmax(firstEnters, lastLeaves);

  const auto setBand = [&](Band band, Index from, Index to) {
    margins[band].loc[d] = static_cast<std::int32_t>(from);
    margins[band].width[d] = static_cast<std::int32_t>(to - from);
  };
  setBand(LowOutside, begin, lastEnters);
  setBand(LowBoundary, lastEnters, middleBegin);
  setBand(Inside, middleBegin, middleEnd);
  setBand(HighBoundary, middleEnd, firstLeaves);
  setBand(HighOutside, firstLeaves, end);
}

}  // namespace NH
