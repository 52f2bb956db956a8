/*
 * Turns three kinds of input into popup and analytics calls: network reports, back-key signals and
 * views becoming visible. The constructor wires up the first two, and OnShowView is called from
 * outside. Each system popup has one weak slot, read through Live and refilled by ShowSystemPopup,
 * so an instance is reused while it lives. A lost connection shows its popup, and its return hides
 * it either at once or, if the popup is still animating in, from the popup's own visible event.
 */
#include "app/views/SimpleViewController.h"

#include <utility>

#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "app/views/BaseCustomUIView.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/KeepCurrent.h"
#include "app/views/PopupStackManager.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/messaging/IMessageHub.h"

namespace quelmar {
namespace {

// Null for a slot never filled, an expired one, or an object still referenced but no longer alive.
// The lock ends on return, so the pointer is for immediate use and must not be stored.
CustomUIPopup* Live(const std::weak_ptr<CustomUIPopup>& slot) {
  auto popup = slot.lock();
  return popup && popup->IsAlive() ? popup.get() : nullptr;
}

const std::string DEFAULT_CATEGORY{PopupStackManager::DEFAULT_CATEGORY};

}  // namespace

SimpleViewController::SimpleViewController()
    : backButtonReceiver([this](const engine::BackButtonSignal& signal) { OnBackPressed(signal); }) {
  backButtonReceiver.Connect(engine::BackButtonStream::IgnoreDisabled);
  auto& hub = ServiceLocator::Instance().Resolve<engine::IMessageHub>();
  _subscriptionTokens.push_back(
      hub.Subscribe<NetworkStateEvent>([this](const NetworkStateEvent& data) { ActionOnNetworkStateChange(data); }));
}

void SimpleViewController::ViewRegister(const std::string& name, engine::View& view) {
  _nameToView[name] = engine::WeakRef(view);
}

engine::View* SimpleViewController::GetView(const std::string& name) const {
  auto found = _nameToView.find(name);
  if (found == _nameToView.end()) return nullptr;
  // The entry outlives its view, so a name that is found can still give null here.
  auto view = found->second.lock();
  return view && view->IsAlive() ? view.get() : nullptr;
}

CustomUIPopup* SimpleViewController::NetworkLostPopup() const { return Live(_networkLostPopup); }
CustomUIPopup* SimpleViewController::MiniLoadingPopup() const { return Live(_miniLoadingPopup); }

void SimpleViewController::ShowSystemPopup(std::weak_ptr<CustomUIPopup>& slot, const std::string& popupName,
                                           int baseSortingOrder) {
  CustomUIPopup* popup = Live(slot);
  if (popup == nullptr) {
    popup = CustomUIPopup::FromDatabase(popupName);
    if (popup == nullptr) {
      // The database has logged why; there is nothing to show.
      slot.reset();
      return;
    }
    // The slot is filled before the push, and callers find the new popup through it afterwards.
    slot = engine::WeakRef(*popup);
  } else if (!popup->IsHidden()) {
    return;  // already up (visible, showing or hiding)
  }
  // A reused popup is fully hidden here and has therefore left its stack, so the push is not
  // refused as a duplicate.
  PopupStackManager::AddPopupToStack(popup, KeepCurrent{}, baseSortingOrder, DEFAULT_CATEGORY);
}

void SimpleViewController::ActionOnNetworkStateChange(const NetworkStateEvent& data) {
  if (!data.isAvailable) {
    // Read before ShowSystemPopup, which may put a new instance in the slot.
    const bool wasLive = NetworkLostPopup() != nullptr;
    ShowSystemPopup(_networkLostPopup, std::string(GameConstants::POPUP_LOST_INTERNET_NAME),
                    LOST_INTERNET_SORTING_ORDER);
    CustomUIPopup* popup = NetworkLostPopup();
    // One subscription per instance: the first loss subscribes, a second loss with the same popup
    // finds wasLive true and the subscription held, and a replaced popup subscribes again.
    if (popup != nullptr && (!wasLive || _networkLostVisible.IsEmpty())) {
      _networkLostVisible = popup->onVisible.Subscribe([this] { OnNetworkLostPopupVisible(); });
    }
    return;
  }
  // A popup still animating in is left alone here; OnNetworkLostPopupVisible deals with it.
  if (CustomUIPopup* popup = NetworkLostPopup(); popup != nullptr && popup->IsVisible()) {
    PopupStackManager::HidePopupOfStack(*popup, DEFAULT_CATEGORY);
  }
}

void SimpleViewController::OnNetworkLostPopupVisible() {
  CustomUIPopup* popup = NetworkLostPopup();
  if (popup == nullptr || !popup->IsVisible()) return;
  GameSingleton* root = GameSingleton::TryInstance();
  // Without a bridge the connection state can't be asked, so the popup stays up.
  if (root == nullptr || !root->HasNativeBridge()) return;
  if (root->NativeBridge().IsOnline()) PopupStackManager::HidePopupOfStack(*popup, DEFAULT_CATEGORY);
}

void SimpleViewController::ShowMiniLoading() {
  engine::Log::Info("[MiniLoading]ShowMiniLoading");
  ShowSystemPopup(_miniLoadingPopup, std::string(GameConstants::POPUP_MINILOADING_NAME), MINI_LOADING_SORTING_ORDER);
}

void SimpleViewController::HideMiniLoading() {
  engine::Log::Info("[MiniLoading]HideMiniLoading");
  if (CustomUIPopup* popup = MiniLoadingPopup()) popup->Hide();
}

void SimpleViewController::OnShowView(engine::View* view) {
  // The cast also gives null for a null view, so that case ends here too.
  const auto* custom = dynamic_cast<const BaseCustomUIView*>(view);
  if (custom == nullptr || !custom->IsAlive()) return;
  const std::string_view viewId = custom->ViewId();
  if (viewId.empty()) return;
  const std::string frame = ResolveSwitchFrameName(viewId);
  if (frame.empty()) return;
  try {
    ServiceLocator::Instance().Resolve<AnalyticHelper>().SwitchFrameEvent(frame);
  } catch (const engine::ArgumentError&) {
    // Analytics refused the frame; the view goes on regardless.
  }
}

void SimpleViewController::OnHideView(engine::View* /*view*/) {}

std::string SimpleViewController::ResolveSwitchFrameName(std::string_view viewId) {
  // Ids match exactly, and several share a frame: "SelectGunView" and "SelectHairClipperView" both
  // give "category". An id missing here is never reported by OnShowView.
  static const std::map<std::string_view, std::string_view> FRAMES = {
      {"SelectModeView", "Home"},          {"WelcomeView", "welcome back"},       {"SelectPreviewItemView", "category"},
      {"SelectGunView", "category"},       {"SelectHairClipperView", "category"}, {"GameView", "gameplay"},
      {"GunGameView", "gameplay"},         {"BombGameView", "gameplay"},          {"TaserGameView", "gameplay"},
      {"HairClipperGameView", "gameplay"}, {"MessageView", "gameplay"},           {"InComingView", "gameplay"},
      {"CallEndedView", "gameplay"},
  };
  auto found = FRAMES.find(viewId);
  return found == FRAMES.end() ? std::string() : std::string(found->second);
}

void SimpleViewController::OnBackPressed(const engine::BackButtonSignal& /*signal*/) {
  // A popup animating out still counts, so a back press during that time also takes this branch.
  if (PopupStackManager::HasPopupBeingShown()) {
    engine::Log::Info("Has popupppppppp");
    PopupStackManager::OnBackPressed();
    return;
  }
  engine::Log::Info("On Back!");
}

}  // namespace quelmar
