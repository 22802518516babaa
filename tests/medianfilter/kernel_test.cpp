// The nine sector operations, of which a step calls only two.
#include "medianfilter/options.hpp"
#include "nh/medianfilter/median_filter.hpp"
#include "support/instruction_sets.hpp"
#include "support/matchers.hpp"

namespace {

using NH::PadTypeEnum;
using NH::SearchMethodEnum;
using reference::Box;
using reference::Fixed;

const Dims kInput{7, 8};
const Dims kWindow{3, 2};
// Positions of the window's origin in input coordinates, ends included. The origin is at row 1 and
// column 0 of the window, so the window lies wholly within the 7 by 8 input for rows 1 to 5 and
// columns 0 to 6. At row -2 it covers rows -3 to -1 and so misses the input.
const Box kInside{{1, 0}, {5, 6}};
const Box kBoundary{{-1, 0}, {0, 7}};
const Box kOutside{{-6, 0}, {-2, 6}};

// The destination reaches far enough above the input to hold the outside sector.
const Dims kDestination{13, 8};
// The input row that destination row 0 stands for, so an index is the row minus kTop: row 1 is
// written at 7. The 13 rows reach from -6 to 6.
constexpr long kTop = -6;

NH::PlanVector vectorOf(reference::Point point) {
  NH::PlanVector vector;
  vector.allocateArray(2);
  std::copy(point.begin(), point.end(), vector.data());
  return vector;
}

/// Runs the operations over each kind of sector and holds them to `medianOf(samples)`. They write to `data`, whose
/// elements `read()` returns.
template <class T, class Model, class Read, class MedianOf>
void expectTheDefinition(NH::MedianFilterSFun<T, T>& frontEnd, const reference::Padded<Model>& input, const Model& zero,
                         T* data, Read read, MedianOf medianOf) {
  NH::Kernel<T>& kernel = static_cast<NH::MedianFilter<T>&>(*frontEnd.getMedianFilter()).kernel();
  NH::NamedBuffer<T> buffer;
  buffer.borrow(data);
  NH::Output<T> destination(2, buffer);
  destination.resize({kDestination[0], kDestination[1]});
  destination.origin = {kTop, 0};

  const auto check = [&](auto sector, const Box& box, auto compute, auto fullSearch, auto stepSearch) {
    sector.start = vectorOf(box.first);
    sector.end = vectorOf(box.last);
    const Box indices{{box.first[0] - kTop, box.first[1]}, {box.last[0] - kTop, box.last[1]}};
    const auto valueAt = [&](long row, long column) {
      // Compares addresses, so box must be the constant itself and not a copy. The callers pad
      // with 1, so a result of zero differs from the median of a window full of pad values.
      const bool isNotRead = &box == &kOutside && input.pad == PadTypeEnum::Constant;
      return isNotRead ? zero : medianOf(input.window(kWindow, row + kTop - reference::originOf(kWindow[0]), column));
    };

    // Taken before the searches, which must leave the destination as it is. The computation may
    // then change the box alone, and the random content around it shows stray writes.
    Array<Model> expected = read();
    for (const auto method : {SearchMethodEnum::Exhaustive, SearchMethodEnum::CoarseToFine}) {
      reference::Search<Model> search;
      search.run(method, indices, valueAt);
      // The const covers the handle and not its elements, since the kernel writes the position
      // there. The start of -1, -1 is no valid index, so a search that stores nothing is noticed.
      const NH::Location best = vectorOf({-1, -1});
      // Each search begins a new step, just as the reference search is new for each method.
      kernel.setup(NH::setupModeT::BeginStep);
      (kernel.*(method == SearchMethodEnum::Exhaustive ? fullSearch : stepSearch))(sector, destination, best);
      EXPECT_EQ((reference::Point{best[0], best[1]}), search.position);
    }
    EXPECT_THAT(read(), SameBits(expected));

    for (long column = indices.first[1]; column <= indices.last[1]; ++column) {
      for (long row = indices.first[0]; row <= indices.last[0]; ++row) expected(row, column) = valueAt(row, column);
    }
    (kernel.*compute)(sector, destination);
    EXPECT_THAT(read(), SameBits(expected));
  };
  using K = NH::Kernel<T>;
  check(NH::InsideSector{}, kInside, &K::computeInside, &K::fullSearchInside, &K::stepSearchInside);
  check(NH::BoundarySector{}, kBoundary, &K::computeBoundary, &K::fullSearchBoundary, &K::stepSearchBoundary);
  check(NH::OutsideSector{}, kOutside, &K::computeOutside, &K::fullSearchOutside, &K::stepSearchOutside);
}

template <class T>
void expectTheDefinitionWithEveryPad() {
  std::mt19937 random(1);
  forEachInstructionSet([&] {
    for (const auto pad : reference::kPadTypes) {
      MedianFilterDriver<T> driver({kWindow, pad}, randomArray<T>(kInput, random), T{1});
      driver.setup();
      auto destination = randomArray<T>(kDestination, random);
      expectTheDefinition<T, T>(
          driver.filter, {driver.input, pad, T{1}}, T{}, destination.data(), [&] { return destination; },
          [](const auto& samples) { return reference::median(samples); });
    }
  });
}

TEST(MedianKernel, ComputesAndSearchesEverySectorBySelection) { expectTheDefinitionWithEveryPad<double>(); }

TEST(MedianKernel, ComputesAndSearchesEverySectorByCounting) { expectTheDefinitionWithEveryPad<bool>(); }

TEST(MedianKernel, ComputesAndSearchesEverySectorInFixedPoint) {
  // The window has 6 elements, so a median is the mean of the two middle values. Fraction length 1
  // holds its half exactly: 2 and 3 give 2.5, stored as 5.
  const reference::MedianTypes types{exactSpec("in", 8, 0), exactSpec("out", 16, 1), exactSpec("acc", 16, 1)};
  const Fixed padValue(types.input, 1);
  std::mt19937 random(2);
  for (const auto pad : reference::kPadTypes) {
    const auto input = randomArray(types.input, kInput, random);
    FixptMedianFilterDriver driver({kWindow, pad}, types, input, padValue);
    driver.setup();
    FixptArray destination(driver.outputType, types.output, randomArray(types.output, kDestination, random));
    // Writes through the handle land in destination, where read() finds them. The kernel borrows
    // the handle, so it must live until the checks are done.
    const std::unique_ptr<QEMFixpt::Fixpt> handle(destination.newHandle());
    expectTheDefinition<QEMFixpt::Fixpt, Fixed>(
        *driver.filter, {input, pad, padValue}, Fixed(types.output), handle.get(), [&] { return destination.read(); },
        [&](const auto& samples) { return reference::median(samples, types); });
  }
}

}  // namespace
