/*
 * Runs AndroidBridge against a Java test double and checks what crosses JNI in both directions. A
 * test sets the double's answers or failures, makes a bridge, calls operations on it, then
 * compares the recorded Java calls, the returned answer and the error log. Two tables drive the
 * bulk of it: one row per operation for the normal path, and one row per kind of result for Java
 * exceptions. Failures are logged and answered with false or zero, except IsOnline, which answers
 * true when it cannot ask. The double's recorded calls and settings are shared by the whole
 * process, so each test starts by resetting them.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "JavaTestDouble.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/JavaVm.h"
#include "support/EngineFixture.h"

namespace {

using android::AndroidBridge;
using android::AndroidBridgeOptions;
using quelmar::EventData;
using testsupport::JavaCall;
using testsupport::JavaTestDouble;

// What an operation answered: nothing, a flag or a number.
using Answer = std::variant<std::monostate, bool, std::int32_t>;

class AndroidBridgeTest : public ::testing::Test {
 protected:
  // The console switch is static, so the destructor has to turn it back on for the tests that
  // follow. The failure tests produce error records on purpose and read them through `log`.
  AndroidBridgeTest() { engine::Log::SetConsoleOutput(false); }
  ~AndroidBridgeTest() override { engine::Log::SetConsoleOutput(true); }
  void SetUp() override { JavaTestDouble::Reset(); }

  // Looks at error records only, so the same text logged at another level does not count.
  bool LogHasErrorWith(const std::string& text) const {
    for (const auto& record : log.Records()) {
      if (record.level == engine::LogLevel::Error && record.text.find(text) != std::string::npos) return true;
    }
    return false;
  }

  testsupport::LogCapture log;
};

// --- Every operation reaches its Java method with its arguments, and answers what Java answered.

struct OperationCase {
  // Doubles as the test name, so it has to be unique and use characters GoogleTest accepts in
  // names.
  const char* label;
  std::function<Answer(quelmar::IPelkoBridge&)> invoke;
  // The whole sequence in order, with the arguments as text. An extra, missing or swapped call
  // fails the comparison.
  std::vector<JavaCall> expectedCalls;
  // The Java method whose answer is configured, and the answer; none for operations without one.
  const char* answeringMethod = nullptr;
  // The alternative held here decides how the double is prepared: `true` selects the bool, a plain
  // integer the std::int32_t, and the default std::monostate prepares nothing.
  Answer answer = std::monostate{};
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in failure
// messages, rather than the bytes of the struct.
void PrintTo(const OperationCase& operation, std::ostream* out) { *out << operation.label; }

// Adapts an operation without a result to the table's common signature. The empty Answer it
// returns holds std::monostate and equals the default `answer` of a row, so one comparison serves
// both kinds of operation.
template <typename Call>
std::function<Answer(quelmar::IPelkoBridge&)> Void(Call call) {
  return [call](quelmar::IPelkoBridge& bridge) {
    call(bridge);
    return Answer{};
  };
}

// The counterpart for operations that return a value. The call's own return type, bool or
// std::int32_t, picks the alternative, so an answer of the wrong type does not compare equal even
// if its value looks the same.
template <typename Call>
std::function<Answer(quelmar::IPelkoBridge&)> Query(Call call) {
  return [call](quelmar::IPelkoBridge& bridge) { return Answer{call(bridge)}; };
}

using B = quelmar::IPelkoBridge;

// Each row gives the operation, the Java calls it must cause and, for a query, the answer to
// prepare. Configured answers are true or non-zero, so they differ from the double's defaults.
// Some rows pin more than a name: ShowBanner and ShowRECTAds hide the other kind before showing,
// ShowRECTAds reaches ShowMRECT, Vibrate takes 5000000000 without cutting it to 32 bits, negative
// numbers pass unchanged, and a missing placement is sent as an empty string.
const std::vector<OperationCase> OPERATIONS{
    {"LogEvent",
     Void([](B& b) {
       // The entries are given as mode, item but expected as item, mode: the JSON comes out in key
       // order, which keeps the text comparison stable.
       b.LogEvent("play_content", EventData{{"mode", "Gun"}, {"item", "3"}});
     }),
     {{"LogEvent", {"play_content", R"({"item":"3","mode":"Gun"})"}}}},
    {"IsInterAdsAvailable",
     Query([](B& b) { return b.IsInterAdsAvailable(); }),
     {{"IsInterAdsAvailable", {}}},
     "IsInterAdsAvailable",
     true},
    {"ShowInterAds", Void([](B& b) { b.ShowInterAds(9999); }), {{"ShowInterAds", {"9999"}}}},
    {"ShowBanner", Void([](B& b) { b.ShowBanner(); }), {{"HideAllRectAds", {}}, {"ShowBanner", {}}}},
    {"ShowRECTAds", Void([](B& b) { b.ShowRECTAds(); }), {{"HideAllBannerAds", {}}, {"ShowMRECT", {}}}},
    {"HideAllBannerAds", Void([](B& b) { b.HideAllBannerAds(); }), {{"HideAllBannerAds", {}}}},
    {"HideAllRectAds", Void([](B& b) { b.HideAllRectAds(); }), {{"HideAllRectAds", {}}}},
    {"EnableResumeAds", Void([](B& b) { b.EnableResumeAds(); }), {{"EnableResumeAds", {}}}},
    {"GetRemoteConfigIntValue",
     Query([](B& b) { return b.GetRemoteConfigIntValue("time_reload_collapse_native"); }),
     {{"GetRemoteConfigIntValue", {"time_reload_collapse_native"}}},
     "GetRemoteConfigIntValue",
     -123456789},
    {"GetRemoteConfigBoolValue",
     Query([](B& b) { return b.GetRemoteConfigBoolValue("inter_home"); }),
     {{"GetRemoteConfigBoolValue", {"inter_home"}}},
     "GetRemoteConfigBoolValue",
     true},
    {"OpenInternetSetting", Void([](B& b) { b.OpenInternetSetting(); }), {{"OpenInternetSetting", {}}}},
    {"ActiveFlashLight", Void([](B& b) { b.ActiveFlashLight(); }), {{"ActiveFlashLight", {}}}},
    {"Vibrate", Void([](B& b) { b.Vibrate(50); }), {{"Vibrate", {"50"}}}},
    {"VibrateBeyond32Bits", Void([](B& b) { b.Vibrate(5'000'000'000); }), {{"Vibrate", {"5000000000"}}}},
    {"IsOnline", Query([](B& b) { return b.IsOnline(); }), {{"IsOnline", {}}}, "IsOnline", true},
    {"DisableAdsInter", Void([](B& b) { b.DisableAdsInter(); }), {{"DisableAdsInter", {}}}},
    {"EnableAdsInter", Void([](B& b) { b.EnableAdsInter(); }), {{"EnableAdsInter", {}}}},
    {"LoadOpenAppAds", Void([](B& b) { b.LoadOpenAppAds(); }), {{"LoadOpenAppAds", {}}}},
    {"ShowOpenAppAds", Void([](B& b) { b.ShowOpenAppAds(); }), {{"ShowOpenAppAds", {}}}},
    {"IsOpenAppAdsAvailable",
     Query([](B& b) { return b.IsOpenAppAdsAvailable(); }),
     {{"IsOpenAppAdsAvailable", {}}},
     "IsOpenAppAdsAvailable",
     true},
    {"IsConsentFlowFinish",
     Query([](B& b) { return b.IsConsentFlowFinish(); }),
     {{"IsConsentFlowFinish", {}}},
     "IsConsentFlowFinish",
     true},
    {"AdMobCanRequestAds",
     Query([](B& b) { return b.AdMobCanRequestAds(); }),
     {{"AdMobCanRequestAds", {}}},
     "AdMobCanRequestAds",
     true},
    {"ShowNativeAdVerySmall", Void([](B& b) { b.ShowNativeAdVerySmall(1); }), {{"ShowNativeAdVerySmall", {"1"}}}},
    {"HideNativeAdVerySmall", Void([](B& b) { b.HideNativeAdVerySmall(); }), {{"HideNativeAdVerySmall", {}}}},
    {"ShowNativeAdCollapsible", Void([](B& b) { b.ShowNativeAdCollapsible(2); }), {{"ShowNativeAdCollapsible", {"2"}}}},
    {"ShowNativeAdMedium", Void([](B& b) { b.ShowNativeAdMedium(-3); }), {{"ShowNativeAdMedium", {"-3"}}}},
    {"HideAllNativeAds", Void([](B& b) { b.HideAllNativeAds(); }), {{"HideAllNativeAds", {}}}},
    {"GetNativeAdLayoutHeightPx",
     Query([](B& b) { return b.GetNativeAdLayoutHeightPx(2); }),
     {{"GetNativeAdLayoutHeightPx", {"2"}}},
     "GetNativeAdLayoutHeightPx",
     640},
    {"SetFreeMediumTrue", Void([](B& b) { b.SetFreeMedium(true); }), {{"SetFreeMedium", {"true"}}}},
    {"SetFreeMediumFalse", Void([](B& b) { b.SetFreeMedium(false); }), {{"SetFreeMedium", {"false"}}}},
    {"IsNativeAdReady",
     Query([](B& b) { return b.IsNativeAdReady(3); }),
     {{"IsNativeAdReady", {"3"}}},
     "IsNativeAdReady",
     true},
    {"SyncAdDisplayPlacement",
     Void([](B& b) { b.SyncAdDisplayPlacement("home"); }),
     {{"SetAdDisplayPlacement", {"home"}}}},
    {"SyncAdDisplayPlacementMissing",
     Void([](B& b) { b.SyncAdDisplayPlacement(std::nullopt); }),
     {{"SetAdDisplayPlacement", {""}}}},
    {"SyncInterDisplayCount",
     Void([](B& b) { b.SyncInterDisplayCount(1, 2, 3, 4); }),
     {{"SetInterDisplayCount", {"1", "2", "3", "4"}}}},
    {"SyncNativeDisplayCount",
     Void([](B& b) { b.SyncNativeDisplayCount(5, 6, -7, 2147483647); }),
     {{"SetNativeDisplayCount", {"5", "6", "-7", "2147483647"}}}},
};

class AndroidBridgeOperationTest : public AndroidBridgeTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(AndroidBridgeOperationTest, ReachesItsJavaMethodWithItsArgumentsAndAnswersWhatJavaAnswered) {
  const auto& operation = GetParam();
  // std::get_if returns null when the variant holds another alternative, so a row without an
  // answer passes both branches and leaves the double as it was reset.
  if (const bool* flag = std::get_if<bool>(&operation.answer)) {
    JavaTestDouble::SetBooleanResult(operation.answeringMethod, *flag);
  } else if (const auto* number = std::get_if<std::int32_t>(&operation.answer)) {
    JavaTestDouble::SetIntResult(operation.answeringMethod, *number);
  }
  // Ads have to be on here, since with adsOff the showing operations would not reach Java and
  // their rows would find no calls.
  AndroidBridge bridge(AndroidBridgeOptions{.adsOff = false});

  EXPECT_EQ(operation.invoke(bridge), operation.answer);
  EXPECT_EQ(JavaTestDouble::Calls(), operation.expectedCalls);
  EXPECT_FALSE(LogHasErrorWith("AndroidBridge"));

  // The answer is Java's, not a constant: with the double's default the query answers false / 0.
  if (operation.answeringMethod != nullptr) {
    // Reset drops the configured answer while the same bridge stays in use. A second call then has
    // to give the double's default, which also rules out an answer remembered from the first call.
    JavaTestDouble::Reset();
    // The default must have the same type as the configured answer, because a variant holding
    // false does not equal one holding 0.
    Answer defaultAnswer = std::holds_alternative<bool>(operation.answer) ? Answer{false} : Answer{std::int32_t{0}};
    EXPECT_EQ(operation.invoke(bridge), defaultAnswer);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, AndroidBridgeOperationTest, ::testing::ValuesIn(OPERATIONS),
                         [](const auto& info) { return std::string(info.param.label); });

// --- LogEvent's JSON.

struct EventDataCase {
  const char* label;
  std::string eventName;
  EventData data;
};

void PrintTo(const EventDataCase& event, std::ostream* out) { *out << event.label; }

class AndroidBridgeLogEventTest : public AndroidBridgeTest, public ::testing::WithParamInterface<EventDataCase> {};

// Compares parsed data rather than JSON text, so the test does not depend on which escapes the
// writer chooses, only on every key and value surviving the trip.
TEST_P(AndroidBridgeLogEventTest, SendsAJsonObjectOfStringsThatParsesBackExactly) {
  const auto& event = GetParam();
  AndroidBridge bridge;
  bridge.LogEvent(event.eventName, event.data);

  auto calls = JavaTestDouble::Calls();
  // ASSERT rather than EXPECT, because the lines below index into the calls and their arguments.
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].arguments.size(), 2u);
  EXPECT_EQ(calls[0].arguments[0], event.eventName);
  auto sent = nlohmann::json::parse(calls[0].arguments[1]);
  ASSERT_TRUE(sent.is_object());
  EventData received;
  for (const auto& [key, value] : sent.items()) {
    // Each value has to stay a JSON string: "null" must not turn into a null, nor the text
    // {"a":[1,2]} into a nested object.
    ASSERT_TRUE(value.is_string()) << key;
    received.emplace(key, value.get<std::string>());
  }
  EXPECT_EQ(received, event.data);
  EXPECT_TRUE(log.Contains("AndroidBridge log event: " + calls[0].arguments[1]));
}

// The key with an embedded NUL is built with an explicit length of 3; made from the plain literal
// it would stop after the first letter. The last case has an empty event name, an empty key and
// values that look like JSON themselves.
INSTANTIATE_TEST_SUITE_P(
    Texts, AndroidBridgeLogEventTest,
    ::testing::Values(
        EventDataCase{"QuotesAndBackslashes", "say \"hi\"", {{"k\"ey\\", "v\\\"al\"ue\\"}, {"path", "C:\\dir\\"}}},
        EventDataCase{"NewlinesAndControlCharacters",
                      "line\nbreak",
                      {{"multi\nline", "a\r\nb\tc"}, {"bell", "\x07\x01\x1f\x7f"}, {std::string("n\0l", 3), "x"}}},
        EventDataCase{
            "Unicode", "sự_kiện 😀", {{"ngôn_ngữ", "Tiếng Việt"}, {"emoji", "😀🔫💣"}, {"हिन्दी", "русский 中文"}}},
        EventDataCase{"EmptyAndLookalikes", "", {{"", ""}, {"null", "null"}, {"json", R"({"a":[1,2]})"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AndroidBridgeTest, LogEventSendsCharactersBeyondTheFirstPlaneAsSingleJavaCodePoints) {
  AndroidBridge bridge;
  // The emoji takes four bytes in UTF-8 and a surrogate pair in a Java string, and JNI's own
  // modified UTF-8 has no four-byte form. Text handed over as plain UTF-8 bytes could therefore
  // arrive damaged, while the two-byte é alone would not reveal it.
  bridge.LogEvent("a😀", EventData{{"k", "é😀"}});

  // What Java holds, not a copy converted back: a broken encoding would show surrogate halves or U+FFFD.
  EXPECT_EQ(JavaTestDouble::ArgumentCodePoints(0, 0), "U+0061 U+1F600");
  EXPECT_EQ(JavaTestDouble::ArgumentCodePoints(0, 1),
            "U+007B U+0022 U+006B U+0022 U+003A U+0022 U+00E9 U+1F600 U+0022 U+007D");
}

TEST_F(AndroidBridgeTest, LogEventSendsEmptyNameAndEmptyObjectForMissingValues) {
  AndroidBridge bridge;
  // A missing name becomes an empty string and missing data an empty object, so Java gets two
  // strings in both calls. Missing and empty data look the same from there on, also in the log,
  // which is why the count is 2.
  bridge.LogEvent(std::nullopt, std::nullopt);
  bridge.LogEvent("first_open", EventData{});

  std::vector<JavaCall> expected{{"LogEvent", {"", "{}"}}, {"LogEvent", {"first_open", "{}"}}};
  EXPECT_EQ(JavaTestDouble::Calls(), expected);
  EXPECT_EQ(log.Count("AndroidBridge log event: {}"), 2u);
}

TEST_F(AndroidBridgeTest, LogEventReplacesTextThatIsNotUtf8InsteadOfDroppingTheEvent) {
  AndroidBridge bridge;
  // \xff can never occur in UTF-8, and \xc3 opens a two-byte sequence that the following '(' does
  // not complete. Each bad byte becomes U+FFFD, the bytes EF BF BD, and the '(' after it is kept.
  bridge.LogEvent("bad\xff", EventData{{"value", "a\xc3(b"}});

  auto calls = JavaTestDouble::Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].arguments[0], "bad\xEF\xBF\xBD");
  EXPECT_EQ(nlohmann::json::parse(calls[0].arguments[1]), (nlohmann::json{{"value", "a\xEF\xBF\xBD(b"}}));
}

// --- Banner and medium rectangle, and the ads switch.

TEST_F(AndroidBridgeTest, EachShowHidesTheOtherKindFirstEveryTime) {
  // The second ShowBanner has to hide the rectangle again even though the first one already did,
  // so a hide must not be skipped on the strength of an earlier one.
  AndroidBridge bridge(AndroidBridgeOptions{.adsOff = false});
  bridge.ShowBanner();
  bridge.ShowRECTAds();
  bridge.ShowBanner();

  std::vector<JavaCall> expected{{"HideAllRectAds", {}}, {"ShowBanner", {}},     {"HideAllBannerAds", {}},
                                 {"ShowMRECT", {}},      {"HideAllRectAds", {}}, {"ShowBanner", {}}};
  EXPECT_EQ(JavaTestDouble::Calls(), expected);
}

TEST_F(AndroidBridgeTest, WithAdsOffTheShowingOperationsReachNothingAndTheRestStillDo) {
  JavaTestDouble::SetBooleanResult("IsInterAdsAvailable", true);
  // A dropped show also drops the hide that goes with it: the two hides expected below come from
  // the direct calls, once each. Native ads and queries are not affected by the switch.
  AndroidBridge bridge(AndroidBridgeOptions{.adsOff = true});
  bridge.ShowInterAds(9999);
  bridge.ShowBanner();
  bridge.ShowRECTAds();
  bridge.HideAllBannerAds();
  bridge.HideAllRectAds();
  bridge.ShowNativeAdMedium(1);
  EXPECT_TRUE(bridge.IsInterAdsAvailable());

  std::vector<JavaCall> expected{
      {"HideAllBannerAds", {}}, {"HideAllRectAds", {}}, {"ShowNativeAdMedium", {"1"}}, {"IsInterAdsAvailable", {}}};
  EXPECT_EQ(JavaTestDouble::Calls(), expected);
}

// --- Failures on the Java side keep the app running.

struct ThrowingCase {
  const char* method;
  std::function<Answer(quelmar::IPelkoBridge&)> invoke;
  Answer configured;  // what the double would have answered had it not thrown
  // What the bridge must answer in place of the Java result: false, zero or, for an operation
  // without a result, the empty Answer.
  Answer expected;
};

void PrintTo(const ThrowingCase& throwing, std::ostream* out) { *out << throwing.method; }

class AndroidBridgeJavaExceptionTest : public AndroidBridgeTest, public ::testing::WithParamInterface<ThrowingCase> {};

TEST_P(AndroidBridgeJavaExceptionTest, IsClearedLoggedAndAnsweredWithFalseOrZero) {
  const auto& throwing = GetParam();
  // The double is given an answer that differs from the expected one, true against false or 5
  // against 0. If the method did not throw, that answer would come through and fail the test.
  if (const bool* flag = std::get_if<bool>(&throwing.configured)) {
    JavaTestDouble::SetBooleanResult(throwing.method, *flag);
  } else if (const auto* number = std::get_if<std::int32_t>(&throwing.configured)) {
    JavaTestDouble::SetIntResult(throwing.method, *number);
  }
  JavaTestDouble::SetThrowing(throwing.method);
  // Prepares a second method that does not throw, to be called after the failure.
  JavaTestDouble::SetBooleanResult("IsConsentFlowFinish", true);
  AndroidBridge bridge;

  EXPECT_EQ(throwing.invoke(bridge), throwing.expected);
  // The error has to name the operation and carry the Java exception's class and message.
  EXPECT_TRUE(LogHasErrorWith(std::string(throwing.method) +
                              " failed: java.lang.IllegalStateException: thrown by the "
                              "test double in " +
                              throwing.method));
  // The exception is gone: the next call goes through (a pending one would abort it under -Xcheck:jni).
  EXPECT_TRUE(bridge.IsConsentFlowFinish());
  // The double records a call before throwing, so both are listed, with the later one second.
  ASSERT_EQ(JavaTestDouble::Calls().size(), 2u);
  EXPECT_EQ(JavaTestDouble::Calls()[1].name, "IsConsentFlowFinish");
}

// One row for each kind of result (flag, number and none), since each needs its own replacement
// answer. The method name serves as the test name.
INSTANTIATE_TEST_SUITE_P(
    ByResultKind, AndroidBridgeJavaExceptionTest,
    ::testing::Values(
        ThrowingCase{"IsInterAdsAvailable", Query([](B& b) { return b.IsInterAdsAvailable(); }), true, false},
        ThrowingCase{"GetRemoteConfigIntValue", Query([](B& b) { return b.GetRemoteConfigIntValue("native_home"); }), 5,
                     std::int32_t{0}},
        ThrowingCase{"LogEvent", Void([](B& b) { b.LogEvent("e", std::nullopt); }), {}, {}}),
    [](const auto& info) { return std::string(info.param.method); });

TEST_F(AndroidBridgeTest, AMissingMethodAnswersFalseAndLogsItsNameWhileOtherMethodsStillWork) {
  // This class exists but has no IsOnline, so the bridge is made normally and the failure shows up
  // only when that method is called.
  AndroidBridge bridge(AndroidBridgeOptions{.javaClass = "com/pelko/lib/partial/AndroidBridge"});
  ASSERT_TRUE(bridge.HasJavaClass());

  EXPECT_TRUE(bridge.IsOnline()) << "a connection that cannot be asked about is not reported lost";
  // "()Z" is the JNI descriptor for a method that takes no arguments and returns a boolean. Lookup
  // goes by name and descriptor together, so a method with another signature would not be found
  // either.
  EXPECT_TRUE(LogHasErrorWith("IsOnline()Z not found on com/pelko/lib/partial/AndroidBridge"));
  EXPECT_TRUE(bridge.IsInterAdsAvailable());
  // Emptied so that the next check cannot be met by the message of the first failed call.
  log.Clear();
  EXPECT_TRUE(bridge.IsOnline());
  EXPECT_TRUE(LogHasErrorWith("IsOnline")) << "every failed call is logged, not only the first";
}

TEST_F(AndroidBridgeTest, AMissingClassIsLoggedOnceMadeAndOnEveryCallWhichAnswersFalseOrZero) {
  // Making the bridge does not throw when the class is missing. It logs the absence, reports it
  // through HasJavaClass, and each later call logs its own name and gives its fallback answer
  // without reaching Java.
  AndroidBridge bridge(AndroidBridgeOptions{.javaClass = "com/pelko/lib/Absent"});
  EXPECT_FALSE(bridge.HasJavaClass());
  EXPECT_TRUE(LogHasErrorWith("Java class com/pelko/lib/Absent not found"));

  EXPECT_FALSE(bridge.IsConsentFlowFinish());
  EXPECT_EQ(bridge.GetRemoteConfigIntValue("native_home"), 0);
  bridge.ShowBanner();
  EXPECT_TRUE(LogHasErrorWith("IsConsentFlowFinish not called"));
  EXPECT_TRUE(LogHasErrorWith("GetRemoteConfigIntValue not called"));
  EXPECT_TRUE(LogHasErrorWith("ShowBanner not called"));
  EXPECT_TRUE(JavaTestDouble::Calls().empty());
}

TEST_F(AndroidBridgeTest, WithoutAJavaVmEveryCallIsLoggedAndAnswersFalse) {
  // The VM pointer is shared by the whole process, so it is saved here and put back below;
  // otherwise the tests that follow would run without a VM. The checks in between use EXPECT,
  // because a failing ASSERT would return before the pointer is restored.
  JavaVM* vm = android::GetJavaVM();
  android::SetJavaVM(nullptr);
  {
    // The inner scope ends the bridge's life while there is still no VM, so its destruction is
    // covered as well as its calls.
    AndroidBridge bridge;
    EXPECT_FALSE(bridge.IsConsentFlowFinish());
    EXPECT_TRUE(bridge.IsOnline());
    bridge.ShowInterAds(9999);
  }
  android::SetJavaVM(vm);

  EXPECT_TRUE(LogHasErrorWith("no Java VM"));
  EXPECT_TRUE(LogHasErrorWith("IsOnline not called"));
  EXPECT_TRUE(JavaTestDouble::Calls().empty());
}

// IsOnline false puts up "No Internet Connection", which only the library's own report takes down: a
// bridge that cannot ask must not claim the device is offline.
TEST_F(AndroidBridgeTest, AnIsOnlineThatThrowsInJavaAnswersOnlineAndIsLogged) {
  // The double is set to answer false as well as to throw, so a true can come only from the
  // bridge's own fallback.
  JavaTestDouble::SetBooleanResult("IsOnline", false);
  JavaTestDouble::SetThrowing("IsOnline");
  AndroidBridge bridge;
  EXPECT_TRUE(bridge.IsOnline());
  EXPECT_TRUE(LogHasErrorWith("IsOnline failed: java.lang.IllegalStateException"));
  // Removes the throwing mark. The same bridge then has to pass on a real false, which shows that
  // the fallback applies to failed calls and does not stick.
  JavaTestDouble::Reset();
  JavaTestDouble::SetBooleanResult("IsOnline", false);
  EXPECT_FALSE(bridge.IsOnline()) << "an answer that arrives is passed on as it is";
}

// --- Threads.

TEST_F(AndroidBridgeTest, WorksFromAThreadTheVmDidNotStartAndDetachesThatThreadWhenItEnds) {
  // The expected answer is true, while `online` starts as false, so the worker has to complete a
  // real call to change it.
  JavaTestDouble::SetBooleanResult("IsOnline", true);
  int threadsBefore = JavaTestDouble::ActiveJavaThreadCount();
  bool online = false;
  // A std::thread is unknown to the VM until it is attached, and a JNIEnv belongs to a single
  // thread, so the one used by the test's main thread would not do here. The bridge is made, used
  // and destroyed within the worker.
  std::thread worker([&] {
    AndroidBridge bridge;
    online = bridge.IsOnline();
  });
  // The join makes the worker's write to `online` visible here and lets the thread end before the
  // count is taken. A thread still attached would leave the number of Java threads one higher than
  // before.
  worker.join();

  EXPECT_TRUE(online);
  EXPECT_EQ(JavaTestDouble::ActiveJavaThreadCount(), threadsBefore);
}

}  // namespace
