// The sector operations that no convolution front end calls: the searches, and the passes outside the data.

#include "nh/convcorr/conv_corr.hpp"
#include "support/conv_corr_reference.hpp"
#include "support/instruction_sets.hpp"
#include "support/matchers.hpp"

namespace {

using NH::PadTypeEnum;
using NH::SearchMethodEnum;
using reference::Box;
using reference::Point;

/// An operation whose plan is pointed at a region that reaches well beyond the data.
template <class T>
class WideScope : NH::SectorVisitor {
 public:
  static constexpr int kMargin = 7;

  WideScope(PadTypeEnum pad, NH::NormEnum norm, const Array<T>& kernel, const Array<T>& input)
      : kernel_(kernel),
        input_(input),
        output({input.rows() + 2 * kMargin, input.columns() + 2 * kMargin}, T(-77)),
        operation_({"test", allocator_, kernelDims_, inputDims_, NH::OutputModeEnum::Same},
                   {pad, NH::KernelOrder::Convolution, norm}, {kernelBuffer_, inputBuffer_, outputBuffer_}) {
    kernelBuffer_.borrow(kernel_.data());
    inputBuffer_.borrow(input_.data());
    outputBuffer_.borrow(output.data());
    locationBuffer_.borrow(location_);
    region_.block.loc = {-kMargin, -kMargin};
    region_.block.dims = {output.rows(), output.columns()};
    korvin::createWorkVectors(block_, allocator_);
    allocator_.updatePointers();
    operation_.getPlan()->geometry.scope = &scope_;
    for (const auto mode : {NH::setupModeT::Bind, NH::setupModeT::DeriveViews, NH::setupModeT::Initialize}) {
      operation_.setup(mode);
    }
    operation_.setPadValue(&kPadValue, true);
  }

  void compute() { NH::computePass(*operation_.getPlan(), operation_.kernel(), operation_.output()); }

  Point search(SearchMethodEnum method) {
    operation_.setup(NH::setupModeT::BeginStep);
    NH::searchPass(*operation_.getPlan(), operation_.kernel(), operation_.output(), method, locationBuffer_);
    return {location_[0], location_[1]};
  }

  /// Searches a sector that ends before it starts.
  Point searchNothing(SearchMethodEnum method) {
    NH::InsideSector& sector = operation_.getPlan()->getInsideSector();
    sector.start[0] = sector.start[1] = sector.end[1] = 2;
    sector.end[0] = 1;
    location_[0] = location_[1] = -9;
    auto& kernel = operation_.kernel();
    method == SearchMethodEnum::Exhaustive ? kernel.fullSearchInside(sector, operation_.output(), locationBuffer_)
                                           : kernel.stepSearchInside(sector, operation_.output(), locationBuffer_);
    return {location_[0], location_[1]};
  }

  /// In the output's indices and in the order of the walk, each with whether it is an outside sector.
  std::vector<std::pair<Box, bool>> sectors() {
    sectors_.clear();
    NH::traverseSectors(*operation_.getPlan(), *this);
    return sectors_;
  }

  static constexpr T kPadValue = T(0.5);

 private:
  void visit(const NH::InsideSector& sector) override { note(sector, false); }
  void visit(const NH::BoundarySector& sector) override { note(sector, false); }
  void visit(const NH::OutsideSector& sector) override { note(sector, true); }
  void note(const NH::Sector& s, bool outside) {
    sectors_.push_back(
        {{{s.start[0] + kMargin, s.start[1] + kMargin}, {s.end[0] + kMargin, s.end[1] + kMargin}}, outside});
  }

  Array<T> kernel_;
  Array<T> input_;

 public:
  Array<T> output;

