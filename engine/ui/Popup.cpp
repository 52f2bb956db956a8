#include "engine/ui/Popup.h"

#include <map>

#include "engine/loop/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// The current engine's listeners to popups shown and hidden.
struct ShowHideListeners {
  std::map<int, Popup::ShowHideListener> listeners;
  int next = 1;
};

}  // namespace

int Popup::AddShowHideListener(ShowHideListener listener) {
  auto& listeners = Engine::Current().Subsystem<ShowHideListeners>();
  int id = listeners.next++;
  listeners.listeners.emplace(id, std::move(listener));
  return id;
}

void Popup::RemoveShowHideListener(int id) {
  Engine* engine = Engine::TryCurrent();
  if (auto* listeners = engine != nullptr ? engine->TrySubsystem<ShowHideListeners>() : nullptr) {
    listeners->listeners.erase(id);
  }
}

const std::string& Popup::DisplayName() const { return _popupName.empty() ? Object().Name() : _popupName; }

void Popup::AnnounceShown(bool shown) {
  if (_announcedShown == shown) return;
  _announcedShown = shown;
  Engine* engine = Engine::TryCurrent();
  auto* current = engine != nullptr ? engine->TrySubsystem<ShowHideListeners>() : nullptr;
  if (current == nullptr || current->listeners.empty()) return;
  // Copy: a listener may add or remove listeners.
  auto listeners = current->listeners;
  for (auto& [id, listener] : listeners) listener(*this, shown);
}

Popup::Popup() {
  viewCategory = "Popup";
  showAnimation = {ViewAnimationKind::FadeAndScale, 0.2, 0.85f};
  hideAnimation = {ViewAnimationKind::Fade, 0.15, 1.0f};
}

void Popup::FrameworkCreated() {
  if (GetComponent<Canvas>() == nullptr) Object().AddComponent<Canvas>().sortingOrder = MAX_POPUP_SORTING_ORDER;
}

void Popup::SetOverlay(SceneObject& overlay) {
  Button* button = overlay.GetComponent<Button>();
  if (button == nullptr) button = &overlay.AddComponent<Button>();
  _overlay = overlay.Weak();
  // Held weakly, so the handler does not keep the popup alive and a tap after its death does
  // nothing.
  std::weak_ptr<Popup> weak = WeakSelf<Popup>();
  _overlayClick = button->onClick.Subscribe([weak] {
    if (auto popup = weak.lock()) popup->OnOverlayClicked();
  });
}

SceneObject* Popup::Overlay() const {
  auto overlay = _overlay.lock();
  return overlay && !overlay->IsDestroyed() ? overlay.get() : nullptr;
}

void Popup::OnOverlayClicked() {
  onOverlayClick.Publish();
  if (hideOnClickOverlay) Hide();
}

int Popup::SortingOrder() const {
  const auto* canvas = GetComponent<Canvas>();
  return canvas != nullptr ? canvas->sortingOrder : MAX_POPUP_SORTING_ORDER;
}

void Popup::ApplySortingOrder(int sortingOrder) {
  auto* canvas = GetComponent<Canvas>();
  if (canvas == nullptr) canvas = &Object().AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
}

void Popup::FrameworkStateChanged(ViewState state) {
  switch (state) {
    case ViewState::Showing:
      if (blockBackButton && !_holdsBackButton) {
        BackButton::Disable();
        _holdsBackButton = true;
      }
      AnnounceShown(true);
      break;
    case ViewState::Hiding:
      AnnounceShown(false);
      break;
    case ViewState::Hidden:
      ReleaseBackButton();
      // A hidden handler may have shown the popup again; it lives on then.
      if (destroyOnHidden && IsHidden()) Object().Destroy();
      break;
    case ViewState::Visible:
      break;
  }
}

void Popup::FrameworkDestroyed() {
  ReleaseBackButton();
  AnnounceShown(false);
}

void Popup::ReleaseBackButton() {
  if (!_holdsBackButton) return;
  _holdsBackButton = false;
  BackButton::Enable();
}

}  // namespace engine
