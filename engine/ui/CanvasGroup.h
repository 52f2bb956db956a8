#pragma once
// Opacity and input switches for a whole subtree: views fade through it, and a hidden view uses it to
// stop catching taps. Groups multiply down the tree (alpha) and any group that says no wins (input).

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  // Off: the buttons and toggles below cannot be pressed (they still catch taps).
  bool interactable = true;
  // Off: nothing below catches taps; they go to whatever is underneath.
  bool allowsHitTests = true;

  // The product of every enabled group's alpha at and above `object`.
  static float EffectiveAlpha(const SceneObject& object);
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);
};

}  // namespace engine
