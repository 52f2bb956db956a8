#pragma once
// The text renderer's plain dropdown: a list of option texts, the chosen index, and a change event. It
// draws nothing of its own; a template gives it a caption and rows, and rows call SetValue.

#include <string>
#include <vector>

#include "engine/messaging/Signal.h"
#include "engine/scene/Component.h"

namespace engine {

class Dropdown : public Component {
 public:
  std::vector<std::string> options;
  // Told the new index whenever the choice changes.
  Signal<int> onValueChanged;

  int Value() const { return _value; }
  // Chooses `index` (kept within the list; an empty list keeps 0) and tells onValueChanged when it changed.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  // The chosen option's text, or empty when the list is empty.
  std::string CaptionText() const;

 private:
  int Clamped(int index) const;

  int _value = 0;
};

}  // namespace engine
