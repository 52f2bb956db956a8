#pragma once
// The welcome view's component: its one button leads to the home screen, behind an interstitial when
// "inter_welcome" says so, and the view carries the "native_welcomeback" native ad while it is shown.

#include <memory>

#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/View.h"

namespace quelmar {

class WelcomeViewController : public engine::Component {
 public:
  // Set in the template. Reacts on pointer down, without a click guard.
  std::weak_ptr<engine::Button> nextButton;

  // Hides the welcome view and shows the home screen. With no home screen registered the welcome view
  // stays, rather than leave an empty screen.
  void NextModeView();
  void ShowAds();
  void HideAds();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void OnNextPressed();

  std::weak_ptr<engine::View> _viewRef;
  engine::Subscription _showListener;
  engine::Subscription _hideListener;
};

}  // namespace quelmar
