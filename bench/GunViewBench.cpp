// The gun screen held in Auto: the cost of one frame of our code (the view, the gun, its recoil tweens,
// flares and routines; no drawing), and the allocations one shot makes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/AllocationCounter.h"

#include "app/assets/AddressableLoader.h"
#include "app/assets/AssetGroup.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/core/SoundType.h"
#include "app/modes/gun/GunGameViewController.h"
#include "app/sdk/AdsHelper.h"
#include "app/sdk/PelkoSdkHelper.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "app/views/BaseCustomUIView.h"
#include "app/views/SimpleViewController.h"
#include "content/ContentRegistry.h"
#include "content/config/RemoteConfigDefaults.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/media/SkeletalAnimation.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppStorage.h"
#include "engine/ui/PopupDatabase.h"

namespace {

std::shared_ptr<engine::SceneTemplate> LoadTemplate(engine::Engine& engine, const std::string& address) {
  auto task =
      quelmar::AddressableLoader::LoadAssetAsync<engine::SceneTemplate>(address, quelmar::AssetGroup::UI_Common);
  while (!task.IsCompleted()) engine.RunFrame();
  return task.Result();
}

// The app as the headless runner composes it, with the gun view loaded and gun 9 (a light machine gun of
// 100 rounds, 0.1 s apart) open in Auto, its trigger held.
class GunScreen {
 public:
  GunScreen() {
    engine::Log::SetConsoleOutput(false);
    engine::Log::SetAllSwitches(false);
    const auto data = std::filesystem::temp_directory_path() / "quelmar-gun-bench";
    std::filesystem::remove_all(data);
    engine::AppStorage::OpenIn(engine, data);
    sim = quelmar::SimulatedNativeLibrary::Create(engine);
    sim->LoadRemoteConfigDefaults(content::RemoteConfigDefaultsPath());
    quelmar::GameSingleton::SetBridgeFactory([library = sim] { return library; });
    content::RegisterAll(engine, {});
    engine.Scenes().RegisterScene("Bench", [] {
      engine::SceneObject::Create("GameSingleton").AddComponent<quelmar::GameSingleton>();
      engine::SceneObject::Create("PelkoSdkHelper").AddComponent<quelmar::PelkoSdkHelper>();
    });
    engine.Scenes().LoadScene("Bench");
    auto& root = quelmar::GameSingleton::Instance();
    quelmar::ServiceLocator::Instance().Register<quelmar::AdsHelper>(
        std::make_shared<quelmar::AdsHelper>(root.NativeBridgeShared()));
    auto viewTemplate = LoadTemplate(engine, "Views/GunGameView");
    engine::SceneObject& object = viewTemplate->Instantiate(nullptr);
    auto* view = object.GetComponent<quelmar::BaseCustomUIView>();
    quelmar::ServiceLocator::Instance().Resolve<quelmar::SimpleViewController>().ViewRegister(
        std::string(view->ViewId()), *view);
    object.SetActive(true);
    controller = object.GetComponent<quelmar::GunGameViewController>();
    quelmar::SoundConfig config;
    config.id = 8;
    config.type = quelmar::SoundType::GUN;
    controller->Init(config);
    view->Show();
    engine.RunFor(1.0);
    auto toggle = controller->arrButton[static_cast<std::size_t>(quelmar::FireMode::Auto)].lock();
    toggle->PointerDown();
    toggle->PointerUp(true);
    engine.RunFor(1.2);  // the flares of anything earlier are gone
    Press();
  }
  void Press() { controller->fireAera.lock()->PointerDown(); }
  void Release() { controller->fireAera.lock()->PointerUp(true); }
  quelmar::GunController& Gun() { return *controller->LoadedGun(); }

  // Refills the magazine off the clock and takes hold of the trigger again.
  void Refill() {
    Release();
    controller->OnClickReload();
    engine.RunFor(3.2);
    Press();
  }

  engine::Engine engine;
  std::shared_ptr<quelmar::SimulatedNativeLibrary> sim;
  quelmar::GunGameViewController* controller = nullptr;
};

void BM_GunViewFrameAutoHeld(benchmark::State& state) {
  GunScreen screen;
  long shots = 0;
  for (auto _ : state) {
    const int before = screen.Gun().CurrentAmmo();
    screen.engine.RunFrame();
    shots += before - screen.Gun().CurrentAmmo();
    if (screen.Gun().CurrentAmmo() < 3) {
      state.PauseTiming();
      screen.Refill();
      state.ResumeTiming();
    }
  }
  state.counters["shots_per_frame"] =
      benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GunViewFrameAutoHeld);

// Allocations of a frame that fires a shot, and of the flare instance alone (what the shot makes new).
void BM_GunShotAllocations(benchmark::State& state) {
  GunScreen screen;
  long shotFrames = 0;
  long shotAllocations = 0;
  long quietFrames = 0;
  long quietAllocations = 0;
  for (auto _ : state) {
    const int before = screen.Gun().CurrentAmmo();
    const std::uint64_t start = bench::AllocationCount();
    screen.engine.RunFrame();
    const auto made = static_cast<long>(bench::AllocationCount() - start);
    if (screen.Gun().CurrentAmmo() < before) {
      ++shotFrames;
      shotAllocations += made;
    } else {
      ++quietFrames;
      quietAllocations += made;
    }
    if (screen.Gun().CurrentAmmo() < 3) {
      state.PauseTiming();
      screen.Refill();
      state.ResumeTiming();
    }
  }
  // The flare as a shot makes it: under the gun's anchor, enabled, skinned and playing. The second of two,
  // as in the loop above, where the engine's lists have long had their room.
  auto flare = LoadTemplate(screen.engine, quelmar::GunController::FLARE_TEMPLATE_ADDRESS);
  auto anchor = screen.Gun().flashFxPosition.lock();
  double flareAllocations = 0.0;
  for (int round = 0; round < 2; ++round) {
    const std::uint64_t start = bench::AllocationCount();
    engine::SceneObject& instance = flare->Instantiate(anchor.get());
    instance.SetActive(true);
    if (auto* animation = instance.GetComponent<engine::SkeletalAnimation>()) {
      animation->SetSkin("skin9");
      animation->Play("play", false);
    }
    flareAllocations = static_cast<double>(bench::AllocationCount() - start);
    instance.Destroy();
    screen.engine.RunFrame();
  }
  const double perShot = shotFrames > 0 ? static_cast<double>(shotAllocations) / static_cast<double>(shotFrames) : 0.0;
  state.counters["allocs_per_shot_frame"] = perShot;
  state.counters["allocs_per_quiet_frame"] =
      quietFrames > 0 ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
  state.counters["allocs_flare_instance"] = flareAllocations;
  // What a shot costs beyond the frame it lands in and its flare: the goal is 0.
  state.counters["allocs_beyond_flare"] = perShot - state.counters["allocs_per_quiet_frame"] - flareAllocations;
}
BENCHMARK(BM_GunShotAllocations)->Iterations(2000);

}  // namespace
