/*
 * Plays the language popup as a user would: open it, tap items, then press Next or Back. A tap
 * only moves the pending code; Next makes that code current, reports it and closes, while Back
 * closes without either. The tests observe the popup through a weak pointer, the current language,
 * the recorded analytics events, the advert on screen and the message hub. Closing fades out over
 * time, so they run the clock before expecting the popup to be gone.
 */
#include <gtest/gtest.h>

#include "app/core/ServiceLocator.h"
#include "app/sdk/messages/NetworkStateEvent.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "app/services/localization/LocalizationPopup.h"
#include "app/services/localization/LocalizationTestSupport.h"
#include "app/views/SimpleViewController.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/messaging/IMessageHub.h"
#include "support/RecordingBridge.h"

namespace {

using localizationtest::LocalizationTest;
using quelmar::ServiceLocator;

class LocalizationPopupTest : public LocalizationTest {};

// Two taps show that the later one replaces the pending code and clears the mark on the earlier
// item.
TEST_F(LocalizationPopupTest, TappingItemsThenBackLeavesTheLanguageAndReportsNothing) {
  auto popup = Open();
  TapItem(popup, "vi");
  TapItem(popup, "ru");
  EXPECT_EQ(popup.lock()->PendingLanguageCode(), "ru");
  EXPECT_TRUE(Item(popup, "ru").IsSelected());
  EXPECT_FALSE(Item(popup, "vi").IsSelected());

  Press(popup, "backButtonButton");
  RunFor(0.5);

  EXPECT_TRUE(IsGone(popup));
  EXPECT_EQ(Language(), "en-US");
  EXPECT_TRUE(Events("settings_change").empty());
}

TEST_F(LocalizationPopupTest, NextMakesThePendingLanguageCurrentReportsItAndCloses) {
  auto popup = Open();
  TapItem(popup, "vi");
  EXPECT_EQ(Language(), "en-US") << "a tap only marks the language";

  Press(popup, "nextButton");
  EXPECT_EQ(Language(), "vi");
  auto events = Events("settings_change");
  // Stops here unless there is exactly one event, since the next line indexes the list.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["Language"], "vi");
  RunFor(0.5);
  EXPECT_TRUE(IsGone(popup));
}

// The pending code starts as the current one, so Next has "es" to confirm and still reports it
// although the language does not change.
TEST_F(LocalizationPopupTest, NextWithoutATapConfirmsTheCurrentLanguage) {
  engine::LocalizationManager::SetCurrentLanguageCode("es");
  auto popup = Open();
  Press(popup, "nextButton");

  EXPECT_EQ(Language(), "es");
  auto events = Events("settings_change");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["Language"], "es");
}

// Opened by the loading sequence (mandatory) or by the settings popup.
class LocalizationPopupModeTest : public LocalizationTest, public ::testing::WithParamInterface<bool> {};

// The mandatory flow hides Back, leaving Next as the way on, and only there does Next mark the
// setup as completed. Both modes switch the language.
TEST_P(LocalizationPopupModeTest, OnlyTheMandatoryFlowCompletesTheFirstLanguageSetup) {
  const bool mandatory = GetParam();
  // The record is loaded first, so the flag checked below starts from a loaded state.
  LoadAnalyticsRecord();
  auto& record = ServiceLocator::Instance().Resolve<quelmar::AnalyticDataController>();
  ASSERT_FALSE(record.FirstLanguageSetupCompleted());

  auto popup = Open(mandatory);
  EXPECT_EQ(popup.lock()->IsMandatoryFirstLanguageFlow(), mandatory);
  EXPECT_EQ(Find(popup, "backButtonButton").ActiveSelf(), !mandatory);
  TapItem(popup, "hi");
  Press(popup, "nextButton");

  EXPECT_EQ(record.FirstLanguageSetupCompleted(), mandatory);
  EXPECT_EQ(Language(), "hi");
}

INSTANTIATE_TEST_SUITE_P(BothWaysOfOpening, LocalizationPopupModeTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "FirstLaunch" : "FromSettings"; });

TEST_F(LocalizationPopupTest, TappingTheSelectedItemChangesNothing) {
  auto popup = Open();
  TapItem(popup, "vi");
  // Subscribed after the first tap; the three taps below move the pending code to en-US and back
  // to vi without touching the current language.
  int languageChanges = 0;
  auto counting = engine::LocalizationManager::SubscribeOnLocalize([&] { ++languageChanges; });

  TapItem(popup, "vi");
  TapItem(popup, "en-US");
  TapItem(popup, "vi");
  EXPECT_EQ(popup.lock()->PendingLanguageCode(), "vi");
  EXPECT_EQ(languageChanges, 0);
  EXPECT_EQ(Language(), "en-US");
}

// An outside change wins over an unconfirmed tap: pending goes from "vi" to "ru" and the marks
// follow.
TEST_F(LocalizationPopupTest, ALanguageChangeWhileOpenResetsThePendingLanguage) {
  auto popup = Open();
  TapItem(popup, "vi");

  engine::LocalizationManager::SetCurrentLanguageCode("ru");

  EXPECT_EQ(popup.lock()->PendingLanguageCode(), "ru");
  EXPECT_TRUE(Item(popup, "ru").IsSelected());
  EXPECT_FALSE(Item(popup, "vi").IsSelected());
}

