#include "platform/desktop/paint/WindowFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "content/ContentRegistry.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UICanvas.h"
#include "platform/desktop/paint/Screenshot.h"
#include "platform/desktop/program/AppHost.h"
#include "platform/desktop/program/HeadlessRunner.h"
#include "platform/desktop/program/Script.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

// The app on the manual clock, brought to the home screen, whose pulsing tiles repaint parts of the frame.
class WindowFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleOutput(false);
    desktop::AppHostOptions options;
    options.content = content::ForApp();
    options.dataDir = data.Path().string();
    host = std::make_unique<desktop::AppHost>(options);
    ASSERT_EQ(host->Error(), "");
    host->Launch();
    auto script = desktop::ParseScript(
        "wait 6.5\ntap LanguagePopup/en-US\ntap LanguagePopup/nextButton\nwait 1.5\ntap WelcomeView/nextButton\n"
        "wait 0.5\nclose-ad\nwait 1\nexpect-view SelectModeView\n");
    ASSERT_EQ(script.error, "");
    std::string failure;
    ASSERT_TRUE(desktop::HeadlessRunner::Execute(*host, script.commands, failure)) << failure;
  }
  void TearDown() override {
    host.reset();
    engine::Log::SetConsoleOutput(true);
  }
  // Paints the next frame; true when it repainted a part of the window (not nothing, not everything).
  bool NextFramePartly(desktop::WindowFrame& frame, const engine::Rect& canvas) {
    host->Engine().RunFrame();
    const auto& changed = frame.Paint(host->Engine().Scenes(), host->Native(), canvas);
    const bool whole = changed.size() == 1 && changed[0] == frame.Frame().Bounds();
    return !changed.empty() && !whole;
  }
  // A screenshot (an exact paint of this moment) of the frame's size, with the frame's decoded pictures: a
  // picture decoded at another moment of a pulse may be a little sharper or softer, which is not what the
  // comparisons are about.
  render::Bitmap Shot(const desktop::WindowFrame& frame) {
    render::Bitmap shot = desktop::Screenshot::Paint(*host, frame.Frame().width, frame.Images());
    EXPECT_EQ(shot.height, frame.Frame().height);
    return shot;
  }

  engine::TempDirectory data;
  std::unique_ptr<desktop::AppHost> host;
};

TEST_F(WindowFrameTest, AfterManyPartialRepaintsTheWindowsFrameHasTheScreenshotsPixels) {
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  desktop::WindowFrame frame(false);
  // A window of 450 x 1000 pixels: the canvas fits its width.
  EXPECT_TRUE(frame.Fit(450, 1000, canvas));
  ASSERT_EQ(frame.Frame().width, 450);
  ASSERT_EQ(frame.Frame().height, 975);
  ASSERT_EQ(frame.Paint(host->Engine().Scenes(), host->Native(), canvas).size(), 1u) << "the first frame is whole";

  int partialFrames = 0;
  // A whole leg of the pulse and a part of the next: its small steps are repainted as they add up.
  for (int i = 0; i < 200; ++i) partialFrames += NextFramePartly(frame, canvas);
  EXPECT_GT(partialFrames, 10) << "home's tiles pulse: many frames repaint a part";

  // Mid-pulse the window may show a tile up to half a pixel behind; stopped, the next frame draws
  // everything exactly where it is.
  engine::Tween::KillAll();
  EXPECT_TRUE(NextFramePartly(frame, canvas)) << "the tiles that came to rest are drawn where they stopped";
  const render::Bitmap shot = Shot(frame);
  ASSERT_EQ(shot.height, frame.Frame().height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < shot.pixels.size(); ++i) differing += shot.pixels[i] != frame.Frame().pixels[i];
  EXPECT_EQ(differing, 0u) << "channels that differ between the window's frame and a screenshot";
}

TEST_F(WindowFrameTest, DuringThePulseTheWindowRepaintsSeldomAndStaysCloseToAnExactPaint) {
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  desktop::WindowFrame frame(false);
  frame.Fit(450, 1000, canvas);
  frame.Paint(host->Engine().Scenes(), host->Native(), canvas);
  // One leg of the pulse (3 seconds) frame by frame, compared with an exact paint now and then.
  int partialFrames = 0;
  double worstMean = 0.0;
  for (int i = 1; i <= 180; ++i) {
    partialFrames += NextFramePartly(frame, canvas);
    if (i % 30 != 0) continue;
    const render::Bitmap shot = Shot(frame);
    if (shot.pixels.size() != frame.Frame().pixels.size()) return;
    double sum = 0.0;
    for (std::size_t p = 0; p < shot.pixels.size(); ++p) {
      const int difference = std::abs(shot.pixels[p] - frame.Frame().pixels[p]);
      sum += difference;
    }
    worstMean = std::max(worstMean, sum / static_cast<double>(shot.pixels.size()));
  }
  RecordProperty("partialFrames", partialFrames);
  EXPECT_GT(partialFrames, 10) << "the pulse is still shown as it goes";
  EXPECT_LT(partialFrames, 90) << "sub-pixel steps wait until they add up";
  // Edges up to half a pixel behind, and a label a whole pixel off where the exact paint's rounding to
  // pixels already moved it; a tile left a few pixels behind would be several times as far off.
  EXPECT_LT(worstMean, 1.0) << "mean difference per channel from an exact paint";
}

