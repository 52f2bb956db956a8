// The video player's work per picture, and a frame of the bomb view while it counts down.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/ContentRegistry.h"
#include "engine/core/Log.h"
#include "engine/media/VideoDecoder.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIDrawList.h"
#include "platform/desktop/paint/AssetResolvers.h"
#include "platform/desktop/paint/UiRenderer.h"
#include "platform/desktop/program/AppHost.h"
#include "platform/desktop/program/HeadlessRunner.h"
#include "platform/desktop/program/Script.h"

namespace {

const std::filesystem::path CLIP = std::filesystem::path(QUELMAR_ASSET_DIR) / "video" / "Bomb_Explosion.mp4";

// Decoding the next picture of the explosion clip and converting it to RGBA at the size it is shown:
// 450 x 450 in the desktop window, 1080 x 1080 on a phone's full width.
void BM_DecodeAndConvertOneFrame(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  std::string error;
  auto decoder = engine::VideoDecoder::Open(CLIP, error);
  if (!decoder) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::VideoFrame frame;
  for (auto _ : state) {
    if (decoder->DecodeNext() != engine::DecodeStatus::Frame) {
      state.PauseTiming();
      decoder = engine::VideoDecoder::Open(CLIP, error);
      decoder->DecodeNext();
      state.ResumeTiming();
    }
    decoder->Convert(side, side, frame);
    benchmark::DoNotOptimize(frame.rgba.data());
  }
  state.counters["frame_MB"] = static_cast<double>(frame.rgba.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DecodeAndConvertOneFrame)->Arg(450)->Arg(1080)->Unit(benchmark::kMillisecond);

// One frame of the app on the bomb view during a countdown: the engine frame and drawing it with the
// window's renderer at the window's size (450 x 975).
void BM_BombViewFrameDuringCountdown(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  const auto data = std::filesystem::temp_directory_path() / ("quelmar-bench-bomb-" + std::to_string(::getpid()));
  desktop::AppHostOptions options;
  options.content = content::ForApp();
  options.headless = true;
  options.dataDir = data.string();
  {
    desktop::AppHost host(options);
    host.Launch();
    auto parsed = desktop::ParseScript(R"(
remote inter_welcome false
remote inter_home_category false
remote inter_category_item false
wait 6.5
tap LanguagePopup/en-US
tap LanguagePopup/nextButton
wait 1.5
tap WelcomeView/nextButton
wait 1
tap SelectModeView/Bomb
wait 1
tap SelectPreviewItemView/Item1
wait 1
tap BombGameView/addTimeButton
wait 0.4
tap BombGameView/addTimeButton
wait 0.4
tap BombGameView/addTimeButton
wait 0.4
tap BombGameView/startButton
wait 1.5
)");
    std::string failure;
    if (!desktop::HeadlessRunner::Execute(host, parsed.commands, failure)) {
      state.SkipWithError(failure.c_str());
      return;
    }
    render::Bitmap frame(450, 975);
    const engine::Rect canvas = engine::UICanvas::CanvasRect();
    {
      desktop::UiRenderer painter(frame, desktop::AssetResolvers::Sprites(), desktop::AssetResolvers::Fonts());
      for (auto _ : state) {
        host.Engine().RunFrame();
        painter.DrawScene(engine::UIDrawList::Collect(host.Engine().Scenes()), canvas.width, canvas.height);
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
}
BENCHMARK(BM_BombViewFrameDuringCountdown)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
