#include "engine/ui/UIDrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using engine::SceneObject;
using engine::UIDrawList;

class UIDrawListTest : public testsupport::EngineTest {
 protected:
  static SceneObject& Rect(const char* name, SceneObject* parent = nullptr) {
    SceneObject& object = SceneObject::Create(name, parent);
    object.AddComponent<engine::RectTransform>().FillParent();
    return object;
  }
  static std::vector<std::string> Names(const std::vector<engine::UIElement>& elements) {
    std::vector<std::string> names;
    for (const auto& element : elements) names.push_back(element.object->Name());
    return names;
  }
};

TEST_F(UIDrawListTest, ListsBackToFrontBySortingOrderThenTreeOrder) {
  SceneObject& popup = Rect("Popup");
  popup.AddComponent<engine::Canvas>().sortingOrder = 3276;
  Rect("PopupPanel", &popup);
  SceneObject& screen = Rect("Screen");
  Rect("Button", &screen);
  SceneObject::Create("NoRect", &screen);
  Rect("Hidden", &screen).SetActive(false);
  EXPECT_EQ(Names(UIDrawList::Collect()), (std::vector<std::string>{"Screen", "Button", "Popup", "PopupPanel"}));
}

TEST_F(UIDrawListTest, CarriesTheGroupsOpacityAndSwitchesAndTheMasksClip) {
  SceneObject& view = Rect("View");
  auto& group = view.AddComponent<engine::CanvasGroup>();
  group.alpha = 0.5f;
  group.interactable = false;
  SceneObject& panel = Rect("Panel", &view);
  panel.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  panel.AddComponent<engine::RectMask>();
  panel.GetComponent<engine::RectTransform>()->SetOffsetMin({100, 100});
  Rect("Cell", &panel).GetComponent<engine::RectTransform>()->SetOffsetMin({-50, -50});

  const auto elements = UIDrawList::Collect();
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[2].object->Name(), "Cell");
  EXPECT_FLOAT_EQ(elements[2].alpha, 0.25f);
  EXPECT_FALSE(elements[2].interactionAllowed);
  EXPECT_TRUE(elements[2].raycastsAllowed);
  ASSERT_TRUE(elements[2].clipped);
  EXPECT_EQ(elements[2].clipRect, elements[1].canvasRect);
  EXPECT_FALSE(elements[2].Contains({75, 75})) << "inside the cell, outside its mask";
  EXPECT_TRUE(elements[2].Contains({150, 150}));
}

}  // namespace
