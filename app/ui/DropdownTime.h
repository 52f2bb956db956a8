#pragma once
// A debug aid for a plain dropdown: logs "Value: " and the index of every new choice.

#include <memory>

#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/Dropdown.h"

namespace quelmar {

class DropdownTime : public engine::Component {
 public:
  std::weak_ptr<engine::Dropdown> mP_Dropdown;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  engine::Subscription _valueChanged;
};

}  // namespace quelmar
