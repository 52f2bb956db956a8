#pragma once
// The settings popup's component: close, the language popup, the privacy page in the browser, and sharing
// the app. While it is open it announces a pause, reports the "setting" screen and shows its own native
// ad; closing it puts back the native ad kind that was showing when it opened.
//
// The addresses and the product name are settings of the deployment, given by the template.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"

namespace quelmar {

// The app is paused (settings open) or goes on (broadcast channel). The bomb view follows it.
struct PauseEvent {
  bool IsPaused = false;
};

class SettingPopup : public engine::Component {
 public:
  static constexpr int LANGUAGE_POPUP_SORTING_ORDER = 3326;
  static constexpr const char* SWITCH_FRAME_NAME = "setting";
  static constexpr const char* SHARE_CHOOSER_TITLE = "Share";

  // Set in the template.
  std::string PrivacyPolicyUrl;
  std::string productName;
  // The store's listing page of the app (its package identifier as the query parameter id).
  std::string storeListingUrl;
  std::weak_ptr<engine::Button> closeButton;

  // The popup's buttons call these (the template binds them); each is refused while the "Popup" group
  // is locked.
  void OpenLanguagePopup();
  // A privacy address that is not an http or https address is logged and not opened.
  void OpenPrivacyPage();
  // Opens the share sheet; where there is none, the message goes to the clipboard and the failure is
  // logged as "[SettingPopup] Share failed: <reason>".
  void OnShare();
  // The product name, a line break, the store listing address, two line breaks and the privacy address.
  std::string BuildShareMessage() const;

  void OnShowCallback();
  void OnHideCallback();

  // The native ad kind saved at the latest opening.
  std::int32_t LastAd() const { return _lastAd; }

 protected:
  void OnCreated() override;

 private:
  static bool TryLockPopupGroup();

  std::weak_ptr<engine::Popup> _popupRef;
  std::int32_t _lastAd = 0;
};

}  // namespace quelmar
