// The sector operations that no convolution front end calls: the searches, and the passes outside the data.

#include "nh/convcorr/conv_corr.hpp"
#include "support/conv_corr_reference.hpp"
#include "support/fixpt_array.hpp"
#include "support/instruction_sets.hpp"
#include "support/matchers.hpp"

namespace {

using NH::NormEnum;
using NH::PadTypeEnum;
using NH::SearchMethodEnum;
using QEMFixpt::Fixpt;
using reference::Box;
using reference::Point;

// Added to a data index this gives an output index: for an input of 3 by 1 the output is 17 by 15,
// and the first sample belongs to output position (7, 7).
constexpr int kMargin = 7;

Dims withMargins(const Dims& dims) { return {dims[0] + 2 * kMargin, dims[1] + 2 * kMargin}; }

/// A convolution whose plan is pointed at a region that reaches `kMargin` beyond the data on every side.
template <class TKernel, class TIn, class TOut>
class WideScope : NH::SectorVisitor {
 public:
  // The order in the body matters. The buffers get their pointers and the region its bounds first,
  // then the work vectors are created and their pointers updated, then the plan is turned to the
  // wide scope, and only then do the set-up modes run. The pad value comes last. The arrays stay
  // the caller's and have to live as long as this object.
  WideScope(NH::AllocatorSFun& allocator, PadTypeEnum pad, NormEnum norm, const Dims& kernelDims, TKernel* kernel,
            const Dims& inputDims, TIn* input, TOut* output, const TIn* padValue)
      : kernelDims_{kernelDims[0], kernelDims[1]},
        inputDims_{inputDims[0], inputDims[1]},
        operation_({"test", allocator, kernelDims_, inputDims_, NH::OutputModeEnum::Same},
                   {pad, NH::KernelOrder::Convolution, norm}, {kernelBuffer_, inputBuffer_, outputBuffer_}) {
    kernelBuffer_.borrow(kernel);
    inputBuffer_.borrow(input);
    outputBuffer_.borrow(output);
    locationBuffer_.borrow(location_);
    // For an input of 21 by 14 the block starts at (-7, -7) and covers 35 by 28 positions.
    region_.block.loc = {-kMargin, -kMargin};
    region_.block.dims = {withMargins(inputDims)[0], withMargins(inputDims)[1]};
    korvin::createWorkVectors(allocator.block(), allocator);
    allocator.updatePointers();
    // The plan now points into this object, so the object has to stay where it was built: a copy's
    // plan would still point at the scope of the original.
    operation_.plan().geometry.scope = &scope_;
    for (const auto mode : {NH::setupModeT::Bind, NH::setupModeT::DeriveViews, NH::setupModeT::Initialize}) {
      operation_.setup(mode);
    }
    operation_.setPadValue(padValue, true);
  }

  // Begins no step itself. checkAllSectorOperations calls it after the searches, which have run
  // BeginStep on the same plan.
  void compute() { NH::computePass(operation_.plan(), operation_.kernel(), operation_.output()); }

  // The position arrives through `location_`, which `locationBuffer_` borrows, and is counted from
  // the corner of the wide region, not from the data.
  Point search(SearchMethodEnum method) {
    operation_.setup(NH::setupModeT::BeginStep);
    NH::searchPass(operation_.plan(), operation_.kernel(), operation_.output(), method, locationBuffer_);
    return {location_[0], location_[1]};
  }

  /// Searches a sector that ends before it starts.
  Point searchNothing(SearchMethodEnum method) {
    NH::InsideSector& sector = operation_.plan().getInsideSector();
    // Bounds are inclusive. Rows 2 to 1 are none, although columns 2 to 2 are one, so a single
    // empty dimension has to be enough to stop the search.
    sector.start[0] = sector.start[1] = sector.end[1] = 2;
    sector.end[0] = 1;
    // No position is negative, so -9 can only survive if the search leaves the location alone when
    // it compares nothing.
    location_[0] = location_[1] = -9;
    auto& kernel = operation_.kernel();
    // Called on the kernel directly, because searchPass would walk the plan's own sectors instead
    // of this empty one.
    method == SearchMethodEnum::Exhaustive ? kernel.fullSearchInside(sector, operation_.output(), locationBuffer_)
                                           : kernel.stepSearchInside(sector, operation_.output(), locationBuffer_);
    return {location_[0], location_[1]};
  }

  /// In the output's indices and in the order of the walk, each with whether it is an outside sector.
  std::vector<std::pair<Box, bool>> sectors() {
    sectors_.clear();
    NH::traverseSectors(operation_.plan(), *this);
    return sectors_;
  }

 private:
  // Only sectors wholly outside the data are marked, because checkAllSectorOperations treats just
  // those specially under constant padding.
  void visit(const NH::InsideSector& sector) override { note(sector, false); }
  void visit(const NH::BoundarySector& sector) override { note(sector, false); }
  void visit(const NH::OutsideSector& sector) override { note(sector, true); }
  void note(const NH::Sector& s, bool outside) {
    // Moves the bounds from data indices to output indices: a start of -7 becomes 0. Both ends
    // stay inclusive.
    sectors_.push_back(
        {{{s.start[0] + kMargin, s.start[1] + kMargin}, {s.end[0] + kMargin, s.end[1] + kMargin}}, outside});
  }

