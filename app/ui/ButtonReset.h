#pragma once
// A debug button that starts the current scene over: a click reloads the active scene.

#include <memory>

#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace quelmar {

class ButtonReset : public engine::Component {
 public:
  std::weak_ptr<engine::Button> openGunViewButton;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  engine::Subscription _click;
};

}  // namespace quelmar
