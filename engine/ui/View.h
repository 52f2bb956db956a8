#pragma once
// A screen or panel that is shown and hidden with an animation, identified by category and name.
//
// States: Hidden -> Showing -> Visible -> Hiding -> Hidden. Show() and Hide() start an animation that takes
// real frames on unscaled time (a zero duration completes on the next frame, never inside the call).
// Four callbacks: onShowBegin and onHideBegin fire inside Show() / Hide() as the animation starts; onVisible
// and onHidden fire when it ends. Each fires after the state has changed, so a handler sees the new state.
// Handlers run in the order they subscribed: the view's own base classes subscribe first.
//
// A hidden view stays active (its components keep running) but is drawn at alpha 0 and catches no taps,
// through a canvas group on its object; while animating it already (or still) takes them. A failing handler is logged
// with the view's name and ends that delivery; it never escapes into the frame.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/messaging/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class CanvasGroup;

enum class ViewState { Hidden, Showing, Visible, Hiding };

std::string_view ToString(ViewState state);

enum class ViewAnimationKind { None, Fade, Scale, FadeAndScale };

struct ViewAnimation {
  ViewAnimationKind kind = ViewAnimationKind::Fade;
  double durationSeconds = 0.25;
  // Scale animations grow from (show) or shrink to (hide) this fraction of the view's size.
  float fromScale = 0.85f;
};

class View : public Component {
 public:
  OwnedSignal<View> onShowBegin;
  OwnedSignal<View> onVisible;
  OwnedSignal<View> onHideBegin;
  OwnedSignal<View> onHidden;
  // The view is being destroyed (at the end of a frame); fires once, whatever its state.
  OwnedSignal<View> onDestroyed;

  std::string viewCategory = "General";
  std::string viewName;
  ViewAnimation showAnimation{};
  ViewAnimation hideAnimation{};

  ViewState State() const { return _state; }
  bool IsVisible() const { return _state == ViewState::Visible; }
  bool IsHidden() const { return _state == ViewState::Hidden; }
  bool IsShowing() const { return _state == ViewState::Showing; }
  bool IsHiding() const { return _state == ViewState::Hiding; }
  // How far the view is shown: 0 hidden, 1 fully visible; in between while animating.
  double Visibility() const { return _visibility; }
  // False once the view, its object or any object above it is to be destroyed (the objects stay
  // usable until the end of the frame, but the view is as good as gone).
  bool IsAlive() const;

  // Starts showing; nothing while showing or visible. A view that is hiding turns back from where it is.
  // Activates the view's object if it is inactive. A destroyed view ignores the call.
  void Show();
  // Starts hiding; nothing while hiding or hidden. A view that is showing turns back from where it is.
  void Hide();
  // Puts the view straight into Visible or Hidden with no animation and no callbacks: scene set-up (a
  // loading screen that is on screen from the first frame).
  void SetVisibleInstantly();
  void SetHiddenInstantly();

  // The first view with this category and name in the loaded scenes, active or not; null if none.
  static View* FindView(const std::string& category, const std::string& name);

 protected:
  // Hooks for the classes built on a view; the view's own steps have run before each of them.
  virtual void OnViewCreated() {}
  virtual void OnViewStart() {}
  virtual void OnViewDestroyed() {}

  void OnCreated() final;
  void OnStart() final;
  void OnDestroyed() final;

  // Drops every subscriber of one of this view's signals (a view going away that must not be called back).
  static void DropSubscribers(OwnedSignal<View>& signal) noexcept { signal.Clear(); }

 private:
  friend class Popup;
  // For the UI framework's own view kinds (popups): run before the hooks above. A state change is told
  // before the handlers of onShowBegin / onHideBegin and after those of onVisible / onHidden (which may
  // have moved the view on to another state meanwhile).
  virtual void FrameworkCreated() {}
  virtual void FrameworkDestroyed() {}
  virtual void FrameworkStateChanged(ViewState /*state*/) {}

  CanvasGroup& Group();
  void BeginAnimation(ViewState state);
  void StepAnimation();
  void StopAnimation();
  void ApplyVisuals();
  void Finish(ViewState state);
  void Notify(OwnedSignal<View>& signal, std::string_view callbackName);

  ViewState _state = ViewState::Hidden;
  double _visibility = 0.0;
  std::int64_t _animationStartFrame = 0;
  int _phaseHandler = 0;
  bool _hasRestScale = false;
  Vec3 _restScale{1, 1, 1};
};

}  // namespace engine
