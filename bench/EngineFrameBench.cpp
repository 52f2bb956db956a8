// The cost of the frame loop and of message delivery.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/messaging/MessageHub.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void OnFrame() override { angle += 1.0f; }
};

engine::Routine LongWait() {
  while (true) co_await engine::WaitForSeconds(1000.0);
}

// One frame with 1,000 live components (100 objects of 10) and 100 routines waiting on a timer.
void BM_FrameWithThousandComponentsAndHundredRoutines(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Engine engine;
  engine.Scenes().RegisterScene("Bench", [] {
    for (int i = 0; i < 100; ++i) {
      auto& object = engine::SceneObject::Create("object");
      for (int j = 0; j < 10; ++j) object.AddComponent<Spinner>();
    }
  });
  engine.Scenes().LoadScene("Bench");
  for (int i = 0; i < 100; ++i) engine.Routines().Run(LongWait());
  engine.RunFrame();
  for (auto _ : state) engine.RunFrame();
  state.counters["components"] = static_cast<double>(engine.EnabledComponentCount());
  state.counters["routines"] = static_cast<double>(engine.Routines().Count());
}
BENCHMARK(BM_FrameWithThousandComponentsAndHundredRoutines);

struct Ping {
  int value;
};

// Publishing one message on the hub to 10 subscribers.
void BM_PublishToTenSubscribers(benchmark::State& state) {
  engine::MessageHub hub;
  engine::IMessageHub& face = hub;
  int sum = 0;
  std::vector<engine::Subscription> subscriptions;
  for (int i = 0; i < 10; ++i) {
    subscriptions.push_back(face.Subscribe<Ping>([&sum](const Ping& ping) { sum += ping.value; }));
  }
  for (auto _ : state) {
    face.Publish(Ping{1});
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PublishToTenSubscribers);

}  // namespace
