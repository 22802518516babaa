// What the stand-alone correlation refuses, prints and allocates between construction and destruction.

#include <gmock/gmock.h>

#include <climits>

#include "nh/nh.hpp"
#include "support/allocations.hpp"
#include "support/instruction_sets.hpp"
#include "support/matchers.hpp"
#include "support/standalone_driver.hpp"

namespace {

using NH::OutputModeEnum;
using NH::PadTypeEnum;
using testing::Each;
using testing::StrEq;
using testing::ThrowsMessage;
using Driver = StandAloneDriver<float>;

const std::string kPrefix = "NH::CorrelationStandAlone: ";

// Later tests depend on these numbers: messages quote the extents and origin, the printed text
// quotes 2.5, and elements 5 of the kernel's 12 and 40 of the image's 108 get changed.
reference::NDCorrelation<float> someProblem(PadTypeEnum pad = PadTypeEnum::Constant) {
  std::mt19937 random(1);
  return {randomArray<float>({3, 2, 2}, random),
          {1, 0, 1},
          randomArray<float>({9, 4, 3}, random),
          pad,
          OutputModeEnum::Same,
          2.5f};
}

/// Sound arguments for a test to spoil. Construction touches no elements, so one stands for all.
struct Arguments {
  void construct() {
    const NH::CorrelationStandAlone<float> filter(nDims, kernelDims, imageDims, pad, mode, padValue, origin, kernel,
                                                  image, output);
  }

  // The rows are the kernel's extents, the image's extents and the origin. For nDims = 2 the full
  // output is 7 by 5.
  int entries[3][2] = {{3, 2}, {5, 4}, {1, 0}};
  float element = 1;

