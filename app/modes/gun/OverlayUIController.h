#pragma once
// Shows and hides the gun screen's reload prompt ("swipe down to reload"). One instance lives for the
// process; the gun view reaches it through Instance().

#include <memory>

#include "app/core/PersistentSingleton.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

class OverlayUIController : public PersistentSingleton<OverlayUIController> {
 public:
  // The reload overlay, named "reloadOverlay"; set in the template.
  std::weak_ptr<engine::SceneObject> reloadOverlay;

  void ShowReloadUI();
  void HideReloadUI();
  bool IsReloadUIShown() const;

 protected:
  void OnSingletonCreated() override;
};

}  // namespace quelmar
