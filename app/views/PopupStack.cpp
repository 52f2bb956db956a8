/*
 * Keeps one category's popups as a list of weak entries whose end is the top. Showing sets the
 * drawing order and leaves the listing to the given behaviour, while the hiding methods drop the
 * entry first and call Hide() afterwards.
 */
#include "app/views/PopupStack.h"

#include "app/core/ListExt.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/IBehaviourOnShow.h"

namespace quelmar {

void PopupStack::ShowPopup(CustomUIPopup& newPopup, const IBehaviourOnShow& actionOnShow, int baseSortingOrder) {
  // Counted before the popup is listed: with base 100 and two entries it gets 103.
  newPopup.SetSortingOrder(baseSortingOrder + static_cast<int>(_popups.size()) + 1);
  actionOnShow.Process(_popups, newPopup);
}

void PopupStack::HidePopupOnTop(bool isBackPressed) {
  if (_popups.empty()) return;
  auto top = _popups.back().lock();
  if (!top || !top->IsAlive()) {
    // Nothing left to hide: the entry alone goes.
    ListExt::RemoveLast(_popups);
    return;
  }
  // A top popup that refuses the back key stays, and those beneath it are not tried.
  if (isBackPressed && !top->hideOnBackButton) return;
  // Removed before hiding, because Hide() can set off listeners that remove the popup as well;
  // they then find nothing to do.
  ListExt::RemoveLast(_popups);
  top->Hide();
}

int PopupStack::Find(const CustomUIPopup& popup) const {
  for (int index = static_cast<int>(_popups.size()) - 1; index >= 0; --index) {
    if (_popups[static_cast<std::size_t>(index)].lock().get() == &popup) return index;
  }
  return -1;
}

void PopupStack::HidePopup(const CustomUIPopup& popup) {
  const int index = Find(popup);
  if (index < 0) return;
  // Find() has just matched this entry by address, so the lock yields the popup.
  auto found = _popups[static_cast<std::size_t>(index)].lock();
  ListExt::RemoveBySwap(_popups, static_cast<std::size_t>(index));
  found->Hide();
}

void PopupStack::Remove(const CustomUIPopup& popup) {
  const int index = Find(popup);
  if (index >= 0) ListExt::RemoveBySwap(_popups, static_cast<std::size_t>(index));
}

void PopupStack::HideAll() {
  while (!_popups.empty()) {
    auto top = _popups.back().lock();
    ListExt::RemoveLast(_popups);
    if (!top || !top->IsAlive()) return;
    // Listeners may change the list during this call, so the loop looks at its end afresh each
    // round.
    top->Hide();
  }
}

std::vector<CustomUIPopup*> PopupStack::Popups() const {
  std::vector<CustomUIPopup*> popups;
  for (const auto& weak : _popups) {
    if (auto popup = weak.lock(); popup && popup->IsAlive()) popups.push_back(popup.get());
  }
  return popups;
}

}  // namespace quelmar
