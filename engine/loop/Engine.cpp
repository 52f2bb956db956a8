#include "engine/loop/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {
namespace {

// The engines alive now, oldest first; the newest is current. A list rather than a link to the previous
// engine, so engines may be destroyed in any order and the current one is never one already gone.
std::vector<Engine*> g_liveEngines;
Engine* g_current = nullptr;
std::uint64_t g_nextEngineId = 1;

// After a stall (a debugger, a dragged window) the real clock can jump; one frame never accounts for more
// than this, so timers do not fire in a burst.
constexpr double MAX_REAL_FRAME_SECONDS = 1.0 / 3.0;

}  // namespace

Engine::Engine(EngineOptions options)
    : _id(g_nextEngineId++),
      _clock(std::move(options.clock)),
      _frameSeconds(options.frameSeconds),
      _scenes(std::make_unique<SceneManager>()),
      _routines(std::make_unique<RoutineScheduler>()),
      _tasks(std::make_unique<TaskScheduler>()),
      _screenWidth(options.screenWidth),
      _screenHeight(options.screenHeight) {
  if (!_clock) {
    auto manual = std::make_shared<ManualClock>();
    _manualClock = manual.get();
    _clock = std::move(manual);
  }
  _lastClockSeconds = _clock->NowSeconds();
  _launchAddress = std::move(options.launchAddress);
  _dataDirectory = std::move(options.dataDirectory);
  g_liveEngines.push_back(this);
  g_current = this;
}

Engine::~Engine() {
  // This engine is current while it is taken down, even when a newer one is alive: its components and
  // services reach their own world from their destructors. Afterwards the current engine is the one that
  // was current before, or the newest left when that was this one.
  Engine* const previouslyCurrent = g_current;
  g_current = this;
  // Components hear OnDisabled / OnDestroyed while every facility is still there; then the suspended
  // routines and forgotten tasks are freed.
  _scenes->DestroyAll();
  _routines->Shutdown();
  _tasks->Shutdown();
  _scenes.reset();
  // Then the services, newest first.
  _subsystems.DestroyAll();
  std::erase(g_liveEngines, this);
  if (previouslyCurrent != this) {
    g_current = previouslyCurrent;
  } else {
    g_current = g_liveEngines.empty() ? nullptr : g_liveEngines.back();
  }
}

Engine& Engine::Current() {
  if (g_current == nullptr) {
    std::fputs("engine: no engine is running\n", stderr);
    std::abort();
  }
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

void Engine::SetScreenSize(int width, int height) {
  _screenWidth = width;
  _screenHeight = height;
}

int Engine::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
  int id = _nextHandlerId++;
  _phaseHandlers[static_cast<int>(phase)].push_back(
      {id, std::make_shared<const std::function<void()>>(std::move(handler))});
  return id;
}

void Engine::RemovePhaseHandler(int id) {
  for (auto& handlers : _phaseHandlers) {
    for (auto& entry : handlers) {
      if (entry.id == id) entry.handler.reset();  // dropped by the next walk; safe during a walk
    }
  }
}

void Engine::RunPhaseHandlers(FramePhase phase) {
  _phase = phase;
  auto& handlers = _phaseHandlers[static_cast<int>(phase)];
  const std::size_t count = handlers.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!handlers[i].handler || !*handlers[i].handler) continue;
    // The handler may add handlers and move the vector, or remove itself: hold it while it runs.
    const auto handler = handlers[i].handler;
    (*handler)();
  }
  std::erase_if(handlers, [](const PhaseHandler& entry) { return !entry.handler; });
}

