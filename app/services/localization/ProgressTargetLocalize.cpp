/*
 * Translates the stored term once at start and sets it, plus a separating space, as the label's
 * prefix; a term set later leaves the prefix unchanged.
 */
#include "app/services/localization/ProgressTargetLocalize.h"

#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

void ProgressTargetLocalize::OnStart() {
  auto* target = GetComponent<engine::ProgressTarget>();
  if (target == nullptr) {
    engine::Log::Error("Missing component");
    return;
  }
  _target = engine::WeakRef(*target);
  target->SetPrefix(engine::LocalizationManager::Translate(_localizedString) + " ");
}

}  // namespace quelmar
