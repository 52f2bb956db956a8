/*
 * Runs a view's show and hide animations from a single number, the visibility between 0 and 1.
 * Show() and Hide() set the state and register a handler in the Tweens phase; that handler moves
 * the visibility frame by frame until Finish() settles the end state. ApplyVisuals() turns state
 * and visibility into the canvas group's alpha and switches and the object's local scale, so it
 * has to run after either changes.
 */
#include "engine/ui/View.h"

#include <algorithm>
#include <exception>

#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// Accumulated frame deltas rarely land exactly on 1.
constexpr double VISIBILITY_EPSILON = 1e-6;

bool HasFade(ViewAnimationKind kind) {
  return kind == ViewAnimationKind::Fade || kind == ViewAnimationKind::FadeAndScale;
}

bool HasScale(ViewAnimationKind kind) {
  return kind == ViewAnimationKind::Scale || kind == ViewAnimationKind::FadeAndScale;
}

// Fast at first, settling at the end.
double EaseOutQuad(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }

}  // namespace

std::string_view ToString(ViewState state) {
  switch (state) {
    case ViewState::Hidden:
      return "Hidden";
    case ViewState::Showing:
      return "Showing";
    case ViewState::Visible:
      return "Visible";
    case ViewState::Hiding:
      return "Hiding";
  }
  return "Unknown";
}

void View::OnCreated() {
  // Comes before the hooks so that a hook calling SetVisibleInstantly() is not overwritten by the
  // initial hidden look.
  ApplyVisuals();
  FrameworkCreated();
  OnViewCreated();
}

void View::OnStart() { OnViewStart(); }

void View::OnDestroyed() {
  // A view destroyed in mid-animation gets no onVisible or onHidden.
  StopAnimation();
  FrameworkDestroyed();
  OnViewDestroyed();
  Notify(onDestroyed, "destroyed");
}

CanvasGroup& View::Group() {
  if (auto* group = GetComponent<CanvasGroup>()) return *group;
  return Object().AddComponent<CanvasGroup>();
}

bool View::IsAlive() const {
  if (IsDestroyed()) return false;
  for (const SceneObject* node = &Object(); node != nullptr; node = node->Parent()) {
    if (node->IsDestroyed()) return false;
  }
  return true;
}

void View::Show() {
  if (!IsAlive() || _state == ViewState::Showing || _state == ViewState::Visible) return;
  // Sets the object's own switch only: under an inactive parent the view still does not become
  // active.
  if (!Object().ActiveSelf()) Object().SetActive(true);
  BeginAnimation(ViewState::Showing);
  Notify(onShowBegin, "show begin");
}

void View::Hide() {
  if (!IsAlive() || _state == ViewState::Hiding || _state == ViewState::Hidden) return;
  BeginAnimation(ViewState::Hiding);
  Notify(onHideBegin, "hide begin");
}

void View::SetVisibleInstantly() {
  StopAnimation();
  _state = ViewState::Visible;
  _visibility = 1.0;
  ApplyVisuals();
}

void View::SetHiddenInstantly() {
  StopAnimation();
  _state = ViewState::Hidden;
  _visibility = 0.0;
  ApplyVisuals();
  _hasRestScale = false;
}

void View::BeginAnimation(ViewState state) {
  // The unanimated scale is read once and kept until the view is hidden. Reading it again when a
  // hide interrupts a show would take a half-grown scale for the full size.
  if (!_hasRestScale) {
    _restScale = Object().GetTransform().localScale;
    _hasRestScale = true;
  }
  _state = state;
  _animationStartFrame = GetEngine().GetTime().FrameCount();
  if (_phaseHandler == 0) {
    // Held weakly, so the registered handler does not keep the view alive.
    std::weak_ptr<View> weak = WeakSelf<View>();
    _phaseHandler = GetEngine().AddPhaseHandler(FramePhase::Tweens, [weak] {
      if (auto view = weak.lock()) view->StepAnimation();
    });
  }
  ApplyVisuals();
  FrameworkStateChanged(state);
}

