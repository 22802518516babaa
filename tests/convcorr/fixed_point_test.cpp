#include "support/conv_corr_driver.hpp"
#include "support/matchers.hpp"
#include "support/ranges.hpp"

namespace {

using korvin::Overflow;
using korvin::Rounding;
using NH::NormEnum;
using NH::OutputModeEnum;
using NH::PadTypeEnum;
using Driver = FixptConvCorrDriver;
using QEMFixpt::Fixpt;

ConvCorrSpecs exactSpecs() {
  return {exactSpec("in", 8, 3), exactSpec("out", 24, 8), exactSpec("taps", 8, 3), exactSpec("sum", 32, 12),
          exactSpec("root", 16, 6)};
}

/// Types in which every stage loses something, each in its own way.
ConvCorrSpecs lossySpecs(bool signedInput, bool complexInput, bool complexKernel) {
  const bool complex = complexInput || complexKernel;
  return {{"in", signedInput, 9, 6, complexInput, 13, 7, Rounding::Nearest, Overflow::Saturate},
          {"out", true, 10, 5, complex, 12, 4, Rounding::Ceiling, Overflow::Wrap},
          {"taps", true, 7, 5, complexKernel, 15, 8, Rounding::Zero, Overflow::Wrap},
          {"sum", true, 15, 6, complex, 32, 0, Rounding::Floor, Overflow::Saturate},
          {"root", false, 8, 3, false, 16, 5, Rounding::Nearest, Overflow::Saturate}};
}

/// The sums are coarser than the product of two roots, and the output than the pad value between two passes.
ConvCorrSpecs coarseResultSpecs() {
  return {exactSpec("in", 8, 6), exactSpec("out", 12, 3), exactSpec("taps", 7, 5), exactSpec("sum", 14, 4),
          exactSpec("root", 12, 6)};
}

Driver smallDriver(const ConvCorrSettings& settings, const ConvCorrSpecs& specs = exactSpecs(),
                   bool separable = false) {
  return {settings, specs, quantised(specs.filter, {{2}, {3, -4}}), quantised(specs.input, {{3}, {1, 2, -0.5}}),
          separable ? std::optional(quantised(specs.filter, {{1}, {2}})) : std::nullopt};
}

TEST(FixptConvCorr, RoundsEveryStageInItsOwnType) {
  std::mt19937 random(4);
  const std::pair<Dims, Dims> shapes[] = {{{2, 3}, {4, 4}}, {{5, 1}, {2, 2}}, {{0, 1}, {2, 2}}};
  for (const ConvCorrSpecs& specs :
       {lossySpecs(true, false, false), lossySpecs(false, false, false), lossySpecs(true, true, true),
        lossySpecs(true, false, true), coarseResultSpecs()}) {
    const auto check = [&](const ConvCorrSettings& settings, const Dims& kernel, const Dims& input, bool separable) {
      Driver driver(settings, specs, randomArray(specs.filter, kernel, random), randomArray(specs.input, input, random),
                    separable ? std::optional(randomArray(specs.filter, {2}, random)) : std::nullopt);
      EXPECT_THAT(driver.setUp().step(), SameBits(driver.expected())) << settings;
      EXPECT_EQ(driver.block.errorStatus, nullptr);
    };
    for (const auto& shape : shapes) {
      forEachSetting(NormEnum::Normalized,
                     [&](const auto& settings) { check(settings, shape.first, shape.second, false); });
      forEachSetting(NormEnum::Plain, [&](const auto& settings) {
        check(settings, shape.first, shape.second, false);
        check(settings, shape.first, shape.second, true);
      });
    }
    for (const auto pad : reference::kPadTypes) check({pad}, {11, 12}, {3, 2}, false);
  }
}

ConvCorrSpecs logging(ConvCorrSpecs specs) {
  for (auto* spec : {&specs.input, &specs.output, &specs.filter, &specs.accumulator, &specs.sqrt})
    spec->logRange = true;
  return specs;
}

TEST(FixptConvCorr, SavesTheRangesOfItsResultsAndWorkingValues) {
  const ConvCorrSpecs specs = logging(exactSpecs());
  const auto rangesOf = [&](NormEnum norm, bool wanted, bool separable = false) {
    Driver driver = smallDriver(
        {PadTypeEnum::Replicate, OutputModeEnum::Valid, NH::AlgorithmModeEnum::Correlation, norm}, specs, separable);
    if (wanted) driver.filter->setFixptLogMap(&driver.logMap);
    driver.setUp().step();
    driver.filter.reset();
    return asPairs(driver.block.savedRanges);
  };
  // The products are 3, −8 and 6, 2. The input's and the kernel's own ranges are not the filter's to log.
  EXPECT_EQ(rangesOf(NormEnum::Plain, true), (Ranges{{"in product", {-8, 6}}, {"out", {-5, 8}}, {"sum", {-5, 8}}}));
  EXPECT_THAT(rangesOf(NormEnum::Plain, false), testing::IsEmpty());
  // The row kernel doubles the sums, which are of the output's type between the passes.
  EXPECT_EQ(rangesOf(NormEnum::Plain, true, /*separable=*/true).at("out product"), std::pair(-10.0, 16.0));

  const Ranges normalised = rangesOf(NormEnum::Normalized, true);
  EXPECT_EQ(normalised.at("taps product"), std::pair(9.0, 16.0));
  EXPECT_EQ(normalised.at("root").second, 5);
  EXPECT_EQ(normalised.at("sum"), std::pair(-5.0, 25.0));
}

/// Asks for the range logs, runs `steps` and destroys the filter; gives the saved ranges and those of a plain run of
/// driver.expected() after each step. The input's and the kernels' own types are the caller's, whose ranges the filter
/// does not save, and a set-up gives the result of a window that is not read, 0, to a value of the output's type.
template <class Steps>
std::pair<Ranges, Ranges> savedAndComputed(Driver& driver, Steps steps) {
  driver.filter->setFixptLogMap(&driver.logMap);
  reference::RangeRecording recording;
  reference::Fixed(driver.specs.output).assign(0);
  steps([&] {
    driver.step();
    driver.expected();
  });
  driver.filter.reset();
  Ranges computed = recording.ranges();
  computed.erase(driver.specs.input.name);
  computed.erase(driver.specs.filter.name);
  return {asPairs(driver.block.savedRanges), computed};
}

TEST(FixptConvCorr, SavesTheRangeOfEveryValueThatItComputesAndOfNoOther) {
  std::mt19937 random(12);
  const ConvCorrSpecs typeSets[] = {logging(lossySpecs(true, false, false)), logging(lossySpecs(false, false, false)),
                                    logging(lossySpecs(true, true, true)), logging(lossySpecs(true, false, true))};
  // Some outputs without values, an empty input, and a kernel that takes a padded copy of the input. That one is slow
  // to compute by the definition, so it has one set of types and one kernel.
  const std::pair<Dims, Dims> shapes[] = {{{2, 3}, {4, 3}}, {{2, 3}, {1, 3}}, {{2, 2}, {0, 3}}, {{11, 12}, {3, 2}}};
  for (const ConvCorrSpecs& specs : typeSets) {
    for (const bool separable : {false, true}) {
      for (const auto norm : {NormEnum::Plain, NormEnum::Normalized}) {
        if (separable && norm == NormEnum::Normalized) continue;
        forEachSetting(norm, [&](const ConvCorrSettings& settings) {
          for (const auto& [kernelDims, inputDims] : shapes) {
            if (settings.pad != PadTypeEnum::Constant && countOf(inputDims) == 0) continue;
            if (countOf(kernelDims) > 100 && (separable || &specs != &typeSets[0])) continue;
            Driver driver(settings, specs, randomArray(specs.filter, kernelDims, random),
                          randomArray(specs.input, inputDims, random),
                          separable ? std::optional(randomArray(specs.filter, {2}, random)) : std::nullopt);
            const auto [saved, computed] = savedAndComputed(driver, [&](auto step) { driver.setUp(), step(); });
            EXPECT_EQ(saved, computed) << settings << (separable ? ", separable" : "") << ", kernel "
                                       << testing::PrintToString(kernelDims) << ", input "
                                       << testing::PrintToString(inputDims);
          }
        });
      }
    }
  }
}

TEST(FixptConvCorr, KeepsTheRangesOfPadValuesAndOfTheHandlesThatItLetGo) {
  const ConvCorrSpecs specs = logging({exactSpec("in", 16, 0), exactSpec("out", 40, 0), exactSpec("taps", 8, 0),
                                       exactSpec("sum", 40, 0), exactSpec("root", 16, 0)});
  const auto numbers = [&](const korvin::FixptSpec& spec, std::initializer_list<double> values) {
    return quantised(spec, {{static_cast<int>(values.size())}, values});
  };
  Driver driver({PadTypeEnum::Constant}, specs, numbers(specs.filter, {1, 1, 1}), numbers(specs.input, {1, 2, 3}));
  driver.padValue.write(numbers(specs.input, {-5}));
  const auto [padded, computedPadded] = savedAndComputed(driver, [&](auto step) { driver.setUp(), step(); });
  EXPECT_EQ(padded.at("in product"), std::pair(-5.0, 3.0));
  EXPECT_EQ(padded, computedPadded);

  // The input's values have a type of their own, like the filter's input type but not that one.
  Driver apart({PadTypeEnum::Constant}, specs, numbers(specs.filter, {1, 1, 1}), numbers(specs.input, {1, 2, 3}));
  apart.padValue.write(numbers(specs.input, {-5}));
  FixptArray input(korvin::fixptType(apart.block, specs.input), specs.input, apart.input.read());
  const auto [separate, computedSeparate] = savedAndComputed(apart, [&](auto step) {
    apart.filter->setup(apart.kernel.newHandle(), input.newHandle(), apart.output->newHandle(),
                        apart.padValue.newHandle(), false);
    step();
  });
  EXPECT_EQ(separate, computedSeparate);

  // The handles of the first set-up, and then its pad value, are freed before the end.
  Driver replaced({PadTypeEnum::Constant}, specs, numbers(specs.filter, {1, 1, 1}),
                  numbers(specs.input, {100, 200, 300}));
  const auto [saved, computed] = savedAndComputed(replaced, [&](auto step) {
    replaced.setUp(), step();
    replaced.input.write(numbers(specs.input, {1, 2, 3}));
    replaced.setUp(), step();
    replaced.padValue.write(numbers(specs.input, {-7}));
    replaced.filter->tune(nullptr, nullptr, replaced.padValue.newHandle());
    step();
  });
  EXPECT_EQ(saved.at("in product"), std::pair(-7.0, 300.0));
  EXPECT_EQ(saved, computed);
}

TEST(FixptConvCorr, AnUnregisteredTypeIsReportedAndNothingIsWritten) {
  Driver driver = smallDriver({PadTypeEnum::Constant});
  Dims large{11, 11};
  const auto check = [&](auto&&... arguments) {
    driver.block.errorStatus = nullptr;
    driver.filter = std::make_unique<Driver::Filter>(&driver.block, arguments...);
    driver.filter->setFixptLogMap(&driver.logMap);
    korvin::createWorkVectors(driver.block, *driver.filter->getAllocator());
    EXPECT_THAT(driver.setUp().step().values, testing::Each(driver.untouched));
    EXPECT_STREQ(driver.block.errorStatus, "AllocatorSFun: specified type name was not registered");
  };
  const auto& [pad, mode, algorithm, norm, everyStep] = driver.settings;
  int* const inputDims = driver.input.dims.data();
  check(1, driver.kernel.dims.data(), 1, inputDims, pad, mode, algorithm, NormEnum::Normalized, everyStep,
        driver.inputType, driver.outputType, driver.filterType, driver.accumulatorType);
  check(2, large.data(), 1, inputDims, pad, mode, algorithm, norm, everyStep);
  driver.kernel2 = driver.kernel;
  check(2, large.data(), 2, large.data(), 1, inputDims, pad, mode, algorithm, everyStep);
}

// A set-up with an extent that cannot be read, then extents that can be read but have no meaning. A filter that lacks a
// data type reads them, and refuses only what it cannot read; it checks nothing else, and its steps write nothing.
TEST(FixptConvCorr, LackingATypeRefusesOnlyTheExtentsThatItCannotRead) {
  Driver driver = smallDriver({PadTypeEnum::Circular, OutputModeEnum::Full});
  const auto& [pad, mode, algorithm, norm, everyStep] = driver.settings;
  int* const kernelDims = driver.kernel.dims.data();
  int& inputExtent = driver.input.dims[0];
  const auto rejects = [](const std::string& message) {
    return testing::ThrowsMessage<std::invalid_argument>(testing::HasSubstr(message));
  };
  const auto check = [&](bool lacksType, auto&&... arguments) {
    SCOPED_TRACE(lacksType ? "lacking a type" : "with every type");
    inputExtent = 3;
    driver.block.errorStatus = nullptr;
    driver.filter = std::make_unique<Driver::Filter>(&driver.block, 1, kernelDims, 1, &inputExtent, arguments...);
    korvin::createWorkVectors(driver.block, *driver.filter->getAllocator());
    const auto resize = [&] { driver.filter->setup(NH::setupModeT::Resize); };
    const auto step = [&] { driver.step(); };
    inputExtent = -1;
    EXPECT_THAT([&] { driver.setUp(); }, rejects("inputDims[0] is -1"));

    inputExtent = 0;
    if (!lacksType) {
      EXPECT_THAT(resize, rejects("the input's element count is 0"));
      EXPECT_THAT(step, rejects("the input's element count is 0"));
    } else {
      EXPECT_NO_THROW(resize());
      EXPECT_NO_THROW(step());
    }
    EXPECT_THAT(driver.output->read().values, testing::Each(driver.untouched));

    inputExtent = -1;
    EXPECT_THAT(resize, rejects("inputDims[0] is -1"));
    EXPECT_THAT(step, rejects("inputDims[0] is -1"));
    if (lacksType) {
      EXPECT_STREQ(driver.block.errorStatus, "AllocatorSFun: specified type name was not registered");
    } else {
      EXPECT_EQ(driver.block.errorStatus, nullptr);
    }
  };
  check(false, pad, mode, algorithm, NormEnum::Normalized, everyStep, driver.inputType, driver.outputType,
        driver.filterType, driver.accumulatorType, driver.sqrtType);
  // A normalised sum needs the type of its root.
  check(true, pad, mode, algorithm, NormEnum::Normalized, everyStep, driver.inputType, driver.outputType,
        driver.filterType, driver.accumulatorType);
  check(true, pad, mode, algorithm, norm, everyStep);
}

// The sanitizers see a value that is freed twice or never.
TEST(FixptConvCorr, OwnsEveryValueThatItIsHandedExactlyOnce) {
  Driver driver = smallDriver({PadTypeEnum::Constant});
  auto& filter = *driver.filter;
  EXPECT_THROW(filter.tune(driver.kernel.storage(), nullptr, nullptr), std::logic_error);

  driver.setUp();
  Fixpt *input = driver.input.newHandle(), *pad = driver.padValue.newHandle();
  filter.setup(driver.kernel.newHandle(), input, driver.output->newHandle(), pad, false);
  filter.setup(driver.kernel.newHandle(), input, driver.output->newHandle(), pad, false);
  filter.tune(nullptr, nullptr, pad);
  EXPECT_THROW(filter.setup(driver.kernel.newHandle(), driver.kernel.newHandle(), input, nullptr, nullptr, false),
               std::invalid_argument);
  EXPECT_THROW(filter.setup(input, input, driver.output->newHandle(), pad, false), std::invalid_argument);
  EXPECT_THAT(driver.step(), SameBits(driver.expected()));

  driver.kernel = {driver.filterType, driver.specs.filter, quantised(driver.specs.filter, {{2}, {1, 7}})};
  driver.padValue = {driver.inputType, driver.specs.input, quantised(driver.specs.input, {{1}, {-2}})};
  filter.tune(driver.kernel.storage(), nullptr, driver.padValue.newHandle());
  EXPECT_THAT(driver.step(), SameBits(driver.expected()));
}

TEST(FixptConvCorr, RefusesValuesThatDoNotReachTheirArrays) {
  Driver driver = smallDriver({});
  for (void* storage : {driver.input.storage(), static_cast<void*>(nullptr)}) {
    Fixpt* input = QEMFixpt::FixptFactory::createFixpt(driver.inputType, storage, storage == nullptr ? 3 : 2);
    driver.filter->setup(driver.kernel.newHandle(), input, driver.output->newHandle(), nullptr, false);
    EXPECT_THROW(driver.step(), std::invalid_argument);
  }
}

}  // namespace
