// The settings popup: pause messages, its native ad and the one it gives back, the language popup above
// it, the privacy page and sharing.

#include "app/services/settings/SettingPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/ButtonGuardClickHandler.h"
#include "app/services/localization/LocalizationPopup.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/KeepCurrent.h"
#include "app/views/PopupStackManager.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingBrowser.h"
#include "engine/device/RecordingClipboard.h"
#include "engine/device/RecordingShareSheet.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/ui/BackButton.h"
#include "tests/app/home/HomeFixture.h"

namespace {

using quelmar::CustomUIPopup;
using quelmar::PopupStackManager;
using quelmar::SettingPopup;

// Runs the settings popup over the home fixture, with a recording browser and clipboard, and
// collects device operations and pause messages. No share sheet is installed here, so sharing
// fails unless a test sets one.
class SettingPopupTest : public hometest::HomeTest {
 protected:
  void SetUp() override {
    // The home fixture is set up first, so the recorders installed after it are the ones in force
    // during the test.
    HomeTest::SetUp();
    engine::Device::SetBrowser(browser);
    engine::Device::SetClipboard(clipboard);
    engine::Device::SetRecorder([this](const engine::DeviceRecord& record) { deviceRecords.push_back(record); });
    pauses = std::make_unique<engine::Subscription>(engine::BroadcastChannel::Subscribe<quelmar::PauseEvent>(
        [this](const quelmar::PauseEvent& event) { paused.push_back(event.IsPaused); }));
  }
  void TearDown() override {
    // The subscription's callback writes into this fixture, so it is released before the home
    // fixture is taken down.
    pauses.reset();
    HomeTest::TearDown();
  }

  // What the settings button does, then the show animation.
  CustomUIPopup& Open() {
    CustomUIPopup* popup = CustomUIPopup::FromDatabase("SettingPopup");
    EXPECT_NE(popup, nullptr);
    EXPECT_TRUE(PopupStackManager::AddPopupToStack(popup, quelmar::KeepCurrent{}, 3276, "None"));
    // Lets the show animation finish, so a test starts from a popup that is fully open.
    RunFor(0.5);
    return *popup;
  }
  static SettingPopup& Settings(CustomUIPopup& popup) { return *popup.Object().GetComponent<SettingPopup>(); }
  static engine::Button& ButtonOf(CustomUIPopup& popup, const std::string& name) {
    return *popup.Object().FindDescendant(name)->GetComponent<engine::Button>();
  }
  // Reads the same "None" stack that Open adds to, ordered from the bottom popup to the top one.
  std::vector<CustomUIPopup*> OpenPopups() { return PopupStackManager::GetStack("None").Popups(); }

