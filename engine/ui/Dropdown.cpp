/*
 * Keeps the chosen index within the option list and publishes real changes only.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace engine {

int Dropdown::Clamped(int index) const {
  if (options.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

// The comparison uses the clamped index: with three options and 2 chosen, asking for 7 publishes
// nothing.
void Dropdown::SetValue(int index) {
  const int next = Clamped(index);
  if (next == _value) return;
  _value = next;
  onValueChanged.Publish(_value);
}

void Dropdown::SetValueWithoutNotify(int index) { _value = Clamped(index); }

// Clamps again because `options` is public and may have shrunk since the choice.
std::string Dropdown::CaptionText() const {
  if (options.empty()) return {};
  return options[static_cast<std::size_t>(Clamped(_value))];
}

}  // namespace engine
