// The draw path on the app's own screens, as the window meets them: one frame's draw-list work on home
// (four pulsing tiles), on an item list and on the held stun gun, and the heap allocations of a whole
// frame (engine frame and draw list) once the screen is up; and the window's painting of a frame on home
// and in each mode while it plays.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/AllocationCounter.h"
#include "content/ContentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIDrawList.h"
#include "platform/desktop/paint/Screenshot.h"
#include "platform/desktop/paint/WindowFrame.h"
#include "platform/desktop/program/AppHost.h"
#include "platform/desktop/program/HeadlessRunner.h"
#include "platform/desktop/program/Script.h"

namespace {

constexpr const char* TO_HOME =
    "wait 6.5\n"
    "tap LanguagePopup/en-US\n"
    "tap LanguagePopup/nextButton\n"
    "wait 1.5\n"
    "tap WelcomeView/nextButton\n"
    "wait 0.5\n"
    "close-ad\n"
    "wait 1\n"
    "expect-view SelectModeView\n";
constexpr const char* TO_LIST =
    "tap SelectModeView/StunGun\n"
    "wait 0.5\n"
    "close-ad\n"
    "wait 1\n"
    "expect-view SelectPreviewItemView\n";
constexpr const char* TO_HELD_TASER =
    "tap SelectPreviewItemView/Item1\n"
    "wait 1\n"
    "expect-view TaserGameView\n"
    "press TaserGameView/triggerButton\n"
    "wait 0.2\n";

constexpr const char* TO_AUTO_FIRE =
    "tap SelectModeView/Gun\n"
    "wait 0.5\n"
    "close-ad\n"
    "wait 1\n"
    "swipe 540 900 540 1700\n"
    "wait 0.5\n"
    "tap SelectPreviewItemView/Item9\n"
    "wait 1\n"
    "expect-view GunGameView\n"
    "tap GunGameView/Auto\n"
    "press GunGameView/fireAera\n"
    "wait 0.2\n";
constexpr const char* TO_LOOPING_CLIPPER =
    "tap SelectModeView/HairClipper\n"
    "wait 0.5\n"
    "close-ad\n"
    "wait 1\n"
    "tap SelectPreviewItemView/Item3\n"
    "wait 1.5\n"
    "expect-view HairClipperGameView\n"
    "tap HairClipperGameView/loopModeToggle\n"
    "tap HairClipperGameView/startButton\n"
    "wait 0.3\n";
constexpr const char* TO_EXPLOSION =
    "tap SelectModeView/Bomb\n"
    "wait 0.5\n"
    "close-ad\n"
    "wait 1\n"
    "tap SelectPreviewItemView/Item1\n"
    "wait 1\n"
    "expect-view BombGameView\n"
    "tap BombGameView/startButton\n"
    "wait 5.6\n"
    "expect-popup BombExplosionPopup\n";

// The headless app on a fresh data folder, played by `script` up to the screen to measure.
class Screen {
 public:
  explicit Screen(const std::string& script)
      : _dataDir(std::filesystem::temp_directory_path() / ("quelmar-drawlist-bench-" + std::to_string(::getpid()))) {
    engine::Log::SetConsoleOutput(false);
    std::filesystem::remove_all(_dataDir);
    desktop::AppHostOptions options;
    options.content = content::ForApp();
    options.dataDir = _dataDir.string();
    _host = std::make_unique<desktop::AppHost>(options);
    _host->Launch();
    auto parsed = desktop::ParseScript(script);
    if (!parsed.error.empty()) {
      error = parsed.error;
      return;
    }
    desktop::HeadlessRunner::Execute(*_host, parsed.commands, error);
  }
  ~Screen() {
    _host.reset();
    std::filesystem::remove_all(_dataDir);
  }

  desktop::AppHost& Host() { return *_host; }
  std::string error;

