#include "platform/desktop/WindowFrame.h"

#include <gtest/gtest.h>

#include <memory>

#include "content/ContentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/UICanvas.h"
#include "platform/desktop/AppHost.h"
#include "platform/desktop/HeadlessRunner.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/Script.h"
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
  for (int i = 0; i < 40; ++i) {
    host->Engine().RunFrame();
    const auto& changed = frame.Paint(host->Engine().Scenes(), host->Native(), canvas);
    const bool whole = changed.size() == 1 && changed[0] == frame.Frame().Bounds();
    if (!changed.empty() && !whole) ++partialFrames;
  }
  EXPECT_GT(partialFrames, 10) << "home's tiles pulse: most frames repaint a part";

  // With the window's decoded pictures: a picture decoded at another moment of a pulse may be a little
  // sharper or softer, which is not what this compares.
  const render::Bitmap shot = desktop::Screenshot::Paint(*host, 450, frame.Images());
  ASSERT_EQ(shot.height, frame.Frame().height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < shot.pixels.size(); ++i) differing += shot.pixels[i] != frame.Frame().pixels[i];
  EXPECT_EQ(differing, 0u) << "channels that differ between the window's frame and a screenshot";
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
