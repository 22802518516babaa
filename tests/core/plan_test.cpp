/*
 * Tests how a plan splits the output positions of a sliding window into boxes, by whether the
 * window lies inside the data, crosses its edge or misses it. A Planner builds the plan from
 * extents alone, restarts it for each walk and records the sectors that the traversal hands to its
 * visit methods. Random cases are compared with a count made index by index, while small fixed
 * cases pin down the order of the sectors, the stored bands, the number of combinations and the
 * intersection of regions near the limits of int.
 */
#include <gmock/gmock.h>

#include <climits>
#include <map>

#include "nh/core/geometry/moving_roi_plan.hpp"
#include "nh/core/geometry/sector_walk.hpp"
#include "nh/core/memory/allocator_sfun.hpp"
#include "nh/core/memory/size_overflow.hpp"
#include "support/window_reference.hpp"

namespace NH {
namespace {

using testing::ElementsAre;

// The order matters: WalksTheBandsInAFixedOrder uses the value as an index into "IBO".
enum class Kind { Inside, Boundary, Outside };

struct Seen {
  Kind kind;
  // Both start and end belong to the sector. The edge lists hold the numbers of the dimensions in
  // which the window leaves the data, and stay empty for an inside sector.
  IndexVector start, end, preEdges, postEdges;
};

/// A plan over geometry alone, whose scope is the region of support and everything else.
struct Planner : private SectorVisitor {
  // The plan receives pointers to blocks whose extents are filled in only here, so all of them
  // must be set before setup. The work vectors must exist and their pointers be updated before
  // Bind, and DeriveViews comes last.
  Planner(const IndexVector& windowDims, const IndexVector& inputDims, OutputModeEnum mode, bool distanceBased = false)
      : nDims(static_cast<int>(inputDims.size())),
        scope{&support, &everything, sectorModeOf(mode)},
        plan(allocator, {&window, &input, &output, &scope, distanceBased}) {
    window.resize(windowDims);
    input.resize(inputDims);
    for (int d = 0; d < nDims; ++d) window.loc[d] = -windowOrigin(windowDims[d]);
    support.fitSupport(window, inputDims, mode);
    korvin::createWorkVectors(block, allocator);
    allocator.updatePointers();
    plan.setup(setupModeT::Bind);
    plan.setup(setupModeT::DeriveViews);
  }

  // Changes the scope that the plan already points to, so it takes effect at the next walk(). The
  // scope keeps only the address of `first`, which must outlive that walk.
  void restrictTo(const Region& first, const IndexVector& loc, const IndexVector& dims, SectorMode sectorMode) {
    roi.block.loc = loc;
    roi.block.dims = dims;
    scope = {&first, &roi, sectorMode};
  }

  std::vector<Seen> walk(void (*traverse)(Plan&, SectorVisitor&) = traverseSectors) {
    seen.clear();
    // BeginStep runs again for each walk, because restrictTo may have changed the scope since the
    // last one.
    plan.setup(setupModeT::BeginStep);
    traverse(plan, *this);
    return seen;
  }

  // Members are built in this order: nDims sizes the blocks and regions, the allocator needs the
  // block, and the plan comes last because it takes the addresses of the others.
  int nDims;
  KorvStruct block;
  AllocatorSFun allocator{block};
  TraversableBlock window{nDims}, input{nDims}, output{nDims};
  RestrictedRegion support{nDims}, roi{nDims};
  UnrestrictedRegion everything;
  Scope scope;
  MovingROIPlan plan;

 private:
  static IndexVector copy(const PlanVector& vector, int count) { return {vector.data(), vector.data() + count}; }
  void note(Kind kind, const OuterSector& s) {
    seen.push_back({kind, copy(s.start, nDims), copy(s.end, nDims), copy(s.preEdgeDims, s.preEdgeCount),
                    copy(s.postEdgeDims, s.postEdgeCount)});
  }
  void visit(const InsideSector& s) override {
    seen.push_back({Kind::Inside, copy(s.start, nDims), copy(s.end, nDims), {}, {}});
  }
  void visit(const BoundarySector& s) override { note(Kind::Boundary, s); }
  void visit(const OutsideSector& s) override { note(Kind::Outside, s); }