  std::shared_ptr<engine::RecordingBrowser> browser = std::make_shared<engine::RecordingBrowser>();
  std::shared_ptr<engine::RecordingClipboard> clipboard = std::make_shared<engine::RecordingClipboard>();
  std::vector<engine::DeviceRecord> deviceRecords;
  std::vector<bool> paused;
  std::unique_ptr<engine::Subscription> pauses;
};

TEST_F(SettingPopupTest, AnnouncesThePauseAndTheSettingFrameOnceEachWay) {
  CustomUIPopup& popup = Open();
  EXPECT_EQ(paused, (std::vector<bool>{true}));
  ASSERT_EQ(Events("switch_frame").size(), 1u);
  // The event is searched as text, so the name and value must appear in exactly this spelling,
  // without a space after the colon.
  EXPECT_NE(Events("switch_frame")[0].find("\"Name\":\"setting\""), std::string::npos);

  ButtonOf(popup, "closeButton").Tap();
  // The tap only starts the hide animation; the popup leaves the stack during the run that
  // follows, so the emptiness check has to come after it.
  EXPECT_TRUE(popup.IsHiding());
  RunFor(0.5);
  EXPECT_EQ(paused, (std::vector<bool>{true, false}));
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(PopupStackManager::NumPopupBeingShown(), 0);
}

TEST_F(SettingPopupTest, ClosingPutsBackOnlyTheNativeKindThatWasShowing) {
  // A game view's ads: the banner and a very small native ad.
  ads->ShowStaticAds(4);
  ASSERT_EQ(sim->SetRemoteValue("native_ingame", 1), "");
  ads->ShowNativeAdsByRemoteKey("native_ingame");
  // The two remote values choose different native kinds: 1 is the very small one shown in the game
  // view, 2 the medium one for the settings. The popup keeps the 1 in LastAd and swaps back to it
  // on closing.
  ASSERT_EQ(sim->SetRemoteValue("native_setting", 2), "");

  CustomUIPopup& popup = Open();
  EXPECT_EQ(Settings(popup).LastAd(), 1);
  EXPECT_TRUE(sim->Screen().nativeMedium);
  EXPECT_FALSE(sim->Screen().nativeVerySmall);

  popup.Hide();
  // Checked straight after Hide with no frame run, so the ads are swapped at the start of hiding
  // and not when the animation ends. The banner is not brought back.
  EXPECT_TRUE(sim->Screen().nativeVerySmall);
  EXPECT_FALSE(sim->Screen().nativeMedium);
  EXPECT_FALSE(sim->Screen().banner);
  EXPECT_EQ(ads->AdNativeTypeShow(), 1);
}

TEST_F(SettingPopupTest, OpensTheLanguagePopupAboveItWithABackButtonThatReturnsToIt) {
  CustomUIPopup& popup = Open();
  ButtonOf(popup, "languageButton").Tap();
  RunFor(0.5);

  auto open = OpenPopups();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0], &popup);
  CustomUIPopup& language = *open[1];
  EXPECT_EQ(language.PopupName(), "LanguagePopup");
  EXPECT_EQ(language.SortingOrder(), 3328);
  auto* languageComponent = language.Object().GetComponentInChildren<quelmar::LocalizationPopup>(true);
  // With its back button shown the popup is optional; the mandatory form used by the loading
  // sequence hides the button.
  EXPECT_FALSE(languageComponent->IsMandatoryFirstLanguageFlow());
  auto& back = *languageComponent->backButtonButton.lock();
  ASSERT_TRUE(back.Object().ActiveInHierarchy());

  // Only the press is sent, without a release, so the back button has to act on pointer down.
  back.PointerDown();
  RunFor(0.5);
  open = OpenPopups();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0], &popup);
  EXPECT_TRUE(popup.IsVisible());
}

// The language popup opened over the settings has a back button; the device back key does the same,
// closing it alone, where before it was ignored as in the first-launch step.
TEST_F(SettingPopupTest, TheBackKeyClosesTheLanguagePopupOpenedOverItAndLeavesItOpen) {
  CustomUIPopup& popup = Open();
  ButtonOf(popup, "languageButton").Tap();
  RunFor(0.5);
  ASSERT_EQ(OpenPopups().size(), 2u);

  // Each back key closes just the top popup. The run after it lets the language popup finish
  // hiding, so the next key reaches the settings.
  engine::BackButton::Fire();
  RunFor(0.5);
  auto open = OpenPopups();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0], &popup);
  EXPECT_TRUE(popup.IsVisible());

  engine::BackButton::Fire();
  RunFor(0.5);
  EXPECT_TRUE(OpenPopups().empty()) << "the next back key closes the settings";
}

