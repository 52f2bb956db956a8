#pragma once
// The navigation service: the registry of the full-screen views by id, the owner of the two system
// popups (lost connection, small loading), the receiver of the device back key, and the place where a
// view that has become visible is reported to analytics as a frame switch. It never shows a view itself.
//
// The registry holds views weakly: a view destroyed by a scene reload reads as not registered.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/sdk/messages/NetworkStateEvent.h"
#include "engine/messaging/Subscription.h"
#include "engine/ui/BackButtonReceiver.h"
#include "engine/ui/View.h"

namespace quelmar {

class CustomUIPopup;

class SimpleViewController {
 public:
  static constexpr int LOST_INTERNET_SORTING_ORDER = 3376;
  static constexpr int MINI_LOADING_SORTING_ORDER = 3377;

  // Resolves the message hub (which must be registered) and listens to NetworkStateEvent; connects to
  // the back key in the form that also delivers while a popup blocks it.
  SimpleViewController();
  SimpleViewController(const SimpleViewController&) = delete;
  SimpleViewController& operator=(const SimpleViewController&) = delete;

  // Replaces an earlier view of the same name.
  void ViewRegister(const std::string& name, engine::View& view);
  // The registered view, or null.
  engine::View* GetView(const std::string& name) const;

  void ShowMiniLoading();
  void HideMiniLoading();

  // A custom view has become fully visible: its frame switch goes to analytics.
  void OnShowView(engine::View* view);
  void OnHideView(engine::View* view);

  // The analytics frame name of a view id, or empty.
  static std::string ResolveSwitchFrameName(std::string_view viewId);

  void ActionOnNetworkStateChange(const NetworkStateEvent& data);
  void OnBackPressed(const engine::BackButtonSignal& signal);

  // The live system popups, or null.
  CustomUIPopup* NetworkLostPopup() const;
  CustomUIPopup* MiniLoadingPopup() const;

 private:
  // Steps shared by both system popups: reuse the live instance, or obtain a new one; push it unless it
  // is already up.
  void ShowSystemPopup(std::weak_ptr<CustomUIPopup>& slot, const std::string& popupName, int baseSortingOrder);
  // The lost-connection popup has finished showing: a "connection back" report during its show animation
  // was ignored, and none may follow, so the bridge is asked once and the popup hidden if it is online.
  void OnNetworkLostPopupVisible();

  std::map<std::string, std::weak_ptr<engine::View>, std::less<>> _nameToView;
  engine::BackButtonReceiver backButtonReceiver;
  std::vector<engine::Subscription> _subscriptionTokens;
  std::weak_ptr<CustomUIPopup> _networkLostPopup;
  std::weak_ptr<CustomUIPopup> _miniLoadingPopup;
  engine::Subscription _networkLostVisible;
};

}  // namespace quelmar
