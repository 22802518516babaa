// The objects behind the stand-alone entry, where its results cannot tell whether they do their jobs.

#include <gmock/gmock.h>

#include <numeric>
#include <string>

#include "nh/standalone/correlation.hpp"
#include "support/instruction_sets.hpp"
#include "support/matchers.hpp"
#include "support/window_reference.hpp"

namespace {

using namespace NH;
using testing::ElementsAre;

/// An operation that is set up over zeros, for the output of the same size.
struct Operation {
  // The parameters are moved into members first, because the shape keeps to the members' storage.
  // Views are derived before initialisation, and both wait until the three buffers hold memory.
  Operation(Dims image, Dims kernel, Dims kernelOrigin)
      : imageDims(std::move(image)), kernelDims(std::move(kernel)), origin(std::move(kernelOrigin)) {
    kernelData.allocateArray(countOf(kernelDims));
    imageData.allocateArray(countOf(imageDims));
    outputData.allocateArray(countOf(imageDims));
    correlation.setup(setupModeT::DeriveViews);
    correlation.setup(setupModeT::Initialize);
  }

  /// Each as its ranges of positions, with '<' and '>' where its windows cross the low and the high edge.
  std::vector<std::string> sectors() {
    std::vector<std::string> texts;
    correlation.getPlan()->forEachSector([&](const auto& sector) {
      std::vector<std::string> ranges;
      for (std::size_t d = 0; d < origin.size(); ++d) {
        // Both ends are inclusive, so "9:9" is a single position.
        ranges.push_back(std::to_string(sector.start[d]) + ":" + std::to_string(sector.end[d]));
      }
      // The lambda is instantiated for each sector type, and the edge lists are read only for
      // types derived from OuterSector. The test must be made at compile time, or the other types
      // would have to have those members too.
      if constexpr (std::is_base_of_v<OuterSector, std::decay_t<decltype(sector)>>) {
        for (int i = 0; i < sector.preEdgeCount; ++i) ranges[sector.preEdgeDims[i]] += '<';
        for (int i = 0; i < sector.postEdgeCount; ++i) ranges[sector.postEdgeDims[i]] += '>';
      }
      std::string& text = texts.emplace_back();
      for (const std::string& range : ranges) text += (text.empty() ? "" : " ") + range;
    });
    return texts;
  }

