// What the stand-alone correlation computes.

#include <gmock/gmock.h>

#include "korvin/korvin.hpp"
#include "nh/nh.hpp"
#include "support/instruction_sets.hpp"
#include "support/matchers.hpp"
#include "support/standalone_driver.hpp"

namespace {

using NH::OutputModeEnum;
using NH::PadTypeEnum;
using reference::NDCorrelation;
using testing::PrintToString;

struct Shape {
  Dims image;
  Dims kernel;
  Dims origin;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing parameterised case
// names its dimensions instead of dumping the bytes of the struct.
void PrintTo(const Shape& shape, std::ostream* out) {
  *out << "image " << PrintToString(shape.image) << ", kernel " << PrintToString(shape.kernel) << ", origin "
       << PrintToString(shape.origin);
}

/// Calls `check(problem)` with random data of that shape, for every pad type and output mode.
template <class T, class Check>
void forEachProblem(const Shape& shape, Values kind, Check check) {
  // The fixed seed lets a failure be reproduced by running the test again.
  std::mt19937 random(1);
  for (const PadTypeEnum pad : reference::kPadTypes) {
    for (const OutputModeEnum mode : reference::kOutputModes) {
      SCOPED_TRACE(testing::Message() << "pad " << static_cast<int>(pad) << ", mode " << static_cast<int>(mode));
      // Braced initialisation evaluates from left to right, so kernel, image and pad value are
      // drawn from the generator in the same order on every compiler. Plain function arguments
      // would not promise that.
      check(NDCorrelation<T>{randomArray<T>(shape.kernel, random, kind), shape.origin,
                             randomArray<T>(shape.image, random, kind), pad, mode, randomValue<T>(random, kind)});
    }
  }
}

template <class T>
void expectOutput(const NDCorrelation<T>& problem, const Array<T>& expected) {
  // A new driver is built for each instruction set, so nothing chosen during construction or
  // set-up under one set is carried into the next.
  forEachInstructionSet([&] { EXPECT_THAT(StandAloneDriver<T>(problem).run(), SameBits(expected)); });
}

template <class T>
void expectTheDefinition(const NDCorrelation<T>& problem) {
  expectOutput(problem, reference::correlateND(problem));
}

/// `dims`, with `filler` between its entries.
Dims spreadOver19(const Dims& dims, int filler) {
  // Takes at most three entries, because entry d lands at index 9 * d: {9, 3, 4} with filler 1
  // puts 9 at index 0, 3 at 9 and 4 at 18, the last of the 19. A fourth entry would be written
  // past the end.
  Dims spread(19, filler);
  for (std::size_t d = 0; d < dims.size(); ++d) spread[9 * d] = dims[d];
  return spread;
}

// Each origin entry must lie between 0 and the kernel's extent less one. Several kernels are
// longer than the image: with extent 11 and origin 7 over 2 elements, the window at position 0
// covers -7 to 3 and so crosses both edges at once.
const Shape kShapes[] = {
    {{1}, {1}, {0}},
    {{37}, {4}, {3}},
    {{5}, {5}, {0}},
    {{2}, {11}, {7}},
    {{1100}, {3}, {1}},  // More than one strip of the vector loop.
    {{19, 9}, {3, 4}, {0, 3}},
    {{1, 35}, {1, 5}, {0, 1}},
    {{3, 8}, {9, 2}, {6, 0}},
    {{17, 5, 4}, {3, 2, 3}, {2, 0, 1}},
    {{6, 5, 2}, {2, 1, 7}, {1, 0, 5}},
    {{1, 20, 3}, {1, 3, 2}, {0, 2, 0}},
    {{1, 1, 9}, {1, 1, 4}, {0, 0, 1}},
    {{9, 3, 4, 5}, {2, 2, 3, 2}, {0, 1, 2, 0}},
    {{2, 2, 1, 2}, {3, 4, 3, 5}, {2, 1, 0, 3}},
    {spreadOver19({9, 3, 4}, 1), spreadOver19({2, 3, 2}, 1), spreadOver19({1, 2, 0}, 0)},  // 3²⁵ overflows an int.
};

class StandAloneShapes : public testing::TestWithParam<Shape> {};
INSTANTIATE_TEST_SUITE_P(, StandAloneShapes, testing::ValuesIn(kShapes));

TEST_P(StandAloneShapes, MatchTheDefinition) {
  for (const Values kind : {Values::Ordinary, Values::Special}) {
    forEachProblem<float>(GetParam(), kind, expectTheDefinition<float>);
    forEachProblem<double>(GetParam(), kind, expectTheDefinition<double>);
  }
}

// These expectations do not come from the reference implementation, so they would also expose a
// mistake that it shares with the filter.
TEST(StandAlone, GivesSumsWorkedOutByHand) {
  using Line = Array<double>;
  // The weights 1, 10 and 100 keep the samples apart as decimal digits, the first sample being the
  // units. With origin 1, the window at position 0 reads 1 (padding), 1, 2, which gives 1 + 10 +
  // 200 = 211.
  const Line ramp({4}, {1, 2, 3, 4}), digits({3}, {1, 10, 100});
  expectOutput({digits, {1}, ramp, PadTypeEnum::Replicate, OutputModeEnum::Same, 0}, Line({4}, {211, 321, 432, 443}));
  expectOutput({digits, {0}, ramp, PadTypeEnum::Replicate, OutputModeEnum::Same, 0}, Line({4}, {321, 432, 443, 444}));
  // Only 4 - 3 + 1 = 2 windows fit inside the image, so neither the padding nor the origin affects
  // these sums.
  expectOutput({digits, {2}, ramp, PadTypeEnum::Circular, OutputModeEnum::Valid, 0}, Line({2}, {321, 432}));
  // Full has 4 + 3 - 1 = 6 positions. The first window holds two pad values and the image's 1,
  // giving 111; the last holds 4 and two pad values, giving 4 + 10 + 100 = 114.
  expectOutput({digits, {1}, ramp, PadTypeEnum::Constant, OutputModeEnum::Full, 1},
               Line({6}, {111, 211, 321, 432, 143, 114}));

  const Line three({3}, {1, 2, 3}), ones({5}, 1.0);
  // Mirroring repeats the edge element, so the window at position 0 reads 2, 1, 1, 2, 3 and sums
  // to 9. Wrapping round in the next case reads 2, 3, 1, 2, 3 there and sums to 11.
  expectOutput({ones, {2}, three, PadTypeEnum::Symmetric, OutputModeEnum::Same, 0}, Line({3}, {9, 10, 11}));
  expectOutput({ones, {2}, three, PadTypeEnum::Circular, OutputModeEnum::Same, 0}, Line({3}, {11, 10, 9}));
}

TEST(StandAlone, ASumOfNegativeZerosIsPositive) {
  // Each product is -0. A sum that starts from +0 stays +0, while one that starts from the first
  // product would end as -0, which differs in its sign bit.
  const Array<float> kernel({2, 2, 2}, -1.0f), zeros({9, 3, 3}, 0.0f);
  expectOutput({kernel, {0, 0, 0}, zeros, PadTypeEnum::Constant, OutputModeEnum::Same, 0}, zeros);
}

TEST(StandAlone, AnEmptyImageIsAllPadding) {
  for (const Shape& shape :
       {Shape{{0}, {3}, {1}}, {{9, 0, 2}, {2, 3, 2}, {0, 2, 1}}, {{9, 2, 0}, {2, 1, 3}, {1, 0, 0}}}) {
    SCOPED_TRACE(PrintToString(shape));
    forEachProblem<float>(shape, Values::Ordinary, [](const NDCorrelation<float>& problem) {
      // Full is the mode that needs samples from beyond the edges here, and without an image
      // element the pad types other than Constant have nothing to copy.
      if (problem.pad == PadTypeEnum::Constant || problem.mode != OutputModeEnum::Full) {
        expectTheDefinition(problem);
      } else {
        EXPECT_THROW(StandAloneDriver<float>(problem).construct(), std::invalid_argument);
      }
    });
  }
}

TEST(StandAlone, TakesAKernelTooLargeForTheVectorLoops) {
  std::mt19937 random(1);
  // The kernel has 18000 elements, and the 32 output positions need 576000 products.
  const NDCorrelation<double> problem{randomArray<double>({1, 9000, 2}, random),
                                      {0, 17, 1},
                                      randomArray<double>({8, 2, 2}, random),
                                      PadTypeEnum::Constant,
                                      OutputModeEnum::Same,
                                      0.5};
  EXPECT_THAT(StandAloneDriver<double>(problem).run(), SameBits(reference::correlateND(problem)));
}

template <class T>
void expectTheHostFiltersBits(NDCorrelation<T> problem) {
  Array<T> expected(reference::outputDims(problem.image.dims, problem.kernel.dims, problem.mode));
  KorvStruct block;
  NH::ConvCorrSFun<T, T, T> filter(&block, 2, problem.kernel.dims.data(), 2, problem.image.dims.data(), problem.pad,
                                   problem.mode, NH::AlgorithmModeEnum::Correlation, NH::NormEnum::Plain, false);
  // This has to follow the constructor, since the filter supplies the allocator, and it comes
  // before setup and computeOutputs.
  korvin::createWorkVectors(block, *filter.getAllocator());
  filter.setup(problem.kernel.data(), problem.image.data(), expected.data(), &problem.padValue, false);
  filter.computeOutputs();
  expectOutput(problem, expected);
}

TEST(StandAlone, AgreesWithTheHostFilterInTwoDimensions) {
  // The host filter is not told the origin, so these must equal the one it uses: (extent - 1) / 2
  // rounded down, as in 12 to 5, 8 to 3 and 4 to 1.
  for (const Shape& shape : {Shape{{21, 10}, {3, 4}, {1, 1}}, {{13, 14}, {12, 11}, {5, 5}}, {{3, 6}, {8, 3}, {3, 1}}}) {
    SCOPED_TRACE(PrintToString(shape));
    forEachProblem<float>(shape, Values::Ordinary, expectTheHostFiltersBits<float>);
    forEachProblem<double>(shape, Values::Ordinary, expectTheHostFiltersBits<double>);
  }
}

}  // namespace
