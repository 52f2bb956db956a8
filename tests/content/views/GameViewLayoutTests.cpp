// The four game views on every screen shape and window size the app must suit: each control lies wholly on
// the screen, above the in-game banner and native ad (sized in screen pixels at the screen's scale, as the
// desktop library paints them), and no control lies over another; the bomb stays clear of its title, its
// tutorial and its controls; each gun is drawn whole, its flare included, inside the screen.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/home/GameplaySelectItemScroller.h"
#include "app/modes/bomb/BombGameViewController.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "content/items/GunItems.h"
#include "content/items/GunTemplates.h"
#include "content/views/BombGameViewTemplate.h"
#include "content/views/GunGameViewTemplate.h"
#include "content/views/HairClipperGameViewTemplate.h"
#include "content/views/TaserTemplates.h"
#include "content/views/TemplateChecks.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICanvas.h"
#include "support/EngineFixture.h"

namespace {

struct View {
  const char* name;
  void (*build)(engine::SceneObject&);
  // Controls shown only in some states, shown here too so they are checked with the rest.
  std::vector<const char*> alsoShown;
};

struct Screen {
  int width;
  int height;
};

// Controls that lie behind the others on purpose (the gun fires wherever no other control is).
bool IsBackdrop(const engine::SceneObject& object) { return object.Name() == "fireAera"; }

bool IsAncestor(const engine::SceneObject& ancestor, const engine::SceneObject& object) {
  for (const engine::SceneObject* node = object.Parent(); node != nullptr; node = node->Parent()) {
    if (node == &ancestor) return true;
  }
  return false;
}

engine::Rect RectOf(engine::SceneObject& object) { return engine::RectTransform::Of(object)->CanvasRect(); }

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  constexpr float slack = 0.5f;
  return a.x < b.XMax() - slack && b.x < a.XMax() - slack && a.y < b.YMax() - slack && b.y < a.YMax() - slack;
}

std::string Text(const engine::Rect& r) {
  // A stream, not a chain of string additions, which GCC 12's release build misreads as overlapping copies.
  std::ostringstream text;
  text << "(" << static_cast<int>(r.x) << ", " << static_cast<int>(r.y) << ", " << static_cast<int>(r.width) << " x "
       << static_cast<int>(r.height) << ")";
  return text.str();
}

const View GUN{"GunGameView", content::BuildGunGameView, {}};
const View TASER{"TaserGameView", content::BuildTaserGameView, {}};
// The delay countdown's cancel button shows with the rows under it.
const View CLIPPER{"HairClipperGameView", content::BuildHairClipperGameView, {"cancelButton"}};
const View BOMB{"BombGameView", content::BuildBombGameView, {}};

const std::vector<Screen> SCREENS{
    Screen{1080, 1920}, Screen{1080, 2340}, Screen{1768, 2208}, Screen{1080, 2400}, Screen{832, 2268},
    // Windows and phone browsers, smallest to largest.
    Screen{360, 640}, Screen{450, 975}, Screen{540, 1170}, Screen{1170, 2532}, Screen{1440, 3200}};

