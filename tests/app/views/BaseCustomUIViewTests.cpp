/*
 * Exercises the behaviour shared by the app's views: their ids, filling the parent, reporting a
 * frame to analytics when they become visible, and answering the back key. Most tests build a home
 * view under a sized parent, show it and step frames through its six-frame animations. Results are
 * read from the recording bridge or the captured log, so the number of frames run before each
 * check decides which state is being tested.
 */
#include "app/views/BaseCustomUIView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/views/BombGameUIView.h"
#include "app/views/GameUIView.h"
#include "app/views/GunGameUIView.h"
#include "app/views/HairClipperGameUIView.h"
#include "app/views/PreviewSelectItemUIView.h"
#include "app/views/SelectModeUIView.h"
#include "app/views/TaserGameUIView.h"
#include "app/views/WelcomeUIView.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/views/ViewLayerFixture.h"

namespace {

using quelmar::BaseCustomUIView;
using quelmar::SelectModeUIView;

// One row of the id table. The add function hides the concrete view type, so a single test body
// can cover every class.
struct IdCase {
  std::string className;
  std::function<BaseCustomUIView&(engine::SceneObject&)> add;
  std::string viewId;
};

// Each instantiation has the same signature because the new component is returned as its base
// class, which lets it be stored in IdCase::add.
template <typename T>
BaseCustomUIView& Add(engine::SceneObject& object) {
  return object.AddComponent<T>();
}

class ViewIdTable : public testsupport::EngineTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(ViewIdTable, EachViewCarriesItsIdAsItsFrameworkName) {
  BaseCustomUIView& view = GetParam().add(engine::SceneObject::Create(GetParam().className));
  EXPECT_EQ(view.ViewId(), GetParam().viewId);
  EXPECT_EQ(view.viewName, GetParam().viewId);
}

// The ids are spelled out because they do not follow from the class names: PreviewSelectItemUIView
// answers to "SelectPreviewItemView". The class names double as test name suffixes, so they must
// be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Classes, ViewIdTable,
    ::testing::Values(IdCase{"Base", Add<BaseCustomUIView>, ""},
                      IdCase{"Welcome", Add<quelmar::WelcomeUIView>, "WelcomeView"},
                      IdCase{"SelectMode", Add<SelectModeUIView>, "SelectModeView"},
                      IdCase{"Game", Add<quelmar::GameUIView>, "GameView"},
                      IdCase{"Gun", Add<quelmar::GunGameUIView>, "GunGameView"},
                      IdCase{"Bomb", Add<quelmar::BombGameUIView>, "BombGameView"},
                      IdCase{"Taser", Add<quelmar::TaserGameUIView>, "TaserGameView"},
                      IdCase{"HairClipper", Add<quelmar::HairClipperGameUIView>, "HairClipperGameView"},
                      IdCase{"Preview", Add<quelmar::PreviewSelectItemUIView>, "SelectPreviewItemView"}),
    [](const auto& info) { return info.param.className; });

// A screen's own component on the view, subscribing when it starts as the screen controllers do.
class ScreenController : public engine::Component {
 public:
  // Must be assigned before the view becomes visible, because calling an empty std::function
  // throws.
  std::function<void()> onVisible;

 protected:
  void OnStart() override {
    _subscription = GetComponent<engine::View>()->onVisible.Subscribe([this] { onVisible(); });
  }

 private:
  // Kept as a member so that the handle lasts as long as the component whose this pointer the
  // handler captures.
  engine::Subscription _subscription;
};

class BaseCustomUIViewTest : public viewstest::ViewLayerTest {
 protected:
  // The view gets no RectTransform here, since adding one is part of what is tested. Both
  // animations are shortened to 0.1 s, six frames at 60 frames a second, and the tests below count
  // on that number.
  SelectModeUIView& MakeHome() {
    engine::SceneObject& parent = engine::SceneObject::Create("Main");
    parent.AddComponent<engine::RectTransform>().sizeBeyondAnchors = {1000, 2000};
    auto& home = engine::SceneObject::Create("SelectModeView", &parent).AddComponent<SelectModeUIView>();
    home.showAnimation.durationSeconds = 0.1;  // 6 frames
    home.hideAnimation.durationSeconds = 0.1;
    return home;
  }
};

