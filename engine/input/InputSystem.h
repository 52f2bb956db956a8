#pragma once
// The pointer layer: gathers touch, mouse and back-key events from the platform (or a script) and
// dispatches them in the Input phase of the next frame, in the order they came.
//
// - A finger down presses the pointer handler of the topmost object under it (a button, a toggle...).
// - Its release tells that handler whether the finger is still over it; over it, that is a click.
// - A finger that travels past dragThreshold over something with a drag handler above the pressed object
//   (a scrolling list) withdraws the press (no click) and drags instead.
// - onFingerDown / onFingerMove / onFingerUp report every finger wherever it is, for gestures (swipes).
// - The back key fires the back-button stream.
// A failure inside a handler is logged and does not stop the other events.
//
// One input system per engine; the platform (or a test) creates it and it detaches when destroyed, which
// must happen while its engine still exists.
// Posting is thread-safe; dispatching happens on the frame's thread.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/input/Finger.h"
#include "engine/input/HitTester.h"
#include "engine/input/PointerEvent.h"
#include "engine/messaging/Signal.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

class Engine;

class InputSystem {
 public:
  explicit InputSystem(Engine& engine);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The input system of the current engine, or null.
  static InputSystem* Current();

  // In canvas units.
  float dragThreshold = 20.0f;

  // Something drawn over the app that takes the fingers landing on it (a native ad): given a finger's
  // window position, true when it lands there. Such a finger reaches nothing of the app's, whether it
  // comes from a screen or a script.
  std::function<bool(Vec2 windowPosition)> coveredAt;
  // True when a finger at this window position would land on what covers the app.
  bool IsCovered(Vec2 windowPosition) const { return coveredAt && coveredAt(windowPosition); }

  OwnedSignal<InputSystem, const Finger&> onFingerDown;
  OwnedSignal<InputSystem, const Finger&> onFingerMove;
  OwnedSignal<InputSystem, const Finger&> onFingerUp;

  // Window pixels: origin top-left, y down.
  void Post(const PointerEvent& event);
  void PostPointerDown(int fingerId, Vec2 windowPosition) { Post({PointerEventType::Down, fingerId, windowPosition}); }
  void PostPointerMove(int fingerId, Vec2 windowPosition) { Post({PointerEventType::Move, fingerId, windowPosition}); }
  void PostPointerUp(int fingerId, Vec2 windowPosition) { Post({PointerEventType::Up, fingerId, windowPosition}); }
  void PostBackKey() { Post({PointerEventType::BackKey, 0, {}}); }

  // A tap (down and up) at the centre of the object's rectangle, as a script does it; false when the
  // object has no rectangle.
  bool PostTap(const SceneObject& object, int fingerId = 0);

  // Runs the queued events now; the Input phase calls it every frame.
  void Dispatch();

  std::size_t PendingCount() const;
  std::size_t FingersDown() const { return _fingers.size(); }

 private:
  struct TrackedFinger {
    Finger finger;
    FoundHandler<IPointerHandler> pressed;
    std::weak_ptr<SceneObject> pressedObject;
    FoundHandler<IDragHandler> drag;
    bool dragging = false;
  };

  void HandleDown(int fingerId, Vec2 windowPosition);
  void HandleMove(int fingerId, Vec2 windowPosition);
  void HandleUp(int fingerId, Vec2 windowPosition);
  void Track(TrackedFinger& tracked, Vec2 windowPosition);
  static PointerEventData DataOf(const TrackedFinger& tracked);

  Engine& _engine;
  int _phaseHandler = 0;
  mutable std::mutex _queueMutex;
  std::vector<PointerEvent> _queue;
  std::map<int, TrackedFinger> _fingers;
};

}  // namespace engine
