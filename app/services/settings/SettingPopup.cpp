/*
 * Connects the settings popup to pausing, analytics, ads and the device's browser and share
 * functions. OnCreated hooks the popup's show and hide signals, and those callbacks work as a
 * pair: showing saves the current native ad kind in _lastAd, hiding restores it. The button
 * actions first take a shared tap lock, then do their work. Browser, share and clipboard calls go
 * through GuardedCall.
 */
#include "app/services/settings/SettingPopup.h"

#include <exception>
#include <string>

#include "app/core/ButtonGuardClickHandler.h"
#include "app/core/GameConstants.h"
#include "app/core/ServiceLocator.h"
#include "app/core/UIButtonExtensions.h"
#include "app/sdk/AdsHelper.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "app/services/localization/LocalizationPopup.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/KeepCurrent.h"
#include "app/views/PopupStackManager.h"
#include "engine/core/Errors.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

void SettingPopup::OnCreated() {
  if (auto* popup = Object().GetComponentInChildren<engine::Popup>(true)) {
    _popupRef = engine::WeakRef(*popup);
    popup->onShowBegin.Subscribe(Scope(), [this] { OnShowCallback(); });
    popup->onHideBegin.Subscribe(Scope(), [this] { OnHideCallback(); });
  }
  if (auto button = closeButton.lock()) {
    // Taken after _popupRef is set above. The handler holds the popup weakly, so it does not keep
    // it alive, and a click does nothing if no popup was found or it is gone.
    std::weak_ptr<engine::Popup> popup = _popupRef;
    UIButtonExtensions::AddClickEvent(*button, engine::TriggerKind::PointerUp, [popup] {
      if (auto owner = popup.lock()) owner->Hide();
    });
  }
}

void SettingPopup::OnShowCallback() {
  // Published before the other steps, so listeners get the pause even if a later step throws.
  engine::BroadcastChannel::Publish(PauseEvent{true});
  try {
    ServiceLocator::Instance().Resolve<AnalyticHelper>().SwitchFrameEvent(std::string(SWITCH_FRAME_NAME));
  } catch (const engine::ArgumentError&) {
    // Analytics refused the frame; the popup's ad still follows.
  }
  auto& ads = ServiceLocator::Instance().Resolve<AdsHelper>();
  // Must be read before the next call shows the settings ad, otherwise OnHideCallback would bring
  // back the wrong kind.
  _lastAd = ads.AdNativeTypeShow();
  ads.ShowNativeAdsByRemoteKey(GameConstants::RK_NATIVE_SETTING);
}

void SettingPopup::OnHideCallback() {
  engine::BroadcastChannel::Publish(PauseEvent{false});
  auto& ads = ServiceLocator::Instance().Resolve<AdsHelper>();
  // The settings ad is taken down first, then the kind saved at opening is shown again.
  ads.HideStaticAds();
  ads.ShowStaticAds(_lastAd);
}

// Returns false while the group is locked, so a quick second tap, or a tap on another button of
// the group, is dropped. The callers take the lock before doing anything else and do not release
// it themselves, even when their action fails.
bool SettingPopup::TryLockPopupGroup() {
  return ButtonGuardClickHandler::Instance().TryLockGroup(ButtonGuardClickHandler::GROUP_POPUP, "",
                                                          ButtonGuardClickHandler::TAP_LOCK_SECONDS);
}

void SettingPopup::OpenLanguagePopup() {
  if (!TryLockPopupGroup()) return;
  CustomUIPopup* popup = CustomUIPopup::FromDatabase(std::string(GameConstants::LANGUAGE_POPUP));
  if (popup == nullptr) return;
  if (auto* language = popup->Object().GetComponentInChildren<LocalizationPopup>(true)) {
    language->SetBackButtonVisible(true);
  }
  PopupStackManager::AddPopupToStack(popup, KeepCurrent{}, LANGUAGE_POPUP_SORTING_ORDER,
                                     std::string(PopupStackManager::DEFAULT_CATEGORY));
}

void SettingPopup::OpenPrivacyPage() {
  if (!TryLockPopupGroup()) return;
  engine::GuardedCall(
      "[SettingPopup] Privacy page", [&] { engine::Device::OpenUrl(PrivacyPolicyUrl); }, engine::FailureLog::App);
}

std::string SettingPopup::BuildShareMessage() const {
  return productName + "\n" + storeListingUrl + "\n\n" + PrivacyPolicyUrl;
}

void SettingPopup::OnShare() {
  if (!TryLockPopupGroup()) return;
  // Built once, so the share sheet and the clipboard fallback carry the same text. The lambdas
  // capture it by reference, which relies on GuardedCall running them before it returns.
  const std::string message = BuildShareMessage();
  const bool shared = engine::GuardedCall(
      "[SettingPopup] Share",
      [&] {
        engine::Device::Share(engine::ShareRequest{productName, message, SHARE_CHOOSER_TITLE});
      },
      engine::FailureLog::App);
  if (shared) return;
  // Reached when sharing failed. The copy is guarded as well, so a clipboard failure is logged
  // separately.
  engine::GuardedCall(
      "[SettingPopup] Copy to clipboard", [&] { engine::Device::SetClipboardText(message); }, engine::FailureLog::App);
}

}  // namespace quelmar
