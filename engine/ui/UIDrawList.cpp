#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Inherited {
  float alpha = 1.0f;
  bool raycasts = true;
  bool interaction = true;
  int sortingOrder = 0;
  bool clipped = false;
  Rect clip{};
};

void Walk(SceneObject& object, Inherited state, std::vector<UIElement>& out) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (!group->Enabled()) continue;
    state.alpha *= group->alpha;
    state.raycasts = state.raycasts && group->blocksRaycasts;
    state.interaction = state.interaction && group->interactable;
  }
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) {
    state.sortingOrder = canvas->sortingOrder;
  }
  if (auto* rect = object.GetComponent<RectTransform>()) {
    UIElement element;
    element.object = &object;
    element.rect = rect;
    element.canvasRect = rect->CanvasRect();
    element.clipped = state.clipped;
    element.clipRect = state.clip;
    element.alpha = state.alpha;
    element.raycastsAllowed = state.raycasts;
    element.interactionAllowed = state.interaction;
    element.sortingOrder = state.sortingOrder;
    element.treeIndex = static_cast<int>(out.size());
    out.push_back(element);
    if (const auto* mask = object.GetComponent<RectMask>(); mask != nullptr && mask->Enabled()) {
      state.clip = state.clipped ? state.clip.Intersect(element.canvasRect) : element.canvasRect;
      state.clipped = true;
    }
  }
  for (const auto& child : object.Children()) Walk(*child, state, out);
}

}  // namespace

std::vector<UIElement> UIDrawList::Collect(SceneManager& scenes) {
  std::vector<UIElement> elements;
  for (Scene* scene : {&scenes.ActiveScene(), &scenes.SurvivingScene()}) {
    // A copy of the roots: nothing here changes the tree, but the walk must not depend on that.
    auto roots = scene->Roots();
    for (const auto& root : roots) Walk(*root, Inherited{}, elements);
  }
  std::stable_sort(elements.begin(), elements.end(),
                   [](const UIElement& a, const UIElement& b) { return a.sortingOrder < b.sortingOrder; });
  return elements;
}

std::vector<UIElement> UIDrawList::Collect() { return Collect(Engine::Current().Scenes()); }

}  // namespace engine