 private:
  std::filesystem::path _dataDir;
  std::unique_ptr<desktop::AppHost> _host;
};

// This thread's CPU time in seconds: the machine may be shared, and wall time would count other
// programs' turns on the core.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Engine frames run untimed; only the draw list's share of each frame is timed (in CPU time).
void MeasureDrawList(benchmark::State& state, const std::string& script) {
  Screen screen(script);
  if (!screen.error.empty()) {
    state.SkipWithError(screen.error.c_str());
    return;
  }
  auto& engine = screen.Host().Engine();
  engine::UIDrawList list;
  list.Update(engine.Scenes());
  std::size_t elements = 0;
  double damaged = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    engine.RunFrame();
    const std::uint64_t before = bench::AllocationCount();
    const double start = ThreadSeconds();
    const auto& drawn = list.Update(engine.Scenes());
    benchmark::DoNotOptimize(drawn.data());
    const double end = ThreadSeconds();
    allocations += bench::AllocationCount() - before;
    elements = drawn.size();
    for (const auto& rect : list.Damage()) damaged += static_cast<double>(rect.width * rect.height);
    state.SetIterationTime(end - start);
  }
  state.counters["elements"] = static_cast<double>(elements);
  // The share of the canvas a window repaints a frame.
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  state.counters["damaged_share"] = benchmark::Counter(damaged / static_cast<double>(canvas.width * canvas.height),
                                                       benchmark::Counter::kAvgIterations);
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["rebuilds"] = static_cast<double>(list.RebuildCount());
}

void BM_DrawList_Home(benchmark::State& state) { MeasureDrawList(state, TO_HOME); }
void BM_DrawList_List(benchmark::State& state) { MeasureDrawList(state, std::string(TO_HOME) + TO_LIST); }
void BM_DrawList_HeldTaser(benchmark::State& state) {
  MeasureDrawList(state, std::string(TO_HOME) + TO_LIST + TO_HELD_TASER);
}
BENCHMARK(BM_DrawList_Home)->Name("BM_DrawList/Home")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawList_List)->Name("BM_DrawList/List")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawList_HeldTaser)->Name("BM_DrawList/HeldTaser")->UseManualTime()->Unit(benchmark::kMicrosecond);

// Heap allocations of one whole frame (engine frame and draw list) on a screen that is up.
void MeasureFrameAllocations(benchmark::State& state, const std::string& script) {
  Screen screen(script);
  if (!screen.error.empty()) {
    state.SkipWithError(screen.error.c_str());
    return;
  }
  auto& engine = screen.Host().Engine();
  engine::UIDrawList list;
  for (int i = 0; i < 10; ++i) {
    engine.RunFrame();
    benchmark::DoNotOptimize(list.Update(engine.Scenes()).data());
  }
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    engine.RunFrame();
    benchmark::DoNotOptimize(list.Update(engine.Scenes()).data());
    allocations += bench::AllocationCount() - before;
  }
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
void BM_FrameAllocations_Home(benchmark::State& state) { MeasureFrameAllocations(state, TO_HOME); }
void BM_FrameAllocations_List(benchmark::State& state) {
  MeasureFrameAllocations(state, std::string(TO_HOME) + TO_LIST);
}
BENCHMARK(BM_FrameAllocations_Home)->Name("BM_FrameAllocations/Home")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameAllocations_List)->Name("BM_FrameAllocations/List")->Unit(benchmark::kMicrosecond);

