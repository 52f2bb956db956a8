#pragma once
// The open popups of one category, top last, with the operations that push, hide and drop them.
// Entries are weak: a popup destroyed meanwhile is an entry that no longer exists.

#include <cstddef>
#include <memory>
#include <vector>

namespace quelmar {

class CustomUIPopup;
class IBehaviourOnShow;

class PopupStack {
 public:
  // Gives the new popup the drawing order base + (popups in the list) + 1, then lets `actionOnShow`
  // put it in the list and show it.
  void ShowPopup(CustomUIPopup& newPopup, const IBehaviourOnShow& actionOnShow, int baseSortingOrder);
  // Hides the top popup: always when !isBackPressed, else only if its hide-on-back-button setting is on.
  void HidePopupOnTop(bool isBackPressed);
  // Removes `popup` (searched from the top, removed by swap) and hides it; nothing if it is not here.
  void HidePopup(const CustomUIPopup& popup);
  // Removes `popup` without hiding it.
  void Remove(const CustomUIPopup& popup);
  // Hides from the top down until the list is empty or an entry no longer exists (that entry is dropped
  // and the popups beneath it stay).
  void HideAll();

  bool Contains(const CustomUIPopup& popup) const { return Find(popup) >= 0; }
  std::size_t Count() const { return _popups.size(); }
  // The live popups, bottom first.
  std::vector<CustomUIPopup*> Popups() const;

 private:
  // Index of `popup`, searching from the top; -1 when absent.
  int Find(const CustomUIPopup& popup) const;

  std::vector<std::weak_ptr<CustomUIPopup>> _popups;
};

}  // namespace quelmar
