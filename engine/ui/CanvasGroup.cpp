#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Visits the object's own groups first, then each ancestor's. Disabled groups are skipped, so they
// neither fade nor block.
template <typename Fn>
void ForEachGroup(const SceneObject& object, Fn&& visit) {
  for (const SceneObject* node = &object; node != nullptr; node = node->Parent()) {
    for (const CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
      if (group->Enabled()) visit(*group);
    }
  }
}

}  // namespace

// Two nested groups at 0.5 give 0.25; with no group the result stays 1.
float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.alpha; });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& group) { allowed = allowed && group.interactable; });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& group) { allowed = allowed && group.allowsHitTests; });
  return allowed;
}

}  // namespace engine