  int nDims = 2;
  // These point into the same object, so a copy of Arguments would still refer to the arrays of
  // the original. Spoilers therefore take it by reference.
  int *kernelDims = entries[0], *imageDims = entries[1], *origin = entries[2];
  PadTypeEnum pad = PadTypeEnum::Constant;
  OutputModeEnum mode = OutputModeEnum::Full;
  float *padValue = &element, *kernel = &element, *image = &element, *output = &element;
};

using Spoil = void (*)(Arguments&);

TEST(StandAloneLifeCycle, RejectsMeaninglessArgumentsBeforeItPrints) {
  // Each case spoils one argument of an otherwise valid set, so the message can only concern that
  // one. The upper limit quoted for an origin is the kernel's extent less one: 2 for extent 3, 1
  // for extent 2.
  const std::pair<Spoil, const char*> cases[] = {
      {[](Arguments& a) { a.pad = PadTypeEnum{0}; }, "padType is 0"},
      {[](Arguments& a) { a.pad = PadTypeEnum{5}; }, "padType is 5"},
      {[](Arguments& a) { a.mode = OutputModeEnum{3}; }, "outputMode is 3"},
      {[](Arguments& a) { a.nDims = 0; }, "nDims is 0"},
      {[](Arguments& a) { a.imageDims[1] = -1; }, "imageDims[1] is -1"},
      {[](Arguments& a) { a.kernelDims[1] = 0; }, "kernelDims[1] is 0"},
      {[](Arguments& a) { a.origin[0] = -1; }, "kernelOrigin[0] is -1; expected 0 to 2"},
      {[](Arguments& a) { a.origin[1] = 2; }, "kernelOrigin[1] is 2; expected 0 to 1"},
      {[](Arguments& a) { a.kernelDims = nullptr; }, "kernelDims is null"},
      {[](Arguments& a) { a.imageDims = nullptr; }, "imageDims is null"},
      {[](Arguments& a) { a.origin = nullptr; }, "kernelOrigin is null"},
      {[](Arguments& a) { a.kernel = nullptr; }, "kernelData is null"},
      {[](Arguments& a) { a.image = nullptr; }, "imageData is null"},
      {[](Arguments& a) { a.output = nullptr; }, "outputData is null"},
      {[](Arguments& a) { a.padValue = nullptr; }, "padValue is null"},
  };
  // This driver constructs no filter of its own; it is here to capture what the other
  // constructions print.
  const Driver listener(someProblem());
  for (const auto& [spoil, message] : cases) {
    Arguments arguments;
    spoil(arguments);
    EXPECT_THAT([&] { arguments.construct(); },
                ThrowsMessage<std::invalid_argument>(testing::StartsWith(kPrefix + message)));
  }
  EXPECT_EQ(listener.printed, "");
}

TEST(StandAloneLifeCycle, RejectsArraysOfTwoToThe31Elements) {
  // Each product reaches at least 2 to the 31 although no such memory exists, so the check must
  // come before any element is touched. 65536 * 65536 is 2 to the 32, which would wrap to 0 in 32
  // bits. In the second case the image has 2 to the 29 times 4 elements, but the valid output,
  // with 3 columns, stays below the limit. In the last, INT_MAX - 1 + 3 - 1 is INT_MAX + 1.
  const Spoil cases[] = {
      [](Arguments& a) { a.imageDims[0] = a.imageDims[1] = 1 << 16; },
      [](Arguments& a) { a.imageDims[0] = 1 << 29, a.mode = OutputModeEnum::Valid; },  // The image alone.
      [](Arguments& a) { a.kernelDims[0] = 1 << 30, a.mode = OutputModeEnum::Same; },  // The kernel alone.
      [](Arguments& a) { a.imageDims[0] = INT_MAX - 1, a.nDims = 1; },                 // The output alone.
  };
  for (const Spoil spoil : cases) {
    Arguments arguments;
    spoil(arguments);
    EXPECT_THROW(arguments.construct(), NH::SizeOverflow);
  }
}

TEST(StandAloneLifeCycle, RejectsMoreDimensionsThanItsSectorsCanBeCountedIn) {
  // All extents are 1, so the element counts cannot be what overflows. With up to three sectors
  // along each dimension, 3 to the 19 is 1162261467 and fits an int, but 3 to the 20 is 3486784401
  // and does not.
  Dims ones(20, 1), origin(20, 0);
  float value = 0;
  EXPECT_THROW(NH::CorrelationStandAlone<float>(20, ones.data(), ones.data(), PadTypeEnum::Circular,
                                                OutputModeEnum::Same, nullptr, origin.data(), &value, &value, &value),
               NH::SizeOverflow);
}

TEST(StandAloneLifeCycle, PrintsThePadValueOnceForEveryPadType) {
  for (const PadTypeEnum pad : reference::kPadTypes) {
    Driver driver(someProblem(pad));
    driver.run();
    EXPECT_EQ(driver.printed, "ALLOCATOR Pad Value: 2.500000 \n");
  }

  // A null pad value is accepted when the pad type is not Constant, and it is printed as zero.
  const Driver listener(someProblem());
  Arguments withoutValue;
  withoutValue.pad = PadTypeEnum::Circular;
  withoutValue.padValue = nullptr;
  withoutValue.construct();
  EXPECT_EQ(listener.printed, "ALLOCATOR Pad Value: 0.000000 \n");
}

TEST(StandAloneLifeCycle, ReadsTheDataAfreshButThePadValueOnce) {
  forEachInstructionSet([] {
    Driver driver(someProblem());
    driver.run();
    // The first round invokes again without set-up and the second sets up first; the outcome must
    // follow the same rule in both.
    for (const bool setsUpAgain : {false, true}) {
      driver.problem.kernel.values[5] += 1;
      driver.problem.image.values[40] += 1;
      // The reference needs the value that the filter read originally, so 2.5 is put back before
      // computing the expectation. Only then does it become 7, which would alter the output if the
      // filter read it again.
      driver.problem.padValue = 2.5f;
      const Array<float> expected = reference::correlateND(driver.problem);
      driver.problem.padValue = 7;
      if (setsUpAgain) driver.filter->setup();
      driver.filter->invoke();
      EXPECT_THAT(driver.output, SameBits(expected));
    }
  });
}

TEST(StandAloneLifeCycle, RefusesCallsOutOfOrderAndRecovers) {
  Driver driver(someProblem());
  const auto setup = [&] { driver.filter->setup(); };
  const auto invoke = [&] { driver.filter->invoke(); };
  const auto refuses = [](const std::string& text) { return ThrowsMessage<std::logic_error>(StrEq(kPrefix + text)); };
  driver.construct();
  EXPECT_THAT(invoke, refuses("invoke was called before set-up"));
  setup();

  // The filter was given pointers to these entries, so changing one in place is visible to it. The
  // texts quote the values from someProblem and those values plus one.
  const std::pair<int*, std::string> changes[] = {
      {&driver.problem.kernel.dims[0], "kernelDims[0] had changed from 3 to 4"},
      {&driver.problem.image.dims[2], "imageDims[2] had changed from 3 to 4"},
      {&driver.problem.origin[1], "kernelOrigin[1] had changed from 0 to 1"},
  };
  for (const auto& [entry, change] : changes) {
    ++*entry;
    EXPECT_THAT(invoke, refuses("invoke was called after " + change));
    EXPECT_THAT(setup, refuses("setup was called after " + change));
    // Restoring the entry keeps the next message about its own change, and leaves the dimensions
    // as they were at set-up for the final invoke.
    --*entry;
  }
  // A refused invoke must not have written any element before it threw.
  EXPECT_THAT(driver.output.values, Each(Driver::kUnwritten));

  // No new set-up is made here, so the refusals must have left the earlier one usable.
  invoke();
  EXPECT_THAT(driver.output, SameBits(reference::correlateND(driver.problem)));
}

TEST(StandAloneLifeCycle, LendsItsAllocator) {
  Driver driver(someProblem());
  driver.construct();
  NH::NamedBuffer<float> buffer;
  driver.filter->getAllocator()->allocate(buffer, 3);
  // Memory from the allocator has to arrive zeroed, since nothing writes to the buffer first.
  EXPECT_THAT(std::vector(buffer.data(), buffer.data() + 3), Each(0));
}

TEST(StandAloneLifeCycle, InvokeAllocatesNothing) {
  forEachInstructionSet([] {
    for (const PadTypeEnum pad : reference::kPadTypes) {
      Driver driver(someProblem(pad));
      driver.construct();
      // Set-up has to allocate at least once; this also shows that the counter works, without
      // which the zero expected of invoke would prove little.
      EXPECT_GT(allocationsOf([&] { driver.filter->setup(); }), 0);
      EXPECT_EQ(allocationsOf([&] { driver.filter->invoke(); }), 0);
    }
  });
}

}  // namespace
