#pragma once
// The base of every full-screen view of the app: its id (the name the view controller registers it
// under), the visible / hidden reports to the view controller, filling its parent, and the back key.

#include <memory>
#include <string_view>

#include "engine/messaging/Subscription.h"
#include "engine/ui/BackButtonReceiver.h"
#include "engine/ui/View.h"

namespace quelmar {

class BaseCustomUIView : public engine::View {
 public:
  virtual std::string_view ViewId() const { return ""; }
  // After the show animation has finished / after the hide animation has finished.
  virtual void ExtraActionOnVisible();
  virtual void ExtraActionOnHidden();
  // True only while fully visible with no stacked popup on screen; logs what it found.
  virtual bool CanBack();
  virtual void OnBackPressed(const engine::BackButtonSignal& signal);

 protected:
  void OnViewCreated() final;
  void OnViewStart() final;
  void OnViewDestroyed() final;

  std::unique_ptr<engine::BackButtonReceiver> backButtonReceiver;

 private:
  engine::Subscription _visibleListener;
  engine::Subscription _hiddenListener;
};

}  // namespace quelmar
