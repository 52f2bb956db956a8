/*
 * Drives the simulated native ads and device library on a test engine and checks what it answers,
 * shows, records and reports back. The fixture creates the library, loads the default remote
 * values and registers a receiver under the SDK object's name. Callbacks the library posts wait in
 * the engine's queue until a frame runs, then collect in order as name and payload pairs. A test
 * therefore acts on the library, advances frames and takes what was delivered, while screen state
 * and records can be read at once. Parameterised suites cover the remote keys, the refused
 * override files and the cases without an interstitial.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/sdk/PelkoConstants.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "content/config/RemoteConfigDefaults.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;
using quelmar::SimulatedFullScreenAd;
using quelmar::SimulatedNativeLibrary;
using quelmar::SimulatedNativeOptions;
using Delivered = std::vector<std::pair<std::string, std::string>>;

// A library on the test's engine, with a stand-in receiver that keeps what the queue delivers.
class SimulatedNativeLibraryTest : public testsupport::EngineTest {
 protected:
  // Starts with default options; a test that needs others calls Make again, which replaces this
  // library.
  void SetUp() override { Make({}); }

  // A second call in the same test swaps the library and the receiver but neither rewinds the
  // engine's clock nor empties what was already delivered. A failed assertion here returns from
  // Make alone, so a test body that called it would carry on.
  void Make(SimulatedNativeOptions options) {
    sim = SimulatedNativeLibrary::Create(Eng(), options);
    // Loading answers with an error text, and an empty one means success; the other loaders and
    // SetRemoteValue follow the same convention.
    ASSERT_EQ(sim->LoadRemoteConfigDefaults(content::RemoteConfigDefaultsPath()), "");
    Eng().NativeCallbacks().SetReceiver(std::string(quelmar::PelkoConstants::SDK_OBJECT_NAME),
                                        [this](const engine::NativeCallback& callback) {
                                          delivered.emplace_back(callback.methodName, callback.payload);
                                        });
  }

  // What was delivered since the last call.
  Delivered TakeDelivered() { return std::exchange(delivered, {}); }

  // Returns the path of a new file holding the text. The process id keeps test processes running
  // side by side apart, and the counter keeps files within one process apart.
  std::string WriteFile(const std::string& text) {
    static std::atomic<int> counter{0};
    auto path = std::filesystem::path(testing::TempDir()) /
                ("remote-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".json");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed out.
    std::ofstream(path) << text;
    files.push_back(path);
    return path.string();
  }

  // Removes what WriteFile created, after the engine's own teardown. A file that is already gone
  // is no error, since remove then just returns false.
  void TearDown() override {
    EngineTest::TearDown();
    for (const auto& path : files) std::filesystem::remove(path);
  }

  // Shared so that a test can end the library's life early by resetting it while the engine keeps
  // running.
  std::shared_ptr<SimulatedNativeLibrary> sim;
  Delivered delivered;
  std::vector<std::filesystem::path> files;
};

// --- Remote configuration -------------------------------------------------------------------------------

struct RemoteKeyCase {
  // Doubles as the test's name suffix, so it must be unique in the table and hold just letters,
  // digits and underscores.
  const char* key;
  // True for a true/false key, false for a whole-number key; there is no third kind.
  bool isBool;

  // GoogleTest finds this by argument-dependent lookup and shows the key in its output; without it
  // a failing parameter is printed as raw bytes.
  friend void PrintTo(const RemoteKeyCase& value, std::ostream* out) { *out << value.key; }
};

// Every key the app reads through the bridge, with its kind.
const RemoteKeyCase APP_REMOTE_KEYS[] = {
    {"show_open_ads", true},
    {"show_open_ads_first_open", true},
    {"inter_home", true},
    {"inter_welcome", true},
    {"inter_home_category", true},
    {"inter_ingame_category", true},
    {"inter_ingame", true},
    {"inter_charge_ingame", true},
    {"native_recharge", true},
    {"show_fullscreen_native_after_inter", true},
    {"inter_taser", false},
    {"inter_clipper", false},
    {"native_home", false},
    {"native_category", false},
    {"native_ingame", false},
    {"native_welcomeback", false},
    {"native_language", false},
    {"native_setting", false},
    {"time_reload_collapse_native", false},
};

// Parses the file apart from the library, so answers are compared with its content and not with
// numbers copied into the test. A missing or malformed file throws, which fails the calling test.
json ReadDefaultsFile() { return json::parse(std::ifstream(content::RemoteConfigDefaultsPath())); }

class SimulatedNativeLibraryRemoteKeyTest : public SimulatedNativeLibraryTest,
                                            public testing::WithParamInterface<RemoteKeyCase> {};

// Goes from the table to the file: the key must exist, have the listed kind, and be answered by
// the library with the file's value. The last step offers a value of the other kind, which must be
// refused with an error text.
TEST_P(SimulatedNativeLibraryRemoteKeyTest, DefaultsFileHoldsTheKeyWithItsKindAndTheLibraryAnswersIt) {
  const auto& [key, isBool] = GetParam();
  json file = ReadDefaultsFile();
  ASSERT_TRUE(file.contains(key)) << key;
  if (isBool) {
    ASSERT_TRUE(file[key].is_boolean()) << key;
    EXPECT_EQ(sim->GetRemoteConfigBoolValue(key), file[key].get<bool>());
    // The integer 1 is not converted to true; a matching JSON kind is required.
    EXPECT_NE(sim->SetRemoteValue(key, 1), "") << "a bool key keeps its kind";
  } else {
    // A whole value written with a fraction, such as 1.0, would fail here, because JSON parsing
    // makes it a floating-point number.
    ASSERT_TRUE(file[key].is_number_integer()) << key;
    EXPECT_EQ(sim->GetRemoteConfigIntValue(key), file[key].get<int>());
    EXPECT_NE(sim->SetRemoteValue(key, true), "") << "an integer key keeps its kind";
  }
}

INSTANTIATE_TEST_SUITE_P(AppKeys, SimulatedNativeLibraryRemoteKeyTest, testing::ValuesIn(APP_REMOTE_KEYS),
                         [](const auto& info) { return std::string(info.param.key); });

// Goes the other way, from the file to the table. Together with the per-key test this keeps the
// two in step: a key added to one must be added to the other.
TEST_F(SimulatedNativeLibraryTest, DefaultsFileNamesNoKeyTheAppDoesNotRead) {
  std::set<std::string> known;
  for (const auto& entry : APP_REMOTE_KEYS) known.insert(entry.key);
  const json file = ReadDefaultsFile();
  for (const auto& [key, value] : file.items()) {
    // Names with a leading underscore are comments in the file, not remote keys.
    if (key.front() == '_') continue;
    EXPECT_TRUE(known.count(key)) << "stray or misspelt key " << key;
  }
}

TEST_F(SimulatedNativeLibraryTest, UnknownKeysAndCommentsReadAsOff) {
  EXPECT_EQ(sim->GetRemoteConfigIntValue("no_such_key"), 0);
  EXPECT_FALSE(sim->GetRemoteConfigBoolValue("no_such_key"));
  EXPECT_FALSE(sim->GetRemoteConfigBoolValue(""));
  // The optional result tells a key that holds no value apart from one that holds false or 0,
  // which the typed getters cannot do.
  EXPECT_FALSE(sim->RemoteValue("_comment").has_value());
}

TEST_F(SimulatedNativeLibraryTest, OverridesFileReplacesOnlyTheKeysItNames) {
  // Both values differ from their defaults, true for inter_home and 1 for native_home, so the
  // checks pass only if the file was really applied.
  auto path = WriteFile(R"({"_comment": "mine", "inter_home": false, "native_home": 2})");
  ASSERT_EQ(sim->LoadRemoteConfigOverrides(path), "");
  EXPECT_FALSE(sim->GetRemoteConfigBoolValue("inter_home"));
  EXPECT_EQ(sim->GetRemoteConfigIntValue("native_home"), 2);
  EXPECT_TRUE(sim->GetRemoteConfigBoolValue("inter_welcome")) << "unnamed keys keep their defaults";
}

struct BadOverrideCase {
  const char* name;
  // A string and not a literal pointer, because the deeply nested case is built at run time.
  std::string text;
  // Part of the expected error text, looked up as a substring, so the rest of the wording may
  // change.
  const char* reason;

  friend void PrintTo(const BadOverrideCase& value, std::ostream* out) { *out << value.name; }
};

class SimulatedNativeLibraryBadOverridesTest : public SimulatedNativeLibraryTest,
                                               public testing::WithParamInterface<BadOverrideCase> {};

// An override file is applied whole or not at all. Most cases pair a bad entry with a valid
// inter_welcome of false, which would show as a changed default if it leaked through. IntForBool
// is the reverse: its valid entry is native_home 3, so the check for 1 is the one that would catch
// it.
TEST_P(SimulatedNativeLibraryBadOverridesTest, IsRefusedWithItsReasonAndAppliesNothing) {
  auto path = WriteFile(GetParam().text);
  std::string error = sim->LoadRemoteConfigOverrides(path);
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  EXPECT_NE(error.find(path), std::string::npos) << "the error names the file: " << error;
  EXPECT_TRUE(sim->GetRemoteConfigBoolValue("inter_welcome")) << "the valid entry of a bad file is not applied";
  EXPECT_EQ(sim->GetRemoteConfigIntValue("native_home"), 1);
}

// The cases run from text that does not parse, through a wrong top-level shape and wrong value
// types, to kinds that clash with the default. 1e400 lies beyond the largest double, about
// 1.8e308, so it counts as a parse failure, while 3000000000 parses but exceeds 2147483647. The
// last case opens 100000 arrays against a limit of 256 levels and must come back as an error.
INSTANTIATE_TEST_SUITE_P(
    Files, SimulatedNativeLibraryBadOverridesTest,
    testing::Values(
        BadOverrideCase{"NotJson", "inter_welcome = false", "is not JSON"},
        BadOverrideCase{"Truncated", R"({"inter_welcome": false,)", "is not JSON"},
        BadOverrideCase{"NumberBeyondADouble", R"({"inter_welcome": false, "inter_taser": 1e400})", "is not JSON"},
        BadOverrideCase{"NegativeNumberBeyondADouble", R"({"inter_welcome": false, "native_home": -1e400})",
                        "is not JSON"},
        BadOverrideCase{"Array", R"([{"inter_welcome": false}])", "flat JSON object"},
        BadOverrideCase{"Text", R"({"inter_welcome": false, "native_home": "2"})", "only true/false"},
        BadOverrideCase{"Fraction", R"({"inter_welcome": false, "native_home": 1.5})", "only true/false"},
        BadOverrideCase{"Null", R"({"inter_welcome": false, "native_home": null})", "only true/false"},
        BadOverrideCase{"Nested", R"({"inter_welcome": false, "native_home": {"v": 2}})", "only true/false"},
        BadOverrideCase{"IntForBool", R"({"native_home": 3, "inter_welcome": 0})", "takes true or false"},
        BadOverrideCase{"BoolForInt", R"({"inter_welcome": false, "native_home": true})", "takes a whole number"},
        BadOverrideCase{"TooBig", R"({"inter_welcome": false, "native_home": 3000000000})", "does not fit 32 bits"},
        BadOverrideCase{
            "NestedBeyondTheLimit",
            "{\"inter_welcome\": false, \"native_home\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
            "is nested deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedNativeLibraryTest, MissingOverridesFileIsAClearError) {
  std::string error = sim->LoadRemoteConfigOverrides("/nonexistent/remote.json");
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_EQ(sim->GetRemoteConfigIntValue("native_home"), 1);
}

// The valid native_home of 3 is dropped along with the bad inter_home, so a refused defaults file
// leaves the earlier 1 and true in place.
TEST_F(SimulatedNativeLibraryTest, BadDefaultsFileKeepsTheConfigurationItHad) {
  auto path = WriteFile(R"({"native_home": 3, "inter_home": "yes"})");
  EXPECT_NE(sim->LoadRemoteConfigDefaults(path), "");
  EXPECT_EQ(sim->GetRemoteConfigIntValue("native_home"), 1);
  EXPECT_TRUE(sim->GetRemoteConfigBoolValue("inter_home"));
}

TEST_F(SimulatedNativeLibraryTest, RemoteValuesChangeAtRunTime) {
  ASSERT_EQ(sim->SetRemoteValue("native_home", 3), "");
  EXPECT_EQ(sim->GetRemoteConfigIntValue("native_home"), 3);
  // Text is refused even when it spells a number.
  EXPECT_NE(sim->SetRemoteValue("native_home", "3"), "");
  EXPECT_NE(sim->SetRemoteValue("_comment", true), "");
  EXPECT_NE(sim->SetRemoteValue("", true), "");
  EXPECT_EQ(sim->GetRemoteConfigIntValue("native_home"), 3) << "refused values change nothing";

  // With no default to compare with, the first value sets the kind: true makes this a bool key, so
  // the later 2 is refused.
  ASSERT_EQ(sim->SetRemoteValue("brand_new_flag", true), "") << "keys without a default are taken as given";
  EXPECT_TRUE(sim->GetRemoteConfigBoolValue("brand_new_flag"));
  EXPECT_NE(sim->SetRemoteValue("brand_new_flag", 2), "") << "and keep the kind they were first given";
}

// --- Consent --------------------------------------------------------------------------------------------

TEST_F(SimulatedNativeLibraryTest, ConsentFlowFinishesAfterItsDelay) {
  // The default delay is 0.5 s: still pending at 0.4 s, finished once another 0.1 s has passed.
  EXPECT_FALSE(sim->IsConsentFlowFinish());
  RunFor(0.4);
  EXPECT_FALSE(sim->IsConsentFlowFinish());
  RunFor(0.1);
  EXPECT_TRUE(sim->IsConsentFlowFinish());
}

TEST_F(SimulatedNativeLibraryTest, ConsentDelayIsConfigurableAndCountsFromCreation) {
  // Moves the clock before the second library exists. Were the delay counted from the engine's
  // start, the check after 1.9 s would fall at 2.9 s and already find the flow finished.
  RunFor(1.0);
  SimulatedNativeOptions options;
  options.consentDelaySeconds = 2.0;
  Make(options);
  RunFor(1.9);
  EXPECT_FALSE(sim->IsConsentFlowFinish());
  RunFor(0.1);
  EXPECT_TRUE(sim->IsConsentFlowFinish());
}

// --- Interstitials --------------------------------------------------------------------------------------

TEST_F(SimulatedNativeLibraryTest, InterstitialStaysUpUntilClosedThenReportsItsCode) {
  ASSERT_TRUE(sim->IsInterAdsAvailable());
  // The request code is the caller's own; it comes back as text in OnShowInterAds when the ad is
  // over.
  sim->ShowInterAds(1992);
  RunFrames(1);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnInterDisplayed", "interstitial"}}));
  EXPECT_EQ(sim->Screen().fullScreen, SimulatedFullScreenAd::Interstitial);
  EXPECT_EQ(sim->Screen().interRequestCode, 1992);

  RunFor(120.0);
  EXPECT_TRUE(TakeDelivered().empty()) << "no auto-close unless configured";

  ASSERT_TRUE(sim->CloseAd());
  RunFrames(1);
  // The hidden report comes before the request code, so a handler of the code finds the ad already
  // reported as gone.
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnInterHidden", "interstitial"}, {"OnShowInterAds", "1992"}}));
  EXPECT_EQ(sim->Screen().fullScreen, SimulatedFullScreenAd::None);
  EXPECT_FALSE(sim->CloseAd()) << "nothing left to close";
}

// With a 2 s auto-close, the first check at 1.9 s sees only the display report, and the second at
// 2.1 s sees the closing pair. No CloseAd call is involved.
TEST_F(SimulatedNativeLibraryTest, AutoCloseEndsTheInterstitialOnTheManualClock) {
  sim->SetAutoCloseSeconds(2.0);
  sim->ShowInterAds(9999);
  RunFor(1.9);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnInterDisplayed", "interstitial"}}));
  RunFor(0.2);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnInterHidden", "interstitial"}, {"OnShowInterAds", "9999"}}));
  auto closes = sim->RecordsNamed("OnShowInterAds");
  ASSERT_EQ(closes.size(), 1u);
  // The clock moves in frames, so the close may land up to one frame, 1/60 s, off the exact time;
  // the tiny extra term absorbs floating-point rounding.
  EXPECT_NEAR(closes[0].time, 2.0, 1.0 / 60.0 + 1e-9);
}

struct NoInterCase {
  const char* name;
  // Brings a fresh library into a state where no interstitial can be shown.
  std::function<void(SimulatedNativeLibrary&)> arrange;

  friend void PrintTo(const NoInterCase& value, std::ostream* out) { *out << value.name; }
};

class SimulatedNativeLibraryNoInterTest : public SimulatedNativeLibraryTest,
                                          public testing::WithParamInterface<NoInterCase> {};

// OnShowInterAds means that the request is over, not that an ad appeared. Here code 7 must come
// back with no display or hide report around it, since an app waiting for the code would otherwise
// never go on.
TEST_P(SimulatedNativeLibraryNoInterTest, RequestIsReportedOverAtOnceSoTheAppsContinuationRuns) {
  GetParam().arrange(*sim);
  EXPECT_FALSE(sim->IsInterAdsAvailable());
  sim->ShowInterAds(7);
  RunFrames(1);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnShowInterAds", "7"}}));
  EXPECT_EQ(sim->Screen().fullScreen, SimulatedFullScreenAd::None);
}

// Two independent switches lead to the same answer: the simulated supply of ads and the app's own
// disable call.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatedNativeLibraryNoInterTest,
    testing::Values(NoInterCase{"Unavailable", [](SimulatedNativeLibrary& sim) { sim.SetInterAvailable(false); }},
                    NoInterCase{"DisabledByTheApp", [](SimulatedNativeLibrary& sim) { sim.DisableAdsInter(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedNativeLibraryTest, EnablingInterstitialsAgainMakesThemAvailable) {
  sim->DisableAdsInter();
  sim->EnableAdsInter();
  EXPECT_TRUE(sim->IsInterAdsAvailable());
}

TEST_F(SimulatedNativeLibraryTest, FullScreenNativeFollowsTheInterstitialWhenAskedForAndReady) {
  ASSERT_EQ(sim->SetRemoteValue("show_fullscreen_native_after_inter", true), "");
  ASSERT_TRUE(sim->IsNativeAdReady(3));
  sim->ShowInterAds(9999);
  RunFrames(1);
  // Drops the display report so that the next list holds just what closing causes.
  TakeDelivered();
  sim->CloseAd();
  RunFrames(1);
  // One CloseAd ends only the interstitial. The request code is reported before the native ad's
  // impression, and the native ad then stays up until a second CloseAd.
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnInterHidden", "interstitial"},
                                        {"OnShowInterAds", "9999"},
                                        {"OnNativeAdImpression", "fullscreen"}}));
  EXPECT_EQ(sim->Screen().fullScreen, SimulatedFullScreenAd::FullScreenNative);
  sim->CloseAd();
  RunFrames(1);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnNativeAdFullScreenClosed", "fullscreen"}}));
  EXPECT_EQ(sim->Screen().fullScreen, SimulatedFullScreenAd::None);
}

TEST_F(SimulatedNativeLibraryTest, NoFullScreenNativeWhenNoneIsReady) {
  ASSERT_EQ(sim->SetRemoteValue("show_fullscreen_native_after_inter", true), "");
  sim->SetNativeAdReady(3, false);
  EXPECT_FALSE(sim->IsNativeAdReady(3));
  sim->ShowInterAds(9999);
  sim->CloseAd();
  RunFrames(1);
  // No frame ran between showing and closing, so the display report is in this batch too. Checking
  // the last entry proves that no impression followed the request code.
  EXPECT_EQ(TakeDelivered().back(), (std::pair<std::string, std::string>{"OnShowInterAds", "9999"}));
  EXPECT_EQ(sim->Screen().fullScreen, SimulatedFullScreenAd::None);
}

// The native ad gets a full delay of its own: the interstitial closes at about 1 s and the native
// ad at about 2 s. The checks at 1.5 s and 2.1 s fall on either side of that second close.
TEST_F(SimulatedNativeLibraryTest, AutoCloseAlsoClosesTheFullScreenNativeAfterItsOwnDelay) {
  ASSERT_EQ(sim->SetRemoteValue("show_fullscreen_native_after_inter", true), "");
  sim->SetAutoCloseSeconds(1.0);
  sim->ShowInterAds(9999);
  RunFor(1.5);
  EXPECT_EQ(sim->Screen().fullScreen, SimulatedFullScreenAd::FullScreenNative);
  RunFor(0.6);
  EXPECT_EQ(sim->Screen().fullScreen, SimulatedFullScreenAd::None);
  EXPECT_EQ(TakeDelivered().back().first, "OnNativeAdFullScreenClosed");
}

// --- App-open ad ----------------------------------------------------------------------------------------

TEST_F(SimulatedNativeLibraryTest, AppOpenAdLoadsAfterItsDelayShowsAndReportsClosing) {
  // Loading takes 1 s by default, so the ad is missing at 0.9 s and there at 1.0 s.
  sim->LoadOpenAppAds();
  RunFor(0.9);
  EXPECT_FALSE(sim->IsOpenAppAdsAvailable());
  RunFor(0.1);
  ASSERT_TRUE(sim->IsOpenAppAdsAvailable());

  sim->ShowOpenAppAds();
  RunFrames(1);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnShowOpenAds", ""}}));
  EXPECT_EQ(sim->Screen().fullScreen, SimulatedFullScreenAd::AppOpen);
  EXPECT_FALSE(sim->IsOpenAppAdsAvailable()) << "a shown ad is used up";

  sim->CloseAd();
  RunFrames(1);
  // Closing sends two callbacks in this order, and neither carries a payload.
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnHideOpenAds", ""}, {"OnAOAClosed", ""}}));
}

TEST_F(SimulatedNativeLibraryTest, AppOpenAdThatFailsReportsTheFailureAndNeverBecomesAvailable) {
  // Sets the load time to 0.5 s and makes the load fail.
  sim->SetOpenAdLoad(0.5, true);
  sim->LoadOpenAppAds();
  RunFor(0.5);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnAOAFailedToLoad", "no fill"}}));
  RunFor(5.0);
  EXPECT_FALSE(sim->IsOpenAppAdsAvailable());
  // Unlike an interstitial request, showing an app-open ad that is not loaded gets no callback at
  // all.
  sim->ShowOpenAppAds();
  RunFrames(1);
  EXPECT_TRUE(TakeDelivered().empty());
  EXPECT_EQ(sim->Screen().fullScreen, SimulatedFullScreenAd::None);
}

// --- Banner, rectangle and native ads -------------------------------------------------------------------

TEST_F(SimulatedNativeLibraryTest, BannerAndRectangleEachHideTheOtherFirst) {
  sim->ShowRECTAds();
  EXPECT_TRUE(sim->Screen().rect);
  sim->ShowBanner();
  EXPECT_TRUE(sim->Screen().banner);
  EXPECT_FALSE(sim->Screen().rect);
  std::vector<std::string> names;
  for (const auto& record : sim->Records()) names.push_back(record.name);
  // Each show is recorded first, followed by the hide of the other kind that it brings about. The
  // exact list also requires that loading the defaults in Make leaves no records.
  EXPECT_EQ(names, (std::vector<std::string>{"ShowRECTAds", "HideAllBannerAds", "ShowBanner", "HideAllRectAds"}));
}

// An impression marks the change from hidden to shown. The second show of an ad already up adds
// none, while showing it again after HideAllNativeAds counts anew.
TEST_F(SimulatedNativeLibraryTest, NativeAdReportsOneImpressionEachTimeItComesOnScreen) {
  sim->ShowNativeAdVerySmall(1);
  sim->ShowNativeAdVerySmall(1);
  RunFrames(1);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnNativeAdImpression", "very_small"}}));
  sim->HideAllNativeAds();
  EXPECT_FALSE(sim->Screen().nativeVerySmall);
  sim->ShowNativeAdMedium(1);
  sim->SetFreeMedium(true);
  // The very small and medium ads can be up together; hiding the small one below leaves the medium
  // one on screen.
  sim->ShowNativeAdVerySmall(1);
  RunFrames(1);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnNativeAdImpression", "medium"}, {"OnNativeAdImpression", "very_small"}}));
  EXPECT_TRUE(sim->Screen().nativeMedium);
  EXPECT_TRUE(sim->Screen().freeMedium);
  sim->HideNativeAdVerySmall();
  EXPECT_FALSE(sim->Screen().nativeVerySmall);
  EXPECT_TRUE(sim->Screen().nativeMedium);
}

// Collapsing returns false when no collapsible ad is up; otherwise it takes the ad off screen at
// once, and the report follows with the next frame.
TEST_F(SimulatedNativeLibraryTest, CollapsingTheCollapsibleNativeAdIsReported) {
  EXPECT_FALSE(sim->CollapseNative());
  sim->ShowNativeAdCollapsible(1);
  RunFrames(1);
  TakeDelivered();
  ASSERT_TRUE(sim->CollapseNative());
  EXPECT_FALSE(sim->Screen().nativeCollapsible);
  RunFrames(1);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnNativeAdCollapsibleClosed", "collapsible"}}));
}

TEST_F(SimulatedNativeLibraryTest, LayoutHeightsCoverMoreForTheMediumKind) {
  EXPECT_EQ(sim->GetNativeAdLayoutHeightPx(0), SimulatedNativeLibrary::SMALL_LAYOUT_HEIGHT_PX);
  EXPECT_EQ(sim->GetNativeAdLayoutHeightPx(2), SimulatedNativeLibrary::MEDIUM_LAYOUT_HEIGHT_PX);
  EXPECT_GT(sim->GetNativeAdLayoutHeightPx(2), sim->GetNativeAdLayoutHeightPx(0));
  // An unknown kind has no height and gives 0.
  EXPECT_EQ(sim->GetNativeAdLayoutHeightPx(42), 0);
}

TEST_F(SimulatedNativeLibraryTest, LayoutHeightsFollowTheScreensScale) {
  struct Case {
    int width, height;
    // Expected pixels after rounding to the nearest whole number. For 1768 x 2208 the height
    // decides: 2208 / 2340 is about 0.944, so 180 becomes 169.8, rounded to 170, and 720 becomes
    // 679.4, rounded to 679.
    std::int32_t small, medium;
  };
  // The scale at which the 1080 x 2340 screen fits: the width's on tall screens, the height's on wide ones.
  for (const Case& c : {Case{1080, 2340, 180, 720}, Case{540, 1170, 90, 360}, Case{1170, 2532, 195, 779},
                        Case{1440, 3200, 240, 960}, Case{1768, 2208, 170, 679}, Case{360, 640, 49, 197}}) {
    Eng().SetScreenSize(c.width, c.height);
    EXPECT_EQ(sim->GetNativeAdLayoutHeightPx(0), c.small) << c.width << "x" << c.height;
    EXPECT_EQ(sim->GetNativeAdLayoutHeightPx(2), c.medium) << c.width << "x" << c.height;
  }
}

TEST_F(SimulatedNativeLibraryTest, TheBottomAdsReachAsHighAsTheirBandsTogether) {
  // Half of 1080 x 2340 in both directions, hence the factor 0.5 in the expected heights.
  Eng().SetScreenSize(540, 1170);
  EXPECT_EQ(sim->BottomAdsHeightPx(), 0.0f);
  sim->ShowBanner();
  sim->ShowNativeAdVerySmall(1);
  EXPECT_FLOAT_EQ(sim->BottomAdsHeightPx(),
                  (SimulatedNativeLibrary::BANNER_HEIGHT_PX + SimulatedNativeLibrary::SMALL_LAYOUT_HEIGHT_PX) * 0.5f);
  // The remaining ad counts with its own band alone, so no gap is kept where the banner was.
  sim->HideAllBannerAds();
  EXPECT_FLOAT_EQ(sim->BottomAdsHeightPx(), SimulatedNativeLibrary::SMALL_LAYOUT_HEIGHT_PX * 0.5f);
}

// --- Device ---------------------------------------------------------------------------------------------

TEST_F(SimulatedNativeLibraryTest, ConnectivityChangesAreReportedOnlyWhenTheyChange) {
  EXPECT_TRUE(sim->IsOnline());
  sim->SetOnline(false);
  // Repeating the current state posts nothing, so one loss gives one callback.
  sim->SetOnline(false);
  RunFrames(1);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnNetworkLost", ""}}));
  EXPECT_FALSE(sim->IsOnline());
  sim->SetOnline(true);
  RunFrames(1);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnNetworkAvailable", ""}}));
}

// Shakes are events, not a state: two within the same frame give two callbacks.
TEST_F(SimulatedNativeLibraryTest, ShakeIsReported) {
  sim->Shake();
  sim->Shake();
  RunFrames(1);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnDeviceShake", ""}, {"OnDeviceShake", ""}}));
}

TEST_F(SimulatedNativeLibraryTest, TorchPulsesAndVibrationsAreKeptWithTheirTimes) {
  // Moves off time zero, so a pulse stored without its time could not match by chance.
  RunFor(1.0);
  sim->ActiveFlashLight();
  sim->Vibrate(50);
  EXPECT_TRUE(sim->IsTorchLit());
  EXPECT_TRUE(sim->IsVibrating());
  ASSERT_EQ(sim->TorchPulseTimes().size(), 1u);
  EXPECT_DOUBLE_EQ(sim->TorchPulseTimes().front(), Now());
  ASSERT_EQ(sim->Vibrations().size(), 1u);
  EXPECT_EQ(sim->Vibrations().front().durationMs, 50);

  // Past the 50 ms vibration, yet the torch is still lit. Three more frames make about 117 ms, by
  // which time the pulse has ended.
  RunFrames(4);  // 67 ms
  EXPECT_FALSE(sim->IsVibrating());
  EXPECT_TRUE(sim->IsTorchLit());
  RunFrames(3);
  EXPECT_FALSE(sim->IsTorchLit());
  EXPECT_EQ(sim->TorchPulseCount(), 1u);
}

// --- Records --------------------------------------------------------------------------------------------

TEST_F(SimulatedNativeLibraryTest, EveryCallAndCallbackIsRecordedWithTimeAndArguments) {
  std::vector<std::string> observed;
  sim->SetRecorder(
      [&](const quelmar::SimulatedNativeRecord& record) { observed.push_back(record.kind + ":" + record.name); });
  sim->ClearRecords();
  // Passing time adds no records, and it gives the records a time other than zero to be compared
  // with.
  RunFor(0.5);
  sim->ShowInterAds(1993);
  sim->GetRemoteConfigIntValue("native_home");
  // Missing arguments are recorded as an empty name and an empty object, so a record has the same
  // shape either way.
  sim->LogEvent(std::nullopt, std::nullopt);
  sim->LogEvent("play_content", quelmar::EventData{{"Content_name", "Gun_1"}});

  const auto& records = sim->Records();
  // Four calls and one callback. The callback is recorded when it is posted, right after the call
  // that caused it, although no frame has run to deliver it.
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].kind, "call");
  EXPECT_EQ(records[0].name, "ShowInterAds");
  EXPECT_EQ(records[0].args, json({{"requestCode", 1993}}));
  EXPECT_DOUBLE_EQ(records[0].time, Now());
  EXPECT_EQ(records[1].kind, "callback");
  EXPECT_EQ(records[1].name, "OnInterDisplayed");
  EXPECT_EQ(records[1].args, json({{"payload", "interstitial"}}));
  // A query's record holds its answer next to its argument.
  EXPECT_EQ(records[2].args, json({{"key", "native_home"}, {"result", 1}}));
  EXPECT_EQ(records[3].args, json({{"eventName", ""}, {"eventData", json::object()}}));
  EXPECT_EQ(records[4].args, json({{"eventName", "play_content"}, {"eventData", {{"Content_name", "Gun_1"}}}}));
  EXPECT_EQ(observed, (std::vector<std::string>{"call:ShowInterAds", "callback:OnInterDisplayed",
                                                "call:GetRemoteConfigIntValue", "call:LogEvent", "call:LogEvent"}));
}

TEST_F(SimulatedNativeLibraryTest, KeptRecordsAreBounded) {
  // Ten calls more than the limit; the size must stop at the limit instead of growing with them.
  for (std::size_t i = 0; i < SimulatedNativeLibrary::MAX_KEPT_RECORDS + 10; ++i) sim->IsOnline();
  EXPECT_EQ(sim->Records().size(), SimulatedNativeLibrary::MAX_KEPT_RECORDS);
}

TEST_F(SimulatedNativeLibraryTest, FramesGoOnQuietlyAfterTheLibraryIsGone) {
  sim->SetAutoCloseSeconds(0.1);
  sim->ShowInterAds(9999);
  // Ends the library with an auto-close still due at 0.1 s. The display report already sits in the
  // engine's queue and is delivered, but the pending close must neither run nor report anything.
  sim.reset();
  RunFor(1.0);
  EXPECT_EQ(TakeDelivered(), (Delivered{{"OnInterDisplayed", "interstitial"}}));
}

}  // namespace
