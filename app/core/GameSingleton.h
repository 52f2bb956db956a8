#pragma once
// The composition root: a persistent single-instance component in the launch scene that composes the
// services in their fixed order when it is created, fixes the frame settings, caches the screen ratio,
// and holds the few flags and references that several subsystems share.

#include <functional>
#include <memory>

#include "app/core/PersistentSingleton.h"
#include "app/sdk/IPelkoBridge.h"
#include "engine/messaging/ObservableValue.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

class GameSingleton : public PersistentSingleton<GameSingleton> {
 public:
  // The scheduler of the timed loading screen and the broken-screen effect; set in the scene (the
  // engine's own scheduler when the scene sets none).
  engine::RoutineScheduler* timing = nullptr;

  bool InGameView = false;
  std::weak_ptr<engine::SceneObject> EffectCamera;
  std::weak_ptr<engine::SceneObject> GunCamera;
  bool IsPreloadInterAds = false;
  bool PendingShowNativeAfterInter = false;
  engine::ObservableValue<bool> IsShowingFullScreen{false};

  // How InitServices makes the native bridge: the platform sets this on the engine before the launch scene
  // loads (the JNI bridge on a phone, the simulated library on the desktop and in tests).
  using BridgeFactory = std::function<std::shared_ptr<IPelkoBridge>()>;
  static void SetBridgeFactory(BridgeFactory factory);
  static std::shared_ptr<IPelkoBridge> CreateBridge();

  IPelkoBridge& NativeBridge() const { return *_nativeBridge; }
  bool HasNativeBridge() const { return _nativeBridge != nullptr; }
  // For services that keep the bridge (the ads helper is created with it).
  std::shared_ptr<IPelkoBridge> NativeBridgeShared() const { return _nativeBridge; }
  engine::RoutineScheduler& GameTiming() const;
  float ScreenRatio() const { return _screenRatioCache; }

  void InitServices();
  // Writes the analytics end-of-session snapshot that the next launch sends as "end_session".
  static void PersistEndSessionSnapshotForNextLaunch();
  void DisableXCamera();
  void EnableXCamera();

 protected:
  void OnSingletonCreated() override;
  void OnAppPause(bool paused) override;

 private:
  std::shared_ptr<IPelkoBridge> _nativeBridge;
  float _screenRatioCache = 0.0f;
};

}  // namespace quelmar
