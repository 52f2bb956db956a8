// The object pool on the path of every shot: lending an effect and taking it back.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/media/SkeletalAnimation.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

// A warm pool of effects with an animation player each, lent under the muzzle and released: the cost of
// one round trip and its allocations (none once warm).
void BM_WarmPoolGetAndRelease(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Engine engine;
  engine.Scenes().RegisterScene("Bench", [] {});
  engine.Scenes().LoadScene("Bench");
  auto data = std::make_shared<engine::SkeletonData>();
  data->AddSkin("default", {{"flash", {"flash", nullptr}}});
  data->AddAnimation("play", {{{"flash", 0.05}}});
  engine::ObjectPool pool([&data](engine::SceneObject* parent) -> engine::SceneObject& {
    auto& object = engine::SceneObject::Create("Spark", parent);
    auto& player = object.AddComponent<engine::SkeletalAnimation>();
    player.skeletonData = data;
    player.animationName = "play";
    return object;
  });
  auto& muzzle = engine::SceneObject::Create("Muzzle");
  pool.Prewarm(8, &muzzle);
  // One trip first: the effect's first activation starts its components, which is done once per object.
  engine::SceneObject& first = pool.Get(&muzzle);
  engine.RunFrame();
  pool.Release(first);
  // Each effect is lent for a frame, as a shot's effect lives on screen: the frame runs outside the count
  // and the clock, the lending and the taking back inside.
  std::uint64_t tripAllocations = 0;
  std::int64_t trips = 0;
  for (auto _ : state) {
    std::uint64_t before = bench::AllocationCount();
    engine::SceneObject& spark = pool.Get(&muzzle);
    benchmark::DoNotOptimize(&spark);
    tripAllocations += bench::AllocationCount() - before;
    state.PauseTiming();
    engine.RunFrame();
    state.ResumeTiming();
    before = bench::AllocationCount();
    pool.Release(spark);
    tripAllocations += bench::AllocationCount() - before;
    ++trips;
  }
  state.counters["allocations_per_trip"] = static_cast<double>(tripAllocations) / static_cast<double>(trips);
}
BENCHMARK(BM_WarmPoolGetAndRelease);

}  // namespace
