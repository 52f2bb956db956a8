#pragma once
// Finds what is under a point of the canvas. An object catches taps when it is active, has a UI rectangle
// containing the point (inside every mask above it), no canvas group above it turns raycasts off, and it
// carries an enabled graphic marked as a raycast target or an enabled pointer or drag handler. The
// topmost is the last one drawn (see UIDrawList).

#include <memory>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

class Component;
class IDragHandler;
class IPointerHandler;
class SceneManager;
class SceneObject;
class Selectable;

// A handler with the component that carries it, so a caller can hold it weakly across frames.
template <typename Handler>
struct FoundHandler {
  Handler* handler = nullptr;
  std::weak_ptr<Component> owner;
  explicit operator bool() const { return handler != nullptr; }
};

class HitTester {
 public:
  // Objects that catch taps at `canvasPoint`, topmost first.
  static std::vector<SceneObject*> RaycastAll(SceneManager& scenes, Vec2 canvasPoint);
  static SceneObject* Raycast(SceneManager& scenes, Vec2 canvasPoint);
  static SceneObject* Raycast(Vec2 canvasPoint);

  // The nearest enabled pointer handler at or above `object`.
  static FoundHandler<IPointerHandler> FindPointerHandler(SceneObject& object);
  static FoundHandler<IDragHandler> FindDragHandler(SceneObject& object);

  // The control a press at `canvasPoint` would reach, if it can take one: null when the topmost object
  // is not under a control, or the control cannot be interacted with (it still swallows the press).
  static Selectable* TopmostInteractable(SceneManager& scenes, Vec2 canvasPoint);
  static Selectable* TopmostInteractable(Vec2 canvasPoint);
};

}  // namespace engine
