/*
 * Builds the app's shared state when the singleton component is created. The native bridge comes
 * first, then the services, which go into the ServiceLocator in a fixed order, then the screen
 * ratio and frame settings, and last the analytics session, which needs its helper registered.
 * Later, an app pause resolves that same helper to write the end-of-session snapshot. The bridge
 * factory lives on the current engine, so it has to be set before creation runs.
 */
#include "app/core/GameSingleton.h"

#include "app/assets/AssetLoader.h"
#include "app/core/GameConstants.h"
#include "app/core/ServiceLocator.h"
#include "app/modes/common/BgDatacontroller.h"
#include "app/modes/common/GameViewController.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "app/services/notifications/AndroidNotificationHelper.h"
#include "app/services/settings/ItemDataController.h"
#include "app/services/settings/SettingController.h"
#include "app/views/SimpleViewController.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/messaging/MessageHub.h"

namespace quelmar {

namespace {

// The current engine's factory.
struct BridgeFactorySlot {
  GameSingleton::BridgeFactory factory;
};

}  // namespace

// Replaces any earlier factory of the current engine. InitServices calls the factory once and
// keeps the result, so setting another one afterwards leaves the existing bridge as it is.
void GameSingleton::SetBridgeFactory(BridgeFactory factory) {
  engine::Engine::Current().Subsystem<BridgeFactorySlot>().factory = std::move(factory);
}

std::shared_ptr<IPelkoBridge> GameSingleton::CreateBridge() {
  const BridgeFactory& factory = engine::Engine::Current().Subsystem<BridgeFactorySlot>().factory;
  // Calling an empty std::function would throw std::bad_function_call, so a missing factory gives
  // a null bridge instead. Check HasNativeBridge() before NativeBridge(), which dereferences the
  // pointer.
  if (!factory) {
    engine::EngineLog::Error("No native bridge factory is set; the app runs without a native library.");
    return nullptr;
  }
  return factory();
}

engine::RoutineScheduler& GameSingleton::GameTiming() const {
  return timing != nullptr ? *timing : engine::Engine::Current().Routines();
}

void GameSingleton::OnSingletonCreated() {
  InitServices();
  auto& engine = GetEngine();
  // Width over height, so a portrait screen gives less than 1: 1080 by 1920 is 0.5625. The casts
  // keep integer division from cutting that to 0.
  _screenRatioCache = static_cast<float>(engine.ScreenWidth()) / static_cast<float>(engine.ScreenHeight());
  engine.SetTargetFrameRate(60);
  engine.SetVSyncCount(0);
  ServiceLocator::Instance().Resolve<AnalyticHelper>().StartAnalyticsSession();
}

void GameSingleton::InitServices() {
  engine::Log::SetSwitches({GameConstants::SHOW_LOG, GameConstants::SHOW_LOG, GameConstants::SHOW_LOG});
  engine::EngineLog::Info("Begin InitServices 11111111");

  // Made before the services because AnalyticHelper takes it in its constructor; it may be null.
  _nativeBridge = CreateBridge();

  auto& services = ServiceLocator::Instance();
  // Order matters: later constructors resolve the earlier services.
  services.Register<engine::IMessageHub>(std::make_shared<engine::MessageHub>());
  services.Register<AnalyticHelper>(std::make_shared<AnalyticHelper>(_nativeBridge));
  services.Register<SettingController>(std::make_shared<SettingController>());
  services.Register<AnalyticDataController>(std::make_shared<AnalyticDataController>());
  services.Register<ItemDataController>(std::make_shared<ItemDataController>());
  services.Register<BgDatacontroller>(std::make_shared<BgDatacontroller>());
  services.Register<AssetLoader>(std::make_shared<AssetLoader>());
  services.Register<SimpleViewController>(std::make_shared<SimpleViewController>());
  services.Register<AndroidNotificationHelper>(std::make_shared<AndroidNotificationHelper>());
  GameViewController::RegisterOpeningSteps();

  engine::EngineLog::Info("Complete InitServices");
}

void GameSingleton::OnAppPause(bool paused) {
  // Only entering the pause writes the snapshot; resuming does nothing.
  if (paused) PersistEndSessionSnapshotForNextLaunch();
}

void GameSingleton::PersistEndSessionSnapshotForNextLaunch() {
  try {
    ServiceLocator::Instance().Resolve<AnalyticHelper>().PersistEndSessionSnapshotToDisk();
  } catch (const engine::ArgumentError&) {
    // A snapshot that cannot be written this time is written again at the next play or pause.
  }
}

void GameSingleton::DisableXCamera() {
  // Locking skips a camera that was never set or no longer exists, and each camera is handled
  // independently of the other.
  if (auto camera = EffectCamera.lock()) camera->SetActive(false);
  if (auto camera = GunCamera.lock()) camera->SetActive(false);
}

void GameSingleton::EnableXCamera() {
  if (auto camera = EffectCamera.lock()) camera->SetActive(true);
  if (auto camera = GunCamera.lock()) camera->SetActive(true);
}

}  // namespace quelmar