  std::vector<Seen> seen;
};

// Visits the box from `start` to `end`, both included, with the first dimension running fastest:
// {0, 0} to {1, 1} gives {0, 0}, {1, 0}, {0, 1}, {1, 1}. A box whose end lies before its start in
// some dimension has no index at all.
template <class Visit>
void forEachIndex(const IndexVector& start, const IndexVector& end, Visit visit) {
  for (std::size_t d = 0; d < start.size(); ++d) {
    if (end[d] < start[d]) return;
  }
  IndexVector at = start;
  for (std::size_t d = 0; d < at.size();) {
    visit(at);
    // Counts up like an odometer: a dimension that passes its end returns to its start and carries
    // into the next. The outer loop goes on while some dimension could advance; once all have
    // wrapped, d equals the number of dimensions and it ends.
    for (d = 0; d < at.size() && ++at[d] > end[d]; ++d) at[d] = start[d];
  }
}

/// The sectors must cover the box from `first` to `last` once, and say truly where each window leaves the data.
void expectExactCover(Planner& planner, const IndexVector& first, const IndexVector& last) {
  std::map<IndexVector, int> visits, expected;
  for (const Seen& sector : planner.walk()) {
    forEachIndex(sector.start, sector.end, [&](const IndexVector& at) {
      // Counted before the assertions, which leave only this lambda when they fail. The final
      // comparison of the maps then finds indices that were missed, visited twice or visited
      // outside the box.
      ++visits[at];
      IndexVector below, beyond;
      bool missesData = false;
      for (int d = 0; d < planner.nDims; ++d) {
        const Index firstTap = at[d] - reference::originOf(static_cast<int>(planner.window.dims[d]));
        const Index lastTap = firstTap + planner.window.dims[d] - 1;
        if (firstTap < 0) below.push_back(d);
        if (lastTap >= planner.input.dims[d]) beyond.push_back(d);
        // With an input extent of 0 one of the two conditions holds for any window, so each window
        // misses the data.
        missesData = missesData || lastTap < 0 || firstTap >= planner.input.dims[d];
      }
      ASSERT_EQ(sector.preEdges, below);
      ASSERT_EQ(sector.postEdges, beyond);
      ASSERT_EQ(sector.kind == Kind::Inside, below.empty() && beyond.empty());
      // A distance-based plan may hand over a window that misses the data as a boundary sector, so
      // there only the kind Outside says anything about missesData. Otherwise the two must agree
      // both ways.
      if (sector.kind == Kind::Outside || !planner.plan.geometry.distanceBased) {
        ASSERT_EQ(sector.kind == Kind::Outside, missesData);
      }
    });
  }
  forEachIndex(first, last, [&](const IndexVector& at) { expected[at] = 1; });
  ASSERT_EQ(visits, expected);
}

TEST(Plan, SectorsCoverEveryOutputOnceAndNameTheEdgesTheyCross) {
  std::mt19937 random(7);
  const auto between = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
  for (int round = 0; round < 3000 && !HasFailure(); ++round) {
    const int nDims = 1 + round % 3;
    const OutputModeEnum mode = reference::kOutputModes[between(0, 2)];
    IndexVector window, input, first, last, roiLoc, roiDims, roiLast;
    for (int d = 0; d < nDims; ++d) {
      // Windows may be longer than the input, and the input may be empty. Regions of interest may
      // start before it, end after it or have extents of 0 and -1, which must give no sectors.
      const int k = between(1, 7), n = between(0, 5), origin = reference::originOf(k);
      window.push_back(k);
      input.push_back(n);
      first.push_back(reference::firstTap(k, origin, mode) + origin);
      last.push_back(first[d] + reference::outputDims({n}, {k}, mode)[0] - 1);
      roiLoc.push_back(between(-7, 6));
      roiDims.push_back(between(-1, 13));
      roiLast.push_back(roiLoc[d] + roiDims[d] - 1);
    }
    SCOPED_TRACE(testing::PrintToString(std::tuple(window, input, static_cast<int>(mode), roiLoc, roiDims)));
    Planner planner(window, input, mode, between(0, 1) == 1);
    expectExactCover(planner, first, last);

    // With an unrestricted first region the walk must cover just the region of interest, however
    // far it lies from the data.
    planner.restrictTo(planner.everything, roiLoc, roiDims, SectorMode::ToOutside);
    expectExactCover(planner, roiLoc, roiLast);

    planner.restrictTo(planner.support, roiLoc, roiDims, sectorModeOf(mode));
    for (int d = 0; d < nDims; ++d) {
      first[d] = std::max(first[d], roiLoc[d]);
      last[d] = std::min(last[d], roiLast[d]);
    }
    expectExactCover(planner, first, last);
    // An empty intersection takes its origin from the region of interest, so first and last would
    // not describe it. The count is the one left by the walk just made.
    if (planner.output.count == 0) continue;
    const Seen whole = planner.walk(traverseAsOneSector).at(0);
    EXPECT_EQ(std::tie(whole.start, whole.end), std::tie(first, last));
  }
}

TEST(Plan, WalksTheBandsInAFixedOrder) {
  const auto orderOf = [](bool distanceBased) {
    Planner planner({3, 3}, {10, 10}, OutputModeEnum::Same, distanceBased);
    planner.restrictTo(planner.everything, {-3, -3}, {16, 16}, SectorMode::ToOutside);
    // Names each band by its first index. A window of 3 on 10 elements lies inside at 1 to 8,
    // crosses the front edge at -1 and 0 and the back edge at 9 and 10, and misses the data from
    // -3 and from 11 on.
    const std::map<Index, char> bandAt{{1, '0'}, {-1, '1'}, {9, '2'}, {-3, '3'}, {11, '4'}};
    std::string order;
    for (const Seen& s : planner.walk())
      order += {"IBO"[static_cast<int>(s.kind)], bandAt.at(s.start[0]), bandAt.at(s.start[1]), ' '};
    return order;
  };
  const std::string near = "I00 B10 B20 B01 B11 B21 B02 B12 B22 ", far = "O30 O40 O03 O33 O43 O04 O34 O44 ";
  EXPECT_EQ(orderOf(false), near + far + "O31 O41 O32 O42 O13 O23 O14 O24 ");
  // The distance-based plan turns the eight sectors that miss the data in one dimension and cross
  // an edge in the other into boundary sectors, and walks them before the rest.
  EXPECT_EQ(orderOf(true), near + "B31 B41 B32 B42 B13 B23 B14 B24 " + far);
}

TEST(Plan, KeepsItsBandsInTheHostsWorkVectors) {
  Planner planner({3, 7}, {10, 4}, OutputModeEnum::Same);
  planner.walk();
  // The second argument serves only to name the element type. It must match what the record
  // stores, as the data is read through an untyped pointer.
  const auto contents = [&](const char* name, auto element) {
    const WorkRecord& record = *planner.allocator.workRecords().at(name);
    const auto* data = static_cast<const decltype(element)*>(record.data);
    return std::vector<int>(data, data + record.count);
  };
  // Each pair is one band in both dimensions: middle, front edge, back edge, then the two beyond
  // the data, which are empty under Same. In the second dimension the window of 7 is longer than
  // the 4 elements, so its middle band, 1 and 2, crosses both edges; isHgtUpd is set there alone.
  EXPECT_THAT(contents("mLoc", 0), ElementsAre(1, 1, 0, 0, 9, 3, 0, 0, 10, 4));
  EXPECT_THAT(contents("mWidth", 0), ElementsAre(8, 2, 1, 1, 1, 1, 0, 0, 0, 0));
  EXPECT_THAT(contents("isHgtUpd", false), ElementsAre(0, 1));
}

TEST(Plan, CountsItsBandCombinationsUpTo13Dimensions) {
  const auto countsOf = [](int nDims, bool distanceBased) {
    const Planner planner(IndexVector(nDims, 1), IndexVector(nDims, 1), OutputModeEnum::Valid, distanceBased);
    return std::pair(planner.plan.boundaryCount, planner.plan.outsideCount);
  };
  // Five bands per dimension give 5^n combinations, one of them inside. For two dimensions 3^2 - 1
  // = 8 touch the data in both and 25 - 9 = 16 do not. 5^13 is 1220703125 and fits in an int,
  // while 5^14 is 6103515625 and does not.
  EXPECT_EQ(countsOf(1, true), std::pair(4, 0));
  EXPECT_EQ(countsOf(2, false), std::pair(8, 16));
  EXPECT_EQ(countsOf(3, true), std::pair(50, 74));
  EXPECT_NO_THROW(countsOf(13, true));
  EXPECT_THROW(countsOf(14, false), SizeOverflow);
}

TEST(Regions, IntersectAndContainWithoutOverflow) {
  Planner planner({3, 3}, {10, 10}, OutputModeEnum::Valid);
  const auto outputFor = [&](const IndexVector& loc, const IndexVector& dims) {
    planner.restrictTo(planner.support, loc, dims, SectorMode::InsideOnly);
    planner.walk();
    // Asking about the region and asking about its block must give the same answer.
    EXPECT_EQ(planner.roi.isInside(planner.support), planner.roi.isInsideBlock(planner.support.block));
    return std::tuple(planner.output.origin, planner.output.count, planner.roi.isInside(planner.support));
  };
  EXPECT_EQ(outputFor({1, 8}, {8, 1}), std::tuple(IndexVector{1, 8}, 8, true));
  // The support spans 1 to 8 in both dimensions, so 6 · 2 = 12 positions remain. The end of the
  // first dimension, 3 + INT_MAX, would overflow an int.
  EXPECT_EQ(outputFor({3, 2}, {INT_MAX, 2}), std::tuple(IndexVector{3, 2}, 12, false));
  // An empty intersection lies at the region of interest, in every dimension.
  EXPECT_EQ(outputFor({INT_MAX, -5}, {INT_MAX, 9}), std::tuple(IndexVector{INT_MAX, -5}, 0, false));
  EXPECT_EQ(outputFor({INT_MIN, 1}, {INT_MAX, 1}), std::tuple(IndexVector{INT_MIN, 1}, 0, false));

  EXPECT_TRUE(planner.roi.isInside(planner.everything));
  EXPECT_TRUE(planner.everything.isInside(planner.everything));
  EXPECT_FALSE(planner.everything.isInside(planner.support));
  EXPECT_FALSE(planner.everything.isInsideBlock(planner.support.block));

  // Neither region has bounds to offer, and the origin still reads as the previous walk left it.
  planner.scope = {&planner.everything, &planner.everything, SectorMode::InsideOnly};
  planner.walk();
  EXPECT_THAT(planner.output.origin, ElementsAre(INT_MIN, 1));
}

}  // namespace
}  // namespace NH
