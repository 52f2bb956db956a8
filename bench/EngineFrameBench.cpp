// The cost of the frame loop and of message delivery.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/core/ServiceLocator.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Notifications.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/loop/Engine.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SoundManager.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/messaging/EventRouter.h"
#include "engine/messaging/MessageHub.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/PopupDatabase.h"

namespace {

// Does almost no work per frame, so the measured time is mainly the engine's cost of calling
// components.
struct Spinner : engine::Component {
  float angle = 0;
  void OnFrame() override { angle += 1.0f; }
};

// Never finishes, so the number of live routines stays constant for the whole run, and the long
// delay keeps resumptions rare.
engine::Routine LongWait() {
  while (true) co_await engine::WaitForSeconds(1000.0);
}

// One frame with 1,000 live components (100 objects of 10) and 100 routines waiting on a timer.
void BM_FrameWithThousandComponentsAndHundredRoutines(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Engine engine;
  // The scene has to be registered under its name before LoadScene can ask for it. Its builder
  // makes 100 objects with 10 spinners each, 1,000 components in all.
  engine.Scenes().RegisterScene("Bench", [] {
    for (int i = 0; i < 100; ++i) {
      auto& object = engine::SceneObject::Create("object");
      for (int j = 0; j < 10; ++j) object.AddComponent<Spinner>();
    }
  });
  engine.Scenes().LoadScene("Bench");
  for (int i = 0; i < 100; ++i) engine.Routines().Run(LongWait());
  // One frame runs untimed first, so work done only on the first frame after loading stays out of
  // the result.
  engine.RunFrame();
  for (auto _ : state) engine.RunFrame();
  // These counts are read back from the engine, so the output shows the load that was really
  // present, not the one intended.
  state.counters["components"] = static_cast<double>(engine.EnabledComponentCount());
  state.counters["routines"] = static_cast<double>(engine.Routines().Count());
}
BENCHMARK(BM_FrameWithThousandComponentsAndHundredRoutines);

// A minimal message: its int payload lets a subscriber do visible work at next to no cost.
struct Ping {
  int value;
};

// Making an engine, reaching every one of its services once (each is made on first use) and destroying it
// all again: the price of a fresh world, which every test pays.
void BM_EngineWithAllServices(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  for (auto _ : state) {
    // Declared inside the loop, so construction and destruction both fall within the timed
    // iteration. The services reached below must therefore be made anew each time.
    engine::Engine engine;
    benchmark::DoNotOptimize(&engine::SoundManager::Instance());
    benchmark::DoNotOptimize(&engine::HapticsPlayer::Instance());
    benchmark::DoNotOptimize(engine::Tween::ActiveCount());
    benchmark::DoNotOptimize(&engine::PopupDatabase::Instance());
    benchmark::DoNotOptimize(engine::LocalizationManager::CurrentLanguageCode());
    benchmark::DoNotOptimize(engine::BackButton::DisableLevel());
    // The channel is reached by publishing to it; nothing in this benchmark subscribes, so no
    // handler's work is added to the time.
    engine::BroadcastChannel::Publish(Ping{1});
    benchmark::DoNotOptimize(&engine::EventRouter::Default());
    benchmark::DoNotOptimize(engine::Device::GetClipboardText());
    benchmark::DoNotOptimize(&engine::Notifications::Scheduler());
    benchmark::DoNotOptimize(engine::AssetCatalogue::CurrentShared());
    benchmark::DoNotOptimize(&quelmar::ServiceLocator::Instance());
  }
}
BENCHMARK(BM_EngineWithAllServices)->Unit(benchmark::kMicrosecond);

// Publishing one message on the hub to 10 subscribers.
void BM_PublishToTenSubscribers(benchmark::State& state) {
  // Declared before the subscriptions, as is sum, so on leaving the function the subscriptions are
  // destroyed first, while the hub and the captured sum still exist.
  engine::MessageHub hub;
  engine::IMessageHub& face = hub;
  int sum = 0;
  std::vector<engine::Subscription> subscriptions;
  for (int i = 0; i < 10; ++i) {
    // The returned subscriptions are kept in the vector so that they last through the timed loop.
    subscriptions.push_back(face.Subscribe<Ping>([&sum](const Ping& ping) { sum += ping.value; }));
  }
  for (auto _ : state) {
    // Each publish reaches ten handlers that each add 1, so sum grows by 10 an iteration; passing
    // it to DoNotOptimize keeps those additions from being removed.
    face.Publish(Ping{1});
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PublishToTenSubscribers);

}  // namespace
