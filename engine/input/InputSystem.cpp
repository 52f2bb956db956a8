/*
 * Turns queued pointer events into calls on UI handlers and finger signals. Post only appends to a
 * mutex-guarded queue; Dispatch, run by the engine's Input phase, empties it and handles each
 * event in order. A finger has an entry in _fingers from its down to its up, which remembers the
 * object it landed on, the pressed handler and any drag that replaced the press. Handlers are held
 * through weak owners, since their components may be destroyed between events.
 */
#include "engine/input/InputSystem.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"

namespace engine {
namespace {

// The input systems attached to an engine, oldest first; the newest is the engine's.
struct InputAttachments {
  std::vector<InputSystem*> inputs;
};

// Window pixels (y down) to screen pixels with y growing upwards.
Vec2 WindowToScreen(Vec2 window) {
  const Engine* engine = Engine::TryCurrent();
  const float height = engine != nullptr ? static_cast<float>(engine->ScreenHeight()) : UICanvas::REFERENCE_HEIGHT;
  return {window.x, height - window.y};
}

template <typename Fn>
void Guarded(const char* what, Fn&& fn) {
  GuardedCall([what] { return std::string("Input: ") + what; }, std::forward<Fn>(fn));
}

}  // namespace

InputSystem::InputSystem(Engine& engine) : _engine(engine) {
  // The handler captures this, so the destructor has to remove it while the engine still exists.
  _phaseHandler = _engine.AddPhaseHandler(FramePhase::Input, [this] { Dispatch(); });
  _engine.Subsystem<InputAttachments>().inputs.push_back(this);
}

InputSystem::~InputSystem() {
  _engine.RemovePhaseHandler(_phaseHandler);
  if (auto* attachments = _engine.TrySubsystem<InputAttachments>()) std::erase(attachments->inputs, this);
}

InputSystem* InputSystem::Current() {
  Engine* current = Engine::TryCurrent();
  auto* attachments = current != nullptr ? current->TrySubsystem<InputAttachments>() : nullptr;
  if (attachments == nullptr || attachments->inputs.empty()) return nullptr;
  // When the newest input system is destroyed, the one attached before it becomes current again.
  return attachments->inputs.back();
}

void InputSystem::Post(const PointerEvent& event) {
  std::lock_guard lock(_queueMutex);
  _queue.push_back(event);
}

std::size_t InputSystem::PendingCount() const {
  std::lock_guard lock(_queueMutex);
  return _queue.size();
}

bool InputSystem::PostTap(const SceneObject& object, int fingerId) {
  const auto* rect = RectTransform::Of(object);
  if (rect == nullptr) return false;
  const Vec2 window = UICanvas::CanvasToScreen(rect->CanvasRect().Center());
  // Both events are only queued here; the handlers run at the next Dispatch.
  PostPointerDown(fingerId, window);
  PostPointerUp(fingerId, window);
  return true;
}

void InputSystem::Dispatch() {
  std::vector<PointerEvent> events;
  {
    std::lock_guard lock(_queueMutex);
    // The queue is taken over in one swap and the lock released before any handler runs. A handler
    // may therefore post without deadlocking on the mutex, and what it posts waits for the next
    // Dispatch.
    events.swap(_queue);
  }
  for (const PointerEvent& event : events) {
    switch (event.type) {
      case PointerEventType::Down:
        Guarded("pointer down", [&] { HandleDown(event.fingerId, event.windowPosition); });
        break;
      case PointerEventType::Move:
        Guarded("pointer move", [&] { HandleMove(event.fingerId, event.windowPosition); });
        break;
      case PointerEventType::Up:
        Guarded("pointer up", [&] { HandleUp(event.fingerId, event.windowPosition); });
        break;
      case PointerEventType::BackKey:
        Guarded("back key", [] { BackButton::Fire(); });
        break;
    }
  }
}

void InputSystem::Track(TrackedFinger& tracked, Vec2 windowPosition) {
  tracked.finger.screenPosition = WindowToScreen(windowPosition);
  tracked.finger.canvasPosition = UICanvas::ScreenToCanvas(windowPosition);
}

PointerEventData InputSystem::DataOf(const TrackedFinger& tracked) {
  return {tracked.finger.fingerId, tracked.finger.canvasPosition, tracked.finger.startCanvasPosition};
}

void InputSystem::HandleDown(int fingerId, Vec2 windowPosition) {
  // A finger that goes down twice without an up (a lost event) starts over.
  if (_fingers.count(fingerId) != 0) HandleUp(fingerId, windowPosition);
  // The cover takes the finger: the app sees neither it nor its moves and release.
  if (IsCovered(windowPosition)) return;
  TrackedFinger& tracked = _fingers[fingerId];
  tracked.finger.fingerId = fingerId;
  Track(tracked, windowPosition);
  tracked.finger.startScreenPosition = tracked.finger.screenPosition;
  tracked.finger.startCanvasPosition = tracked.finger.canvasPosition;
  tracked.finger.startRealtimeSeconds = _engine.GetTime().RealtimeSinceStartup();

  if (SceneObject* hit = HitTester::Raycast(_engine.Scenes(), tracked.finger.canvasPosition)) {
    tracked.pressedObject = hit->Weak();
    tracked.pressed = HitTester::FindPointerHandler(*hit);
  }
  // Copies, because a handler that calls Dispatch can erase this finger's entry and leave the
  // reference dangling.
  const Finger finger = tracked.finger;
  const PointerEventData data = DataOf(tracked);
  auto pressed = tracked.pressed;
  // The lock keeps the component alive during the call. It also fails when no handler was found,
  // as the owner is then empty, so a null handler is not called.
  if (auto alive = pressed.owner.lock()) pressed.handler->OnPointerDown(data);
  onFingerDown.Publish(finger);
}

void InputSystem::HandleMove(int fingerId, Vec2 windowPosition) {
  auto found = _fingers.find(fingerId);
  if (found == _fingers.end()) return;  // hovering mouse
  TrackedFinger& tracked = found->second;
  const Vec2 previous = tracked.finger.canvasPosition;
  Track(tracked, windowPosition);
  const Finger finger = tracked.finger;
  const PointerEventData data = DataOf(tracked);

  if (!tracked.dragging) {
    // Travel is measured from the touch-down point, so slow movement adds up. With the threshold
    // at 20, a travel of (12, 16) has length 20 and is still a press; (15, 20) has length 25 and
    // starts a drag. The first OnDrag gets the whole travel, later ones only the step since the
    // previous position.
    const Vec2 travel = tracked.finger.canvasPosition - tracked.finger.startCanvasPosition;
    auto origin = tracked.pressedObject.lock();
    if (origin && std::hypot(travel.x, travel.y) > dragThreshold) {
      auto drag = HitTester::FindDragHandler(*origin);
      if (drag) {
        tracked.dragging = true;
        tracked.drag = drag;
        // The press is cleared before its handler hears of the withdrawal; false tells it the
        // finger is not over it, so no click follows.
        auto pressed = std::exchange(tracked.pressed, {});
        if (auto alive = pressed.owner.lock()) pressed.handler->OnPointerUp(data, false);
        if (auto alive = drag.owner.lock()) {
          drag.handler->OnBeginDrag(data);
          drag.handler->OnDrag(data, travel);
        }
      }
    }
  } else if (auto alive = tracked.drag.owner.lock()) {
    tracked.drag.handler->OnDrag(data, tracked.finger.canvasPosition - previous);
  }
  onFingerMove.Publish(finger);
}

void InputSystem::HandleUp(int fingerId, Vec2 windowPosition) {
  auto found = _fingers.find(fingerId);
  // A finger taken by the cover has no entry, so its release ends here.
  if (found == _fingers.end()) return;
  const Vec2 previous = found->second.finger.canvasPosition;
  Track(found->second, windowPosition);
  // The entry is moved out and erased before any handler runs, so the finger no longer counts as
  // down even if a handler throws.
  TrackedFinger tracked = std::move(found->second);
  _fingers.erase(found);
  const PointerEventData data = DataOf(tracked);

  if (tracked.dragging) {
    if (auto alive = tracked.drag.owner.lock()) {
      const Vec2 delta = tracked.finger.canvasPosition - previous;
      // The release may lie away from the last move; that remaining step is delivered before the
      // drag ends.
      if (delta.x != 0 || delta.y != 0) tracked.drag.handler->OnDrag(data, delta);
      tracked.drag.handler->OnEndDrag(data);
    }
  } else if (auto alive = tracked.pressed.owner.lock()) {
    bool over = false;
    if (SceneObject* hit = HitTester::Raycast(_engine.Scenes(), tracked.finger.canvasPosition)) {
      // Handlers are compared, not objects: a press on one child of a button and a release on
      // another still count as over it when both lead up to the same handler.
      over = HitTester::FindPointerHandler(*hit).handler == tracked.pressed.handler;
    }
    tracked.pressed.handler->OnPointerUp(data, over);
  }
  onFingerUp.Publish(tracked.finger);
}

}  // namespace engine
