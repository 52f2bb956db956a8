#pragma once
// The engine instance: clock, frame time, scenes, the schedulers of routines and tasks, the frame loop in
// the order of FramePhase, and the services of its world (sound, popups, localization, the broadcast
// channel, the app's service registry...), each made on first use and destroyed with the engine. One
// engine is current at a time (the app's, or a test's); facilities that are called as free functions or
// through static faces (delays, routines, SoundManager::Instance()) reach it through Current(). A new
// engine is a fresh world: nothing of an earlier one's services is seen through it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/FramePhase.h"
#include "engine/loop/NativeCallbackQueue.h"
#include "engine/loop/SubsystemRegistry.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

class Component;
class SceneManager;
class SceneObject;
class RoutineScheduler;
class TaskScheduler;

struct EngineOptions {
  // Null: a manual clock advanced by frameSeconds each frame (tests, headless runner).
  std::shared_ptr<Clock> clock;
  double frameSeconds = 1.0 / 60.0;
  int screenWidth = 1080;
  int screenHeight = 2340;
  // The address the app was opened through (a deep link), empty for an ordinary launch.
  std::string launchAddress;
  // Where saves and preferences live (AppStorage); empty: a per-process temporary directory.
  std::filesystem::path dataDirectory;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The current engine: the newest one alive. Fails hard if there is none (a programming error).
  static Engine& Current();
  static Engine* TryCurrent();
  // Unique for the life of the process, even when a later engine reuses an earlier one's address.
  std::uint64_t Id() const { return _id; }

  Time& GetTime() { return _time; }
  const Time& GetTime() const { return _time; }
  SceneManager& Scenes() { return *_scenes; }
  RoutineScheduler& Routines() { return *_routines; }
  TaskScheduler& Tasks() { return *_tasks; }
  Clock& GetClock() { return *_clock; }
  // Callbacks of the native library, drained in the native-callbacks phase of every frame.
  NativeCallbackQueue& NativeCallbacks() { return _nativeCallbacks; }
  bool UsesManualClock() const { return _manualClock != nullptr; }

  // This engine's service of type T, made on first use (see SubsystemRegistry).
  template <typename T>
  T& Subsystem() {
    return _subsystems.Get<T>();
  }
  template <typename T>
  T* TrySubsystem() const noexcept {
    return _subsystems.TryGet<T>();
  }
  SubsystemRegistry& Subsystems() { return _subsystems; }

  // Runs one frame. On the manual clock the clock first advances by the frame time.
  void RunFrame();
  void RunFrames(int count);
  // Runs as many frames as fit in `seconds` of manual-clock time (at least one when seconds > 0). Throws
  // ArgumentError, running nothing, when that is more frames than an int counts.
  void RunFor(double seconds);
  bool InFrame() const { return _inFrame; }
  FramePhase CurrentPhase() const { return _phase; }
  double FrameSeconds() const { return _frameSeconds; }

  // Adds work to a phase (input, native callbacks, tweens, render...). Handlers of one phase run in the
  // order they were added. The returned id removes the handler.
  int AddPhaseHandler(FramePhase phase, std::function<void()> handler);
  void RemovePhaseHandler(int id);

  // The app goes to the background (true) or comes back (false): every active component hears it.
  void SetPaused(bool paused);
  bool IsPaused() const { return _paused; }

  // The address the app was opened through, empty for an ordinary launch.
  const std::string& LaunchAddress() const { return _launchAddress; }
  void SetLaunchAddress(std::string address) { _launchAddress = std::move(address); }
  // Where this engine's saves and preferences live (EngineOptions::dataDirectory).
  const std::filesystem::path& DataDirectory() const { return _dataDirectory; }

  int ScreenWidth() const { return _screenWidth; }
  int ScreenHeight() const { return _screenHeight; }
  void SetScreenSize(int width, int height);
  int TargetFrameRate() const { return _targetFrameRate; }
  void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
  int VSyncCount() const { return _vSyncCount; }
  void SetVSyncCount(int count) { _vSyncCount = count; }

  // Engine-internal bookkeeping, called by scene objects and components.
  void RegisterEnabled(Component& component);
  void UnregisterEnabled(Component& component);
  void RequestDestroy(std::shared_ptr<SceneObject> object);
  void RequestDestroy(std::shared_ptr<Component> component);
  std::size_t EnabledComponentCount() const { return _enabled.size() - _enabledHoles; }

 private:
  struct PhaseHandler {
    int id;
    // Shared so a walk can hold the one it calls without copying it: a copy of a function with captures
    // would allocate every frame.
    std::shared_ptr<const std::function<void()>> handler;
  };

  void RunComponents();
  void RunDestroys();
  void RunPhaseHandlers(FramePhase phase);
  void CompactEnabled();

  std::uint64_t _id;
  std::shared_ptr<Clock> _clock;
  ManualClock* _manualClock = nullptr;
  std::string _launchAddress;
  std::filesystem::path _dataDirectory;
  double _frameSeconds;
  double _lastClockSeconds = 0.0;
  Time _time;
  std::unique_ptr<SceneManager> _scenes;
  std::unique_ptr<RoutineScheduler> _routines;
  std::unique_ptr<TaskScheduler> _tasks;
  NativeCallbackQueue _nativeCallbacks;
  // Emptied by the destructor once the scenes are gone and the schedulers shut down, while this engine is
  // still current: a service's destructor may still reach the engine and the services made before it.
  SubsystemRegistry _subsystems{*this};

  std::vector<Component*> _enabled;
  std::size_t _enabledHoles = 0;
  std::vector<std::weak_ptr<Component>> _pendingStart;
  std::vector<std::weak_ptr<Component>> _startingNow;
  std::vector<std::shared_ptr<SceneObject>> _destroyObjects;
  std::vector<std::shared_ptr<Component>> _destroyComponents;

  std::vector<PhaseHandler> _phaseHandlers[FRAME_PHASE_COUNT];
  int _nextHandlerId = 1;
  bool _inFrame = false;
  FramePhase _phase = FramePhase::Input;
  bool _paused = false;
  int _screenWidth;
  int _screenHeight;
  int _targetFrameRate = -1;
  int _vSyncCount = 1;
};

}  // namespace engine