void View::StopAnimation() {
  if (_phaseHandler == 0) return;
  if (Engine* engine = Engine::TryCurrent()) engine->RemovePhaseHandler(_phaseHandler);
  _phaseHandler = 0;
}

void View::StepAnimation() {
  const Time& time = GetEngine().GetTime();
  // The frame that started the animation does not advance it: even a zero-length animation ends on a
  // later frame than the call that began it.
  if (time.FrameCount() <= _animationStartFrame) return;
  const double delta = time.UnscaledDeltaTime();
  if (_state == ViewState::Showing) {
    const double duration = showAnimation.durationSeconds;
    // Steps by a share of the full duration: with 0.25 s and a 0.05 s frame, 0.4 becomes 0.6. A
    // hide that starts at 0.4 therefore needs only 0.1 s. The zero test avoids a division by zero.
    _visibility = duration <= 0 ? 1.0 : std::min(1.0, _visibility + delta / duration);
    if (_visibility >= 1.0 - VISIBILITY_EPSILON) {
      Finish(ViewState::Visible);
      return;
    }
  } else if (_state == ViewState::Hiding) {
    const double duration = hideAnimation.durationSeconds;
    _visibility = duration <= 0 ? 0.0 : std::max(0.0, _visibility - delta / duration);
    if (_visibility <= VISIBILITY_EPSILON) {
      Finish(ViewState::Hidden);
      return;
    }
  } else {
    StopAnimation();
    return;
  }
  ApplyVisuals();
}

void View::Finish(ViewState state) {
  // All state is settled before the handlers run, so one may call Show() or Hide() again. Clearing
  // the rest scale flag after them would discard the scale such a call had just stored.
  StopAnimation();
  _state = state;
  _visibility = state == ViewState::Visible ? 1.0 : 0.0;
  ApplyVisuals();
  if (state == ViewState::Hidden) _hasRestScale = false;
  Notify(state == ViewState::Visible ? onVisible : onHidden, state == ViewState::Visible ? "visible" : "hidden");
  FrameworkStateChanged(state);
}

void View::ApplyVisuals() {
  CanvasGroup& group = Group();
  const ViewAnimation& animation = _state == ViewState::Hiding ? hideAnimation : showAnimation;
  const bool animating = _state == ViewState::Showing || _state == ViewState::Hiding;
  // Without a fade the view is opaque for the whole animation and drops to 0 only once hidden.
  group.alpha = _state == ViewState::Hidden            ? 0.0f
                : animating && HasFade(animation.kind) ? static_cast<float>(_visibility)
                                                       : 1.0f;
  group.allowsHitTests = _state != ViewState::Hidden;
  group.interactable = _state != ViewState::Hidden;
  if (_hasRestScale) {
    float factor = 1.0f;
    if (animating && HasScale(animation.kind)) {
      // With fromScale 0.85 and visibility 0.5 the eased value is 0.75, giving a factor of 0.9625.
      // Outside an animation the factor is 1, which restores the rest scale.
      factor = animation.fromScale + (1.0f - animation.fromScale) * static_cast<float>(EaseOutQuad(_visibility));
    }
    Object().GetTransform().localScale = _restScale * factor;
  }
}

void View::Notify(OwnedSignal<View>& signal, std::string_view callbackName) {
  GuardedCall([&] { return "View '" + Object().Name() + "': a " + std::string(callbackName) + " handler"; },
              [&] { signal.Publish(); });
}

View* View::FindView(const std::string& category, const std::string& name) {
  for (View* view : Engine::Current().Scenes().FindObjectsOfType<View>(true)) {
    // Skipping views about to be destroyed lets a replacement with the same category and name be
    // found in the same frame.
    if (view->IsAlive() && view->viewCategory == category && view->viewName == name) return view;
  }
  return nullptr;
}

}  // namespace engine
