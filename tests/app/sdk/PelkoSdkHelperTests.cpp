/*
 * Feeds native-library callbacks to PelkoSdkHelper and checks what comes out: hub or broadcast
 * messages, log lines and flags on root. A callback arrives through Deliver, whose effects are
 * read right after it returns, or from the simulated library, which queues it until a frame runs.
 * For interstitials the order matters: OnInterDisplayed raises the full-screen flag, and
 * OnShowInterAds then publishes the request code at once, or holds it until
 * OnNativeAdFullScreenClosed if a full-screen native ad is pending. The collapsible tests follow
 * one timed routine that expands a collapsed ad again and that later calls can stop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "app/sdk/PelkoSdkHelper.h"
#include "app/sdk/messages/AOAClosed.h"
#include "app/sdk/messages/AOAFailedToLoad.h"
#include "app/sdk/messages/HideOpenAdsEvent.h"
#include "app/sdk/messages/InterAdsCallback.h"
#include "app/sdk/messages/NetworkStateEvent.h"
#include "app/sdk/messages/PelkoSdkCallbackMessage.h"
#include "app/sdk/messages/RewardHiddenEvent.h"
#include "app/sdk/messages/ShakeDeviceEvent.h"
#include "app/sdk/messages/ShowOpenAdsEvent.h"
#include "app/sdk/messages/VideoAdsCallback.h"

namespace {

using quelmar::InterAdsCallback;
using quelmar::PelkoSdkHelper;
using sdktest::BroadcastCounter;
using sdktest::HubRecorder;

class PelkoSdkHelperTest : public sdktest::SdkTest {};

// --- Delivery -------------------------------------------------------------------------------------------

TEST_F(PelkoSdkHelperTest, ReceiverIsAddressedByItsNameAndGetsCallbacksInTheFrameAfterPosting) {
  // The name is checked because callbacks find the receiver by it.
  EXPECT_EQ(receiver->Object().Name(), "PelkoSdkHelper");
  EXPECT_TRUE(receiver->HasNativeBridge());
  HubRecorder<quelmar::ShakeDeviceEvent> shakes(*hub);
  sim->Shake();
  EXPECT_TRUE(shakes.seen.empty()) << "callbacks wait for the frame's native-callbacks phase";
  RunFrames(1);
  ASSERT_EQ(shakes.seen.size(), 1u);
  EXPECT_EQ(shakes.seen[0].Sender, receiver);
}

TEST_F(PelkoSdkHelperTest, UnknownCallbackIsLoggedAndDropped) {
  Deliver("OnSomethingNew", "x");
  EXPECT_TRUE(log.ContainsSubstring("no callback named 'OnSomethingNew'"));
}

TEST_F(PelkoSdkHelperTest, EveryCallbackTheSimulatedLibrarySendsHasAReceiverMethod) {
  // With this switch on, closing the interstitial opens the full-screen native ad, so the first
  // CloseAd ends one and the second the other.
  ASSERT_EQ(sim->SetRemoteValue("show_fullscreen_native_after_inter", true), "");
  sim->ShowInterAds(9999);
  sim->CloseAd();
  sim->CloseAd();
  sim->LoadOpenAppAds();
  RunFor(1.0);
  sim->ShowOpenAppAds();
  sim->CloseAd();
  // The second load is set to fail at once, to bring out the failure callback as well.
  sim->SetOpenAdLoad(0.0, true);
  sim->LoadOpenAppAds();
  sim->ShowNativeAdMedium(1);
  sim->ShowNativeAdCollapsible(1);
  sim->CollapseNative();
  sim->SetOnline(false);
  sim->SetOnline(true);
  sim->Shake();
  sim->RequestShowLastAd();
  RunFrames(2);
  // Without a lower bound the two log checks below could pass because hardly a callback was sent.
  EXPECT_GE(sdktest::CallbackNames(*sim).size(), 14u);
  EXPECT_FALSE(log.ContainsSubstring("no callback named"));
  EXPECT_FALSE(log.ContainsSubstring("failed:"));
}

TEST_F(PelkoSdkHelperTest, FailingSubscriberIsReportedAndLaterCallbacksStillArrive) {
  auto failing = hub->Subscribe<quelmar::ShakeDeviceEvent>(
      [](const quelmar::ShakeDeviceEvent&) { throw std::runtime_error("view blew up"); });
  HubRecorder<quelmar::NetworkStateEvent> network(*hub);
  // Both callbacks are queued for the same frame. The exception of the first is caught and logged
  // with the method's name, so the second is still handled.
  sim->Shake();
  sim->SetOnline(false);
  RunFrames(1);
  EXPECT_TRUE(log.ContainsSubstring("PelkoSdkHelper.OnDeviceShake failed: view blew up"));
  EXPECT_EQ(network.seen.size(), 1u);
}

TEST_F(PelkoSdkHelperTest, SecondReceiverDestroysItselfAndTheFirstKeepsReceiving) {
  // The copy is read before the frame runs, because it destroys itself in that frame and the
  // reference must not be used afterwards.
  auto& copy = engine::SceneObject::Create("AnotherReceiver").AddComponent<PelkoSdkHelper>();
  EXPECT_FALSE(copy.IsAdoptedInstance());
  RunFrames(1);
  EXPECT_EQ(PelkoSdkHelper::TryInstance(), receiver);
  HubRecorder<quelmar::ShakeDeviceEvent> shakes(*hub);
  sim->Shake();
  RunFrames(1);
  ASSERT_EQ(shakes.seen.size(), 1u);
  EXPECT_EQ(shakes.seen[0].Sender, receiver);
}

// A receiver made in an app opened through a deep link says so once; an ordinary launch says nothing.
TEST_F(PelkoSdkHelperTest, AColdStartFromADeepLinkIsLoggedWhenTheReceiverIsMade) {
  // The fixture's receiver has to go first, or the new one would count as the duplicate and remove
  // itself. Destruction takes effect in the frame, and from here on the test uses TryInstance
  // instead of receiver.
  receiver->Object().Destroy();
  RunFrames(1);
  ASSERT_EQ(PelkoSdkHelper::TryInstance(), nullptr);
  log.Clear();
  engine::SceneObject::Create("Ordinary").AddComponent<PelkoSdkHelper>();
  EXPECT_FALSE(log.Contains("Application Cold start from deeplink"));
  PelkoSdkHelper::TryInstance()->Object().Destroy();
  RunFrames(1);

  // The address is set before the component is added, since the line is written while the receiver
  // is being made; no frame runs before the check.
  Eng().SetLaunchAddress("quelmar://mode/gun?item=3");
  engine::SceneObject::Create("FromLink").AddComponent<PelkoSdkHelper>();
  EXPECT_TRUE(log.Contains("Application Cold start from deeplink"));
}

// --- Messages -------------------------------------------------------------------------------------------

TEST_F(PelkoSdkHelperTest, ConnectivityCallbacksPublishTheNetworkStateEveryTime) {
  HubRecorder<quelmar::NetworkStateEvent> network(*hub);
  // Two losses in a row give two messages: the receiver does not filter out a state that has not
  // changed.
  Deliver("OnNetworkLost");
  Deliver("OnNetworkLost");
  Deliver("OnNetworkAvailable");
  ASSERT_EQ(network.seen.size(), 3u);
  EXPECT_FALSE(network.seen[0].isAvailable);
  EXPECT_FALSE(network.seen[1].isAvailable);
  EXPECT_TRUE(network.seen[2].isAvailable);
  EXPECT_EQ(network.seen[2].Sender, receiver);
}

TEST_F(PelkoSdkHelperTest, SimulatedConnectivityAndShakeReachTheHub) {
  HubRecorder<quelmar::NetworkStateEvent> network(*hub);
  HubRecorder<quelmar::ShakeDeviceEvent> shakes(*hub);
  // Three callbacks wait for one frame and keep their order, so lost comes before available.
  sim->SetOnline(false);
  sim->Shake();
  sim->SetOnline(true);
  RunFrames(1);
  ASSERT_EQ(network.seen.size(), 2u);
  EXPECT_FALSE(network.seen[0].isAvailable);
  EXPECT_TRUE(network.seen[1].isAvailable);
  EXPECT_EQ(shakes.seen.size(), 1u);
}

// The five broadcast messages, one per callback.
struct BroadcastCounters {
  BroadcastCounter<quelmar::ShowOpenAdsEvent> showOpen;
  BroadcastCounter<quelmar::HideOpenAdsEvent> hideOpen;
  BroadcastCounter<quelmar::AOAFailedToLoad> failed;
  BroadcastCounter<quelmar::AOAClosed> closed;
  BroadcastCounter<quelmar::RewardHiddenEvent> rewardHidden;
  // The order here fixes the columns of BroadcastCase: {0, 0, 1, 0, 0} means one AOAFailedToLoad
  // and nothing else.
  std::vector<int> Counts() const {
    return {showOpen.count, hideOpen.count, failed.count, closed.count, rewardHidden.count};
  }
};

struct BroadcastCase {
  const char* method;
  std::vector<int> counts;

  friend void PrintTo(const BroadcastCase& value, std::ostream* out) { *out << value.method; }
};

class PelkoSdkHelperBroadcastTest : public PelkoSdkHelperTest, public testing::WithParamInterface<BroadcastCase> {};

TEST_P(PelkoSdkHelperBroadcastTest, PublishesItsMessageOnlyAndWritesNoLog) {
  BroadcastCounters counters;
  Deliver(GetParam().method, "whatever");
  EXPECT_EQ(counters.Counts(), GetParam().counts);
  // GoogleTest evaluates the streamed part only when the check fails, so front() is not called on
  // an empty list of lines.
  EXPECT_TRUE(log.Records().empty()) << log.Lines().front();
}

INSTANTIATE_TEST_SUITE_P(Callbacks, PelkoSdkHelperBroadcastTest,
                         testing::Values(BroadcastCase{"OnShowOpenAds", {1, 0, 0, 0, 0}},
                                         BroadcastCase{"OnHideOpenAds", {0, 1, 0, 0, 0}},
                                         BroadcastCase{"OnAOAFailedToLoad", {0, 0, 1, 0, 0}},
                                         BroadcastCase{"OnAOAClosed", {0, 0, 0, 1, 0}},
                                         BroadcastCase{"OnRewardHidden", {0, 0, 0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.method); });

TEST_F(PelkoSdkHelperTest, SimulatedAppOpenAdReportsClosingAndFailureOnTheBroadcastChannel) {
  BroadcastCounters counters;
  sim->LoadOpenAppAds();
  RunFor(1.0);
  ASSERT_TRUE(sim->IsOpenAppAdsAvailable());
  sim->ShowOpenAppAds();
  sim->CloseAd();
  RunFrames(1);
  // One show, one hide and one close; nothing failed and no reward was hidden.
  EXPECT_EQ(counters.Counts(), (std::vector<int>{1, 1, 0, 1, 0}));

  // The failing load reports after 0.25 s, and the count goes from 0 to 1 because the same
  // counters serve both halves of the test.
  sim->SetOpenAdLoad(0.25, true);
  sim->LoadOpenAppAds();
  RunFor(0.25);
  EXPECT_EQ(counters.failed.count, 1);
}

struct SdkMessageCase {
  const char* method;
  const char* payload;
  const char* content;

  friend void PrintTo(const SdkMessageCase& value, std::ostream* out) { *out << value.method; }
};

class PelkoSdkHelperSdkMessageTest : public PelkoSdkHelperTest, public testing::WithParamInterface<SdkMessageCase> {};

TEST_P(PelkoSdkHelperSdkMessageTest, PublishesItsContentAndLogsTheCall) {
  HubRecorder<quelmar::PelkoSdkCallbackMessage> messages(*hub);
  Deliver(GetParam().method, GetParam().payload);
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].Content, GetParam().content);
  EXPECT_TRUE(log.ContainsSubstring(GetParam().method));
}

// Six of the seven callbacks publish their payload unchanged. OnRefCheckInSuccess publishes its
// own name instead: "ignored" goes in and "OnRefCheckInSuccess" comes out.
INSTANTIATE_TEST_SUITE_P(Callbacks, PelkoSdkHelperSdkMessageTest,
                         testing::Values(SdkMessageCase{"OnLoginInComplete", "token-1", "token-1"},
                                         SdkMessageCase{"OnGetUserInfo", R"({"id":7})", R"({"id":7})"},
                                         SdkMessageCase{"OnGetUserInfoFailed", "timeout", "timeout"},
                                         SdkMessageCase{"OnRefCheckInSuccess", "ignored", "OnRefCheckInSuccess"},
                                         SdkMessageCase{"OnRefCheckInFail", "denied", "denied"},
                                         SdkMessageCase{"OnGetRefDataSuccess", R"({"code":"R7"})", R"({"code":"R7"})"},
                                         SdkMessageCase{"OnGetRefDataFail", "none", "none"}),
                         [](const auto& info) { return std::string(info.param.method); });

TEST_F(PelkoSdkHelperTest, ReferralDataLogsItsCode) {
  // The code is written without its JSON quotes, and the other member is ignored.
  Deliver("OnGetRefDataSuccess", R"({"code": "FRIEND42", "other": 1})");
  EXPECT_TRUE(log.Contains("Referral code: FRIEND42"));
}

class PelkoSdkHelperBadReferralTest : public PelkoSdkHelperTest, public testing::WithParamInterface<const char*> {};

TEST_P(PelkoSdkHelperBadReferralTest, IsStillPublishedAndOnlyTheCodeLogFails) {
  HubRecorder<quelmar::PelkoSdkCallbackMessage> messages(*hub);
  Deliver("OnGetRefDataSuccess", GetParam());
  // Publishing does not depend on reading the code, so subscribers get even a payload that cannot
  // be parsed.
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].Content, GetParam());
  EXPECT_TRUE(log.ContainsSubstring("not a JSON object with a member \"code\""));
  EXPECT_FALSE(log.ContainsSubstring("Referral code:"));
  EXPECT_FALSE(log.ContainsSubstring("failed:")) << "handled, not thrown";
}

// The payloads fail at different points: text that is not JSON, an array, a bare string, an object
// without the member and an object cut off after the colon.
INSTANTIATE_TEST_SUITE_P(Payloads, PelkoSdkHelperBadReferralTest,
                         testing::Values("", "not json", "[1,2]", R"("code")", R"({"name":"x"})", R"({"code":)"));

// A code nested a hundred thousand levels deep once overflowed the stack when it was written to the log.
TEST_F(PelkoSdkHelperTest, ReferralDataNestedTooDeepIsPublishedAndRefusedByTheCodeLog) {
  HubRecorder<quelmar::PelkoSdkCallbackMessage> messages(*hub);
  // The brackets are balanced, so the text is well-formed JSON and its depth is the reason to
  // refuse it: 100000 arrays inside the object against a limit of 256.
  const std::string payload = R"({"code": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  Deliver("OnGetRefDataSuccess", payload);
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_TRUE(log.ContainsSubstring("the referral data is nested deeper than 256 levels"));
  EXPECT_FALSE(log.ContainsSubstring("Referral code:"));
}

TEST_F(PelkoSdkHelperTest, RewardedVideoWithCodePublishesTheCode) {
  HubRecorder<quelmar::VideoAdsCallback> videos(*hub);
  Deliver("OnVideoRewardedWithCode", "42");
  ASSERT_EQ(videos.seen.size(), 1u);
  EXPECT_EQ(videos.seen[0].requestCode, 42);
}

struct LogLineCase {
  const char* method;
  const char* payload;
  const char* line;
  engine::LogLevel level;

  friend void PrintTo(const LogLineCase& value, std::ostream* out) { *out << value.method; }
};

class PelkoSdkHelperLogLineTest : public PelkoSdkHelperTest, public testing::WithParamInterface<LogLineCase> {};

TEST_P(PelkoSdkHelperLogLineTest, WritesItsLine) {
  Deliver(GetParam().method, GetParam().payload);
  bool found = false;
  for (const auto& record : log.Records()) {
    // Text and level both have to match; if the line occurs more than once, the last one decides.
    if (record.text == GetParam().line) found = record.level == GetParam().level;
  }
  EXPECT_TRUE(found) << GetParam().line;
}

// The two native load failures are errors and the rest are information, OnVideoAdFailed included.
// OnInterHidden and ShowLastNativeAd leave their payload out of the line.
INSTANTIATE_TEST_SUITE_P(
    Callbacks, PelkoSdkHelperLogLineTest,
    testing::Values(LogLineCase{"OnNativeAdFailedToLoad", "no fill", "Native Ad Failed To Load: no fill",
                                engine::LogLevel::Error},
                    LogLineCase{"OnNativeAdSmallFailedToLoad", "timeout", "Native Ad Small Failed To Load: timeout",
                                engine::LogLevel::Error},
                    LogLineCase{"OnNativeAdClicked", "medium", "Native Ad Clicked: medium", engine::LogLevel::Info},
                    LogLineCase{"OnVideoAdFailed", "no video", "OnVideoAdFailed: no video", engine::LogLevel::Info},
                    LogLineCase{"OnVideoAdRewarded", "shop", "OnVideoAdRewarded: shop", engine::LogLevel::Info},
                    LogLineCase{"OnInterHidden", "interstitial", "OnInterHidden", engine::LogLevel::Info},
                    LogLineCase{"ShowLastNativeAd", "0", "[SHOW LAST AD] Call back show last ad from Native",
                                engine::LogLevel::Info}),
    [](const auto& info) { return std::string(info.param.method); });

// --- Interstitial hand-over -----------------------------------------------------------------------------

TEST_F(PelkoSdkHelperTest, InterstitialOverPublishesTheCodeAndEndsTheFullScreenState) {
  HubRecorder<InterAdsCallback> inters(*hub);
  Deliver("OnInterDisplayed", "interstitial");
  EXPECT_TRUE(root->IsShowingFullScreen.Value());
  Deliver("OnShowInterAds", "9999");
  ASSERT_EQ(inters.seen.size(), 1u);
  EXPECT_EQ(inters.seen[0].code, 9999);
  EXPECT_EQ(inters.seen[0].Sender, receiver);
  EXPECT_FALSE(root->IsShowingFullScreen.Value());
}

// The continuation runs while the full-screen flag is still up; the flag falls after it, so a screen
// that the continuation opens hears the fall and puts its ads up. Both ways of ending: the interstitial
// alone, and the full-screen native ad after it.
TEST_F(PelkoSdkHelperTest, TheInterstitialCallbackIsPublishedBeforeTheFullScreenFlagFalls) {
  std::vector<bool> flagAtPublish;
  // The flag is sampled inside the subscriber, because after Deliver returns it has already fallen
  // and the order could not be seen.
  auto subscription = hub->Subscribe<InterAdsCallback>(
      [&](const InterAdsCallback&) { flagAtPublish.push_back(root->IsShowingFullScreen.Value()); });

  Deliver("OnInterDisplayed");
  Deliver("OnShowInterAds", "9999");
  // Set by hand here; AdsHelper's ShowInterAds raises it when a full-screen native ad is to
  // follow.
  root->PendingShowNativeAfterInter = true;
  Deliver("OnInterDisplayed");
  Deliver("OnShowInterAds", "1992");
  Deliver("OnNativeAdFullScreenClosed");

  // The first entry comes from OnShowInterAds, the second from OnNativeAdFullScreenClosed, which
  // releases 1992.
  EXPECT_EQ(flagAtPublish, (std::vector<bool>{true, true}));
  EXPECT_FALSE(root->IsShowingFullScreen.Value());
}

TEST_F(PelkoSdkHelperTest, WithAFullScreenNativePendingTheCodeIsHeldUntilThatAdCloses) {
  HubRecorder<InterAdsCallback> inters(*hub);
  Deliver("OnInterDisplayed");
  root->PendingShowNativeAfterInter = true;
  // The receiver keeps the code and lowers the pending flag at once, so the flag does not carry
  // over to a later interstitial.
  Deliver("OnShowInterAds", "1992");
  EXPECT_TRUE(inters.seen.empty());
  EXPECT_TRUE(root->IsShowingFullScreen.Value());
  EXPECT_FALSE(root->PendingShowNativeAfterInter);

  Deliver("OnNativeAdFullScreenClosed", "fullscreen");
  ASSERT_EQ(inters.seen.size(), 1u);
  EXPECT_EQ(inters.seen[0].code, 1992);
  EXPECT_FALSE(root->IsShowingFullScreen.Value());
}

TEST_F(PelkoSdkHelperTest, HeldBackCodeIsHandedOverOnlyOnce) {
  HubRecorder<InterAdsCallback> inters(*hub);
  root->PendingShowNativeAfterInter = true;
  Deliver("OnShowInterAds", "1992");
  Deliver("OnNativeAdFullScreenClosed");
  // A new interstitial raises the flag again; the repeated close below finds no code and must
  // leave that flag up.
  Deliver("OnInterDisplayed");
  Deliver("OnNativeAdFullScreenClosed");
  EXPECT_EQ(inters.seen.size(), 1u) << "a repeated close must not end a later interstitial";
  EXPECT_TRUE(root->IsShowingFullScreen.Value());
  EXPECT_TRUE(log.ContainsSubstring("no interstitial request code is held back"));
}

TEST_F(PelkoSdkHelperTest, FullScreenNativeClosedWithNothingHeldBackPublishesNothing) {
  HubRecorder<InterAdsCallback> inters(*hub);
  Deliver("OnInterDisplayed");
  Deliver("OnNativeAdFullScreenClosed");
  EXPECT_TRUE(inters.seen.empty());
  EXPECT_TRUE(root->IsShowingFullScreen.Value());
}

struct BadCodeCase {
  const char* name;
  const char* payload;

  friend void PrintTo(const BadCodeCase& value, std::ostream* out) { *out << value.name; }
};

class PelkoSdkHelperBadRequestCodeTest : public PelkoSdkHelperTest, public testing::WithParamInterface<BadCodeCase> {};

TEST_P(PelkoSdkHelperBadRequestCodeTest, InterstitialCallbackIsLoggedAndChangesNothing) {
  HubRecorder<InterAdsCallback> inters(*hub);
  // The flag is raised first so that a refused callback which lowered it would be noticed.
  Deliver("OnInterDisplayed");
  Deliver("OnShowInterAds", GetParam().payload);
  EXPECT_TRUE(inters.seen.empty());
  EXPECT_TRUE(root->IsShowingFullScreen.Value());
  EXPECT_TRUE(log.ContainsSubstring("is not a decimal integer"));

  // The same payload again, now with a native ad pending: the code is parsed before the pending
  // flag is used, so a refused payload leaves the flag for the next good one.
  root->PendingShowNativeAfterInter = true;
  Deliver("OnShowInterAds", GetParam().payload);
  EXPECT_TRUE(root->PendingShowNativeAfterInter) << "a bad code does not start the hand-over";

  // The receiver is unharmed: a good hand-over still works.
  Deliver("OnShowInterAds", "9999");
  // The pending flag is still up from above, so 9999 is held and this close has to release it.
  Deliver("OnNativeAdFullScreenClosed");
  ASSERT_EQ(inters.seen.size(), 1u);
  EXPECT_EQ(inters.seen[0].code, 9999);
}

TEST_P(PelkoSdkHelperBadRequestCodeTest, RewardedCallbackIsLoggedAndPublishesNothing) {
  HubRecorder<quelmar::VideoAdsCallback> videos(*hub);
  Deliver("OnVideoRewardedWithCode", GetParam().payload);
  EXPECT_TRUE(videos.seen.empty());
  EXPECT_TRUE(log.ContainsSubstring("is not a decimal integer"));
}

// The whole text has to be the number: a leading space, a plus sign, a fraction or trailing
// letters are refused, not skipped or cut off, so "12x" does not become 12. 99999999999 is all
// digits but above 2147483647, the largest signed 32-bit value.
INSTANTIATE_TEST_SUITE_P(Payloads, PelkoSdkHelperBadRequestCodeTest,
                         testing::Values(BadCodeCase{"Empty", ""}, BadCodeCase{"Word", "abc"},
                                         BadCodeCase{"TrailingText", "12x"}, BadCodeCase{"LeadingSpace", " 12"},
                                         BadCodeCase{"Plus", "+5"}, BadCodeCase{"Fraction", "1.5"},
                                         BadCodeCase{"TooBig", "99999999999"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Collapsible native re-show -------------------------------------------------------------------------

class PelkoSdkHelperCollapsibleTest : public PelkoSdkHelperTest {
 protected:
  // The frame delivers the collapse callback, which is where the receiver reacts. A failed ASSERT
  // leaves this helper only, not the calling test.
  void ShowAndCollapse() {
    sim->ShowNativeAdCollapsible(1);
    ASSERT_TRUE(sim->CollapseNative());
    RunFrames(1);
  }
};

TEST_F(PelkoSdkHelperCollapsibleTest, WithNoReloadTimeTheVerySmallAdTakesItsPlaceForGood) {
  // With a time of 0 no routine is started, and the 120 s run below shows that nothing expands the
  // ad later.
  ASSERT_EQ(sim->SetRemoteValue("time_reload_collapse_native", 0), "");
  ShowAndCollapse();
  EXPECT_TRUE(log.Contains("Native Ad Closed Collapsible"));
  EXPECT_TRUE(sim->Screen().nativeVerySmall);
  EXPECT_FALSE(receiver->IsAutoShowCollapseRunning());
  RunFor(120.0);
  EXPECT_FALSE(sim->Screen().nativeCollapsible);
}

TEST_F(PelkoSdkHelperCollapsibleTest, CollapsedAdIsExpandedAgainAfterTheReloadTimeInRealTime) {
  ASSERT_EQ(sim->SetRemoteValue("time_reload_collapse_native", 20), "");
  // At scale 0.25 a wait in scaled time would last 80 s in place of 20, and the check at 20 s
  // below would fail.
  Eng().GetTime().SetTimeScale(0.25);  // the wait ignores the app's time scale
  ShowAndCollapse();
  ASSERT_TRUE(receiver->IsAutoShowCollapseRunning());
  EXPECT_TRUE(sim->Screen().nativeVerySmall);

  RunFor(19.9);
  EXPECT_FALSE(sim->Screen().nativeCollapsible);
  RunFor(0.1);
  EXPECT_TRUE(sim->Screen().nativeCollapsible);
  EXPECT_FALSE(sim->Screen().nativeVerySmall);
  EXPECT_TRUE(log.Contains("[Native ad] Reload Native Ad Closed Collapsible"));
  EXPECT_FALSE(receiver->IsAutoShowCollapseRunning());
}

TEST_F(PelkoSdkHelperCollapsibleTest, SecondCollapseRestartsTheOneRoutineFromItsOwnTime) {
  ASSERT_EQ(sim->SetRemoteValue("time_reload_collapse_native", 20), "");
  // Other routines may be running already, so the count is compared with a baseline.
  const std::size_t routinesBefore = Eng().Routines().Count();
  ShowAndCollapse();
  RunFor(10.0);
  // The second collapse comes at 10 s and restarts the wait. The first routine would have fired at
  // 20 s, inside the 15 s run that ends at 25 s; the second is due at 30 s.
  ShowAndCollapse();
  EXPECT_EQ(Eng().Routines().Count(), routinesBefore + 1) << "the first routine was stopped";
  // ShowAndCollapse sends ShowNativeAdCollapsible itself, so its records are cleared to leave only
  // what the routine sends.
  sim->ClearRecords();

  RunFor(15.0);  // 25 s after the first collapse
  EXPECT_TRUE(sim->RecordsNamed("ShowNativeAdCollapsible").empty());
  RunFor(5.0);  // 20 s after the second
  EXPECT_EQ(sim->RecordsNamed("ShowNativeAdCollapsible").size(), 1u);
  // The routine fires once and does not repeat by itself.
  RunFor(30.0);
  EXPECT_EQ(sim->RecordsNamed("ShowNativeAdCollapsible").size(), 1u);
}

struct StopperCase {
  const char* name;
  std::function<void(quelmar::SimulatedNativeLibrary&, quelmar::AdsHelper&)> stop;

  friend void PrintTo(const StopperCase& value, std::ostream* out) { *out << value.name; }
};

class PelkoSdkHelperCollapsibleStopTest : public PelkoSdkHelperCollapsibleTest,
                                          public testing::WithParamInterface<StopperCase> {};

TEST_P(PelkoSdkHelperCollapsibleStopTest, StopsTheReshowBeforeItFires) {
  ASSERT_EQ(sim->SetRemoteValue("time_reload_collapse_native", 20), "");
  ShowAndCollapse();
  // 5 s of the 20 have passed, so the routine is still waiting when it is stopped.
  RunFor(5.0);
  GetParam().stop(*sim, *ads);
  // The interstitial stops the routine through its displayed callback, which needs a frame to
  // arrive.
  RunFrames(1);
  EXPECT_FALSE(receiver->IsAutoShowCollapseRunning());
  sim->ClearRecords();
  // The routine had about 15 s left, so 30 s would be enough for it to fire.
  RunFor(30.0);
  EXPECT_TRUE(sim->RecordsNamed("ShowNativeAdCollapsible").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Stoppers, PelkoSdkHelperCollapsibleStopTest,
    testing::Values(StopperCase{"InterstitialDisplayed", [](quelmar::SimulatedNativeLibrary& sim,
                                                            quelmar::AdsHelper&) { sim.ShowInterAds(9999); }},
                    StopperCase{"HideStaticAds",
                                [](quelmar::SimulatedNativeLibrary&, quelmar::AdsHelper& ads) { ads.HideStaticAds(); }},
                    StopperCase{"HideAllAds",
                                [](quelmar::SimulatedNativeLibrary&, quelmar::AdsHelper& ads) { ads.HideAllAds(); }},
                    StopperCase{"HideRemoteNativeAds", [](quelmar::SimulatedNativeLibrary&,
                                                          quelmar::AdsHelper& ads) { ads.HideRemoteNativeAds(); }},
                    StopperCase{"NoNativeKindWanted",
                                [](quelmar::SimulatedNativeLibrary& sim, quelmar::AdsHelper& ads) {
                                  // -1 is clamped to kind 0, so native ads are hidden and none
                                  // replaces them, which ends the re-show too.
                                  ASSERT_EQ(sim.SetRemoteValue("native_home", -1), "");
                                  ads.ShowNativeAdsByRemoteKey("native_home");
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Impressions and putting the last ads back ----------------------------------------------------------

TEST_F(PelkoSdkHelperTest, NativeImpressionIsLoggedAndSyncedToTheLibrary) {
  sim->ShowNativeAdVerySmall(1);
  // The impression callback is queued until this frame; handling it logs the kind and sends
  // SyncNativeDisplayCount back to the library.
  RunFrames(1);
  EXPECT_TRUE(log.Contains("Native Ad Impression: very_small"));
  EXPECT_EQ(sim->RecordsNamed("SyncNativeDisplayCount").size(), 1u);
}

TEST_F(PelkoSdkHelperTest, LibraryAskingForTheLastAdsPutsTheNativeKindBack) {
  ads->ShowStaticAds(quelmar::AdsHelper::AD_NATIVE_MEDIUM);
  // Hidden on the library directly, so that the kind remembered by the helper stays medium.
  sim->HideAllNativeAds();
  sim->RequestShowLastAd();
  RunFrames(1);
  EXPECT_TRUE(sim->Screen().nativeMedium);
}

class PelkoSdkHelperBeforeAdsTest : public PelkoSdkHelperTest {
 protected:
  // GoogleTest constructs the fixture before it calls SetUp, so the setting is in place when the
  // setup runs.
  PelkoSdkHelperBeforeAdsTest() { withAdsHelper = false; }
};

TEST_F(PelkoSdkHelperBeforeAdsTest, LibraryAskingForTheLastAdsBeforeTheAdsHelperExistsIsHarmless) {
  // With no helper to pass the request to, the receiver writes a log line and goes on.
  Deliver("ShowLastNativeAd", "0");
  EXPECT_TRUE(log.ContainsSubstring("the ads helper is not created yet"));
}

}  // namespace
