// The cost of stepping tweens: many value tweens at once, and sequences of several steps.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"

namespace {

void MakeEngineScene(engine::Engine& engine) {
  engine.Scenes().RegisterScene("Bench", [] {});
  engine.Scenes().LoadScene("Bench");
}

// One frame with 1,000 endless yoyo tweens of a float.
void BM_FrameWithThousandTweens(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Engine engine;
  MakeEngineScene(engine);
  std::vector<float> values(1000, 0.0f);
  for (auto& value : values) {
    engine::Tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.5)
        .SetLoops(engine::INFINITE_LOOPS, engine::LoopType::Yoyo);
  }
  engine.RunFrame();
  for (auto _ : state) {
    engine.RunFrame();
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["tweens"] = static_cast<double>(engine::Tween::ActiveCount());
}
BENCHMARK(BM_FrameWithThousandTweens);

// One frame with 100 endless sequences of three steps each, shaped like a gun's recoil.
void BM_FrameWithHundredSequences(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Engine engine;
  MakeEngineScene(engine);
  std::vector<engine::Vec3> positions(100);
  for (auto& position : positions) {
    auto get = [&position] { return position; };
    auto set = [&position](engine::Vec3 v) { position = v; };
    engine::Tween::Sequence()
        .Append(engine::Tween::Punch(get, set, {0, 0, -0.15f}, 0.125, 10, 0.5f))
        .Append(engine::Tween::To(get, set, engine::Vec3{}, 0.2).SetEase(engine::Ease::OutBack))
        .AppendInterval(0.1)
        .SetLoops(engine::INFINITE_LOOPS);
  }
  engine.RunFrame();
  for (auto _ : state) {
    engine.RunFrame();
    benchmark::DoNotOptimize(positions.data());
  }
}
BENCHMARK(BM_FrameWithHundredSequences);

}  // namespace