std::string ScreenName(const Screen& screen) {
  return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

// One game view built on a screen of the given shape.
class GameViewLayout : public testsupport::EngineTest {
 protected:
  void Build(const View& view, const Screen& screen) {
    Eng().SetScreenSize(screen.width, screen.height);
    auto& ui = engine::SceneObject::Create("Main");
    ui.AddComponent<engine::RectTransform>().FillParent();
    // Built asleep and then woken, as the loading sequence does: the screen-shape adapters act on waking.
    root = &engine::SceneObject::Create(view.name, &ui);
    root->SetActive(false);
    view.build(*root);
    for (const char* name : view.alsoShown) {
      engine::SceneObject* object = root->FindDescendant(name);
      ASSERT_NE(object, nullptr) << name;
      object->SetActive(true);
    }
    root->SetActive(true);
    RunFrames(1);
  }

  // The visible controls; a scrolling strip counts as one (its tiles scroll under its edges).
  std::vector<engine::SceneObject*> Controls() {
    std::vector<engine::SceneObject*> found;
    std::vector<engine::SceneObject*> strips;
    templatetest::Visit(*root, [&](engine::SceneObject& object) {
      if (!object.ActiveInHierarchy()) return;
      if (object.GetComponent<quelmar::GameplaySelectItemScroller>() != nullptr) {
        strips.push_back(&object);
        found.push_back(&object);
      }
    });
    templatetest::Visit(*root, [&](engine::SceneObject& object) {
      if (!object.ActiveInHierarchy()) return;
      if (object.GetComponent<engine::Button>() == nullptr && object.GetComponent<engine::Toggle>() == nullptr) return;
      for (auto* strip : strips) {
        if (IsAncestor(*strip, object)) return;
      }
      found.push_back(&object);
    });
    return found;
  }

  // The banner and the small native ad stand on the bottom edge while a game view shows.
  static float AdTop() {
    using Library = quelmar::SimulatedNativeLibrary;
    return (Library::ScaledHeightPx(Library::BANNER_HEIGHT_PX) + Library::LayoutHeightOnScreenPx(1)) *
           engine::UICanvas::UnitsPerPixel();
  }

  engine::SceneObject* root = nullptr;
};

// Every game view on every shape.
class GameViewLayoutTest : public GameViewLayout, public ::testing::WithParamInterface<std::tuple<View, Screen>> {
 protected:
  void SetUp() override { Build(std::get<0>(GetParam()), std::get<1>(GetParam())); }
};

// One view's own parts on every shape.
class BombLayoutTest : public GameViewLayout, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override { Build(BOMB, GetParam()); }
};

class ClipperLayoutTest : public GameViewLayout, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override { Build(CLIPPER, GetParam()); }
};

class GunPlacementTest : public GameViewLayout, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override { Build(GUN, GetParam()); }
};

TEST_P(GameViewLayoutTest, EveryControlIsOnTheScreenAboveTheAdsAndClearOfTheOthers) {
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  const float adTop = AdTop();
  const auto controls = Controls();
  ASSERT_GE(controls.size(), 3u);
  for (auto* control : controls) {
    const engine::Rect box = RectOf(*control);
    const std::string path = templatetest::PathOf(*control);
    EXPECT_TRUE(box.x >= canvas.x - 0.5f && box.XMax() <= canvas.XMax() + 0.5f && box.YMax() <= canvas.YMax() + 0.5f)
        << path << " leaves the screen: " << Text(box) << " of " << Text(canvas);
    EXPECT_GE(box.y, adTop - 0.5f) << path << " lies under the ads (up to " << adTop << "): " << Text(box);
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      engine::SceneObject& a = *controls[i];
      engine::SceneObject& b = *controls[j];
      if (IsBackdrop(a) || IsBackdrop(b) || IsAncestor(a, b) || IsAncestor(b, a)) continue;
      EXPECT_FALSE(Overlap(RectOf(a), RectOf(b))) << templatetest::PathOf(a) << " " << Text(RectOf(a)) << " overlaps "
                                                  << templatetest::PathOf(b) << " " << Text(RectOf(b));
    }
  }
}

TEST_P(BombLayoutTest, TheBombStaysClearOfItsTitleTutorialAndControls) {
  // Spawned at the scene's root where the view puts it.
  auto& bomb = engine::SceneObject::Create("Bomb 1");
  content::BuildBombVisual(bomb, 1);
  bomb.GetTransform().localPosition = {0.0f, quelmar::BombGameViewController::SPAWN_HEIGHT, 0.0f};
  RunFrames(1);
  const engine::Rect box = RectOf(bomb);
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  EXPECT_TRUE(box.x >= -0.5f && box.y >= -0.5f && box.XMax() <= canvas.XMax() + 0.5f &&
              box.YMax() <= canvas.YMax() + 0.5f)
      << Text(box);
  std::vector<engine::SceneObject*> clear = Controls();
  clear.push_back(root->FindDescendant("header"));
  clear.push_back(root->FindDescendant("textTutorial"));
  for (auto* object : clear) {
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(Overlap(box, RectOf(*object)))
        << "the bomb " << Text(box) << " overlaps " << templatetest::PathOf(*object) << " " << Text(RectOf(*object));
  }
  // The timer's digits keep to the timer's screen at every size.
  engine::SceneObject* panel = bomb.FindDescendant("timerPanel");
  ASSERT_NE(panel, nullptr);
  templatetest::ExpectInside(*panel, bomb);
}

