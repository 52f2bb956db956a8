/*
 * Paints the native library's overlays onto a bitmap over an empty scene and judges the result by
 * the red channel of chosen pixels. The fixture supplies the simulated library, the bitmap and the
 * canvas rectangle. The test starts a torch pulse, paints, lets engine time run past the pulse and
 * paints again.
 */
#include "platform/desktop/paint/OverlayPainter.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/ui/UICanvas.h"
#include "platform/desktop/paint/UiRenderer.h"
#include "support/EngineFixture.h"

namespace {

// Draws the overlays alone, the way a headless screenshot does, and reads pixels back.
class OverlayPainterTest : public testsupport::EngineTest {
 protected:
  static constexpr int WIDTH = 540;
  static constexpr int HEIGHT = 1170;

  void SetUp() override {
    native = quelmar::SimulatedNativeLibrary::Create(Eng(), {});
    canvas = engine::UICanvas::CanvasRect();
  }

  void Paint() {
    desktop::UiRenderer painter(frame, nullptr, nullptr);
    // The empty scene is drawn first on each call, so the glow of an earlier paint does not remain
    // in the reused bitmap.
    painter.DrawScene({}, canvas.width, canvas.height);
    desktop::OverlayPainter::Paint(painter, *native, canvas);
  }

  // The red channel of a pixel: the backdrop is dark, the glow white.
  int Red(int x, int y) const { return frame.Row(y)[x * 4]; }

  std::shared_ptr<quelmar::SimulatedNativeLibrary> native;
  render::Bitmap frame{WIDTH, HEIGHT};
  engine::Rect canvas;
};

TEST_F(OverlayPainterTest, ATorchPulseGlowsWhiteAtTheScreensEdgeWhileItLasts) {
  native->ActiveFlashLight();
  Paint();
  EXPECT_GT(Red(1, HEIGHT / 2), 220) << "the left edge";
  EXPECT_GT(Red(WIDTH - 2, HEIGHT / 2), 220) << "the right edge";
  EXPECT_GT(Red(WIDTH / 2, 1), 220) << "the top edge";
  EXPECT_GT(Red(WIDTH / 2, HEIGHT - 2), 220) << "the bottom edge";
  EXPECT_GT(Red(1, HEIGHT / 2), Red(25, HEIGHT / 2)) << "fading inward";
  EXPECT_LT(Red(WIDTH / 2, HEIGHT / 2), 40) << "the middle of the screen stays as it is";

  // The extra 0.05 seconds puts the second paint clearly past the pulse's end and not on its
  // boundary.
  RunFor(quelmar::SimulatedNativeLibrary::TORCH_PULSE_SECONDS + 0.05);
  Paint();
  EXPECT_LT(Red(1, HEIGHT / 2), 40) << "the pulse is over";
}

}  // namespace
