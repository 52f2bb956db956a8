#pragma once
// Opens the new popup on top and leaves the others open beneath it.

#include "app/views/IBehaviourOnShow.h"

namespace quelmar {

class KeepCurrent final : public IBehaviourOnShow {
 public:
  void Process(std::vector<std::weak_ptr<CustomUIPopup>>& popups, CustomUIPopup& newPopup) const override;
};

}  // namespace quelmar
