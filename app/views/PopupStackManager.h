#pragma once
// The popup stack layer (one per engine): a stack of open popups per named category, the count of popups on screen over
// all categories, and the back-key rule. Every popup of the app is opened through AddPopupToStack.
//
// A pushed popup leaves its stack when its hide begins (however it is hidden) and stops being counted
// when its hide has finished, so HasPopupBeingShown() stays true while a popup animates out. A popup
// destroyed before it finished hiding (a scene reload, say) leaves its stack and stops being counted
// then, so the count never stays up for a popup that is gone.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/views/PopupStack.h"

namespace quelmar {

class CustomUIPopup;
class IBehaviourOnShow;

class PopupStackManager {
 public:
  static constexpr std::string_view DEFAULT_CATEGORY = "None";

  PopupStackManager() = delete;

  // The category's stack, made (and the category appended to allCategory) on first use.
  static PopupStack& GetStack(const std::string& categoryName);

  // Pushes and shows `popup`. Refused, with an error in the log, for an absent or destroyed popup or
  // one that is already in a stack; returns whether it was pushed.
  static bool AddPopupToStack(CustomUIPopup* popup, const IBehaviourOnShow& behaviourOnShow, int baseSortingOrder,
                              const std::string& categoryName);
  static void HideTopPopupOfStack(const std::string& categoryName);
  static void HidePopupOfStack(const CustomUIPopup& popup, const std::string& categoryName);
  static void HideAllPopupOfStack(const std::string& categoryName);
  static void RemovePopupFromStack(const CustomUIPopup& popup, const std::string& categoryName);

  static bool HasPopupBeingShown() { return NumPopupBeingShown() > 0; }
  static std::int32_t NumPopupBeingShown();

  // The back key: the top popup of every category, in the order the categories were made, hides if its
  // hide-on-back-button setting is on.
  static void OnBackPressed();

  static const std::map<std::string, PopupStack, std::less<>>& stacks();
  static const std::vector<std::string>& allCategory();

 private:
  // The stacks and the count of the current engine's app.
  struct State;
  static State& GetState();
  static void DecreaseActive();
};

}  // namespace quelmar