TEST_F(WindowFrameTest, OnADenseScreenThePulseWaitsForHalfAScreenPixelAndStillComesToRestExactly) {
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  // The same frame size shown at one output pixel a screen pixel and at three (a phone's browser).
  desktop::WindowFrame window(false);
  desktop::WindowFrame phone(false);
  window.Fit(450, 1000, canvas);
  phone.Fit(450, 1000, canvas, 3.0f);
  window.Paint(host->Engine().Scenes(), host->Native(), canvas);
  phone.Paint(host->Engine().Scenes(), host->Native(), canvas);
  auto partly = [](const desktop::WindowFrame& frame, const std::vector<render::PixelRect>& changed) {
    return !changed.empty() && !(changed.size() == 1 && changed[0] == frame.Frame().Bounds());
  };
  int windowPartial = 0;
  int phonePartial = 0;
  for (int i = 0; i < 180; ++i) {
    host->Engine().RunFrame();
    windowPartial += partly(window, window.Paint(host->Engine().Scenes(), host->Native(), canvas));
    phonePartial += partly(phone, phone.Paint(host->Engine().Scenes(), host->Native(), canvas));
  }
  EXPECT_GT(phonePartial, 0) << "the pulse is still shown as it goes";
  EXPECT_LT(phonePartial, windowPartial) << "steps three times as large wait longer";

  engine::Tween::KillAll();
  host->Engine().RunFrame();
  EXPECT_TRUE(partly(phone, phone.Paint(host->Engine().Scenes(), host->Native(), canvas)))
      << "the tiles that came to rest are drawn where they stopped";
  const render::Bitmap shot = Shot(phone);
  ASSERT_EQ(shot.pixels.size(), phone.Frame().pixels.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < shot.pixels.size(); ++i) differing += shot.pixels[i] != phone.Frame().pixels[i];
  EXPECT_EQ(differing, 0u) << "channels that differ between the phone's frame and a screenshot";
}

TEST_F(WindowFrameTest, TheTorchsGlowRepaintsOnlyTheBandAlongTheEdgeAndMatchesAScreenshot) {
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  desktop::WindowFrame frame(false);
  frame.Fit(450, 1000, canvas);
  engine::Tween::KillAll();  // home at rest: only the torch changes
  frame.Paint(host->Engine().Scenes(), host->Native(), canvas);
  for (int i = 0; i < 3; ++i) NextFramePartly(frame, canvas);
  ASSERT_FALSE(NextFramePartly(frame, canvas)) << "at rest";
  auto centreRepainted = [&](const std::vector<render::PixelRect>& changed) {
    for (const auto& rect : changed) {
      if (rect.x <= 225 && 225 < rect.Right() && rect.y <= 487 && 487 < rect.Bottom()) return true;
    }
    return false;
  };
  for (const bool lit : {true, false}) {
    if (lit) host->Native().ActiveFlashLight();
    // Lit in the first frame after the pulse, out once it has passed.
    for (int i = 0; i < (lit ? 1 : 12); ++i) host->Engine().RunFrame();
    ASSERT_EQ(host->Native().IsTorchLit(), lit);
    const auto& changed = frame.Paint(host->Engine().Scenes(), host->Native(), canvas);
    EXPECT_FALSE(changed.empty()) << (lit ? "lit" : "out");
    EXPECT_FALSE(centreRepainted(changed)) << "the middle of the screen is left alone";
    const render::Bitmap shot = Shot(frame);
    EXPECT_EQ(shot.pixels, frame.Frame().pixels) << (lit ? "lit" : "out");
  }
}

// The held stun gun flashes the whole screen and fades the flash out, its arcs changing as it goes (and
// the torch pulsing): frames in which only the flash changed are painted over the kept pixels under it,
// and every frame still has a screenshot's pixels.
TEST_F(WindowFrameTest, UnderAFadingFlashEveryFrameHasTheScreenshotsPixels) {
  auto script = desktop::ParseScript(
      "tap SelectModeView/StunGun\nwait 0.5\nclose-ad\nwait 1\ntap SelectPreviewItemView/Item1\nwait 1\n"
      "expect-view TaserGameView\npress TaserGameView/triggerButton\nwait 0.2\n");
  ASSERT_EQ(script.error, "");
  std::string failure;
  ASSERT_TRUE(desktop::HeadlessRunner::Execute(*host, script.commands, failure)) << failure;
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  desktop::WindowFrame frame(false);
  frame.Fit(450, 1000, canvas);
  frame.Paint(host->Engine().Scenes(), host->Native(), canvas);
  for (int i = 0; i < 60; ++i) {
    NextFramePartly(frame, canvas);
    const render::Bitmap shot = Shot(frame);
    ASSERT_EQ(shot.pixels, frame.Frame().pixels) << "frame " << i;
  }
  EXPECT_GT(frame.FramesOverKeptUnder(), 12u) << "once the flash is seen to repeat, most frames change only it";
}

TEST_F(WindowFrameTest, AStillFrameRepaintsNothingAndAResizeRepaintsEverything) {
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  desktop::WindowFrame frame(false);
  frame.Fit(540, 1170, canvas);
  frame.Paint(host->Engine().Scenes(), host->Native(), canvas);
  EXPECT_FALSE(frame.Fit(540, 1170, canvas)) << "the same size";
  EXPECT_TRUE(frame.Fit(1080, 4000, canvas));
  const auto& changed = frame.Paint(host->Engine().Scenes(), host->Native(), canvas);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0], (render::PixelRect{0, 0, 1080, 2340}));
}

}  // namespace
