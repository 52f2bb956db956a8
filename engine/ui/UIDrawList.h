#pragma once
// Every UI rectangle of the loaded scenes, back to front, with what a renderer and the hit tester need:
// its canvas rectangle, the clip of the masks above it, its opacity and input switches from the canvas
// groups above it, and its sorting order. Inactive or destroyed subtrees are left out.
//
// Order: ascending sorting order; within one order, scene-tree order (depth first, the active scene
// before the objects that survive scene loads), so later objects are drawn over earlier ones.

#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

class SceneManager;
class SceneObject;
class RectTransform;

struct UIElement {
  SceneObject* object = nullptr;
  RectTransform* rect = nullptr;
  Rect canvasRect{};
  bool clipped = false;
  Rect clipRect{};
  float alpha = 1.0f;
  bool raycastsAllowed = true;
  bool interactionAllowed = true;
  int sortingOrder = 0;
  int treeIndex = 0;

  // Inside both the rectangle and the clip.
  bool Contains(Vec2 canvasPoint) const {
    return canvasRect.Contains(canvasPoint) && (!clipped || clipRect.Contains(canvasPoint));
  }
};

class UIDrawList {
 public:
  static std::vector<UIElement> Collect(SceneManager& scenes);
  // From the current engine's scenes.
  static std::vector<UIElement> Collect();
};

}  // namespace engine
