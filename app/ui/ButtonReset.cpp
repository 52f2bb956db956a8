#include "app/ui/ButtonReset.h"

#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"

namespace quelmar {

void ButtonReset::OnCreated() {
  auto button = openGunViewButton.lock();
  if (!button) return;
  _click = button->onClick.Subscribe([] {
    // The reload destroys this component at the end of the frame; nothing here runs after it.
    engine::Engine::Current().Scenes().ReloadActiveScene();
  });
}

void ButtonReset::OnDestroyed() { _click.Dispose(); }

}  // namespace quelmar
