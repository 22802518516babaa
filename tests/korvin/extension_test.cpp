/*
 * Tests the host's extension interface: preferences read through zexCallZelta_800, and text and
 * warnings sent through replaceable sinks. The host keeps both for the whole process, so a test
 * that installs a sink must put the default back before its captured locals go away.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <korvin/korvin.hpp>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Array = std::unique_ptr<zxArray, decltype(&zxDestroyArray)>;

// Calls a host function with one text argument and hands the answer to the caller, who owns it.
// The argument is freed here on return, so the answer must be a separate array.
Array ask(const char* preference, const char* function = "orlgetpref") {
  const Array name(zxCreateString(preference), zxDestroyArray);
  zxArray* input = name.get();
  // Starts as a non-null pointer, so that a failed call passes the check below only if it sets the
  // answer to null itself.
  zxArray* answer = input;
  const int status = zexCallZelta_800(1, &answer, 1, &input, function);
  EXPECT_EQ(status == 0, answer != nullptr);
  return {answer, zxDestroyArray};
}

TEST(Preferences, ReadAsFalseUntilSet) {
  EXPECT_EQ(*zxGetLogicals(ask("NeverSet").get()), 0);
  korvin::setPreference("Flag", true);
  EXPECT_EQ(*zxGetLogicals(ask("Flag").get()), 1);
  korvin::setPreference("Flag", false);
  EXPECT_EQ(*zxGetLogicals(ask("Flag").get()), 0);
}

TEST(Preferences, MayBeAnyArray) {
  const auto answerFor = [](zxArray* value) {
    korvin::setPreferenceArray("Any", value);
    return ask("Any");
  };
  const Array number = answerFor(zxCreateNumericRow({NAN, 1.0}));
  EXPECT_TRUE(zxIsNumeric(number.get()) && std::isnan(zxGetScalar(number.get())));
  EXPECT_EQ(zxGetLogicals(number.get()), nullptr);

  const Array empty = answerFor(zxCreateLogicalRow({}));
  EXPECT_TRUE(zxIsLogical(empty.get()) && zxIsEmpty(empty.get()));
  // An empty array has no first element, and its scalar reads as 0.
  EXPECT_EQ(zxGetScalar(empty.get()), 0);

  const Array text = answerFor(zxCreateString("on"));
  EXPECT_FALSE(zxIsLogical(text.get()) || zxIsNumeric(text.get()) || zxIsEmpty(text.get()));
}

TEST(Preferences, AFailedCallGivesNoAnswer) {
  // A null array makes the call fail, unlike a preference that was not set, which reads as false.
  korvin::setPreferenceArray("Broken", nullptr);
  EXPECT_EQ(ask("Broken"), nullptr);
  EXPECT_EQ(ask("NeverSet", "noSuchFunction"), nullptr);
}

TEST(Sinks, TakeFormattedTextOfAnyLengthUntilRestored) {
  std::vector<std::string> seen;
  const std::string longText(5000, 'x');
  korvin::setTextSink([&](std::string_view text) { seen.emplace_back(text); });
  korvin::setWarningSink([&](std::string_view id, std::string_view text) {
    // The sink replaces itself while it runs and then still uses its captured reference, so the
    // host must keep the running sink alive until it returns.
    korvin::setWarningSink({});
    seen.emplace_back(id).append(text);
  });
  EXPECT_EQ(zexPrintf_800("%s%.1f", longText.c_str(), 0.5), 5003);
  // The text holds a format specifier of its own and must arrive as it is, not be formatted a
  // second time.
  zexWarnMsgIdAndTxt_800("a:b", "%s", "100%d");
  korvin::setTextSink({});

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  zexPrintf_800("%d\n", 7);
  zexWarnMsgIdAndTxt_800("a:b", "%d", 8);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "7\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning (a:b): 8\n");
  EXPECT_THAT(seen, testing::ElementsAre(longText + "0.5", "a:b100%d"));
}

TEST(Sinks, AndPreferencesServeManyThreads) {
  std::string seen;
  // The lambda appends to a plain string without a lock, so the result is right only if the host
  // lets one thread at a time into the sink.
  korvin::setTextSink([&](std::string_view text) { seen += text; });
  std::vector<std::thread> threads(4);
  for (std::thread& thread : threads) {
    thread = std::thread([] {
      for (int round = 0; round < 2000; ++round) {
        korvin::setPreference("Shared", true);
        zexPrintf_800("%d", *zxGetLogicals(ask("Shared").get()));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  korvin::setTextSink({});
  // Four threads print 2000 times each. All of them store true, so whichever write came last, each
  // answer reads 1.
  EXPECT_EQ(seen, std::string(8000, '1'));
}

}  // namespace
