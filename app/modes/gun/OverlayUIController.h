#pragma once
// Shows and hides the gun screen's reload prompt: "swipe down to reload" while the magazine is empty, a
// reloading line from the swipe until the reload completes. One instance lives for the process; the gun
// view reaches it through Instance().

#include <memory>
#include <string>

#include "app/core/PersistentSingleton.h"
#include "engine/localization/Localize.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

class OverlayUIController : public PersistentSingleton<OverlayUIController> {
 public:
  // The reload overlay, named "reloadOverlay"; set in the template.
  std::weak_ptr<engine::SceneObject> reloadOverlay;
  // The overlay's line and its two terms: the prompt of an empty magazine and the line while reloading.
  std::weak_ptr<engine::Localize> reloadText;
  std::string promptTerm;
  std::string reloadingTerm;

  // Shows the prompt of an empty magazine.
  void ShowReloadUI();
  // Keeps the overlay up with the reloading line until HideReloadUI.
  void ShowReloadingUI();
  void HideReloadUI();
  bool IsReloadUIShown() const;

 protected:
  void OnSingletonCreated() override;

 private:
  void ShowWith(const std::string& term);
};

}  // namespace quelmar