  // Members are initialised in the order of declaration: the shape takes pointers into the extents
  // and origin, and the correlation takes the allocator, shape and buffers. Moving the shape above
  // the extents would have it read unconstructed vectors.
  Dims imageDims, kernelDims, origin;
  Allocator allocator;
  NamedBuffer<double> kernelData, imageData, outputData;
  CorrelationShape shape{static_cast<int>(origin.size()), kernelDims.data(), origin.data(), imageDims.data(),
                         OutputModeEnum::Same};
  Correlation<double> correlation{"test", allocator, shape, PadTypeEnum::Replicate, kernelData, imageData, outputData};
};

TEST(StationaryROIPlan, KeepsTheSectorsThatHoldPositions) {
  // With origin 0 a window reads its own position and the next, so only row 9 and column 7 cross
  // an edge, and only the high one.
  EXPECT_THAT(Operation({10, 8}, {2, 2}, {0, 0}).sectors(),
              ElementsAre("0:8 0:6", "9:9> 0:6", "0:8 7:7>", "9:9> 7:7>"));
  // Position 1 covers -1 to 3 and crosses both edges, while 0 covers -2 to 2 and 2 covers 0 to 4.
  // No window fits inside, so no inner sector is listed.
  EXPECT_THAT(Operation({3}, {5}, {2}).sectors(), ElementsAre("1:1<>", "0:0<", "2:2>"));
  EXPECT_THAT(Operation({4, 0}, {3, 3}, {1, 1}).sectors(), ElementsAre());
}

TEST(StationaryROIPlan, HasTheSameSectorsAfterEverySetupMode) {
  // One operation goes through all the modes, so sectors left over from an earlier set-up would
  // show up as duplicates.
  Operation operation({10}, {3}, {1});
  for (int mode = 0; mode <= 7; ++mode) {
    operation.correlation.setup(setupModeT{mode});
    EXPECT_THAT(operation.sectors(), ElementsAre("1:8", "0:0<", "9:9>")) << "mode " << mode;
  }
}

// The general path would hide a fast path that always declines; without sectors it writes nothing.
TEST(Correlation, TakesTheFastPathWhereverThereAreVectors) {
  forEachInstructionSet([] {
    Operation operation({9, 4, 3}, {3, 2, 2}, {1, 0, 1});
    Plan& plan = *operation.correlation.getPlan();
    // With no sectors to visit, the general path leaves the marker 1 in place. The fast path
    // computes from zeros and overwrites it with 0, so the marker tells which of them ran.
    plan.insideCounter = plan.boundaryCounter = 0;
    operation.outputData[0] = 1;
    operation.correlation.compute();
    EXPECT_EQ(operation.outputData[0] == 0, simd::available());
  });
}

/// A 2 × 2 kernel over a 3 × 2 image, at positions that reach further out than those of any output mode.
class FarPositions : public testing::TestWithParam<PadTypeEnum> {
 protected:
  FarPositions() {
    // The buffers use the arrays' own storage, so what the operation writes appears directly in
    // result.
    kernelData.borrow(kernel.data());
    imageData.borrow(image.data());
    outputData.borrow(result.data());
    window.resize({2, 2});
    input.dataBlock.resize({3, 2});
    *input.padValue = 0.5;
    // Result element (0, 0) stands for position (-4, -3), and the positions run to (5, 4). The
    // reference loop below subtracts the same 4 and 3, so the two must change together.
    region.block.loc = {-4, -3};
    region.block.dims = {result.rows(), result.columns()};
    plan.setup(setupModeT::DeriveViews);
    plan.setup(setupModeT::Initialize);

    const reference::Padded<double> padded{image, GetParam(), 0.5};
    for (int column = 0; column < expected.columns(); ++column) {
      for (int row = 0; row < expected.rows(); ++row) {
        const auto samples = padded.window(kernel.dims, row - 4, column - 3);
        expected(row, column) = std::inner_product(samples.begin(), samples.end(), kernel.values.begin(), 0.0);
      }
    }
  }

  // Weights of 1, 10, 100 and 1000 make a sample that is read from the wrong place, or in the
  // wrong order, change the sum.
  Array<double> kernel{{2, 2}, {1, 10, 100, 1000}}, image{{3, 2}, {1, 2, 3, 4, 5, 6}};
  // No sum can be -1, because the samples and weights are all positive, so a position that is
  // never written is noticed.
  Array<double> result{{10, 8}, -1.0}, expected = result;

  Allocator allocator;
  NamedBuffer<double> kernelData, imageData, outputData;
  TraversableDataBlock<double> window{2, kernelData};
  PadExtendedInput<double, double> input{allocator, 2, imageData, GetParam()};
  Output<double> output{2, outputData};
  RestrictedRegion region{2};
  UnrestrictedRegion everywhere;
  Scope scope{&region, &everywhere, SectorMode::ToOutside};
  // The plan takes the addresses of the blocks and the scope, so it is declared after them.
  StationaryROIPlan plan{allocator, {&window, &input.dataBlock, &output, &scope, input.isDistanceBased()}};
};
INSTANTIATE_TEST_SUITE_P(, FarPositions, testing::ValuesIn(reference::kPadTypes));

TEST_P(FarPositions, OutsideSectorsReadThePadding) {
  // Without this, the comparison could pass although no outside sector was ever run.
  ASSERT_GT(plan.outsideCounter, 0);
  using Kernel = TerminalKernelWithIterator<CorrelationAlgorithm<double>>;
  LoopIterator(Kernel(window, input)).run(plan, output);
  EXPECT_THAT(result, SameBits(expected));
}

}  // namespace