TEST_F(BaseCustomUIViewTest, FillsItsParentWhenFirstActive) {
  SelectModeUIView& home = MakeHome();
  auto* rect = home.GetComponent<engine::RectTransform>();
  ASSERT_EQ(rect, nullptr) << "not before its first frame";
  RunFrames(1);
  // Looked up again because the component did not exist at the first lookup. With anchors at the
  // parent's corners and zero offsets, the view takes the parent's full height of 2000.
  rect = home.GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchorMin, (engine::Vec2{0, 0}));
  EXPECT_EQ(rect->anchorMax, (engine::Vec2{1, 1}));
  EXPECT_EQ(rect->OffsetMin(), (engine::Vec2{0, 0}));
  EXPECT_EQ(rect->OffsetMax(), (engine::Vec2{0, 0}));
  EXPECT_NEAR(rect->CanvasRect().height, 2000, 1e-3f);
}

TEST_F(BaseCustomUIViewTest, ReportsTheFrameOnceEachTimeItHasBecomeVisibleBeforeTheScreensOwnHandlers) {
  SelectModeUIView& home = MakeHome();
  auto& screen = home.Object().AddComponent<ScreenController>();
  std::vector<std::string> framesSeenByScreen;
  // Copies the reported frames at the moment the screen's handler runs. Had the handler run before
  // the base's own step, the copy would be empty.
  screen.onVisible = [&] { framesSeenByScreen = SwitchedFrames(); };
  // Lets the new components start, so that ScreenController has subscribed before the view is
  // shown.
  RunFrames(1);

  home.Show();
  RunFrames(5);
  EXPECT_TRUE(SwitchedFrames().empty()) << "not while the show animation runs";
  RunFrames(1);
  EXPECT_EQ(SwitchedFrames(), (std::vector<std::string>{"Home"}));
  EXPECT_EQ(framesSeenByScreen, (std::vector<std::string>{"Home"})) << "the base's step ran first";

  // The view must be hidden completely, for six frames, before it is shown again; the second
  // "Home" then proves that reporting is per appearance and not once per view.
  home.Hide();
  RunFrames(6);
  home.Show();
  RunFrames(6);
  EXPECT_EQ(SwitchedFrames(), (std::vector<std::string>{"Home", "Home"}));
}

TEST_F(BaseCustomUIViewTest, BackKeyDuringTheShowAnimationOnlyLogsTheCanBackLine) {
  SelectModeUIView& home = MakeHome();
  home.Show();
  // Two of the six frames leave the view in the middle of its animation; the four further down
  // complete it.
  RunFrames(2);
  engine::BackButton::Fire();
  EXPECT_TRUE(log.Contains("SelectModeView Can Back Showing"));
  EXPECT_FALSE(log.Contains("Nothing to back"));

  RunFrames(4);
  engine::BackButton::Fire();
  EXPECT_TRUE(log.Contains("SelectModeView Can Back Visible"));
  // The log is not cleared between the two key presses, so a count of one means only the press on
  // the visible view got as far as this line.
  EXPECT_EQ(log.Count("Nothing to back"), 1u);
}

TEST_F(BaseCustomUIViewTest, BackKeyWithAPopupOnScreenIsNotTheViewsToHandle) {
  SelectModeUIView& home = MakeHome();
  home.Show();
  RunFrames(6);
  Push("SettingPopup", 3276);
  // Drops what showing and pushing may have logged, so the count below belongs to this key press
  // alone.
  log.Clear();
  engine::BackButton::Fire();
  EXPECT_EQ(log.Count("Has popupppppppp"), 2u) << "once from the controller, once from CanBack";
  EXPECT_FALSE(log.Contains("Nothing to back"));
  EXPECT_TRUE(home.IsVisible()) << "the back key never changes the view";
}

TEST_F(BaseCustomUIViewTest, ADestroyedViewNoLongerHearsTheBackKey) {
  SelectModeUIView& home = MakeHome();
  home.Show();
  RunFrames(6);
  home.Object().Destroy();
  // Gives the destruction a frame to take effect before the key is pressed.
  RunFrames(1);
  log.Clear();
  engine::BackButton::Fire();
  // A substring match catches the line whatever view name and state surround it.
  EXPECT_FALSE(log.ContainsSubstring("Can Back"));
}

}  // namespace