TEST_F(SettingPopupTest, TwoShareTapsWithinTheLockOpenOneShareSheet) {
  auto sheet = std::make_shared<engine::RecordingShareSheet>();
  engine::Device::SetShareSheet(sheet);
  CustomUIPopup& popup = Open();
  ButtonOf(popup, "shareButton").Tap();
  // 0.2 seconds is still inside the lock taken by the first tap, so the second tap is dropped and
  // one request remains.
  RunFor(0.2);
  ButtonOf(popup, "shareButton").Tap();

  ASSERT_EQ(sheet->Requests().size(), 1u);
  const engine::ShareRequest& request = sheet->Requests()[0];
  EXPECT_EQ(request.subject, "Quelmar");
  EXPECT_EQ(request.chooserTitle, "Share");
  EXPECT_EQ(request.text,
            "Quelmar\nhttps://store.example.com/apps/details?id=com.quelmar.app\n\nhttps://example.com/quelmar/"
            "privacy-policy");
  // The clipboard is only the fallback: a share sheet that accepts the request leaves it
  // untouched.
  EXPECT_TRUE(clipboard->Writes().empty());
}

TEST_F(SettingPopupTest, WithoutAShareSheetTheMessageGoesToTheClipboardAndTheFailureIsLogged) {
  CustomUIPopup& popup = Open();
  ButtonOf(popup, "shareButton").Tap();

  ASSERT_EQ(clipboard->Writes().size(), 1u);
  EXPECT_EQ(clipboard->Writes()[0], Settings(popup).BuildShareMessage());
  EXPECT_TRUE(log.Contains("[SettingPopup] Share failed: this device has no system share sheet"));
  // The order shows the fallback at work: the failed share is recorded first with its reason, then
  // the clipboard write without an error.
  ASSERT_EQ(deviceRecords.size(), 2u);
  EXPECT_EQ(deviceRecords[0].operation, "Share");
  EXPECT_EQ(deviceRecords[0].error, "this device has no system share sheet");
  EXPECT_EQ(deviceRecords[1].operation, "SetClipboardText");
  EXPECT_TRUE(deviceRecords[1].error.empty());
}

TEST_F(SettingPopupTest, AClipboardThatFailsTooIsLoggedAndTheMessageLost) {
  // With no share sheet either, both ways out now fail. The popup must log the clipboard's reason
  // and stay open.
  clipboard->SetFailureReason("clipboard locked");
  CustomUIPopup& popup = Open();
  ButtonOf(popup, "shareButton").Tap();
  EXPECT_TRUE(log.Contains("[SettingPopup] Copy to clipboard failed: clipboard locked"));
  EXPECT_TRUE(popup.IsVisible());
}

TEST_F(SettingPopupTest, OpensThePrivacyPageInTheBrowser) {
  CustomUIPopup& popup = Open();
  ButtonOf(popup, "privacyButton").Tap();
  EXPECT_EQ(browser->OpenedUrls(), (std::vector<std::string>{"https://example.com/quelmar/privacy-policy"}));
}

TEST_F(SettingPopupTest, APrivacyAddressThatIsNoWebPageIsRefusedAndLogged) {
  CustomUIPopup& popup = Open();
  // The address is a plain field that can be replaced. One with a file scheme must be stopped
  // before it reaches the browser, so the list of opened pages stays empty.
  Settings(popup).PrivacyPolicyUrl = "file:///etc/passwd";
  ButtonOf(popup, "privacyButton").Tap();
  EXPECT_TRUE(browser->OpenedUrls().empty());
  EXPECT_TRUE(log.ContainsSubstring("[SettingPopup] Privacy page failed: "));
}

TEST_F(SettingPopupTest, PopupButtonsShareOneLockThatScreenButtonsDoNotHold) {
  CustomUIPopup& popup = Open();
  // Holds the "System" group for 0.35 seconds. The privacy tap still works, so popup buttons are
  // locked under a different group.
  ASSERT_TRUE(quelmar::ButtonGuardClickHandler::Instance().TryLockGroup("System", "", 0.35));
  ButtonOf(popup, "privacyButton").Tap();
  ButtonOf(popup, "languageButton").Tap();
  EXPECT_EQ(browser->OpenedUrls().size(), 1u);
  // Running past the lock shows that the language tap was dropped and not queued: no second popup
  // opens once the lock has ended.
  RunFor(0.5);
  EXPECT_EQ(OpenPopups().size(), 1u) << "the language tap came within the privacy tap's lock";
}

}  // namespace
