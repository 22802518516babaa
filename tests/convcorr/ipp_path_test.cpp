/*
 * Runs convolutions with IPP turned on and compares the results bit for bit with those of the
 * reference definition. The linker routes the IPP calls through wrappers that share one counter:
 * each, except the one that frees, takes the next call number, then either fails or passes the
 * call on. Allocations and frees also keep a balance, which shows a leak after a failure. The
 * fixture resets the counter, sets the preference and collects warnings before a test builds its
 * drivers, because a filter picks its path when it is constructed.
 */
#include "ipp/ipp.hpp"
#include "nh/convcorr/kernels/use_ippl_preference.hpp"
#include "support/conv_corr_driver.hpp"
#include "support/instruction_sets.hpp"
#include "support/matchers.hpp"

namespace {

/// What the wrapped primitives have seen. The call with the number `failingCall` fails.
struct Calls {
  int made = 0;
  // Numbers count from 0 and only rise, so −1 matches no call.
  int failingCall = -1;
  int buffersHeld = 0;

  bool fails() { return made++ == failingCall; }
} calls;

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier): the linker's names for a wrapped function and its original
extern "C" {
// The linker's wrap option matches plain symbol names, hence the C linkage. Taking the types from
// the library's own declarations keeps the signatures in step.
decltype(ippsMalloc_32f) __real_ippsMalloc_32f;
decltype(ippsMalloc_8u) __real_ippsMalloc_8u;
decltype(ippsFree) __real_ippsFree;
decltype(ippiFilterBorderGetSize) __real_ippiFilterBorderGetSize;
decltype(ippiFilterBorderInit_32f) __real_ippiFilterBorderInit_32f;
decltype(ippiFilterBorder_32f_C1R) __real_ippiFilterBorder_32f_C1R;

float* __wrap_ippsMalloc_32f(int count) {
  // A refused allocation leaves the balance alone, since there is nothing to give back.
  return calls.fails() ? nullptr : (++calls.buffersHeld, __real_ippsMalloc_32f(count));
}
std::uint8_t* __wrap_ippsMalloc_8u(int count) {
  return calls.fails() ? nullptr : (++calls.buffersHeld, __real_ippsMalloc_8u(count));
}
void __wrap_ippsFree(void* memory) {
  // Counts every free, even of null, so freeing a refused buffer would take the balance to −1.
  --calls.buffersHeld;
  __real_ippsFree(memory);
}
IppStatus __wrap_ippiFilterBorderGetSize(IppiSize kernel, IppiSize roi, int dataType, int kernelType, int channels,
                                         int* specSize, int* bufferSize) {
  if (calls.fails()) return kIppBadSize;
  return __real_ippiFilterBorderGetSize(kernel, roi, dataType, kernelType, channels, specSize, bufferSize);
}
IppStatus __wrap_ippiFilterBorderInit_32f(const float* kernel, IppiSize size, int dataType, int channels, int rounding,
                                          IppiFilterBorderSpec* spec) {
  return calls.fails() ? kIppBadSize
                       : __real_ippiFilterBorderInit_32f(kernel, size, dataType, channels, rounding, spec);
}
IppStatus __wrap_ippiFilterBorder_32f_C1R(const float* source, int sourceStep, float* destination, int destinationStep,
                                          IppiSize roi, int border, const float* borderValue,
                                          const IppiFilterBorderSpec* spec, std::uint8_t* buffer) {
  if (calls.fails()) return kIppBadSize;
  return __real_ippiFilterBorder_32f_C1R(source, sourceStep, destination, destinationStep, roi, border, borderValue,
                                         spec, buffer);
}
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

// Three allocations and three calls that return a status; a separable kernel makes them twice.
constexpr int kCallsPerSector = 6;

class IppPath : public testing::Test {
 protected:
  IppPath() {
    calls = {};
    korvin::setPreference("UseIPPL", true);
    korvin::setWarningSink([this](std::string_view id, std::string_view text) { warnings.emplace_back(id, text); });
  }

  ~IppPath() override {
    // The sink holds a pointer to this fixture, so it must be gone before the fixture is.
    korvin::setPreference("UseIPPL", false);
    korvin::setWarningSink({});
  }

  Array<float> noise(const Dims& dims) { return randomArray<float>(dims, random); }

  std::mt19937 random{5};
  std::vector<std::pair<std::string, std::string>> warnings;
};

TEST_F(IppPath, GivesTheBitsOfTheDefinition) {
  for (const Dims& kernel : {Dims{3, 3}, Dims{4, 2}, Dims{1, 6}, Dims{12, 11}, Dims{0, 2}}) {
    forEachSetting(NH::NormEnum::Plain, [&](const ConvCorrSettings& settings) {
      ConvCorrDriver<float> driver(settings, noise(kernel), noise({37, 13}));
      forEachInstructionSet([&] {
        calls = {};
        EXPECT_THAT(driver.setUp().step(), SameBits(driver.expected())) << settings;
        // An empty kernel has no taps to sum, so the primitives must not be called at all.
        EXPECT_EQ(calls.made, countOf(kernel) > 0 ? kCallsPerSector : 0);
      });
    });
  }
  EXPECT_THAT(warnings, testing::IsEmpty());
}

TEST_F(IppPath, FollowsAKernelThatGrows) {
  ConvCorrDriver<float> driver({}, noise({2, 2}), noise({9, 9}));
  driver.setUp().kernel.values = noise({5, 6}).values;
  // The extents are overwritten in place, so pointers to them stay valid. The values may have
  // moved, so they are handed over again after the resize.
  driver.kernel.dims[0] = 5;
  driver.kernel.dims[1] = 6;
  driver.filter->setup(NH::setupModeT::Resize);
  driver.filter->tune(driver.kernel.data(), nullptr, nullptr);
  EXPECT_THAT(driver.step(), SameBits(driver.expected()));
}

TEST_F(IppPath, AFailureLeavesOneWarningTheInsideUnwrittenAndNoBuffer) {
  ConvCorrDriver<float> driver({}, noise({3, 3}), noise({4, 3}));
  Array<float> expected = driver.setUp().expected();
  // The 3×3 kernel fits wholly inside the 4×3 input at 4−3+1 = 2 rows and 3−3+1 = 1 column. Only
  // these two values come from IPP; the border must still be right.
  expected(1, 1) = expected(2, 1) = driver.kUntouched;
  // Indexed by the call that fails: 0, 2 and 3 are allocations, the others return a status.
  const IppStatus statuses[kCallsPerSector] = {kIppNoMemory, kIppBadSize, kIppNoMemory,
                                               kIppNoMemory, kIppBadSize, kIppBadSize};
  for (int failing = 0; failing < kCallsPerSector; ++failing) {
    // Also zeroes the balance. With failing = 2, the first buffer is held when the second
    // allocation is refused: three calls are made, and that buffer must be freed.
    calls = {0, failing};
    warnings.clear();
    EXPECT_THAT(driver.step(), SameBits(expected));
    EXPECT_THAT(warnings,
                testing::ElementsAre(testing::Pair("pelgrax:qbippl:ipplError", ippGetStatusString(statuses[failing]))));
    EXPECT_EQ(calls.made, failing + 1);
    EXPECT_EQ(calls.buffersHeld, 0);
  }
}

TEST_F(IppPath, IsChosenAtConstructionAndForPlainFloatSumsOnly) {
  ConvCorrSettings normalised;
  normalised.norm = NH::NormEnum::Normalized;
  ConvCorrDriver<float>(normalised, noise({3, 3}), noise({5, 5})).setUp().step();
  ConvCorrDriver<double>({}, Array<double>({3, 3}), Array<double>({5, 5})).setUp().step();
  EXPECT_EQ(calls.made, 0);

  // Built while the preference is on, so it keeps to IPP after the switch below. Its two passes
  // make 2 · 6 = 12 calls, and the driver built afterwards adds none.
  ConvCorrDriver<float> separable({}, noise({3}), noise({5, 5}), noise({2}));
  korvin::setPreference("UseIPPL", false);
  EXPECT_THAT(separable.setUp().step(), SameBits(separable.expected()));
  ConvCorrDriver<float>({}, noise({3, 3}), noise({5, 5})).setUp().step();
  EXPECT_EQ(calls.made, 2 * kCallsPerSector);
}

TEST_F(IppPath, ThePreferenceIsALogicalOrANumberOtherThanZero) {
  // −0.5 would become 0 if cut to an integer, and NaN differs from zero, so both count as true;
  // −0.0 equals zero.
  const std::pair<zxArray*, bool> answers[] = {
      {zxCreateNumericRow({-0.5}), true},
      {zxCreateNumericRow({std::nan("")}), true},
      {zxCreateNumericRow({-0.0}), false},
      {zxCreateString("yes"), false},
      {zxCreateNumericRow({}), false},
      {zxCreateLogicalRow({}), false},
      {nullptr, false},
  };
  for (const auto& [answer, expected] : answers) {
    korvin::setPreferenceArray("UseIPPL", answer);
    EXPECT_EQ(NH::useIPPLPreference(), expected);
  }
}

}  // namespace
