/*
 * Sorts popups into named stacks and counts the ones being shown. A push attaches listeners to the
 * popup, shows it through its category's stack and raises the count. The start of hiding takes the
 * popup off its stack, the end of hiding lowers the count, and destruction does whichever of the
 * two is still due. The stacks, their names and the count live in one State held by the current
 * engine.
 */
#include "app/views/PopupStackManager.h"

#include <memory>

#include "app/views/CustomUIPopup.h"
#include "app/views/IBehaviourOnShow.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/messaging/Subscription.h"

namespace quelmar {
namespace {

// The listeners of one push. Each handler holds the record; the record holds only the subscriptions,
// which do not own the handlers, so nothing keeps itself alive once the popup's signals are gone.
struct PushRecord {
  const CustomUIPopup* popup = nullptr;
  std::string category;
  // The two flags let each half of the clean-up run once per push, whichever signal arrives first.
  // A popup destroyed during its hide animation has already left the stack, so only the count is
  // still lowered.
  bool inStack = true;
  bool counted = true;
  engine::Subscription hideBegin;
  engine::Subscription hidden;
  engine::Subscription destroyed;
};

// Searches each category, since a popup may be in one stack at a time whatever the name.
bool IsInAnyStack(const CustomUIPopup& popup) {
  for (const auto& [name, stack] : PopupStackManager::stacks()) {
    if (stack.Contains(popup)) return true;
  }
  return false;
}

}  // namespace

struct PopupStackManager::State {
  std::map<std::string, PopupStack, std::less<>> nameCategoryToStack;
  // The names in order of first use, which is the order the back key follows; the map itself sorts
  // by name.
  std::vector<std::string> categoryStacks;
  std::int32_t currentActive = 0;
};

PopupStackManager::State& PopupStackManager::GetState() { return engine::Engine::Current().Subsystem<State>(); }

std::int32_t PopupStackManager::NumPopupBeingShown() { return GetState().currentActive; }

const std::map<std::string, PopupStack, std::less<>>& PopupStackManager::stacks() {
  return GetState().nameCategoryToStack;
}

const std::vector<std::string>& PopupStackManager::allCategory() { return GetState().categoryStacks; }

// Creates the stack on first use, even when the caller only wants to hide something, and records
// its name along with it. The reference stays valid when other categories are added, because map
// elements do not move.
PopupStack& PopupStackManager::GetStack(const std::string& categoryName) {
  State& state = GetState();
  auto found = state.nameCategoryToStack.find(categoryName);
  if (found != state.nameCategoryToStack.end()) return found->second;
  state.categoryStacks.push_back(categoryName);
  return state.nameCategoryToStack[categoryName];
}

bool PopupStackManager::AddPopupToStack(CustomUIPopup* popup, const IBehaviourOnShow& behaviourOnShow,
                                        int baseSortingOrder, const std::string& categoryName) {
  if (popup == nullptr || !popup->IsAlive()) {
    engine::Log::Error("[Popup Stack] No popup to push on the stack " + categoryName);
    return false;
  }
  // A second push would add another set of listeners and a second count for the same popup.
  if (IsInAnyStack(*popup)) {
    engine::Log::Error("[Popup Stack] The popup " + popup->Object().Name() + " is already in a stack");
    return false;
  }

  // The listeners go on before the popup shows, so a show handler that hides it at once still takes it
  // off the stack.
  auto record = std::make_shared<PushRecord>();
  record->popup = popup;
  record->category = categoryName;
  record->hideBegin = popup->onHideBegin.Subscribe([record] {
    // One push answers to one hide; showing the popup again through a new push creates a fresh
    // record.
    record->hideBegin.Dispose();
    if (!record->inStack) return;
    record->inStack = false;
    RemovePopupFromStack(*record->popup, record->category);
  });
  record->hidden = popup->onHidden.Subscribe([record] {
    record->hidden.Dispose();
    // The hide has finished, so a later destruction has nothing left to settle for this push.
    record->destroyed.Dispose();
    if (!record->counted) return;
    record->counted = false;
    DecreaseActive();
  });
  record->destroyed = popup->onDestroyed.Subscribe([record] {
    if (record->inStack) {
      record->inStack = false;
      RemovePopupFromStack(*record->popup, record->category);
    }
    if (record->counted) {
      record->counted = false;
      DecreaseActive();
    }
  });

  // The stack must exist and list the popup through the behaviour, or the removal by the listeners
  // finds no entry.
  GetStack(categoryName).ShowPopup(*popup, behaviourOnShow, baseSortingOrder);
  ++GetState().currentActive;
  engine::Log::Info("[Popup Stack] Increase active popup: " + std::to_string(GetState().currentActive));
  return true;
}

void PopupStackManager::DecreaseActive() {
  std::int32_t& active = GetState().currentActive;
  if (active > 0) --active;
  engine::Log::Info("[Popup Stack] AddPopupToStack Decrease active popup: " + std::to_string(active));
}

void PopupStackManager::HideTopPopupOfStack(const std::string& categoryName) {
  GetStack(categoryName).HidePopupOnTop(false);
}

void PopupStackManager::HidePopupOfStack(const CustomUIPopup& popup, const std::string& categoryName) {
  GetStack(categoryName).HidePopup(popup);
}

void PopupStackManager::HideAllPopupOfStack(const std::string& categoryName) { GetStack(categoryName).HideAll(); }

void PopupStackManager::RemovePopupFromStack(const CustomUIPopup& popup, const std::string& categoryName) {
  GetStack(categoryName).Remove(popup);
}

void PopupStackManager::OnBackPressed() {
  // By index: a popup hidden here may open another category.
  for (std::size_t index = 0; index < GetState().categoryStacks.size(); ++index) {
    // A copy, because a new category can grow the vector and move its strings while the popup
    // hides.
    const std::string category = GetState().categoryStacks[index];
    // Each category receives the same press, so one press can hide the top popup of several
    // stacks.
    GetStack(category).HidePopupOnTop(true);
  }
}

}  // namespace quelmar
