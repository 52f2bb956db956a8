#pragma once
// The home screen ("SelectModeView"): one tile per mode and a settings button. A tile tap opens the item
// list of that mode, behind an interstitial when "inter_home_category" says so. While the screen is shown
// it carries the "native_home" native ad, shows it again after every full-screen ad, and shortens the
// tile area to leave room for it.

#include <memory>
#include <optional>

#include "app/core/ModeType.h"
#include "app/home/ClickToModeItemEvent.h"
#include "engine/messaging/Subscription.h"
#include "engine/messaging/SubscriptionGroup.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/View.h"

namespace quelmar {

class SelectModeViewController : public engine::Component {
 public:
  // View units kept free around the tile area (title and settings button).
  static constexpr float RESERVED_HEIGHT = 230.0f;

  // Set in the template: the rectangle of the scrolling tile area.
  std::weak_ptr<engine::RectTransform> scroller;

  void OnClickToMode(const ClickToModeItemEvent& data);
  // Leaves the home screen for the item list of `modeType`; nothing once the home screen is hidden or
  // hiding, so a second tap whose interstitial ends later opens nothing more.
  void OpenCategory(ModeType modeType);
  void ActionOnShow();
  void ShowAdsInHomeView();
  void HideAds();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void OnViewShowBegin();
  void OnViewHideBegin();

  std::weak_ptr<engine::View> _refView;
  std::optional<engine::SubscriptionGroup> _compositeDisposable;
  engine::Subscription _showListener;
  engine::Subscription _hideListener;
};

}  // namespace quelmar
