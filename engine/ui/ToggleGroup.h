#pragma once
// Makes its toggles exclusive: at most one is on. With allowSwitchOff off, the one that is on stays on
// when clicked, so exactly one stays on once any is.

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  // The toggles of the group that are on (one at most, unless they were set without notifying).
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> Toggles() const;
  bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(const Toggle& toggle);
  // `toggle` was turned on: every other one goes off.
  void NotifyToggleOn(const Toggle& toggle, bool notify);

  std::vector<std::weak_ptr<Toggle>> _toggles;
};

}  // namespace engine
