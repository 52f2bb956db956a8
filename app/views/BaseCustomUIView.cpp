/*
 * Ties a view's life to the rest of the app: creation subscribes to its visible and hidden signals
 * and connects the back key, start makes it fill its parent, and destruction ends the listening.
 * The signals go through the virtual ExtraAction methods, so an override must call the base
 * version or the view controller is not told.
 */
#include "app/views/BaseCustomUIView.h"

#include <string>

#include "app/core/ServiceLocator.h"
#include "app/views/PopupStackManager.h"
#include "app/views/SimpleViewController.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace quelmar {

void BaseCustomUIView::OnViewCreated() {
  // A name set beforehand wins; ViewId() only fills an empty one.
  if (viewName.empty()) viewName = std::string(ViewId());
  _visibleListener = onVisible.Subscribe([this] { ExtraActionOnVisible(); });
  _hiddenListener = onHidden.Subscribe([this] { ExtraActionOnHidden(); });
  backButtonReceiver = std::make_unique<engine::BackButtonReceiver>(
      [this](const engine::BackButtonSignal& signal) { OnBackPressed(signal); });
  backButtonReceiver->Connect(engine::BackButtonStream::IgnoreDisabled);
}

void BaseCustomUIView::OnViewStart() {
  auto* rect = GetComponent<engine::RectTransform>();
  if (rect == nullptr) rect = &Object().AddComponent<engine::RectTransform>();
  rect->FillParent({0.5f, 0.5f});
}

void BaseCustomUIView::OnViewDestroyed() {
  // Dropped first: nothing may call back into a view that is going away.
  backButtonReceiver.reset();
  DropSubscribers(onVisible);
  DropSubscribers(onHidden);
}

void BaseCustomUIView::ExtraActionOnVisible() {
  ServiceLocator::Instance().Resolve<SimpleViewController>().OnShowView(this);
}

void BaseCustomUIView::ExtraActionOnHidden() {
  ServiceLocator::Instance().Resolve<SimpleViewController>().OnHideView(this);
}

bool BaseCustomUIView::CanBack() {
  engine::Log::Info(Object().Name() + " Can Back " + std::string(engine::ToString(State())));
  if (!IsVisible()) return false;
  if (PopupStackManager::HasPopupBeingShown()) {
    engine::Log::Info("Has popupppppppp");
    return false;
  }
  return true;
}

// Ignores the key by default. CanBack() is not consulted on the way here, so an override has to
// ask it itself.
void BaseCustomUIView::OnBackPressed(const engine::BackButtonSignal& /*signal*/) {}

}  // namespace quelmar
