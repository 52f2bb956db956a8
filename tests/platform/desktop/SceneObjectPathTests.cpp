#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "platform/desktop/program/HeadlessRunner.h"
#include "support/EngineFixture.h"

namespace {

using desktop::SceneObjectPath;
using engine::SceneObject;

// A game view whose controller keeps its overlay and its item visual at the scene's root, as the game
// modes do: the path must reach them through the view's links.
class SceneObjectPathTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    view = &SceneObject::Create("GameView");
    auto& panel = SceneObject::Create("panel", view);
    ammo = &SceneObject::Create("_ammoText", &panel);
    ammo->AddComponent<engine::Label>().text = "5/5";
    button = &SceneObject::Create("fireButton", &panel);
    SceneObject::Create("caption", button).AddComponent<engine::Label>().text = "Fire";

    controller = &SceneObject::Create("controller", &panel);
    overlay = &SceneObject::Create("reloadOverlay");  // a root of its own
    controller->AddLinkedObject(overlay->Weak().lock());
    visual = &SceneObject::Create("itemVisual");
    view->AddLinkedObject(visual->Weak().lock());
    flare = &SceneObject::Create("flare", visual);
  }
  SceneObject* view = nullptr;
  SceneObject* ammo = nullptr;
  SceneObject* button = nullptr;
  SceneObject* controller = nullptr;
  SceneObject* overlay = nullptr;
  SceneObject* visual = nullptr;
  SceneObject* flare = nullptr;
};

TEST_F(SceneObjectPathTest, LaterSegmentsReachLinkedObjectsOfAnyObjectOnTheWay) {
  EXPECT_EQ(SceneObjectPath::Resolve("GameView/_ammoText"), ammo);
  EXPECT_EQ(SceneObjectPath::Resolve("GameView/reloadOverlay"), overlay) << "linked from a descendant";
  EXPECT_EQ(SceneObjectPath::Resolve("GameView/flare"), flare) << "below a linked object";
  EXPECT_EQ(SceneObjectPath::Resolve("GameView/itemVisual/flare"), flare);
  EXPECT_EQ(SceneObjectPath::Resolve("GameView/nothing"), nullptr);

  // Links may form a cycle; the search still ends.
  overlay->AddLinkedObject(view->Weak().lock());
  EXPECT_EQ(SceneObjectPath::Resolve("GameView/missing"), nullptr);

  // The tree wins over a link of the same name.
  auto& inTree = SceneObject::Create("reloadOverlay", button);
  EXPECT_EQ(SceneObjectPath::Resolve("GameView/reloadOverlay"), &inTree);
}

TEST_F(SceneObjectPathTest, HiddenObjectsAreFoundForExpectationsButNotForTaps) {
  overlay->SetActive(false);
  EXPECT_EQ(SceneObjectPath::Resolve("GameView/reloadOverlay"), nullptr);
  ASSERT_EQ(SceneObjectPath::Resolve("GameView/reloadOverlay", true), overlay);
  EXPECT_FALSE(SceneObjectPath::IsShown(*overlay));
  overlay->SetActive(true);
  EXPECT_TRUE(SceneObjectPath::IsShown(*overlay));

  // A parent switched off hides the child, though the child's own flag is on.
  view->SetActive(false);
  ASSERT_EQ(SceneObjectPath::Resolve("GameView/_ammoText", true), nullptr) << "an inactive first segment";
  view->SetActive(true);
  ammo->Parent()->SetActive(false);
  ASSERT_EQ(SceneObjectPath::Resolve("GameView/_ammoText", true), ammo);
  EXPECT_FALSE(SceneObjectPath::IsShown(*ammo));
  ammo->Parent()->SetActive(true);

  // A hidden view stays active but is faded out through its canvas group.
  view->AddComponent<engine::CanvasGroup>().alpha = 0.0f;
  EXPECT_FALSE(SceneObjectPath::IsShown(*ammo));
  EXPECT_TRUE(SceneObjectPath::IsShown(*overlay)) << "a linked object lives elsewhere: the view's fade is not its";

  overlay->Destroy();
  EXPECT_FALSE(SceneObjectPath::IsShown(*overlay));
}

TEST_F(SceneObjectPathTest, ShownTextIsTheObjectsOwnLabelElseTheFirstBelow) {
  EXPECT_EQ(SceneObjectPath::ShownText(*ammo), "5/5");
  EXPECT_EQ(SceneObjectPath::ShownText(*button), "Fire");
  EXPECT_EQ(SceneObjectPath::ShownText(*overlay), std::nullopt);
}

}  // namespace
