/*
 * Exercises AdsHelper against a simulated ads library and checks the commands it sends, the state
 * it remembers and the moment its continuations run. An interstitial request stores a continuation
 * under a request code; closing the simulated ad queues a callback, and the next frame delivers it
 * and runs the continuation. The static and native ad tests compare recorded command names in
 * order, so setup commands have to be cleared first. The state they read back is the last ad type
 * and the native kind kept by the helper.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "app/core/GameConstants.h"
#include "app/sdk/AdsHelper.h"
#include "app/sdk/messages/InterAdsCallback.h"
#include "app/sdk/messages/VideoAdsCallback.h"

namespace {

using quelmar::AdsHelper;
using quelmar::GameConstants;
using quelmar::SimulatedFullScreenAd;
using sdktest::CommandNames;
using sdktest::HubRecorder;
using Names = std::vector<std::string>;

class AdsHelperTest : public sdktest::SdkTest {
 protected:
  // A continuation that counts its runs under a label.
  AdsHelper::Continuation Count(const std::string& label) {
    // The label is copied but the fixture is captured by pointer, so the continuation may run only
    // while the test object lives.
    return [this, label] { runs.push_back(label); };
  }
  std::vector<std::string> runs;
};

// --- Interstitials --------------------------------------------------------------------------------------

struct InterCase {
  const char* name;
  std::int32_t code;
  const char* remoteKey;

  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
  // raw bytes.
  friend void PrintTo(const InterCase& value, std::ostream* out) { *out << value.name; }
};

class AdsHelperInterstitialFlowTest : public AdsHelperTest, public testing::WithParamInterface<InterCase> {};

TEST_P(AdsHelperInterstitialFlowTest, ContinuationRunsExactlyOnceAfterTheUserClosesTheAd) {
  HubRecorder<quelmar::InterAdsCallback> inters(*hub);
  ads->ShowInterAds(GetParam().code, Count("done"), GetParam().remoteKey);
  EXPECT_TRUE(root->IsPreloadInterAds);
  auto shown = sim->RecordsNamed("ShowInterAds");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].args["requestCode"], GetParam().code);

  RunFrames(1);
  EXPECT_TRUE(root->IsShowingFullScreen.Value()) << "displayed";
  RunFor(30.0);
  EXPECT_TRUE(runs.empty()) << "the ad stays up until closed";

  ASSERT_TRUE(sim->CloseAd());
  RunFrames(1);
  EXPECT_EQ(runs, Names{"done"});
  ASSERT_EQ(inters.seen.size(), 1u);
  EXPECT_EQ(inters.seen[0].code, GetParam().code);
  EXPECT_FALSE(root->IsPreloadInterAds);
  EXPECT_FALSE(root->IsShowingFullScreen.Value());
  EXPECT_FALSE(ads->HasPendingContinuation(GetParam().code));

  RunFor(5.0);
  EXPECT_EQ(runs, Names{"done"});
}

INSTANTIATE_TEST_SUITE_P(
    Placements, AdsHelperInterstitialFlowTest,
    testing::Values(InterCase{"ItemListBack", GameConstants::DEFAULT_ADS_REQUEST_CODE, "inter_home"},
                    InterCase{"TaserSwitch", GameConstants::ADS_REQUEST_CODE_TASER_CONTENT_SWITCH, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsHelperTest, InterstitialRequestHidesAdsAndReportsAnalyticsBeforeAskingTheLibrary) {
  ads->ShowInterAds(9999, Count("done"), "inter_home");
  // The list is compared whole and in order: the hides come first and ShowInterAds last. No frame
  // runs in between, so the commands are sent inside the call.
  EXPECT_EQ(CommandNames(*sim), (Names{"HideAllRectAds", "HideAllBannerAds", "HideAllNativeAds", "LogEvent",
                                       "SyncAdDisplayPlacement", "SyncInterDisplayCount", "ShowInterAds"}));
  auto events = sim->RecordsNamed("LogEvent");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].args["eventName"], "af_inters_ad_eligible");
  EXPECT_TRUE(log.Contains("Remote interRemoteKey= inter_home"));
  EXPECT_TRUE(log.Contains("Remote interRemoteKey= True"));
}

TEST_F(AdsHelperTest, RequestWithoutAKeyLogsWhatTheMissingKeyReads) {
  // A missing key is logged as False, yet the ad is still requested. That differs from a named key
  // whose value is false, which skips the ad.
  ads->ShowInterAds(1993, Count("done"));
  EXPECT_TRUE(log.Contains("Remote interRemoteKey= "));
  EXPECT_TRUE(log.Contains("Remote interRemoteKey= False"));
  EXPECT_EQ(sim->RecordsNamed("ShowInterAds").size(), 1u);
}

TEST_F(AdsHelperTest, RemoteKeyOffRunsTheContinuationAtOnceWithoutAskingForAnAd) {
  ASSERT_EQ(sim->SetRemoteValue("inter_home", false), "");
  // The remote value is checked before availability is asked and before the flag is raised, so
  // neither happens here. The continuation runs inside the call, with no frame needed.
  ads->ShowInterAds(9999, Count("done"), "inter_home");
  EXPECT_EQ(runs, Names{"done"});
  EXPECT_TRUE(sim->RecordsNamed("IsInterAdsAvailable").empty());
  EXPECT_TRUE(sim->RecordsNamed("ShowInterAds").empty());
  EXPECT_FALSE(root->IsPreloadInterAds);
  EXPECT_FALSE(log.ContainsSubstring("Remote interRemoteKey="));
}

TEST_F(AdsHelperTest, NoInterstitialAvailableRunsTheContinuationOnceAndAtOnce) {
  sim->SetInterAvailable(false);
  ads->ShowInterAds(9999, Count("done"), "inter_home");
  EXPECT_EQ(runs, Names{"done"});
  EXPECT_TRUE(log.Contains("Inter isn't available"));
  EXPECT_FALSE(root->IsPreloadInterAds);

  // A later callback under the same code must not run it a second time.
  Deliver("OnShowInterAds", "9999");
  EXPECT_EQ(runs, Names{"done"});
}

TEST_F(AdsHelperTest, SecondRequestUnderTheSameCodeInFlightReplacesTheFirstContinuation) {
  ads->ShowInterAds(9999, Count("first"), "inter_home");
  RunFrames(1);
  // The second request swaps the stored continuation but sends no new ShowInterAds, so one closing
  // ends both requests and only "second" runs.
  ads->ShowInterAds(9999, Count("second"), "inter_home");
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(sim->RecordsNamed("ShowInterAds").size(), 1u) << "one interstitial in flight";
  sim->CloseAd();
  RunFrames(1);
  EXPECT_EQ(runs, Names{"second"});
}

TEST_F(AdsHelperTest, RequestThatRunsAtOnceKeepsTheInFlightContinuationOfItsCode) {
  ads->ShowInterAds(9999, Count("inFlight"), "inter_home");
  RunFrames(1);
  sim->SetInterAvailable(false);
  // A request that cannot show an ad runs its own continuation directly and leaves the stored one
  // for 9999 alone, so closing the first ad still finds it.
  ads->ShowInterAds(9999, Count("immediate"), "inter_home");
  EXPECT_EQ(runs, Names{"immediate"});
  sim->CloseAd();
  RunFrames(1);
  EXPECT_EQ(runs, (Names{"immediate", "inFlight"}));
}

TEST_F(AdsHelperTest, CallbackWithoutAStoredContinuationOnlyClearsTheInFlightFlag) {
  ads->ShowInterAds(9999, Count("mine"), "inter_home");
  // Code 1991 has nothing stored. The flag is cleared all the same, while the entry of 9999 stays.
  Deliver("OnShowInterAds", "1991");
  EXPECT_FALSE(root->IsPreloadInterAds);
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(ads->HasPendingContinuation(9999));
}

TEST_F(AdsHelperTest, ContinuationMayAskForTheNextInterstitialUnderItsOwnCode) {
  // The continuation stores a new entry under 9999 while the callback for 9999 is still being
  // handled. The old entry has to be gone before the continuation runs, or removing it by code
  // afterwards would delete the new one.
  ads->ShowInterAds(
      9999,
      [this] {
        runs.push_back("first");
        ads->ShowInterAds(9999, Count("second"), "inter_home");
      },
      "inter_home");
  sim->CloseAd();
  RunFrames(1);
  EXPECT_EQ(runs, Names{"first"});
  EXPECT_TRUE(ads->HasPendingContinuation(9999)) << "the new request survives the removal of the old";
  EXPECT_EQ(sim->Screen().fullScreen, SimulatedFullScreenAd::Interstitial);
  sim->CloseAd();
  RunFrames(1);
  EXPECT_EQ(runs, (Names{"first", "second"}));
}

TEST_F(AdsHelperTest, FullScreenNativeAfterTheInterstitialHoldsTheContinuationUntilItCloses) {
  // The switch has to be set before the request, because ShowInterAds is where
  // PendingShowNativeAfterInter is decided.
  ASSERT_EQ(sim->SetRemoteValue("show_fullscreen_native_after_inter", true), "");
  ads->ShowInterAds(9999, Count("done"), "inter_home");
  EXPECT_TRUE(root->PendingShowNativeAfterInter);
  RunFrames(1);

  // This close ends the interstitial and the full-screen native ad takes its place, so both flags
  // stay up. The continuation waits for the second close.
  sim->CloseAd();
  RunFrames(1);
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(root->IsShowingFullScreen.Value());
  EXPECT_TRUE(root->IsPreloadInterAds);
  EXPECT_EQ(sim->Screen().fullScreen, SimulatedFullScreenAd::FullScreenNative);

  sim->CloseAd();
  RunFrames(1);
  EXPECT_EQ(runs, Names{"done"});
  EXPECT_FALSE(root->IsShowingFullScreen.Value());
  EXPECT_FALSE(root->IsPreloadInterAds);
}

TEST_F(AdsHelperTest, FullScreenNativeIsNotAwaitedWhenNoneIsReady) {
  ASSERT_EQ(sim->SetRemoteValue("show_fullscreen_native_after_inter", true), "");
  // Readiness is read at the request: with no ad ready the pending flag stays down although the
  // remote switch is on, and one close is enough.
  sim->SetNativeAdReady(3, false);
  ads->ShowInterAds(9999, Count("done"), "inter_home");
  EXPECT_FALSE(root->PendingShowNativeAfterInter);
  sim->CloseAd();
  RunFrames(1);
  EXPECT_EQ(runs, Names{"done"});
}

TEST_F(AdsHelperTest, AutoClosedInterstitialRunsTheContinuationHeadless) {
  sim->SetAutoCloseSeconds(3.0);
  ads->ShowInterAds(9999, Count("done"), "inter_welcome");
  // 2.9 s is just short of the 3.0 s limit and 2.9 + 0.2 = 3.1 s is past it. CloseAd is not
  // called, so the timer alone ends the ad.
  RunFor(2.9);
  EXPECT_TRUE(runs.empty());
  RunFor(0.2);
  EXPECT_EQ(runs, Names{"done"});
}

TEST_F(AdsHelperTest, RewardedVideoCallbackRunsItsContinuationWithoutTouchingTheInterstitialFlag) {
  ads->ShowInterAds(9999, Count("inter"), "inter_home");
  // Rewarded and interstitial callbacks look in the same store by code, so this one runs the
  // continuation of the interstitial. It does not end the interstitial request, so
  // IsPreloadInterAds stays up.
  Deliver("OnVideoRewardedWithCode", "9999");
  EXPECT_EQ(runs, Names{"inter"});
  EXPECT_TRUE(root->IsPreloadInterAds);
}

// --- Static and native ads ------------------------------------------------------------------------------

struct StaticCase {
  const char* name;
  std::int32_t code;
  Names calls;
  std::int32_t nativeKindAfter;  // with medium (2) as the kind before
  bool freeMedium;

  friend void PrintTo(const StaticCase& value, std::ostream* out) { *out << value.name; }
};

class AdsHelperShowStaticAdsTest : public AdsHelperTest, public testing::WithParamInterface<StaticCase> {};

TEST_P(AdsHelperShowStaticAdsTest, MakesTheCallsOfItsTypeAndRemembersIt) {
  // Starting from medium shows which types leave the native kind alone: after a banner it must
  // still read 2. The setup's own commands are then cleared.
  ads->ShowStaticAds(AdsHelper::AD_NATIVE_MEDIUM);
  sim->ClearRecords();
  ads->ShowStaticAds(GetParam().code);
  EXPECT_EQ(CommandNames(*sim), GetParam().calls);
  EXPECT_EQ(ads->LastAdTypeShow(), GetParam().code);
  EXPECT_EQ(ads->AdNativeTypeShow(), GetParam().nativeKindAfter);
  EXPECT_EQ(sim->Screen().freeMedium, GetParam().freeMedium);
  EXPECT_TRUE(log.Contains("[SHOW STATIC AD] Show ad " + std::to_string(GetParam().code)));
}

// Types 1, 2, 3 and 6 set the native kind; 0, 4, 5 and the unknown 9 keep the earlier 2. Medium
// and free medium send the same two commands and differ in the free-medium state they leave. Type
// 9 draws a banner, yet LastAdTypeShow returns 9, not 4.
INSTANTIATE_TEST_SUITE_P(Types, AdsHelperShowStaticAdsTest,
                         testing::Values(StaticCase{"None", 0, {}, 2, false},
                                         StaticCase{"VerySmall", 1, {"ShowNativeAdVerySmall"}, 1, false},
                                         StaticCase{"Medium", 2, {"ShowNativeAdMedium", "SetFreeMedium"}, 2, false},
                                         StaticCase{"Collapsible", 3, {"ShowNativeAdCollapsible"}, 3, false},
                                         StaticCase{"Banner", 4, {"ShowBanner", "HideAllRectAds"}, 2, false},
                                         StaticCase{"Rectangle", 5, {"ShowRECTAds", "HideAllBannerAds"}, 2, false},
                                         StaticCase{"FreeMedium", 6, {"ShowNativeAdMedium", "SetFreeMedium"}, 6, true},
                                         StaticCase{"UnknownIsABanner", 9, {"ShowBanner", "HideAllRectAds"}, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RemoteNativeCase {
  const char* name;
  std::int32_t remoteValue;
  std::int32_t kind;
  Names calls;

  friend void PrintTo(const RemoteNativeCase& value, std::ostream* out) { *out << value.name; }
};

class AdsHelperNativeByRemoteKeyTest : public AdsHelperTest, public testing::WithParamInterface<RemoteNativeCase> {};

TEST_P(AdsHelperNativeByRemoteKeyTest, ShowsTheClampedKind) {
  ASSERT_EQ(sim->SetRemoteValue("native_category", GetParam().remoteValue), "");
  ads->ShowNativeAdsByRemoteKey("native_category");
  EXPECT_EQ(ads->AdNativeTypeShow(), GetParam().kind);
  EXPECT_EQ(CommandNames(*sim), GetParam().calls);
}

// The remote value is clamped to 0 to 3: -1 becomes 0 and 7 becomes 3. Kind 0 sends the hides and
// no show command. Each row expects HideAllNativeAds twice, so merging the two hides would fail
// here.
INSTANTIATE_TEST_SUITE_P(
    Values, AdsHelperNativeByRemoteKeyTest,
    testing::Values(
        RemoteNativeCase{"Negative", -1, 0, {"HideAllNativeAds", "HideAllNativeAds"}},
        RemoteNativeCase{"Off", 0, 0, {"HideAllNativeAds", "HideAllNativeAds"}},
        RemoteNativeCase{"VerySmall", 1, 1, {"HideAllNativeAds", "HideAllNativeAds", "ShowNativeAdVerySmall"}},
        RemoteNativeCase{
            "Medium", 2, 2, {"HideAllNativeAds", "HideAllNativeAds", "ShowNativeAdMedium", "SetFreeMedium"}},
        RemoteNativeCase{"Collapsible", 3, 3, {"HideAllNativeAds", "HideAllNativeAds", "ShowNativeAdCollapsible"}},
        RemoteNativeCase{
            "AboveRangeIsCollapsible", 7, 3, {"HideAllNativeAds", "HideAllNativeAds", "ShowNativeAdCollapsible"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsHelperTest, EmptyRemoteKeyDoesNothing) {
  ads->ShowStaticAds(AdsHelper::AD_NATIVE_VERY_SMALL);
  sim->ClearRecords();
  ads->ShowNativeAdsByRemoteKey("");
  EXPECT_TRUE(sim->Records().empty());
  EXPECT_EQ(ads->AdNativeTypeShow(), AdsHelper::AD_NATIVE_VERY_SMALL);
}

TEST_F(AdsHelperTest, FreeMediumKindIsNotShownAgainByShowNativeAd) {
  // The helper remembers kind 6, but ShowNativeAd has no show command for it: it hides the native
  // ads and stops there.
  ads->ShowStaticAds(AdsHelper::AD_NATIVE_FREE_MEDIUM);
  sim->ClearRecords();
  ads->ShowNativeAd();
  EXPECT_EQ(CommandNames(*sim), Names{"HideAllNativeAds"});
  EXPECT_FALSE(sim->Screen().nativeMedium);
}

TEST_F(AdsHelperTest, ShowLastAdPutsTheBannerBackOnlyInAGameView) {
  ads->ShowStaticAds(AdsHelper::AD_BANNER);
  // This sets the native kind and leaves the last ad type at 4, so ShowLastAd has two things to
  // restore.
  ads->ShowNativeAdsByRemoteKey("native_ingame");
  // The ads are hidden on the simulated library directly, because the helper's own HideStaticAds
  // would also forget what to restore.
  sim->HideAllBannerAds();
  sim->HideAllNativeAds();

  ads->ShowLastAd();
  EXPECT_TRUE(log.Contains("[SHOW STATIC AD] Show last ad 4"));
  EXPECT_FALSE(sim->Screen().banner) << "outside a game view";
  EXPECT_TRUE(sim->Screen().nativeVerySmall);

  root->InGameView = true;
  ads->ShowLastAd();
  EXPECT_TRUE(sim->Screen().banner);
  EXPECT_TRUE(sim->Screen().nativeVerySmall);
}

struct HideCase {
  const char* name;
  void (AdsHelper::*hide)();
  Names calls;
  bool clearsType;
  bool clearsNativeKind;

  friend void PrintTo(const HideCase& value, std::ostream* out) { *out << value.name; }
};

class AdsHelperHideTest : public AdsHelperTest, public testing::WithParamInterface<HideCase> {};

TEST_P(AdsHelperHideTest, HidesItsKindsAndForgetsWhatItSays) {
  // After these three calls the last type is the rectangle and the native kind is still very
  // small, since a rectangle does not change the kind. Both memories then hold a value that can be
  // seen to clear.
  ads->ShowStaticAds(AdsHelper::AD_BANNER);
  ads->ShowStaticAds(AdsHelper::AD_NATIVE_VERY_SMALL);
  ads->ShowStaticAds(AdsHelper::AD_RECT);
  sim->ClearRecords();
  ((*ads).*GetParam().hide)();
  EXPECT_EQ(CommandNames(*sim), GetParam().calls);
  EXPECT_FALSE(sim->Screen().nativeVerySmall);
  EXPECT_EQ(ads->LastAdTypeShow(), GetParam().clearsType ? 0 : AdsHelper::AD_RECT);
  EXPECT_EQ(ads->AdNativeTypeShow(), GetParam().clearsNativeKind ? 0 : AdsHelper::AD_NATIVE_VERY_SMALL);
}

// HideStaticAds and HideAllAds send the same commands. The difference is the memory: HideAllAds
// keeps both values, which are what ShowLastAd works from.
INSTANTIATE_TEST_SUITE_P(
    Ways, AdsHelperHideTest,
    testing::Values(HideCase{"HideStaticAds",
                             &AdsHelper::HideStaticAds,
                             {"HideAllRectAds", "HideAllBannerAds", "HideAllNativeAds"},
                             true,
                             true},
                    HideCase{"HideAllAds",
                             &AdsHelper::HideAllAds,
                             {"HideAllRectAds", "HideAllBannerAds", "HideAllNativeAds"},
                             false,
                             false},
                    HideCase{
                        "HideRemoteNativeAds", &AdsHelper::HideRemoteNativeAds, {"HideAllNativeAds"}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsHelperTest, HideStaticAdsLogsIt) {
  ads->HideStaticAds();
  EXPECT_TRUE(log.Contains("[HIDE STATIC AD] Hide ALL"));
}

TEST_F(AdsHelperTest, PopupRestoresTheNativeKindItSaved) {
  ads->ShowNativeAdsByRemoteKey("native_home");
  // Saved before the popup's key replaces the kind with 2; HideStaticAds then sets it to 0, so the
  // helper itself no longer knows what was there.
  const auto saved = ads->AdNativeTypeShow();
  ASSERT_EQ(sim->SetRemoteValue("native_setting", 2), "");
  ads->ShowNativeAdsByRemoteKey("native_setting");
  EXPECT_TRUE(sim->Screen().nativeMedium);
  ads->HideStaticAds();
  ads->ShowStaticAds(saved);
  EXPECT_TRUE(sim->Screen().nativeVerySmall);
  EXPECT_FALSE(sim->Screen().nativeMedium);
  EXPECT_EQ(ads->AdNativeTypeShow(), saved);
}

TEST_F(AdsHelperTest, NullBridgeIsRefused) { EXPECT_THROW(AdsHelper(nullptr), engine::ArgumentError); }

}  // namespace
