// The cost of starting sounds and haptic patterns, and the heap allocations a start makes once warm
// (a shot must allocate nothing of its own).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "bench/AllocationCounter.h"
#include "engine/assets/SoundClip.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SoundManager.h"
#include "platform/desktop/window/MixerSoundBackend.h"
#include "tools/assetgen/sound/WavFile.h"

namespace {

// A short mono tone, like a shot's length.
std::filesystem::path WriteClip() {
  auto path = std::filesystem::temp_directory_path() / ("quelmar-bench-" + std::to_string(getpid()) + ".wav");
  const double seconds = 0.5;
  std::vector<float> samples(static_cast<std::size_t>(content::generator::SAMPLE_RATE * seconds));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.0916f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
  content::generator::SaveWav(samples, path);
  return path;
}

// Starts one shot a frame and runs the frame; `withMixer` plays it through SDL2_mixer on the silent
// dummy device, else the headless bookkeeping alone.
void RunShots(benchmark::State& state, bool withMixer) {
  engine::Log::SetConsoleOutput(false);
  engine::Engine engine;
  auto& sounds = engine::SoundManager::Instance();
  auto file = WriteClip();
  auto clip = std::make_shared<engine::SoundClip>("Assets/SFX/GunSounds/Gun_1.wav", "Gun_1", file, 0.5);
  std::shared_ptr<desktop::MixerSoundBackend> mixer;
  std::function<void()> release;
  if (withMixer) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixer = std::make_shared<desktop::MixerSoundBackend>();
    std::string error;
    if (!mixer->Open(error)) {
      state.SkipWithError(("no audio: " + error).c_str());
      return;
    }
    sounds.SetBackend(mixer);
    release = sounds.Preload(*clip);
  }
  // Warm up: fill the history ring and the bookkeeping's capacity.
  for (std::size_t i = 0; i < engine::SoundManager::HISTORY_LIMIT + 8; ++i) {
    sounds.PlayOneShot(clip);
    engine.RunFrame();
  }
  std::uint64_t before = bench::AllocationCount();
  std::uint64_t shots = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sounds.PlayOneShot(clip));
    engine.RunFrame();
    ++shots;
  }
  state.counters["allocs_per_shot"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(shots);
  if (release) release();
  std::filesystem::remove(file);
}

void BM_SoundShot_Headless(benchmark::State& state) { RunShots(state, false); }
void BM_SoundShot_Mixer(benchmark::State& state) { RunShots(state, true); }

void BM_HapticPattern(benchmark::State& state) {
  engine::Engine engine;
  auto& haptics = engine::HapticsPlayer::Instance();
  std::uint64_t before = bench::AllocationCount();
  std::uint64_t patterns = 0;
  for (auto _ : state) {
    haptics.Play(1.0f, 0.5f, 0.05);
    ++patterns;
  }
  state.counters["allocs_per_pattern"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(patterns);
}

}  // namespace

BENCHMARK(BM_SoundShot_Headless);
BENCHMARK(BM_SoundShot_Mixer);
BENCHMARK(BM_HapticPattern);
