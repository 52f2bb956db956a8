/*
 * Answers what a canvas point touches by filtering the draw list, then climbing the object tree.
 * RaycastAll keeps the drawn elements that contain the point and catch taps, and Raycast takes the
 * front one. Handlers are sought from the hit object upwards, so a hit on a child can reach the
 * control that holds it. No state is kept between calls.
 */
#include "engine/input/HitTester.h"

#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

bool CatchesTaps(const SceneObject& object) {
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed() || !component->Enabled()) continue;
    if (const auto* graphic = dynamic_cast<const Graphic*>(component.get())) {
      // A graphic answers by its flag alone, even if it also implements a handler interface; with
      // the flag off, a later component can still make the object catch taps.
      if (graphic->hitTestTarget) return true;
      continue;
    }
    if (dynamic_cast<const IPointerHandler*>(component.get()) != nullptr ||
        dynamic_cast<const IDragHandler*>(component.get()) != nullptr) {
      return true;
    }
  }
  return false;
}

template <typename Handler>
FoundHandler<Handler> FindUp(SceneObject& object) {
  // The nearest object wins, and on one object the first enabled match in component order.
  for (SceneObject* node = &object; node != nullptr; node = node->Parent()) {
    for (const auto& component : node->Components()) {
      if (component->IsDestroyed() || !component->Enabled()) continue;
      if (auto* handler = dynamic_cast<Handler*>(component.get())) return {handler, component};
    }
  }
  return {};
}

}  // namespace

std::vector<SceneObject*> HitTester::RaycastAll(SceneManager& scenes, Vec2 canvasPoint) {
  std::vector<UIElement> elements = UIDrawList::Collect(scenes);
  std::vector<SceneObject*> hits;
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->raycastsAllowed || !it->Contains(canvasPoint)) continue;
    if (CatchesTaps(*it->object)) hits.push_back(it->object);
  }
  return hits;
}

SceneObject* HitTester::Raycast(SceneManager& scenes, Vec2 canvasPoint) {
  std::vector<SceneObject*> hits = RaycastAll(scenes, canvasPoint);
  return hits.empty() ? nullptr : hits.front();
}

SceneObject* HitTester::Raycast(Vec2 canvasPoint) { return Raycast(Engine::Current().Scenes(), canvasPoint); }

FoundHandler<IPointerHandler> HitTester::FindPointerHandler(SceneObject& object) {
  return FindUp<IPointerHandler>(object);
}

FoundHandler<IDragHandler> HitTester::FindDragHandler(SceneObject& object) { return FindUp<IDragHandler>(object); }

Selectable* HitTester::TopmostInteractable(SceneManager& scenes, Vec2 canvasPoint) {
  SceneObject* hit = Raycast(scenes, canvasPoint);
  if (hit == nullptr) return nullptr;
  auto found = FindPointerHandler(*hit);
  // The nearest pointer handler decides: if it is no Selectable the result is null, even with a
  // control further up. A null handler also casts to null.
  auto* selectable = dynamic_cast<Selectable*>(found.handler);
  return selectable != nullptr && selectable->IsInteractable() ? selectable : nullptr;
}

Selectable* HitTester::TopmostInteractable(Vec2 canvasPoint) {
  return TopmostInteractable(Engine::Current().Scenes(), canvasPoint);
}

}  // namespace engine