void Engine::RunFrame() {
  if (_manualClock != nullptr) _manualClock->Advance(_frameSeconds);
  double now = _clock->NowSeconds();
  double delta = now - _lastClockSeconds;
  _lastClockSeconds = now;
  if (_manualClock == nullptr) delta = std::clamp(delta, 0.0, MAX_REAL_FRAME_SECONDS);
  _time.BeginFrame(delta);

  _inFrame = true;
  RunPhaseHandlers(FramePhase::Input);
  _phase = FramePhase::NativeCallbacks;
  _nativeCallbacks.Drain();
  RunPhaseHandlers(FramePhase::NativeCallbacks);
  _phase = FramePhase::Components;
  RunComponents();
  RunPhaseHandlers(FramePhase::Components);
  _phase = FramePhase::Routines;
  _routines->Tick(_time);
  RunPhaseHandlers(FramePhase::Routines);
  _phase = FramePhase::Tasks;
  _tasks->RunDue(_time);
  RunPhaseHandlers(FramePhase::Tasks);
  RunPhaseHandlers(FramePhase::Tweens);
  _phase = FramePhase::Destroy;
  RunDestroys();
  _scenes->RunPendingLoad();
  RunPhaseHandlers(FramePhase::Destroy);
  _inFrame = false;
  RunPhaseHandlers(FramePhase::Render);
  _phase = FramePhase::Input;
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

void Engine::RunFor(double seconds) {
  if (seconds <= 0) return;
  // Rounded to the nearest whole frame, so RunFor(1.0) at 60 fps is exactly 60 frames.
  const double wanted = std::round(seconds / _frameSeconds);
  if (!(wanted <= static_cast<double>(std::numeric_limits<int>::max()))) {
    throw ArgumentError("Engine::RunFor: " + std::to_string(seconds) + " seconds is more frames than a run can count",
                        "seconds");
  }
  auto frames = static_cast<int>(wanted);
  RunFrames(std::max(frames, 1));
}

void Engine::RegisterEnabled(Component& component) {
  component._activeIndex = static_cast<int>(_enabled.size());
  _enabled.push_back(&component);
  if (!component._started) _pendingStart.push_back(component.weak_from_this());
}

void Engine::UnregisterEnabled(Component& component) {
  if (component._activeIndex < 0) return;
  _enabled[static_cast<std::size_t>(component._activeIndex)] = nullptr;
  component._activeIndex = -1;
  ++_enabledHoles;
}

void Engine::CompactEnabled() {
  if (_enabledHoles == 0) return;
  std::size_t write = 0;
  for (Component* component : _enabled) {
    if (component == nullptr) continue;
    component->_activeIndex = static_cast<int>(write);
    _enabled[write++] = component;
  }
  _enabled.resize(write);
  _enabledHoles = 0;
}

void Engine::RunComponents() {
  CompactEnabled();
  // Starts first: a component enabled during this walk starts on the next frame.
  if (!_pendingStart.empty()) {
    // Swapped with a second list rather than moved out, so both keep their room and a frame that enables a
    // few components (a shot's flare) allocates nothing for the bookkeeping.
    _startingNow.swap(_pendingStart);
    for (auto& weak : _startingNow) {
      if (auto component = weak.lock()) component->RunStart();
    }
    _startingNow.clear();
  }
  // By index over the count at the start: components enabled meanwhile are appended and wait for the next
  // frame; disabled ones leave a hole (null) instead of moving the others.
  const std::size_t count = _enabled.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = _enabled[i];
    if (component == nullptr || !component->_started) continue;
    component->RunFrame();
  }
}

void Engine::RequestDestroy(std::shared_ptr<SceneObject> object) { _destroyObjects.push_back(std::move(object)); }

void Engine::RequestDestroy(std::shared_ptr<Component> component) {
  _destroyComponents.push_back(std::move(component));
}

void Engine::RunDestroys() {
  // OnDestroyed may destroy more; keep going until nothing is left, within reason.
  for (int round = 0; round < 64 && (!_destroyObjects.empty() || !_destroyComponents.empty()); ++round) {
    auto components = std::move(_destroyComponents);
    _destroyComponents.clear();
    for (auto& component : components) {
      component->RunDestroyed();
      if (SceneObject* owner = component->_owner) {
        std::erase(owner->_components, component);
      }
    }
    auto objects = std::move(_destroyObjects);
    _destroyObjects.clear();
    for (auto& object : objects) object->FinishDestroy();
  }
}

void Engine::SetPaused(bool paused) {
  _paused = paused;
  CompactEnabled();
  auto enabled = _enabled;
  std::vector<std::weak_ptr<Component>> targets;
  targets.reserve(enabled.size());
  for (Component* component : enabled) {
    if (component != nullptr) targets.push_back(component->weak_from_this());
  }
  for (auto& weak : targets) {
    if (auto component = weak.lock()) component->RunAppPause(paused);
  }
}

}  // namespace engine