// One frame of a screen painted into the window's frame buffer (450 x 975, the window's size): only the
// damaged rectangles are rasterized, as the window does, and sub-pixel steps wait until they add up.
// Engine frames run untimed; the first second of the screen is painted before the measure starts, and
// at most `frames` frames are measured (a held taser empties, a magazine runs out, a clip ends).
// `repaints` is the share of frames that painted anything, `repaint_us` what such a frame cost on
// average: the pixel work itself; `decodes` the pictures decoded while measured (none once a screen is
// up); `allocations` the painting's own heap allocations a frame (the engine frame's are
// BM_FrameAllocations').
void MeasureWindowFrame(benchmark::State& state, const std::string& script) {
  Screen screen(script);
  if (!screen.error.empty()) {
    state.SkipWithError(screen.error.c_str());
    return;
  }
  auto& host = screen.Host();
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  desktop::WindowFrame frame(false);
  frame.Fit(450, 975, canvas);
  for (int i = 0; i < 60; ++i) {
    host.Engine().RunFrame();
    frame.Paint(host.Engine().Scenes(), host.Native(), canvas);
  }
  const std::uint64_t decodesBefore = frame.Images()->Decodes();
  double painted = 0;
  double repaints = 0;
  double repaintSeconds = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    host.Engine().RunFrame();
    const double start = ThreadSeconds();
    const std::uint64_t before = bench::AllocationCount();
    const auto& changed = frame.Paint(host.Engine().Scenes(), host.Native(), canvas);
    allocations += bench::AllocationCount() - before;
    const double end = ThreadSeconds();
    for (const auto& rect : changed) painted += static_cast<double>(rect.width) * rect.height;
    if (!changed.empty()) {
      repaints += 1;
      repaintSeconds += end - start;
    }
    state.SetIterationTime(end - start);
  }
  state.counters["pixels"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
  state.counters["repaints"] = benchmark::Counter(repaints, benchmark::Counter::kAvgIterations);
  state.counters["repaint_us"] = repaints > 0 ? repaintSeconds / repaints * 1e6 : 0.0;
  state.counters["decodes"] = static_cast<double>(frame.Images()->Decodes() - decodesBefore);
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
void BM_WindowFrame_Home(benchmark::State& state) { MeasureWindowFrame(state, TO_HOME); }
void BM_WindowFrame_HeldTaser(benchmark::State& state) {
  MeasureWindowFrame(state, std::string(TO_HOME) + TO_LIST + TO_HELD_TASER);
}
void BM_WindowFrame_AutoFire(benchmark::State& state) {
  MeasureWindowFrame(state, std::string(TO_HOME) + TO_AUTO_FIRE);
}
void BM_WindowFrame_Clipper(benchmark::State& state) {
  MeasureWindowFrame(state, std::string(TO_HOME) + TO_LOOPING_CLIPPER);
}
void BM_WindowFrame_Explosion(benchmark::State& state) {
  MeasureWindowFrame(state, std::string(TO_HOME) + TO_EXPLOSION);
}
BENCHMARK(BM_WindowFrame_Home)->Name("BM_WindowFrame/Home")->UseManualTime()->Unit(benchmark::kMicrosecond);
// 12 s of holding (15 s empty the taser), 8 s of the 100-round magazine, the clip's 2 s after its start.
BENCHMARK(BM_WindowFrame_HeldTaser)
    ->Name("BM_WindowFrame/HeldTaser")
    ->UseManualTime()
    ->Iterations(720)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowFrame_AutoFire)
    ->Name("BM_WindowFrame/AutoFire")
    ->UseManualTime()
    ->Iterations(480)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowFrame_Clipper)
    ->Name("BM_WindowFrame/Clipper")
    ->UseManualTime()
    ->Iterations(720)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowFrame_Explosion)
    ->Name("BM_WindowFrame/Explosion")
    ->UseManualTime()
    ->Iterations(120)
    ->Unit(benchmark::kMicrosecond);

// A screenshot of home (540 x 1170, as a script's `screenshot` writes it): the painting with its own
// pictures, and the PNG written. In wall time: the file is written too.
void BM_Screenshot_Home(benchmark::State& state) {
  Screen screen(TO_HOME);
  if (!screen.error.empty()) {
    state.SkipWithError(screen.error.c_str());
    return;
  }
  const std::string path =
      (std::filesystem::temp_directory_path() / ("quelmar-screenshot-bench-" + std::to_string(::getpid()) + ".png"))
          .string();
  for (auto _ : state) {
    const std::string problem = desktop::Screenshot::Save(screen.Host(), path);
    if (!problem.empty()) state.SkipWithError(problem.c_str());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_Screenshot_Home)->Name("BM_Screenshot/Home")->Unit(benchmark::kMillisecond);

}  // namespace
