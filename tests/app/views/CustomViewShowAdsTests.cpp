/*
 * Checks that a view asks the bridge for the connection state once it is visible, and that a
 * network event is published only when the answer is offline. The fixture records the events from
 * the hub while views are shown without animation.
 */
#include "app/views/CustomViewShowAds.h"

#include <gtest/gtest.h>

#include "app/views/GunGameUIView.h"
#include "app/views/WelcomeUIView.h"
#include "tests/app/views/ViewLayerFixture.h"

namespace {

using quelmar::NetworkStateEvent;

class CustomViewShowAdsTest : public viewstest::ViewLayerTest {
 protected:
  void SetUp() override {
    ViewLayerTest::SetUp();
    recorder = hub->Subscribe<NetworkStateEvent>([this](const NetworkStateEvent& event) { seen.push_back(event); });
  }

  template <typename T>
  T& ShowView(const char* name) {
    auto& view = engine::SceneObject::Create(name).AddComponent<T>();
    view.showAnimation.durationSeconds = 0;
    // With a zero duration the view becomes visible in the next frame, not inside this call.
    view.Show();
    return view;
  }

  std::vector<NetworkStateEvent> seen;
  // Declared after seen, so it is destroyed before the vector that its handler writes to.
  engine::Subscription recorder;
};

TEST_F(CustomViewShowAdsTest, AnOfflineDeviceBringsUpTheLostConnectionPopupOnceForSeveralViews) {
  bridge->online = false;
  ShowView<quelmar::GunGameUIView>("GunGameView");
  ShowView<quelmar::WelcomeUIView>("WelcomeView");
  EXPECT_TRUE(seen.empty()) << "asked only once the view is visible";
  RunFrames(1);
  // Two views ask and two events go out, yet the controller puts up a single popup.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[0].isAvailable);
  EXPECT_EQ(bridge->CountCalls("IsOnline"), 2u);
  EXPECT_EQ(CountObjects("LostInternetPopup"), 1);
}

TEST_F(CustomViewShowAdsTest, AnOnlineDevicePublishesNothing) {
  ShowView<quelmar::WelcomeUIView>("WelcomeView");
  RunFrames(1);
  EXPECT_EQ(bridge->CountCalls("IsOnline"), 1u);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(SwitchedFrames(), (std::vector<std::string>{"welcome back"}));
}

}  // namespace
