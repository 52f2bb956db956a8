/*
 * Checks the broken screen effect in its two forms, by running simulated time and reading the
 * state it leaves. The overlay is built by the content builder and watched just before and just
 * after its two-second limit, once lent by a pool and once standing alone. The popup is pushed
 * onto the popup layer, and its close button gets the press and the release as separate steps.
 */
#include <gtest/gtest.h>

#include "app/modes/common/BrokenScreenPopup.h"
#include "app/modes/common/BrokenScreenView.h"
#include "content/popups/BrokenScreenTemplates.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/SceneObject.h"
#include "tests/app/views/PopupTestSupport.h"

namespace {

using quelmar::BrokenScreenView;

class BrokenScreenViewTest : public testsupport::EngineTest {
 protected:
  engine::ObjectPool pool{[](engine::SceneObject* parent) -> engine::SceneObject& {
    auto& object = engine::SceneObject::Create("BrokenScreen", parent);
    content::BuildBrokenScreenOverlay(object);
    return object;
  }};
};

TEST_F(BrokenScreenViewTest, LeftAloneItGoesBackToItsPoolTwoSecondsAfterItShows) {
  auto& overlay = pool.Get();
  overlay.GetComponent<BrokenScreenView>()->pool = &pool;
  // 1.9 s and then 0.2 s more bracket the two-second limit: still lent at 1.9, back in the pool by
  // 2.1.
  RunFor(1.9);
  EXPECT_TRUE(overlay.ActiveSelf());
  EXPECT_EQ(pool.LentCount(), 1u);
  RunFor(0.2);
  EXPECT_FALSE(overlay.ActiveSelf());
  EXPECT_EQ(pool.IdleCount(), 1u) << "returned to the pool, not destroyed";
}

TEST_F(BrokenScreenViewTest, DisabledEarlyAndShownAgainItStaysAFreshTwoSeconds) {
  auto& overlay = engine::SceneObject::Create("BrokenScreen");
  content::BuildBrokenScreenOverlay(overlay);
  RunFor(1.0);
  overlay.SetActive(false);
  RunFor(0.5);
  overlay.SetActive(true);
  // The overlay has existed for 3.4 s here, but only 1.9 s since it was shown again, so a
  // countdown left over from the first showing would have hidden it already.
  RunFor(1.9);
  EXPECT_TRUE(overlay.ActiveSelf()) << "the first countdown was stopped when it was disabled";
  RunFor(0.2);
  EXPECT_FALSE(overlay.ActiveSelf()) << "without a pool the overlay only deactivates";
}

class BrokenScreenPopupTest : public viewstest::PopupLayerTest {
 protected:
  void SetUp() override {
    PopupLayerTest::SetUp();
    content::RegisterBrokenScreenPopup(engine::PopupDatabase::Instance());
    popup = &Push(std::string(content::BROKEN_SCREEN_POPUP_NAME), 100);
    RunFrames(viewstest::SHOW_FRAMES);
    component = popup->Object().GetComponent<quelmar::BrokenScreenPopup>();
  }
  quelmar::CustomUIPopup* popup = nullptr;
  quelmar::BrokenScreenPopup* component = nullptr;
};

TEST_F(BrokenScreenPopupTest, ReleasingTheCloseButtonHidesItAndPressingAloneDoesNot) {
  ASSERT_TRUE(popup->IsVisible());
  EXPECT_EQ(component->popupRef.lock().get(), popup);
  auto button = component->closeButton.lock();
  button->PointerDown();
  RunFrames(1);
  EXPECT_TRUE(popup->IsVisible()) << "a press without a release does nothing";
  button->PointerUp(true);
  EXPECT_TRUE(popup->IsHiding());
}

}  // namespace