TEST_F(LocalizationPopupTest, ShowingStartsFromTheCurrentLanguageAndHidingStopsFollowingIt) {
  engine::LocalizationManager::SetCurrentLanguageCode("pt");
  auto popup = Open();
  EXPECT_EQ(popup.lock()->PendingLanguageCode(), "pt");
  for (const std::string& code : localizationtest::CODES) {
    EXPECT_EQ(Item(popup, code).IsSelected(), code == "pt") << code;
  }

  Press(popup, "backButtonButton");
  // The popup must still exist here, because the last check reads it after the language has
  // changed. Its pending code stays "pt", which shows that it stops listening when hiding begins,
  // not when it is destroyed.
  ASSERT_FALSE(IsGone(popup)) << "still fading out";
  engine::LocalizationManager::SetCurrentLanguageCode("ru");
  EXPECT_EQ(popup.lock()->PendingLanguageCode(), "pt");
}

// The pending code follows the current language even when no item carries it, so it is "fr" with
// nothing marked.
TEST_F(LocalizationPopupTest, NoItemIsSelectedWhenNoneHasTheCurrentCode) {
  engine::LocalizationManager::SetCurrentLanguageCode("fr");
  auto popup = Open();
  for (const std::string& code : localizationtest::CODES) EXPECT_FALSE(Item(popup, code).IsSelected()) << code;

  popup.lock()->SetPendingLanguage("");
  EXPECT_EQ(popup.lock()->PendingLanguageCode(), "fr") << "an empty code is ignored";
}

// The popup replaces the advert that was showing and must remember which one it was. The checks
// come straight after Back with no time run, so the advert returns as hiding starts and does not
// wait for the fade.
TEST_F(LocalizationPopupTest, CarriesTheLanguageNativeAdAndGivesTheScreensAdBack) {
  ads->ShowStaticAds(quelmar::AdsHelper::AD_NATIVE_MEDIUM);
  ASSERT_TRUE(sim->Screen().nativeMedium);

  auto popup = Open();
  EXPECT_EQ(ads->AdNativeTypeShow(), 1) << "the remote kind of native_language";
  EXPECT_TRUE(sim->Screen().nativeVerySmall);
  EXPECT_FALSE(sim->Screen().nativeMedium);

  Press(popup, "backButtonButton");
  EXPECT_EQ(ads->AdNativeTypeShow(), quelmar::AdsHelper::AD_NATIVE_MEDIUM);
  EXPECT_TRUE(sim->Screen().nativeMedium);
  EXPECT_FALSE(sim->Screen().nativeVerySmall);
}

TEST_F(LocalizationPopupTest, ShowingOfflineBringsUpTheLostConnectionPopup) {
  sim->SetOnline(false);
  RunFrames(1);  // the library's own report of the loss
  // Subscribes only after the library has reported the loss, so the single event counted below is
  // the popup's own, as its Sender confirms.
  sdktest::HubRecorder<quelmar::NetworkStateEvent> network(*hub);

  auto popup = Open();

  ASSERT_EQ(network.seen.size(), 1u);
  EXPECT_FALSE(network.seen[0].isAvailable);
  EXPECT_EQ(network.seen[0].Sender, popup.lock().get());
}

// A bridge whose analytics report fails.
class FailingAnalyticsBridge : public testsupport::RecordingBridge {
 public:
  // Throws from the bridge, so the failure comes up through the real AnalyticHelper into the
  // popup's Next handling.
  void LogEvent(const std::optional<std::string>&, const std::optional<quelmar::EventData>&) override {
    throw std::runtime_error("the analytics service is down");
  }
};

TEST_F(LocalizationPopupTest, AnAnalyticsFailureDoesNotKeepThePopupOpen) {
  // Opened while the working helper is still registered; the failing one replaces it before Next,
  // so the failure strikes during reporting. The language must still change, the popup must still
  // close, and the error goes to the log.
  auto popup = Open();
  // Reporting the change fails.
  ServiceLocator::Instance().Register<quelmar::AnalyticHelper>(
      std::make_shared<quelmar::AnalyticHelper>(std::make_shared<FailingAnalyticsBridge>()));

  TapItem(popup, "es");
  Press(popup, "nextButton");
  RunFor(0.5);

  EXPECT_EQ(Language(), "es");
  EXPECT_TRUE(IsGone(popup));
  EXPECT_TRUE(log.ContainsSubstring("[LocalizationPopup] The language change was not reported"));
}

TEST_F(LocalizationPopupTest, GetReferenceFindsEveryItemBelowThePopup) {
  auto popup = Open();
  auto component = popup.lock();
  // Emptied first, so whatever the list holds afterwards was found by GetReference. The items must
  // come back in the order of CODES, as the loop compares them by index.
  component->itemViews.clear();
  component->GetReference();
  ASSERT_EQ(component->itemViews.size(), localizationtest::CODES.size());
  for (std::size_t i = 0; i < component->itemViews.size(); ++i) {
    EXPECT_EQ(component->itemViews[i].lock()->languageCode, localizationtest::CODES[i]);
  }
}

}  // namespace
