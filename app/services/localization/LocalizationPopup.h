#pragma once
// The language popup's component. A tap on a language only marks it as pending; the next button makes
// it the app's language (and, on the first launch, completes the mandatory first language setup). The
// back button closes without changing anything. While the popup is open it carries the "native_language"
// native ad and gives the screen's own native ad back when it closes.

#include <memory>
#include <string>
#include <vector>

#include "app/services/localization/LanguageItemView.h"
#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"

namespace quelmar {

class LocalizationPopup : public engine::Component {
 public:
  // Set by the template.
  std::weak_ptr<engine::Button> nextButton;
  std::weak_ptr<engine::Button> backButtonButton;
  std::vector<std::weak_ptr<LanguageItemView>> itemViews;

  // Fills itemViews with every LanguageItemView below the popup, in scene order.
  void GetReference();
  // The pending language becomes the current language code (or name).
  void InitializePendingLanguage();
  void RefreshItemSelectionStates();
  // Shows or hides the back button; hiding it makes the popup the mandatory first-launch step.
  void SetBackButtonVisible(bool visible);
  void OnNextPressed();
  // An empty code is ignored.
  void SetPendingLanguage(const std::string& languageCode);

  const std::string& PendingLanguageCode() const { return _pendingLanguageCode; }
  bool IsMandatoryFirstLanguageFlow() const { return _mandatoryFirstLanguageFlow; }

 protected:
  // The popup's show and hide are heard from its first activation, which comes before its first showing.
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void OnPopupShowBegin();
  void OnPopupHideBegin();
  void OnLocalize();
  void HidePopup();

  std::weak_ptr<engine::Popup> _refPopup;
  std::string _pendingLanguageCode;
  int _adStatic = 0;
  bool _mandatoryFirstLanguageFlow = false;

  engine::Subscription _showBegin;
  engine::Subscription _hideBegin;
  engine::Subscription _localizeSubscription;
};

}  // namespace quelmar
