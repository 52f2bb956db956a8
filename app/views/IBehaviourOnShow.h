#pragma once
// What pushing a popup on a stack does to the popups already open there. It must put the new popup in
// the list and show it.

#include <memory>
#include <vector>

namespace quelmar {

class CustomUIPopup;

class IBehaviourOnShow {
 public:
  virtual ~IBehaviourOnShow() = default;
  // `popups` is the stack's list, top last.
  virtual void Process(std::vector<std::weak_ptr<CustomUIPopup>>& popups, CustomUIPopup& newPopup) const = 0;
};

}  // namespace quelmar
