/*
 * Feeds JSON text lines to a CallDispatcher that works on a real AndroidBridge, with
 * JavaTestDouble as the Java side. A good line is parsed, its arguments are checked, the bridge
 * calls Java, and the answer comes back as JSON; the tests compare that answer and the recorded
 * Java calls. A bad line must give an exact error and leave the record empty. Two tables drive the
 * single-line cases, and a final test runs several lines through DispatchAll. Canned answers and
 * recorded calls are shared static state, so they are reset before each test.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "JavaTestDouble.h"
#include "platform/android/AndroidBridge.h"
#include "support/EngineFixture.h"
#include "tools/bridge_check/CallDispatcher.h"

namespace {

using nlohmann::json;
using testsupport::JavaCall;
using testsupport::JavaTestDouble;
using tools::CallDispatcher;

class CallDispatcherTest : public ::testing::Test {
 protected:
  CallDispatcherTest() { engine::Log::SetConsoleOutput(false); }
  ~CallDispatcherTest() override { engine::Log::SetConsoleOutput(true); }
  void SetUp() override { JavaTestDouble::Reset(); }

  testsupport::LogCapture log;
  // Declared before the dispatcher, which is constructed from it; members are built in declaration
  // order and destroyed in reverse. Ads are left on because the tables expect the ad operations to
  // reach Java.
  android::AndroidBridge bridge{android::AndroidBridgeOptions{.adsOff = false}};
  CallDispatcher dispatcher{bridge};
};

// --- Good lines: one per operation, plus the optional forms.

struct GoodLine {
  // Becomes the test's name, so it must be unique in the table and hold only letters, digits and
  // underscores, as GoogleTest requires. Further forms of one operation therefore get a suffix,
  // such as LogEventNulls.
  const char* label;
  const char* line;
  // The complete list in call order, with each argument as text. One operation may make several
  // calls: ShowBanner first hides the rect ads, then shows the banner.
  std::vector<JavaCall> expectedCalls;
  const char* result;  // the JSON of the answer
  // The Java method whose answer is set before the call. Left null, the double keeps the answer it
  // has after a reset, which is how IsOpenAppAdsAvailable comes to expect false.
  const char* answeringMethod = nullptr;
  // Must be set whenever answeringMethod is, since the test builds a std::string from it.
  const char* answer = nullptr;  // "true" or a number
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoodLine. Failures then show the JSON line instead of a dump of the struct's bytes.
void PrintTo(const GoodLine& line, std::ostream* out) { *out << line.line; }

class CallDispatcherGoodLineTest : public CallDispatcherTest, public ::testing::WithParamInterface<GoodLine> {};

TEST_P(CallDispatcherGoodLineTest, CallsTheOperationInParameterOrderAndPrintsItsAnswer) {
  const auto& good = GetParam();
  if (good.answeringMethod != nullptr) {
    // The text of the answer selects the setter: "true" sets a boolean, while other text goes
    // through std::stoi, which throws if it is not a number. "-2147483648" still fits, being the
    // smallest 32-bit int.
    if (std::string(good.answer) == "true") {
      JavaTestDouble::SetBooleanResult(good.answeringMethod, true);
    } else {
      JavaTestDouble::SetIntResult(good.answeringMethod, std::stoi(good.answer));
    }
  }
  auto result = dispatcher.Dispatch(good.line);

  // Fatal on failure, because the optional output is dereferenced below.
  ASSERT_TRUE(result.output) << result.error;
  EXPECT_EQ(result.error, "");
  // Compares parsed values, so spacing and key order do not matter here. The extra parentheses
  // keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(*result.output, (json{{"op", json::parse(good.line)["op"]}, {"result", json::parse(good.result)}}));
  EXPECT_EQ(JavaTestDouble::Calls(), good.expectedCalls);
}

// Some rows pin more than the name. LogEvent sends its map with sorted keys, so b, a arrives as a,
// b; a null or omitted map arrives as "{}" and a null name as an empty string. Vibrate's
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so it proves that the number stays an
// integer. Java names can differ from operation names: ShowRECTAds calls ShowMRECT, and the Sync
// operations call methods that start with Set.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, CallDispatcherGoodLineTest,
    ::testing::Values(
        GoodLine{"LogEvent",
                 R"({"op":"LogEvent","args":["open",{"b":"2","a":"x\"y"}]})",
                 {{"LogEvent", {"open", R"({"a":"x\"y","b":"2"})"}}},
                 "null"},
        GoodLine{"LogEventNulls", R"({"op":"LogEvent","args":[null,null]})", {{"LogEvent", {"", "{}"}}}, "null"},
        GoodLine{"LogEventWithoutMap", R"({"op":"LogEvent","args":["open"]})", {{"LogEvent", {"open", "{}"}}}, "null"},
        GoodLine{"IsInterAdsAvailable",
                 R"({"op":"IsInterAdsAvailable","args":[]})",
                 {{"IsInterAdsAvailable", {}}},
                 "true",
                 "IsInterAdsAvailable",
                 "true"},
        GoodLine{"ShowInterAds", R"({"op":"ShowInterAds","args":[9999]})", {{"ShowInterAds", {"9999"}}}, "null"},
        GoodLine{"ShowBanner", R"({"op":"ShowBanner"})", {{"HideAllRectAds", {}}, {"ShowBanner", {}}}, "null"},
        GoodLine{"ShowRECTAds", R"({"op":"ShowRECTAds"})", {{"HideAllBannerAds", {}}, {"ShowMRECT", {}}}, "null"},
        GoodLine{"HideAllBannerAds", R"({"op":"HideAllBannerAds"})", {{"HideAllBannerAds", {}}}, "null"},
        GoodLine{"HideAllRectAds", R"({"op":"HideAllRectAds"})", {{"HideAllRectAds", {}}}, "null"},
        GoodLine{"EnableResumeAds", R"({"op":"EnableResumeAds"})", {{"EnableResumeAds", {}}}, "null"},
        GoodLine{"GetRemoteConfigIntValue",
                 R"({"op":"GetRemoteConfigIntValue","args":["inter_taser"]})",
                 {{"GetRemoteConfigIntValue", {"inter_taser"}}},
                 "-2147483648",
                 "GetRemoteConfigIntValue",
                 "-2147483648"},
        GoodLine{"GetRemoteConfigBoolValue",
                 R"({"op":"GetRemoteConfigBoolValue","args":["inter_home"]})",
                 {{"GetRemoteConfigBoolValue", {"inter_home"}}},
                 "true",
                 "GetRemoteConfigBoolValue",
                 "true"},
        GoodLine{"OpenInternetSetting", R"({"op":"OpenInternetSetting"})", {{"OpenInternetSetting", {}}}, "null"},
        GoodLine{"ActiveFlashLight", R"({"op":"ActiveFlashLight"})", {{"ActiveFlashLight", {}}}, "null"},
        GoodLine{
            "Vibrate", R"({"op":"Vibrate","args":[9007199254740993]})", {{"Vibrate", {"9007199254740993"}}}, "null"},
        GoodLine{"IsOnline", R"({"op":"IsOnline"})", {{"IsOnline", {}}}, "true", "IsOnline", "true"},
        GoodLine{"DisableAdsInter", R"({"op":"DisableAdsInter"})", {{"DisableAdsInter", {}}}, "null"},
        GoodLine{"EnableAdsInter", R"({"op":"EnableAdsInter"})", {{"EnableAdsInter", {}}}, "null"},
        GoodLine{"LoadOpenAppAds", R"({"op":"LoadOpenAppAds"})", {{"LoadOpenAppAds", {}}}, "null"},
        GoodLine{"ShowOpenAppAds", R"({"op":"ShowOpenAppAds"})", {{"ShowOpenAppAds", {}}}, "null"},
        GoodLine{
            "IsOpenAppAdsAvailable", R"({"op":"IsOpenAppAdsAvailable"})", {{"IsOpenAppAdsAvailable", {}}}, "false"},
        GoodLine{"IsConsentFlowFinish",
                 R"({"op":"IsConsentFlowFinish"})",
                 {{"IsConsentFlowFinish", {}}},
                 "true",
                 "IsConsentFlowFinish",
                 "true"},
        GoodLine{"AdMobCanRequestAds",
                 R"({"op":"AdMobCanRequestAds"})",
                 {{"AdMobCanRequestAds", {}}},
                 "true",
                 "AdMobCanRequestAds",
                 "true"},
        GoodLine{"ShowNativeAdVerySmall",
                 R"({"op":"ShowNativeAdVerySmall","args":[1]})",
                 {{"ShowNativeAdVerySmall", {"1"}}},
                 "null"},
        GoodLine{"HideNativeAdVerySmall", R"({"op":"HideNativeAdVerySmall"})", {{"HideNativeAdVerySmall", {}}}, "null"},
        GoodLine{"ShowNativeAdCollapsible",
                 R"({"op":"ShowNativeAdCollapsible","args":[2]})",
                 {{"ShowNativeAdCollapsible", {"2"}}},
                 "null"},
        GoodLine{
            "ShowNativeAdMedium", R"({"op":"ShowNativeAdMedium","args":[3]})", {{"ShowNativeAdMedium", {"3"}}}, "null"},
        GoodLine{"HideAllNativeAds", R"({"op":"HideAllNativeAds"})", {{"HideAllNativeAds", {}}}, "null"},
        GoodLine{"GetNativeAdLayoutHeightPx",
                 R"({"op":"GetNativeAdLayoutHeightPx","args":[2]})",
                 {{"GetNativeAdLayoutHeightPx", {"2"}}},
                 "640",
                 "GetNativeAdLayoutHeightPx",
                 "640"},
        GoodLine{"SetFreeMedium", R"({"op":"SetFreeMedium","args":[true]})", {{"SetFreeMedium", {"true"}}}, "null"},
        GoodLine{"IsNativeAdReady",
                 R"({"op":"IsNativeAdReady","args":[3]})",
                 {{"IsNativeAdReady", {"3"}}},
                 "true",
                 "IsNativeAdReady",
                 "true"},
        GoodLine{"SyncAdDisplayPlacement",
                 R"({"op":"SyncAdDisplayPlacement","args":["home"]})",
                 {{"SetAdDisplayPlacement", {"home"}}},
                 "null"},
        GoodLine{"SyncAdDisplayPlacementNull",
                 R"({"op":"SyncAdDisplayPlacement","args":[null]})",
                 {{"SetAdDisplayPlacement", {""}}},
                 "null"},
        GoodLine{"SyncAdDisplayPlacementLeftOut",
                 R"({"op":"SyncAdDisplayPlacement"})",
                 {{"SetAdDisplayPlacement", {""}}},
                 "null"},
        GoodLine{"SyncInterDisplayCount",
                 R"({"op":"SyncInterDisplayCount","args":[1,2,3,4]})",
                 {{"SetInterDisplayCount", {"1", "2", "3", "4"}}},
                 "null"},
        GoodLine{"SyncNativeDisplayCount",
                 R"({"op":"SyncNativeDisplayCount","args":[4,3,2,1]})",
                 {{"SetNativeDisplayCount", {"4", "3", "2", "1"}}},
                 "null"}),
    [](const auto& info) { return std::string(info.param.label); });

// --- Bad lines make no call and say why.

struct BadLine {
  const char* label;
  // A std::string rather than a literal, because the nesting case is assembled at run time.
  std::string line;
  // The whole message, compared exactly, so rewording an error in the dispatcher means changing
  // this table too.
  const char* error;
};

// Cut to 200 characters because the nesting case is more than 200,000 characters long and would
// flood the test output.
void PrintTo(const BadLine& line, std::ostream* out) { *out << line.line.substr(0, 200); }

class CallDispatcherBadLineTest : public CallDispatcherTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(CallDispatcherBadLineTest, IsRefusedWithItsReasonAndMakesNoCall) {
  auto result = dispatcher.Dispatch(GetParam().line);

  EXPECT_FALSE(result.output);
  EXPECT_EQ(result.error, GetParam().error);
  // Arguments must all be checked before the first Java call. In IntBelow32Bits the first three
  // are valid and the fourth is not, yet nothing may be recorded.
  EXPECT_TRUE(JavaTestDouble::Calls().empty());
}

// The rows go from the text as a whole to the operation name, the argument count and the argument
// types. The number limits are tested one step outside the range: 2147483648 and -2147483649 for
// 32 bits, 9223372036854775808 for 64 bits. ShowMRECT is refused although Java has a method of
// that name, because only operation names count. The nesting case has 100,000 brackets against a
// limit of 256, and must end in an error rather than exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Reasons, CallDispatcherBadLineTest,
    ::testing::Values(
        BadLine{"NotJson", R"({"op": "IsOnline")", "not a JSON text"},
        BadLine{"NestedBeyondTheLimit",
                R"({"op": "LogEvent", "args": ["a", )" + std::string(100000, '[') + std::string(100000, ']') + "]}",
                "nested deeper than 256 levels"},
        BadLine{"NotAnObject", R"(["IsOnline"])", R"(a call is a JSON object {"op": NAME, "args": [...]})"},
        BadLine{"NoOp", R"({"args": []})", R"("op" must be the name of an operation)"},
        BadLine{"OpNotAString", R"({"op": 13})", R"("op" must be the name of an operation)"},
        BadLine{"UnknownOp", R"({"op": "ShowMRECT"})", R"(unknown operation "ShowMRECT")"},
        BadLine{"ArgsNotAnArray", R"({"op": "ShowInterAds", "args": 9999})",
                R"("args" of ShowInterAds must be an array)"},
        BadLine{"TooManyArguments", R"({"op": "IsOnline", "args": [1]})", "IsOnline takes 0 argument(s), got 1"},
        BadLine{"TooFewArguments", R"({"op": "SyncInterDisplayCount", "args": [1, 2, 3]})",
                "SyncInterDisplayCount takes 4 argument(s), got 3"},
        BadLine{"TooManyForOptionals", R"({"op": "LogEvent", "args": ["a", {}, 1]})",
                "LogEvent takes 0 to 2 argument(s), got 3"},
        BadLine{"StringForInt", R"({"op": "ShowInterAds", "args": ["9999"]})",
                R"(ShowInterAds argument 1 must be a 32-bit integer, got "9999")"},
        BadLine{"FractionForInt", R"({"op": "ShowNativeAdMedium", "args": [1.5]})",
                "ShowNativeAdMedium argument 1 must be a 32-bit integer, got 1.5"},
        BadLine{"IntBeyond32Bits", R"({"op": "ShowInterAds", "args": [2147483648]})",
                "ShowInterAds argument 1 must be a 32-bit integer, got 2147483648"},
        BadLine{"IntBelow32Bits", R"({"op": "SyncNativeDisplayCount", "args": [0, 0, 0, -2147483649]})",
                "SyncNativeDisplayCount argument 4 must be a 32-bit integer, got -2147483649"},
        BadLine{"LongBeyond64Bits", R"({"op": "Vibrate", "args": [9223372036854775808]})",
                "Vibrate argument 1 must be a 64-bit integer, got 9223372036854775808"},
        BadLine{"BoolForInt", R"({"op": "IsNativeAdReady", "args": [true]})",
                "IsNativeAdReady argument 1 must be a 32-bit integer, got true"},
        BadLine{"IntForBool", R"({"op": "SetFreeMedium", "args": [1]})",
                "SetFreeMedium argument 1 must be true or false, got 1"},
        BadLine{"NullForRequiredKey", R"({"op": "GetRemoteConfigBoolValue", "args": [null]})",
                "GetRemoteConfigBoolValue argument 1 must be a string, got null"},
        BadLine{"MapWithNumber", R"({"op": "LogEvent", "args": ["e", {"count": 3}]})",
                R"(LogEvent argument 2 must be an object of strings or null, got {"count":3})"},
        BadLine{"MapAsArray", R"({"op": "LogEvent", "args": ["e", ["a"]]})",
                R"(LogEvent argument 2 must be an object of strings or null, got ["a"])"},
        BadLine{"NameAsNumber", R"({"op": "LogEvent", "args": [7]})",
                "LogEvent argument 1 must be a string or null, got 7"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CallDispatcherTest, DispatchAllNumbersTheBadLinesAndRunsTheRest) {
  // Six lines: three good, one empty and two bad. The last has no line break and must still run.
  std::istringstream calls(
      "{\"op\": \"IsOnline\"}\n"
      "\n"
      "oops\n"
      "{\"op\": \"ShowInterAds\", \"args\": [1991]}\n"
      "{\"op\": \"Nope\"}\n"
      "{\"op\": \"HideAllNativeAds\"}");
  std::ostringstream output;
  std::ostringstream errors;

  // The result counts the refused lines, "oops" and "Nope"; the empty line is not one of them.
  EXPECT_EQ(dispatcher.DispatchAll(calls, output, errors), 2u);

  // Here the text itself is compared: compact JSON, one line per good call, in input order.
  // IsOnline answers false because no answer was set after the reset.
  EXPECT_EQ(output.str(),
            "{\"op\":\"IsOnline\",\"result\":false}\n"
            "{\"op\":\"ShowInterAds\",\"result\":null}\n"
            "{\"op\":\"HideAllNativeAds\",\"result\":null}\n");
  EXPECT_EQ(errors.str(), "line 3: not a JSON text\nline 5: unknown operation \"Nope\"\n");
  // The calls after each bad line are present, so an error does not stop the run.
  std::vector<JavaCall> expected{{"IsOnline", {}}, {"ShowInterAds", {"1991"}}, {"HideAllNativeAds", {}}};
  EXPECT_EQ(JavaTestDouble::Calls(), expected);
}

}  // namespace