 private:
  KorvStruct block_;
  NH::AllocatorSFun allocator_{block_};
  NH::IndexVector kernelDims_{kernel_.rows(), kernel_.columns()};
  NH::IndexVector inputDims_{input_.rows(), input_.columns()};
  NH::NamedBuffer<T> kernelBuffer_, inputBuffer_, outputBuffer_;
  std::int32_t location_[2] = {};
  NH::Location locationBuffer_;
  NH::RestrictedRegion region_{2};
  NH::Scope scope_{&region_, &region_, NH::SectorMode::ToOutside};
  NH::ConvCorr<T, T, T> operation_;
  std::vector<std::pair<Box, bool>> sectors_;
};

/// The values over the wide region: those of a valid convolution of the input with its padding written out.
template <class T>
Array<T> expectedValues(PadTypeEnum pad, NH::NormEnum norm, const Array<T>& kernel, const Array<T>& input) {
  constexpr int kMargin = WideScope<T>::kMargin;
  Array<T> padded(
      {input.rows() + 2 * kMargin + kernel.rows() - 1, input.columns() + 2 * kMargin + kernel.columns() - 1});
  padded.values = reference::Padded<T>{input, pad, WideScope<T>::kPadValue}.window(
      padded.dims, -kMargin - reference::originOf(kernel.rows()), -kMargin - reference::originOf(kernel.columns()));
  return reference::convCorr(reference::FloatingPointSums<T>{},
                             {pad, NH::OutputModeEnum::Valid, NH::AlgorithmModeEnum::Convolution, norm}, kernel, padded,
                             T{}, T{});
}

template <class T>
void checkAllSectorOperations(PadTypeEnum pad, NH::NormEnum norm, const Array<T>& kernel, const Array<T>& input) {
  WideScope<T> scope(pad, norm, kernel, input);
  Array<T> values = expectedValues(pad, norm, kernel, input);
  for (const auto& [box, isOutside] : scope.sectors()) {
    if (!isOutside || pad != PadTypeEnum::Constant) continue;
    // Wholly in constant padding no window is read: the position takes the input's constant, which is zero.
    for (long column = box.first[1]; column <= box.last[1]; ++column) {
      std::fill(&values(box.first[0], column), &values(box.last[0], column) + 1, T{});
    }
  }
  for (const auto method : {SearchMethodEnum::Exhaustive, SearchMethodEnum::CoarseToFine}) {
    reference::Search<T> search;
    for (const auto& sector : scope.sectors()) search.run(method, sector.first, values);
    EXPECT_EQ(scope.search(method), search.position);
    EXPECT_EQ(scope.searchNothing(method), (Point{-9, -9}));
  }
  EXPECT_THAT(scope.output.values, testing::Each(T(-77)));
  scope.compute();
  EXPECT_THAT(scope.output, SameBits(values));
}

template <class T>
class SectorOperations : public testing::Test {};
using Elements = testing::Types<float, std::complex<double>>;
TYPED_TEST_SUITE(SectorOperations, Elements, );

TYPED_TEST(SectorOperations, ComputeAndSearchInsideOnTheBoundaryAndOutside) {
  std::mt19937 random(6);
  const std::pair<Dims, Dims> shapes[] = {{{3, 2}, {21, 14}}, {{6, 4}, {3, 9}}};
  forEachInstructionSet([&] {
    for (const auto& [kernel, input] : shapes) {
      for (const auto pad : reference::kPadTypes) {
        for (const auto norm : {NH::NormEnum::Plain, NH::NormEnum::Normalized}) {
          for (const Values kind : {Values::Ordinary, Values::Ties, Values::Special}) {
            const auto weights = randomArray<TypeParam>(kernel, random, kind == Values::Ties ? kind : Values::Ordinary);
            checkAllSectorOperations(pad, norm, weights, randomArray<TypeParam>(input, random, kind));
          }
        }
      }
    }
  });
}

TEST(Searches, AFirstNaNStaysTheBest) {
  const Array<float> input({3, 1}, {std::nanf(""), -1, -2});
  forEachInstructionSet([&] {
    WideScope<float> scope(PadTypeEnum::Replicate, NH::NormEnum::Plain, {{1, 1}, {1}}, input);
    for (const auto method : {SearchMethodEnum::Exhaustive, SearchMethodEnum::CoarseToFine}) {
      EXPECT_EQ(scope.search(method), (Point{scope.kMargin, scope.kMargin}));
    }
  });
}

}  // namespace
