/*
 * Holds weak handles to the member toggles and switches the others off when one reports that it
 * went on. Handles of dead toggles are dropped whenever a toggle registers or unregisters.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle& toggle) {
  std::erase_if(_toggles, [](const auto& weak) { return weak.expired(); });
  _toggles.push_back(toggle.WeakSelf<Toggle>());
}

void ToggleGroup::Unregister(const Toggle& toggle) {
  std::erase_if(_toggles, [&](const auto& weak) {
    auto locked = weak.lock();
    return !locked || locked.get() == &toggle;
  });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> toggles;
  for (const auto& weak : _toggles) {
    if (auto toggle = weak.lock(); toggle && !toggle->IsDestroyed()) toggles.push_back(toggle.get());
  }
  return toggles;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on = Toggles();
  std::erase_if(on, [](const Toggle* toggle) { return !toggle->IsOn(); });
  return on;
}

void ToggleGroup::SetAllTogglesOff() {
  // Each toggle notifies its own listeners, and allowSwitchOff is not consulted, as only a click
  // on a toggle looks at it.
  for (Toggle* toggle : Toggles()) toggle->SetIsOn(false);
}

void ToggleGroup::NotifyToggleOn(const Toggle& toggle, bool notify) {
  // Walk live handles: a listener may destroy or regroup toggles meanwhile.
  auto snapshot = _toggles;
  for (const auto& weak : snapshot) {
    auto other = weak.lock();
    // The group is asked again for each toggle, so one that a listener has just moved elsewhere
    // keeps its state.
    if (!other || other.get() == &toggle || other->Group() != this) continue;
    other->Apply(false, notify);
  }
}

}  // namespace engine
