/*
 * Shows one language entry as selected or not and turns a tap into a language choice. Each
 * enabling compares the item's code with the language in use. A tap goes to the nearest popup
 * above, which answers by calling SetSelectedState on the items it lists, so the highlight follows
 * the pending choice there.
 */
#include "app/services/localization/LanguageItemView.h"

#include "app/services/localization/LocalizationPopup.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {
namespace {

void SetAllActive(const std::vector<std::weak_ptr<engine::SceneObject>>& objects, bool active) {
  for (const auto& weak : objects) {
    if (auto object = weak.lock(); object && !object->IsDestroyed()) object->SetActive(active);
  }
}

LocalizationPopup* FindPopupAbove(engine::SceneObject& object) {
  for (engine::SceneObject* node = &object; node != nullptr; node = node->Parent()) {
    if (auto* popup = node->GetComponent<LocalizationPopup>()) return popup;
  }
  return nullptr;
}

}  // namespace

std::string LanguageItemView::CurrentLanguageCodeOrName() {
  const std::string& code = engine::LocalizationManager::CurrentLanguageCode();
  return code.empty() ? engine::LocalizationManager::CurrentLanguage() : code;
}

void LanguageItemView::OnCreated() {
  auto* button = GetComponent<engine::Button>();
  if (button == nullptr) return;
  _button = engine::WeakRef(*button);
  button->AddTrigger(engine::TriggerKind::PointerClick, Scope().Bind([this] { OnClick(); }));
}

void LanguageItemView::OnEnabled() { RefreshState(); }

void LanguageItemView::RefreshState() { SetSelectedState(CurrentLanguageCodeOrName()); }

void LanguageItemView::RefreshState(const std::string& selectedLanguageCode) { SetSelectedState(selectedLanguageCode); }

void LanguageItemView::SetSelectedState(const std::string& selectedLanguageCode) {
  _isSelected = selectedLanguageCode == languageCode;
  // The normal list is switched last, so an object placed in both lists ends up active only while
  // the item is not selected.
  SetAllActive(selectedStateObjecs, _isSelected);
  SetAllActive(normalStateObjecs, !_isSelected);
  if (auto label = text.lock()) label->color = _isSelected ? selectedTextColor : normalTextColor;
}

void LanguageItemView::OnClick() {
  // With "vi" pending instead of the current "ru", the "ru" item is no longer selected, so tapping
  // it goes through and takes the choice back.
  if (_isSelected) return;
  if (LocalizationPopup* popup = FindPopupAbove(Object())) {
    popup->SetPendingLanguage(languageCode);
    return;
  }
  engine::LocalizationManager::SetCurrentLanguageCode(languageCode);
}

}  // namespace quelmar
