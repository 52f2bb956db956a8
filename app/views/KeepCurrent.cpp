/*
 * Adds the popup as the last entry, then shows it, leaving earlier entries untouched.
 */
#include "app/views/KeepCurrent.h"

#include "app/views/CustomUIPopup.h"

namespace quelmar {

void KeepCurrent::Process(std::vector<std::weak_ptr<CustomUIPopup>>& popups, CustomUIPopup& newPopup) const {
  popups.push_back(engine::WeakRef(newPopup));
  newPopup.Show();
}

}  // namespace quelmar
