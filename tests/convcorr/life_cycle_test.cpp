/*
 * Takes whole filters through construction, set-up, steps, tuning, changed extents and misuse. A
 * driver owns the arrays and settings, `setUp` readies the filter on them, `step` runs it and
 * `expected` gives the reference result for the arrays as they are now, which is compared bit by
 * bit. Many tests change an array or an extent behind the filter's back and check when the filter
 * notices. The error tests also check that a refused call leaves the output alone and that the
 * filter works again once the cause is gone.
 */
#include <climits>

#include "support/allocations.hpp"
#include "support/conv_corr_driver.hpp"
#include "support/instruction_sets.hpp"
#include "support/matchers.hpp"

namespace {

using NH::AlgorithmModeEnum;
using NH::NormEnum;
using NH::OutputModeEnum;
using NH::PadTypeEnum;
using NH::setupModeT;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Driver = ConvCorrDriver<double>;

// The generator lives on between calls, so two calls give different values, and the values of a
// test depend on which tests ran before it. Expected results therefore have to be computed from
// the arrays and cannot be written down.
Array<double> noise(const Dims& dims) {
  static std::mt19937 random(3);
  return randomArray<double>(dims, random);
}

template <class Error = std::invalid_argument>
auto Raises(const char* text) {
  // Matches a callable that throws `Error` or a class derived from it, with `text` anywhere in its
  // message.
  return ThrowsMessage<Error>(HasSubstr(text));
}

/// Changes the extents in place, as a host does, and keeps the memory.
void reshape(Array<double>& array, const Dims& dims) {
  // Overwrites the extents where they lie, since the filter may hold a pointer to them. `dims`
  // must not have more entries than the array already has.
  std::copy(dims.begin(), dims.end(), array.dims.begin());
  // Elements that stay keep their values and new ones become 0.25. The memory stays in place only
  // within the capacity, so a caller that grows an array has to reserve first or hand the array
  // over again.
  array.values.resize(countOf(dims), 0.25);
}

TEST(ConvCorrWorkVectors, AreListedByNameSizeAndType) {
  using Row = std::tuple<std::string, int, int, int, bool>;
  const auto rowsOf = [](const NH::OstrelSFunCache& filter) {
    std::vector<Row> rows;
    for (const auto& [name, r] : filter.getAllocator()->workRecords()) {
      rows.emplace_back(name, r->count, r->hostType, r->callerFlag, r->isComplex);
    }
    return rows;
  };
  // The rows one plan lists. The first two vectors have five entries per dimension and the others
  // one, so two dimensions give 10, 10 and then 2 each.
  const auto planRows = [](int nDims, bool isSecond) {
    std::vector<Row> rows;
    for (const std::string name : {"mWidth", "mLoc", "sCnt", "isHgtUpd", "inSStart", "inSEnd", "bSStart", "bSEnd",
                                   "bSPreEdg", "bSPstEdg", "oSStart", "oSecEnd", "oSPreEdg", "oSPstEdg"}) {
      // `rows.size()` is read before the new row is added, so it is the row's index: the second
      // plan's names run from mWidth_14 to oSPstEdg_27.
      rows.emplace_back(isSecond ? name + "_" + std::to_string(14 + rows.size()) : name,
                        rows.size() < 2 ? 5 * nDims : nDims, name == "isHgtUpd" ? 8 : 6, 1, false);
    }
    return rows;
  };
  using testing::UnorderedElementsAreArray;
  const ConvCorrSettings valid{PadTypeEnum::Replicate, OutputModeEnum::Valid};
  const ConvCorrSettings full{PadTypeEnum::Replicate, OutputModeEnum::Full};

  // The three exact lists hold no uPad: the kernel is one column short of 11 by 11, the output is
  // valid and needs no padding, or the input has three dimensions.
  EXPECT_THAT(rowsOf(*Driver({}, noise({11, 10}), noise({20, 30})).filter),
              UnorderedElementsAreArray(planRows(2, false)));
  EXPECT_THAT(rowsOf(*Driver(valid, noise({11, 11}), noise({20, 30})).filter),
              UnorderedElementsAreArray(planRows(2, false)));
  EXPECT_THAT(rowsOf(*Driver({}, noise({11, 11}), noise({20, 30, 1})).filter),
              UnorderedElementsAreArray(planRows(3, false)));

  // Room for the input and the padding that the windows reach: 20 + 11 - 1 = 30 rows and 30 + 12 -
  // 1 = 41 columns.
  EXPECT_THAT(rowsOf(*Driver({}, noise({11, 12}), noise({20, 30})).filter),
              testing::Contains(Row("uPad", 30 * 41, 0, 0, false)));
  // A full output needs padding on both sides, so 20 + 2 * 10 = 40 rows and 30 + 2 * 10 = 50
  // columns. The copy has the type of the input, not of the kernel, hence complex.
  const ConvCorrDriver<float, std::complex<float>> complex(full, Array<float>({11, 11}),
                                                           Array<std::complex<float>>({20, 30}));
  EXPECT_THAT(rowsOf(*complex.filter), testing::Contains(Row("uPad", 40 * 50, 1, 0, true)));

  // Both passes list their vectors with one allocator, which is why the second plan's names need
  // their suffixes.
  auto both = planRows(2, false);
  for (const Row& row : planRows(2, true)) both.push_back(row);
  EXPECT_THAT(rowsOf(*Driver({}, noise({11}), noise({20, 30}), noise({11})).filter), UnorderedElementsAreArray(both));
}

TEST(ConvCorrLifeCycle, TuneReplacesTheKernelsAndThePadValue) {
  for (const bool separable : {false, true}) {
    const ConvCorrSettings settings{PadTypeEnum::Constant, OutputModeEnum::Full, AlgorithmModeEnum::Convolution,
                                    separable ? NormEnum::Plain : NormEnum::Normalized};
    const auto rowKernel = [&] { return separable ? std::optional(noise({2})) : std::nullopt; };
    Driver driver(settings, noise({3, 2}), noise({5, 4}), rowKernel());
    // Null means "keep what is there" for each of the three arguments.
    driver.setUp().filter->tune(nullptr, nullptr, nullptr);
    EXPECT_THAT(driver.step(), SameBits(driver.expected()));

    // Shares the first driver's input, so the two expected results differ only by kernels and pad
    // value.
    Driver tuned(settings, noise({3, 2}), driver.input, rowKernel());
    tuned.padValue = -4;
    driver.filter->tune(tuned.kernel.data(), separable ? tuned.kernel2->data() : nullptr, &tuned.padValue);
    EXPECT_THAT(driver.step(), SameBits(tuned.expected()));
    // Changed after tuning without telling the filter. The step below has to match the new value,
    // so the filter must read the pad value through the pointer at each step.
    tuned.padValue = 9;
    // These are template matching's, and do nothing here.
    driver.filter->updateInputPointers(driver.kernel.data(), driver.kernel.data());
    driver.filter->updateOutputPointers(driver.input.data(), nullptr, nullptr, nullptr, nullptr);
    // The qualified name bypasses the override and runs the base class's own version.
    driver.filter->OstrelSFunCache::tune(driver.kernel.data(), nullptr, &driver.padValue);  // Nor does the default.
    EXPECT_THAT(driver.step(), SameBits(tuned.expected()));

    EXPECT_EQ(driver.filter->isSeparable(), separable);
    EXPECT_EQ(driver.filter->getIsSeparable(), separable);
    // Without a second kernel both getters return the same object.
    EXPECT_EQ(driver.filter->getConvCorr1() != driver.filter->getConvCorr2(), separable);
    EXPECT_EQ(driver.filter->getConvCorr()->getNH(), driver.filter->getConvCorr());
    EXPECT_EQ(driver.filter->getConvCorr()->getPlan(), driver.filter->getConvCorr1()->getPlan());
  }
}

TEST(ConvCorrLifeCycle, ChangedExtentsGiveWhatANewFilterGives) {
  enum class By { EveryStep, Resize, Bind, FillAllDims };
  struct Case {
    Dims kernel, newKernel, newInput;
    bool separable;
  };
  // Kernels cross the size of the pre-padded form both ways, from 3 by 3 to 12 by 12 and from 12
  // by 12 to 2 by 3, and one loses all its taps. In the last case the copy would have 1 + 0 - 1 =
  // 0 columns.
  const Case cases[] = {
      {{3, 3}, {6, 2}, {40, 20}, false},   {{3, 3}, {12, 12}, {4, 3}, false},  {{12, 12}, {11, 13}, {7, 6}, false},
      {{12, 12}, {2, 3}, {14, 15}, false}, {{12, 12}, {0, 12}, {5, 5}, false}, {{3, 1}, {4, 1}, {5, 12}, true},
      {{11, 12}, {3, 0}, {10, 1}, false},  // The padded copy has no elements, although the input has.
  };
  for (const Case& c : cases) {
    for (const By by : {By::EveryStep, By::Resize, By::Bind, By::FillAllDims}) {
      forEachSetting(NormEnum::Plain, [&](ConvCorrSettings settings) {
        settings.reSetupEachStep = by == By::EveryStep;
        Driver driver(settings, noise(c.kernel), noise({9, 10}),
                      c.separable ? std::optional(noise({2})) : std::nullopt);
        // More than an array here ever needs; the largest is the full output of a 6 by 2 kernel on
        // 40 by 20, with 45 * 21 = 945 elements. Growing thus never moves the memory the filter
        // points to.
        constexpr int kRoom = 2000;
        driver.kernel.values.reserve(kRoom);
        driver.input.values.reserve(kRoom);
        driver.setUp().output.values.reserve(kRoom);
        // The output was reserved after the set-up and may have moved, so the arrays are handed
        // over again. The step then leaves behind state for the old extents, which the new ones
        // have to displace.
        driver.handOver().step();

        reshape(driver.kernel, c.newKernel);
        reshape(driver.input, c.newInput);
        // Comes last, because the output's extents follow from the new kernel and input.
        reshape(driver.output, driver.outputDims());
        if (by == By::Resize) driver.filter->setup(setupModeT::Resize);
        if (by == By::Bind) driver.filter->setup(setupModeT::Bind);
        if (by == By::FillAllDims) driver.filter->fillAllDims();
        EXPECT_THAT(driver.step(), SameBits(driver.expected())) << settings;
      });
    }
  }
}

TEST(ConvCorrLifeCycle, ChangedExtentsWaitForASetUp) {
  Driver driver({}, noise({3, 3}), noise({6, 5}));
  // A copy, since the next step writes into the same output.
  const auto before = driver.setUp().step();
  driver.input.dims[0] = 2;
  EXPECT_THAT(driver.step(), SameBits(before));
}

template <class TKernel, class TIn>
void expectNoAllocationInAStep(NormEnum norm, const Dims& kernel, const std::optional<Dims>& row = std::nullopt) {
  std::mt19937 random(1);
  forEachSetting(norm, [&](ConvCorrSettings settings) {
    for (const bool everyStep : {false, true}) {
      settings.reSetupEachStep = everyStep;
      ConvCorrDriver<TKernel, TIn> driver(settings, randomArray<TKernel>(kernel, random),
                                          randomArray<TIn>({20, 13}, random, Values::Special),
                                          row ? std::optional(randomArray<TKernel>(*row, random)) : std::nullopt);
      driver.setUp();
      // Only the step is counted; the set-up before it may allocate.
      EXPECT_EQ(allocationsOf([&] { driver.step(); }), 0U) << settings << ", kernel of " << kernel[0] << " rows";
    }
  });
}

TEST(ConvCorrLifeCycle, AFloatingPointStepAllocatesNothing) {
  forEachInstructionSet([] {
    expectNoAllocationInAStep<float, float>(NormEnum::Plain, {3, 4});
    expectNoAllocationInAStep<double, double>(NormEnum::Plain, {11, 12});
    expectNoAllocationInAStep<double, double>(NormEnum::Plain, {5}, Dims{4});
    expectNoAllocationInAStep<double, std::complex<double>>(NormEnum::Normalized, {3, 4});
  });
}

TEST(ConvCorrLifeCycle, AStepBegunByHandTakesTheExtentsThatWereLastRead) {
  ConvCorrSettings settings;
  settings.norm = NormEnum::Normalized;
  Driver driver(settings, noise({3, 3}), noise({6, 5}));
  double onlyTap = 2;  // The sanitizers see a norm that is taken over nine.
  driver.setUp().filter->tune(&onlyTap, nullptr, nullptr);
  // The filter already points at the single tap while its last read extents are still 3 by 3. Bind
  // has to pick up 1 by 1 before BeginStep, or the norm would read eight values past `onlyTap`.
  reshape(driver.kernel, {1, 1});
  // Keeps the driver's own kernel equal to the tap in use, because `expected` is computed from it.
  driver.kernel.values = {onlyTap};
  for (const setupModeT mode : {setupModeT::Bind, setupModeT::DeriveViews, setupModeT::BeginStep}) {
    driver.filter->setup(mode);
  }
  driver.filter->getConvCorr()->compute();
  EXPECT_THAT(driver.output, SameBits(driver.expected()));
}

TEST(ConvCorrLifeCycle, TheSeparablePassesCanBeRunOneByOne) {
  Driver driver({PadTypeEnum::Constant}, noise({3}), noise({6, 5}), noise({3}));
  // The second pass reads what the first one wrote, so this order is required.
  driver.setUp().filter->getConvCorr1()->compute();
  driver.filter->getConvCorr2()->compute();
  EXPECT_THAT(driver.output, SameBits(driver.expected()));
}

TEST(ConvCorrErrors, ArraysThatCannotGrowRaiseALengthErrorUntilTheExtentsFitAgain) {
  ConvCorrSettings settings;
  settings.reSetupEachStep = true;
  Driver prePadded(settings, noise({11, 11}), noise({6, 5}));
  Driver separable(settings, noise({3}), noise({6, 5}), noise({3}));
  for (Driver* driver : {&prePadded, &separable}) {
    // The padded copy has room for (6 + 10) * (5 + 10) = 240 elements and would now need 17 * 15 =
    // 255. The separable filter's intermediate array would likewise need a seventh row.
    driver->setUp().input.dims[0] = 7;
    EXPECT_THAT([&] { driver->step(); }, Raises<std::length_error>(driver == &prePadded ? "uPad" : "intermediate"));
    EXPECT_THAT(driver->output.values, testing::Each(Driver::kUntouched));
    // After the failed set-up a direct compute has to be refused too, as the extents no longer
    // match the arrays.
    EXPECT_THROW(driver->filter->getConvCorr()->compute(), std::logic_error);
    EXPECT_THROW(driver->filter->getConvCorr1()->setup(setupModeT::Resize), std::length_error);
    EXPECT_THROW(driver->filter->getConvCorr1()->compute(), std::logic_error);
    driver->input.dims[0] = 6;
    EXPECT_THAT(driver->step(), SameBits(driver->expected()));
  }
}

TEST(ConvCorrErrors, SeparableValidOutputHasRoomForAShorterColumnIfEveryStepSetsUp) {
  Driver driver({PadTypeEnum::Replicate, OutputModeEnum::Valid, AlgorithmModeEnum::Correlation, NormEnum::Plain, true},
                noise({4}), noise({6, 5}), noise({3}));
  // With 4 taps the first pass gives 6 - 4 + 1 = 3 rows, with 1 tap all 6. The filter was
  // constructed for 4, so its intermediate array must have been sized for more than that column
  // needs.
  reshape(driver.kernel, {1});
  EXPECT_THAT(driver.setUp().step(), SameBits(driver.expected()));
}

TEST(ConvCorrErrors, MeaninglessArgumentsAreNamed) {
  struct Case {
    ConvCorrSettings settings;
    Dims kernel, input;
    const char* message;
  };
  const Case cases[] = {
      {{PadTypeEnum{7}}, {3}, {3}, "NH::ConvCorrSFun: padType is 7; expected 1 (constant) to 4 (circular)"},
      {{PadTypeEnum{0}}, {3}, {3}, "padType is 0"},
      {{PadTypeEnum::Circular, OutputModeEnum{3}}, {3}, {3}, "outputMode is 3"},
      {{PadTypeEnum::Circular, OutputModeEnum{-1}}, {3}, {3}, "outputMode is -1"},
      {{PadTypeEnum::Circular, OutputModeEnum::Same, AlgorithmModeEnum::SAD}, {3}, {3}, "algorithmMode is 2"},
      {{}, {}, {}, "dimension count is 0"},
      {{}, {3, -1}, {3}, "kernelDims[1] is -1"},
      {{}, {3}, {-2, -2}, "inputDims[0] is -2"},
      {{}, {1, 1, 2}, {3, 3, 3}, "extents[2] is 2"},
      {{PadTypeEnum::Symmetric, OutputModeEnum::Full}, {3, 3}, {0, 3}, "element count is 0"},
  };
  for (const Case& c : cases) {
    // Construction and set-up share one callable, so a case may be refused in either.
    EXPECT_THAT([&] { Driver(c.settings, Array<double>(c.kernel), Array<double>(c.input)).setUp(); },
                Raises(c.message));
  }
  EXPECT_NO_THROW(Driver({}, noise({1, 1, 2}), noise({3, 3})));
  EXPECT_NO_THROW(Driver({}, noise({1, 1, 2}), noise({3, 3}), noise({2, 2, 2})).setUp().step());
  // The output has the size of the input, no rows, so nothing has to be padded. The full output in
  // the last case above has 0 + 3 - 1 = 2 rows, which would have to mirror data that is not there.
  EXPECT_NO_THROW(Driver({}, noise({3, 3}), noise({0, 3})).setUp().step());
}

TEST(ConvCorrErrors, NullArraysAreRefusedWhenTheyAreFirstUsed) {
  // One size that is convolved directly and one that is pre-padded, since the two reach the input
  // by different ways.
  for (const Dims& kernelDims : {Dims{3, 3}, Dims{11, 11}}) {
    Driver driver({PadTypeEnum::Constant}, noise(kernelDims), noise({4, 4}));
    double *kernel = driver.kernel.data(), *input = driver.input.data(), *output = driver.setUp().output.data();
    auto& filter = *driver.filter;
    const auto step = [&] { driver.step(); };

    filter.setup(kernel, nullptr, output, &driver.padValue, false);
    EXPECT_THAT(step, Raises("input is null"));
    filter.setup(kernel, input, nullptr, &driver.padValue, false);
    EXPECT_THAT(step, Raises("output is null"));
    EXPECT_THAT([&] { filter.setup(nullptr, input, output, nullptr, false); }, Raises("padValue is null"));
    // The set-up refused above has still stored its other pointers: its null kernel is what the
    // next step reports, and the output it passed is used by the last step, although the one
    // before it was null.
    filter.tune(nullptr, nullptr, &driver.padValue);
    EXPECT_THAT(step, Raises("kernel is null"));
    EXPECT_THAT(driver.output.values, testing::Each(Driver::kUntouched));
    filter.tune(kernel, nullptr, nullptr);
    EXPECT_THAT(driver.step(), SameBits(driver.expected()));
  }
}

TEST(ConvCorrErrors, CallsOutOfOrderAreRefusedAndDoNoHarm) {
  Driver driver({}, noise({3, 3}), noise({4, 4}));
  auto& filter = *driver.filter;
  EXPECT_THAT([&] { filter.computeOutputs(); }, Raises<std::logic_error>("computeOutputs was called before"));
  EXPECT_THROW(filter.getConvCorr()->compute(), std::logic_error);
  for (const setupModeT mode : {setupModeT::DeriveViews, setupModeT::Resize, setupModeT::BeginStep}) {
    EXPECT_THROW(filter.setup(mode), std::logic_error);
    EXPECT_THROW(filter.getConvCorr()->setup(mode), std::logic_error);
  }
  EXPECT_THROW(filter.constructConvCorr(0, nullptr, 2, driver.input.dims.data(), {}, {}, {}, {}), std::logic_error);

  driver.setUp();
  // This overload takes two kernels, while the filter was constructed with one.
  EXPECT_THAT([&] { filter.setup(nullptr, nullptr, nullptr, nullptr, nullptr, false); }, Raises("number of kernels"));
  // On a filter that is set up, none of these values may throw or disturb the next step.
  for (const int mode : {-1, 1, 3, 4, 5, 6, 7}) filter.setup(setupModeT{mode});
  EXPECT_THAT(driver.step(), SameBits(driver.expected()));
}

TEST(ConvCorrErrors, TwoToThe31ElementsOverflowBeforeAnythingIsTouched) {
  struct Case {
    Dims kernel, input;
    OutputModeEnum mode;
  };
  // The first product is 65536 * 32768 = 2^31, one more than an int holds. 46340 squared still
  // fits, but with the padding of 11 taps it becomes 46350 squared, which does not. Fourteen
  // extents of 1 make a single element.
  Case cases[] = {
      {{3, 3}, {65536, 32768}, OutputModeEnum::Valid},
      {{3, 3}, {65536, 65536}, OutputModeEnum::Same},  // 0 in 32 bits
      {{3, 3}, Dims(4, 65536), OutputModeEnum::Same},  // 0 in 64 bits
      {{65536, 65536}, {3, 3}, OutputModeEnum::Valid},
      {{2, 1}, {INT_MAX, 1}, OutputModeEnum::Full},      // the output alone
      {{11, 11}, {46340, 46340}, OutputModeEnum::Same},  // the padded input alone
      {{3, 3}, Dims(14, 1), OutputModeEnum::Same},       // the sectors
  };
  for (Case& c : cases) {
    const auto setUp = [&] {
      KorvStruct block;
      Driver::Filter filter(&block, 2, c.kernel.data(), static_cast<int>(c.input.size()), c.input.data(),
                            PadTypeEnum::Replicate, c.mode, AlgorithmModeEnum::Correlation, NormEnum::Normalized,
                            false);
      korvin::createWorkVectors(block, *filter.getAllocator());
      double one = 1;
      // One double serves as kernel, input and output, so the overflow has to be raised before any
      // array is walked.
      filter.setup(&one, &one, &one, nullptr, false);
    };
    EXPECT_THROW(setUp(), NH::SizeOverflow) << testing::PrintToString(c.input);
  }
}

}  // namespace
