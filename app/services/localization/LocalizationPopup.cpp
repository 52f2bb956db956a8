/*
 * Runs the language choice from the popup's opening to its closing. Opening sets the pending code
 * to the language in use, marks the items and swaps the native ad; taps on items then move only
 * the pending code. The next button applies that code, reports it and hides the popup, while the
 * back button just hides it. Both end in the popup's hide signal, where the earlier ad is put
 * back.
 */
#include "app/services/localization/LocalizationPopup.h"

#include <functional>

#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/sdk/AdsHelper.h"
#include "app/sdk/messages/NetworkStateEvent.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/messaging/IMessageHub.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {
namespace {

// The search starts at the object itself, so the component may sit on the popup's own object or
// anywhere below it; the nearest popup wins.
engine::Popup* FindPopup(engine::SceneObject& object) {
  for (engine::SceneObject* node = &object; node != nullptr; node = node->Parent()) {
    if (auto* popup = node->GetComponent<engine::Popup>()) return popup;
  }
  return nullptr;
}

// Depth first, an object's own items before those of its children: item A with a child B, followed
// by a sibling C, gives A, B, C.
void CollectItems(engine::SceneObject& object, std::vector<std::weak_ptr<LanguageItemView>>& items) {
  for (LanguageItemView* item : object.GetComponents<LanguageItemView>()) {
    items.push_back(engine::WeakRef(*item));
  }
  for (const auto& child : object.Children()) {
    if (!child->IsDestroyed()) CollectItems(*child, items);
  }
}

}  // namespace

void LocalizationPopup::OnCreated() {
  engine::Popup* popup = FindPopup(Object());
  if (popup == nullptr) {
    engine::Log::Error("[LocalizationPopup] No popup on " + Object().Name());
    return;
  }
  _refPopup = engine::WeakRef(*popup);

  // The buttons sit inside this popup: they go when it goes, and a stray press after that does nothing.
  if (auto next = nextButton.lock()) {
    next->AddTrigger(engine::TriggerKind::PointerDown, Scope().Bind([this] { OnNextPressed(); }));
  }
  if (auto back = backButtonButton.lock()) {
    back->AddTrigger(engine::TriggerKind::PointerDown, Scope().Bind([this] { HidePopup(); }));
  }
  _showBegin = popup->onShowBegin.Subscribe([this] { OnPopupShowBegin(); });
  _hideBegin = popup->onHideBegin.Subscribe([this] { OnPopupHideBegin(); });
}

void LocalizationPopup::OnDestroyed() {
  _showBegin.Dispose();
  _hideBegin.Dispose();
  _localizeSubscription.Dispose();
}

void LocalizationPopup::OnPopupShowBegin() {
  // Listening lasts only from show to hide; each opening subscribes anew.
  _localizeSubscription = engine::LocalizationManager::SubscribeOnLocalize([this] { OnLocalize(); });
  InitializePendingLanguage();
  RefreshItemSelectionStates();

  auto& ads = ServiceLocator::Instance().Resolve<AdsHelper>();
  // Read before the language ad is requested, because OnPopupHideBegin hands this value back to
  // ShowStaticAds to restore what was showing.
  _adStatic = ads.AdNativeTypeShow();
  ads.ShowNativeAdsByRemoteKey(GameConstants::RK_NATIVE_LANGUAGE);

  GameSingleton* root = GameSingleton::TryInstance();
  if (root == nullptr || !root->HasNativeBridge()) {
    engine::Log::Warning("[LocalizationPopup] No native bridge; the connection is not checked");
    return;
  }
  // Only an offline state is published; when online, nothing is sent.
  if (!root->NativeBridge().IsOnline()) {
    ServiceLocator::Instance().Resolve<engine::IMessageHub>().Publish(NetworkStateEvent{this, false});
  }
}

void LocalizationPopup::OnPopupHideBegin() {
  // Unsubscribed first: whatever happens with the ads, a closed popup stops following the language.
  _localizeSubscription.Dispose();
  auto& ads = ServiceLocator::Instance().Resolve<AdsHelper>();
  ads.HideStaticAds();
  ads.ShowStaticAds(_adStatic);
}

// A language change while the popup is open replaces an unconfirmed choice: with "vi" pending, a
// switch to "ru" makes "ru" pending and selected.
void LocalizationPopup::OnLocalize() {
  InitializePendingLanguage();
  RefreshItemSelectionStates();
}

// Starting from the popup's object also finds items outside this component's own branch; with no
// popup above, only its own branch is searched. The list is cleared first, so repeated calls add
// no duplicates.
void LocalizationPopup::GetReference() {
  itemViews.clear();
  engine::SceneObject* root = &Object();
  if (engine::Popup* popup = FindPopup(Object())) root = &popup->Object();
  CollectItems(*root, itemViews);
}

void LocalizationPopup::InitializePendingLanguage() {
  _pendingLanguageCode = LanguageItemView::CurrentLanguageCodeOrName();
}

void LocalizationPopup::RefreshItemSelectionStates() {
  for (const auto& weak : itemViews) {
    if (auto item = weak.lock(); item && !item->IsDestroyed()) item->SetSelectedState(_pendingLanguageCode);
  }
}

// Visibility also sets the mode that OnNextPressed reads, so call this with false before the
// first-launch showing and with true for an ordinary one.
void LocalizationPopup::SetBackButtonVisible(bool visible) {
  if (auto back = backButtonButton.lock(); back && !back->IsDestroyed()) back->Object().SetActive(visible);
  _mandatoryFirstLanguageFlow = !visible;
  // The device back key does what the back button does: nothing in the first-launch step, which must
  // end with a choice, and closing the popup when it was opened over the settings.
  if (auto popup = _refPopup.lock(); popup && !popup->IsDestroyed()) popup->hideOnBackButton = visible;
}

void LocalizationPopup::SetPendingLanguage(const std::string& languageCode) {
  if (languageCode.empty()) return;
  _pendingLanguageCode = languageCode;
  RefreshItemSelectionStates();
}

void LocalizationPopup::OnNextPressed() {
  // A copy, since changing the language can run OnLocalize, which rewrites the pending code; the
  // report below must carry the code that was chosen.
  std::string chosen = _pendingLanguageCode;
  if (chosen.empty()) chosen = LanguageItemView::CurrentLanguageCodeOrName();
  if (!chosen.empty()) engine::LocalizationManager::SetCurrentLanguageCode(chosen);

  try {
    ServiceLocator::Instance().Resolve<AnalyticHelper>().SettingsChangeEvent(chosen);
  } catch (const engine::ArgumentError&) {
    // Analytics refused the report; the choice stands.
  } catch (const std::exception& error) {
    // Any other analytics failure must not keep the popup open either; it is logged, not swallowed.
    engine::Log::Error(std::string("[LocalizationPopup] The language change was not reported: ") + error.what());
  }

  if (_mandatoryFirstLanguageFlow) {
    // The setter changes nothing until the analytics record is loaded, so this step relies on that
    // having happened.
    ServiceLocator::Instance().Resolve<AnalyticDataController>().SetFirstLanguageSetupCompleted(true);
    _mandatoryFirstLanguageFlow = false;
  }
  HidePopup();
}

void LocalizationPopup::HidePopup() {
  if (auto popup = _refPopup.lock(); popup && !popup->IsDestroyed()) popup->Hide();
}

}  // namespace quelmar
