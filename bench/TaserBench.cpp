// The stun gun screen while its trigger is held: the cost of one frame (the tick loop, the flash fade,
// the crackling arcs, the strip and everything else the screen has in the scene), and the allocations of
// one tick (vibration, torch, flash), which must be none.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/assets/AddressableLoader.h"
#include "app/assets/AssetLoader.h"
#include "app/core/ServiceLocator.h"
#include "app/home/GameViewInitializers.h"
#include "app/modes/taser/TaserGameView.h"
#include "bench/AllocationCounter.h"
#include "content/views/TaserTemplates.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/CatalogueFolder.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SoundManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/UnobservedFailures.h"

namespace {

// The screen as the app makes it, on the manual clock, with its first taser loaded and the trigger held.
// No native library is attached: the torch pulse is the library's cost, not the screen's.
class HeldTaser {
 public:
  HeldTaser() : _assets(engine::CatalogueFolder::Temporary("quelmar-taser-bench")) {
    engine::Log::SetConsoleOutput(false);
    _engine.Scenes().RegisterScene("Bench", [] {});
    _engine.Scenes().LoadScene("Bench");
    _assets.WriteFile("sounds/zap.wav");
    _assets.AddSound(quelmar::TaserGameView::ZapSoundAddress(0), "sounds/zap.wav", 2.0);
    // The strip's label material, so the strip fills its cells as on the phone.
    _assets.WriteFile("fonts/font.ttf");
    _assets.AddFont(std::string(quelmar::GameplaySelectItemScroller::FontMaterialAddress(quelmar::ModeType::StunGun)),
                    "fonts/font.ttf", 64);
    _catalogue = _assets.Open();
    engine::AssetCatalogue::SetCurrent(_catalogue);
    content::RegisterTaserTemplates(*_catalogue);
    quelmar::ServiceLocator::Instance().Register<quelmar::AssetLoader>(std::make_shared<quelmar::AssetLoader>());

    auto& object = engine::SceneObject::Create("TaserGameView");
    object.SetActive(false);
    content::BuildTaserGameView(object);
    object.SetActive(true);
    view = object.GetComponent<quelmar::TaserGameView>();
    view->Init(0);
    _engine.RunFrames(10);
    engine::UnobservedFailures::Take();
    Hold();
  }
  ~HeldTaser() {
    view->OnTriggerUp();
    quelmar::ServiceLocator::Instance().ClearForTests();
    quelmar::GameViewInitializers::ResetForTests();
    quelmar::AddressableLoader::ResetForTests();
    engine::AssetCatalogue::SetCurrent(nullptr);
    engine::SoundManager::Instance().ResetForTests();
    engine::HapticsPlayer::Instance().ResetForTests();
  }

  // A fresh store and a fresh press: the energy lasts 900 frames.
  void Hold() {
    view->OnTriggerUp();
    view->Recharge(false);
    view->OnTriggerDown();
  }
  void RunFrame() { _engine.RunFrame(); }

  quelmar::TaserGameView* view = nullptr;

 private:
  engine::Engine _engine;
  engine::CatalogueFolder _assets;
  std::shared_ptr<engine::AssetCatalogue> _catalogue;
};

void BM_TaserViewFrameWhileHeld(benchmark::State& state) {
  HeldTaser taser;
  int frames = 0;
  for (auto _ : state) {
    if (++frames == 800) {
      state.PauseTiming();
      taser.Hold();
      frames = 0;
      state.ResumeTiming();
    }
    taser.RunFrame();
  }
  if (!taser.view->IsHold()) state.SkipWithError("the trigger was not held");
  state.counters["enabled_components"] = static_cast<double>(engine::Engine::Current().EnabledComponentCount());
}
BENCHMARK(BM_TaserViewFrameWhileHeld);

void BM_TaserTick(benchmark::State& state) {
  HeldTaser taser;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    taser.view->OnTick();
    allocations += bench::AllocationCount() - before;
  }
  state.counters["allocations_per_tick"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  if (allocations != 0) state.SkipWithError("a tick allocated");
}
BENCHMARK(BM_TaserTick);

}  // namespace
