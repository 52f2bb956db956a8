/*
 * Subscribes to the dropdown's value changes on creation and ends that subscription on
 * destruction; without a dropdown, nothing is logged.
 */
#include "app/ui/DropdownTime.h"

#include <string>

#include "engine/core/Log.h"

namespace quelmar {

void DropdownTime::OnCreated() {
  auto dropdown = mP_Dropdown.lock();
  if (!dropdown) return;
  _valueChanged =
      dropdown->onValueChanged.Subscribe([](int index) { engine::Log::Info("Value: " + std::to_string(index)); });
}

void DropdownTime::OnDestroyed() { _valueChanged.Dispose(); }

}  // namespace quelmar