TEST_P(ClipperLayoutTest, TheClippersCountdownStandsBesideTheClipperNotOverIt) {
  engine::SceneObject* countdown = root->FindDescendant("countdownGroup");
  engine::SceneObject* clipper = root->FindDescendant("clipperBuzz");
  ASSERT_NE(countdown, nullptr);
  ASSERT_NE(clipper, nullptr);
  countdown->SetActive(true);
  RunFrames(1);
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  const engine::Rect box = RectOf(*countdown);
  EXPECT_TRUE(box.x >= -0.5f && box.XMax() <= canvas.XMax() + 0.5f && box.YMax() <= canvas.YMax() + 0.5f) << Text(box);
  EXPECT_FALSE(Overlap(box, RectOf(*clipper)))
      << "the countdown " << Text(box) << " hides the clipper " << Text(RectOf(*clipper));
}

TEST_P(GunPlacementTest, EveryGunAndItsFlareLieWhollyOnTheScreen) {
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  auto inside = [&](const engine::Rect& box) {
    return box.x >= canvas.x - 0.5f && box.y >= canvas.y - 0.5f && box.XMax() <= canvas.XMax() + 0.5f &&
           box.YMax() <= canvas.YMax() + 0.5f;
  };
  const auto& guns = content::GunItems::Default();
  for (int i = 0; i < content::GunItems::GUN_COUNT; ++i) {
    const content::GunItem& item = guns[static_cast<std::size_t>(i)];
    // Spawned at the scene's root, as the view spawns it, with a flare on its muzzle as a shot leaves one.
    auto& gun = engine::SceneObject::Create(item.name);
    content::BuildGunVisual(gun, item, i);
    // Where the gun's start puts it: its rest place.
    gun.GetTransform().localPosition = {0.0f, -0.5f, 0.0f};
    engine::SceneObject* muzzle = gun.FindDescendant("flashFxPosition");
    ASSERT_NE(muzzle, nullptr) << item.name;
    auto& flare = engine::SceneObject::Create("flare", muzzle);
    content::BuildGunFlare(flare);
    RunFrames(1);
    const engine::Rect picture = RectOf(gun);
    const engine::Rect flash = RectOf(flare);
    EXPECT_TRUE(inside(picture)) << item.name << " is cut off: " << Text(picture) << " of " << Text(canvas);
    EXPECT_TRUE(inside(flash)) << item.name << "'s flare is cut off: " << Text(flash) << " of " << Text(canvas);
    // The flare bursts from the barrel's end, right of the gun's middle.
    EXPECT_GT(flash.x, picture.x + picture.width * 0.5f) << item.name;
    gun.Destroy();
    RunFrames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameViewLayoutTest,
                         ::testing::Combine(::testing::Values(GUN, TASER, CLIPPER, BOMB), ::testing::ValuesIn(SCREENS)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + ScreenName(std::get<1>(info.param));
                         });
INSTANTIATE_TEST_SUITE_P(Shapes, BombLayoutTest, ::testing::ValuesIn(SCREENS),
                         [](const auto& info) { return ScreenName(info.param); });
INSTANTIATE_TEST_SUITE_P(Shapes, ClipperLayoutTest, ::testing::ValuesIn(SCREENS),
                         [](const auto& info) { return ScreenName(info.param); });
INSTANTIATE_TEST_SUITE_P(Shapes, GunPlacementTest, ::testing::ValuesIn(SCREENS),
                         [](const auto& info) { return ScreenName(info.param); });

}  // namespace
