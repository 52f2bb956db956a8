#include "engine/ui/Popup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace engine {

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
      break;
    case ViewState::Hidden:
      ReleaseBackButton();
      // A hidden handler may have shown the popup again; it lives on then.
      if (destroyOnHidden && IsHidden()) Object().Destroy();
      break;
    case ViewState::Visible:
    case ViewState::Hiding: break;
  }
}

void Popup::FrameworkDestroyed() { ReleaseBackButton(); }

void Popup::ReleaseBackButton() {
  if (!_holdsBackButton) return;
  _holdsBackButton = false;
  BackButton::Enable();
}

}  // namespace engine
