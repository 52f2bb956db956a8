// The welcome view's way to the home screen and its native ad.

#include "app/home/WelcomeViewController.h"

#include <gtest/gtest.h>

#include "tests/app/home/HomeFixture.h"

namespace {

class WelcomeTest : public hometest::HomeTest {
 protected:
  // Home is registered but not shown, so that the button has a screen to lead to.
  void SetUp() override {
    HomeTest::SetUp();
    welcome = &AddWelcome();
    home = &AddHome();
    RunFrames(1);
  }
  // The welcome button reacts when the finger touches it.
  void PressNext() { Child(*welcome, "nextButton").GetComponent<engine::Button>()->PointerDown(); }

  engine::View* welcome = nullptr;
  engine::View* home = nullptr;
};

// Only the touch is simulated, with no release and no frame after it, so the change of screens has
// to start on the press itself.
TEST_F(WelcomeTest, WithoutTheInterstitialTheButtonLeadsHomeAsTheFingerTouches) {
  ASSERT_EQ(sim->SetRemoteValue("inter_welcome", false), "");
  ShowAndSettle(*welcome);
  PressNext();
  EXPECT_TRUE(welcome->IsHiding());
  EXPECT_TRUE(home->IsShowing());
}

TEST_F(WelcomeTest, WithTheInterstitialHomeShowsOnlyOnceItIsClosed) {
  ASSERT_EQ(sim->SetRemoteValue("inter_welcome", true), "");
  ShowAndSettle(*welcome);
  PressNext();
  // A second gives the interstitial time to appear; until it is closed the welcome view stays
  // visible and home hidden.
  RunFor(1.0);
  ASSERT_EQ(sim->Screen().fullScreen, quelmar::SimulatedFullScreenAd::Interstitial);
  EXPECT_TRUE(welcome->IsVisible());
  EXPECT_TRUE(home->IsHidden());

  ASSERT_TRUE(sim->CloseAd());
  RunFrames(1);
  EXPECT_TRUE(welcome->IsHiding());
  EXPECT_TRUE(home->IsShowing());
}

TEST_F(WelcomeTest, CarriesTheWelcomeNativeAdWhileShown) {
  // Kind 2 is the medium ad, which is why the medium flag is the one checked on the screen.
  ASSERT_EQ(sim->SetRemoteValue("native_welcomeback", 2), "");
  welcome->Show();
  EXPECT_EQ(ads->AdNativeTypeShow(), 2);
  EXPECT_TRUE(sim->Screen().nativeMedium);
  // Hiding gives the ad back at once: both checks below run without a frame in between.
  welcome->Hide();
  EXPECT_EQ(ads->AdNativeTypeShow(), 0);
  EXPECT_FALSE(sim->Screen().nativeMedium);
}

TEST_F(WelcomeTest, StaysOnScreenWhenTheHomeScreenIsMissing) {
  ASSERT_EQ(sim->SetRemoteValue("inter_welcome", false), "");
  home->Object().Destroy();
  RunFrames(1);
  ShowAndSettle(*welcome);
  PressNext();
  // Home is looked up before the welcome view hides, so a missing home leaves the user on this
  // screen, with a log entry, and not on an empty one.
  EXPECT_TRUE(welcome->IsVisible());
  EXPECT_TRUE(log.ContainsSubstring("The home screen is not registered"));
}

}  // namespace