  // The extents and buffers are declared before `operation_` because its initializer uses them,
  // and members are initialized in the order of declaration.
  NH::IndexVector kernelDims_, inputDims_;
  NH::NamedBuffer<TKernel> kernelBuffer_;
  NH::NamedBuffer<TIn> inputBuffer_;
  NH::NamedBuffer<TOut> outputBuffer_;
  std::int32_t location_[2] = {};
  NH::Location locationBuffer_;
  NH::RestrictedRegion region_{2};
  // Both pointers name the same region, so changing `region_` changes the two together.
  NH::Scope scope_{&region_, &region_, NH::SectorMode::ToOutside};
  NH::ConvCorr<TKernel, TIn, TOut> operation_;
  std::vector<std::pair<Box, bool>> sectors_;
};

/// The values over the wide region: those of a valid convolution of the input with its padding written out.
template <class Sums, class TKernel, class TIn>
auto expectedValues(const Sums& sums, PadTypeEnum pad, NormEnum norm, const Array<TKernel>& kernel,
                    const Array<TIn>& input, const TIn& padValue) {
  // The padded array is as large as a full convolution of the wide region, so that a valid one
  // gives back exactly the wide region. With a kernel of 3 by 2 and an input of 21 by 14, the wide
  // region is 35 by 28, the padded array 37 by 29, and the valid result 35 by 28 again.
  Array<TIn> padded(reference::outputDims(withMargins(input.dims), kernel.dims, NH::OutputModeEnum::Full), padValue);
  // The window begins before the data by the margin plus the kernel's origin, which puts the first
  // valid result at data index (-7, -7).
  padded.values = reference::Padded<TIn>{input, pad, padValue}.window(
      padded.dims, -kMargin - reference::originOf(kernel.rows()), -kMargin - reference::originOf(kernel.columns()));
  return reference::convCorr(sums, {pad, NH::OutputModeEnum::Valid, NH::AlgorithmModeEnum::Convolution, norm}, kernel,
                             padded, padValue, sums.zero());
}

/// Runs both searches and then the pass. `values` are those of the windows, which the searches compare before
/// `sums.output` converts them.
template <class Scope, class Sums, class T, class ReadOutput>
void checkAllSectorOperations(Scope& scope, const Sums& sums, PadTypeEnum pad, Array<T> values, ReadOutput readOutput) {
  // `values` is a private copy: it is changed here for the outside sectors and again below by the
  // conversion, while the caller uses its own for the next instruction set.
  for (const auto& [box, isOutside] : scope.sectors()) {
    if (!isOutside || pad != PadTypeEnum::Constant) continue;
    // Wholly in constant padding no window is read: the position takes the input's constant, which is zero.
    for (long column = box.first[1]; column <= box.last[1]; ++column) {
      // The last row is inclusive, hence the + 1. One fill per column is enough because the rows
      // of a column lie next to each other.
      std::fill(&values(box.first[0], column), &values(box.last[0], column) + 1, sums.zero());
    }
  }
  // Taken before the searches, which may report a position but must not write to the output.
  const Array<T> untouched = readOutput();
  for (const auto method : {SearchMethodEnum::Exhaustive, SearchMethodEnum::CoarseToFine}) {
    reference::Search<T> search;
    // The reference goes through the sectors in the order of the walk and carries its best value
    // from one to the next, so that equal values in different sectors are decided as in the real
    // search.
    for (const auto& sector : scope.sectors()) search.run(method, sector.first, values);
    EXPECT_EQ(scope.search(method), search.position);
    EXPECT_EQ(scope.searchNothing(method), (Point{-9, -9}));
  }
  EXPECT_THAT(readOutput(), SameBits(untouched));
  scope.compute();
  // Converted only now: the searches above had to be compared with the unconverted sums.
  for (T& value : values.values) value = sums.output(value);
  EXPECT_THAT(readOutput(), SameBits(values));
}

/// Calls `check(kernelDims, inputDims, pad, norm)`, for a kernel that fits the input and one that does not.
template <class Check>
void forEachCase(Check check) {
  // The second kernel is too large in one dimension only: its 6 rows exceed the input's 3, while
  // its 4 columns fit into 9.
  const std::pair<Dims, Dims> shapes[] = {{{3, 2}, {21, 14}}, {{6, 4}, {3, 9}}};
  for (const auto& [kernel, input] : shapes) {
    for (const auto pad : reference::kPadTypes) {
      for (const auto norm : {NormEnum::Plain, NormEnum::Normalized}) check(kernel, input, pad, norm);
    }
  }
}

template <class Mix>
class SectorOperations : public testing::Test {};
using Mixes = testing::Types<std::pair<float, float>, std::pair<std::complex<double>, std::complex<double>>,
                             std::pair<std::complex<float>, float>, std::pair<double, std::complex<double>>>;
TYPED_TEST_SUITE(SectorOperations, Mixes, );

TYPED_TEST(SectorOperations, ComputeAndSearchInsideOnTheBoundaryAndOutside) {
  using TKernel = typename TypeParam::first_type;
  using TIn = typename TypeParam::second_type;
  using TOut = decltype(TKernel{} * TIn{});
  const reference::FloatingPointSums<TOut> sums;
  // Differs from the zero that outside positions take, so mixing up the two changes the result.
  const TIn padValue(0.5);
  std::mt19937 random(6);
  forEachCase([&](const Dims& kernelDims, const Dims& inputDims, PadTypeEnum pad, NormEnum norm) {
    for (const Values kind : {Values::Ordinary, Values::Ties, Values::Special}) {
      // Ties need repeated values in both arrays, whereas special values go into the input alone.
      auto kernel = randomArray<TKernel>(kernelDims, random, kind == Values::Ties ? kind : Values::Ordinary);
      auto input = randomArray<TIn>(inputDims, random, kind);
      const auto values = expectedValues(sums, pad, norm, kernel, input, padValue);
      forEachInstructionSet([&] {
        KorvStruct block;
        NH::AllocatorSFun allocator(block);
        // Made anew for each instruction set, so that results of the previous one cannot pass for
        // new ones.
        Array<TOut> output(withMargins(inputDims), TOut(-77));
        WideScope scope(allocator, pad, norm, kernelDims, kernel.data(), inputDims, input.data(), output.data(),
                        &padValue);
        checkAllSectorOperations(scope, sums, pad, values, [&] { return output; });
      });
    }
  });
}

// The output type is so coarse that a search which compared in it would meet ties.
TEST(FixptSectorOperations, SearchInTheAccumulatorsTypeAndWriteInTheOutputs) {
  std::mt19937 random(7);
  for (const bool isComplex : {false, true}) {
    ConvCorrSpecs specs{exactSpec("input", 8, 5), exactSpec("output", 8, 1), exactSpec("filter", 8, 5),
                        exactSpec("accumulator", 20, 9), exactSpec("sqrt", 12, 6)};
    specs.input.isComplex = specs.output.isComplex = specs.accumulator.isComplex = isComplex;
    ConvCorrSpecs unconverted = specs;
    // With the accumulator's type as output type the reference returns its sums unrounded, which
    // is what the searches compare. The original `specs` then convert them for the check of the
    // written output.
    unconverted.output = specs.accumulator;
    forEachCase([&](const Dims& kernelDims, const Dims& inputDims, PadTypeEnum pad, NormEnum norm) {
      KorvStruct block;
      NH::AllocatorSFun allocator(block);
      const auto registered = [&](const korvin::FixptSpec& spec) {
        const auto type = korvin::fixptType(block, spec);
        allocator.registerType(spec.name, type);
        return type;
      };
      // No array here has these two types; they are registered for the operation's own use.
      registered(specs.accumulator);
      registered(specs.sqrt);
      const auto inputType = registered(specs.input);
      FixptArray kernel(registered(specs.filter), specs.filter, randomArray(specs.filter, kernelDims, random));
      FixptArray input(inputType, specs.input, randomArray(specs.input, inputDims, random));
      FixptArray padValue(inputType, specs.input, randomArray(specs.input, {1}, random));
      FixptArray output(registered(specs.output), specs.output,
                        randomArray(specs.output, withMargins(inputDims), random));
      // Declared before `scope`, so the handles are destroyed after it and its borrowed pointers
      // stay valid throughout.
      const std::unique_ptr<Fixpt> kernelHandle(kernel.newHandle()), inputHandle(input.newHandle()),
          outputHandle(output.newHandle()), padHandle(padValue.newHandle());
      WideScope scope(allocator, pad, norm, kernelDims, kernelHandle.get(), inputDims, inputHandle.get(),
                      outputHandle.get(), padHandle.get());
      const auto values = expectedValues(reference::FixedPointSums{unconverted}, pad, norm, kernel.read(), input.read(),
                                         padValue.read().values[0]);
      checkAllSectorOperations(scope, reference::FixedPointSums{specs}, pad, values, [&] { return output.read(); });
    });
  }
}

TEST(Searches, AFirstNaNStaysTheBest) {
  // Replicated padding makes output rows 0 to 7 NaN, row 8 -1 and the rows from 9 on -2. The
  // expected (7, 7) is the first position inside the data: the search starts there, and neither
  // the larger numbers nor the NaNs visited later replace it.
  float kernel = 1, input[] = {std::nanf(""), -1, -2}, padValue = 0;
  Array<float> output(withMargins({3, 1}));
  forEachInstructionSet([&] {
    KorvStruct block;
    NH::AllocatorSFun allocator(block);
    WideScope scope(allocator, PadTypeEnum::Replicate, NormEnum::Plain, {1, 1}, &kernel, {3, 1}, input, output.data(),
                    &padValue);
    for (const auto method : {SearchMethodEnum::Exhaustive, SearchMethodEnum::CoarseToFine}) {
      EXPECT_EQ(scope.search(method), (Point{kMargin, kMargin}));
    }
  });
}

}  // namespace
