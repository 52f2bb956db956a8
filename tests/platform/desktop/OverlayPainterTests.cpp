#include "platform/desktop/OverlayPainter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/ui/UICanvas.h"
#include "platform/desktop/UiRenderer.h"
#include "support/EngineFixture.h"

namespace {

// Draws the overlays alone, the way a headless screenshot does, and reads pixels back.
class OverlayPainterTest : public testsupport::EngineTest {
 protected:
  static constexpr int WIDTH = 540;
  static constexpr int HEIGHT = 1170;

  void SetUp() override {
    native = quelmar::SimulatedNativeLibrary::Create(Eng(), {});
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_NE(surface, nullptr);
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_NE(renderer, nullptr);
    canvas = engine::UICanvas::CanvasRect();
    SDL_RenderSetLogicalSize(renderer.get(), static_cast<int>(canvas.width), static_cast<int>(canvas.height));
  }

  void Paint() {
    SDL_SetRenderDrawColor(renderer.get(), 20, 20, 40, 255);
    SDL_RenderClear(renderer.get());
    desktop::UiRenderer painter(renderer.get(), nullptr, nullptr);
    desktop::OverlayPainter::Paint(painter, *native, canvas);
    SDL_RenderPresent(renderer.get());
  }

  // The red channel of a pixel: the backdrop is dark, the glow white.
  int Red(int x, int y) const {
    auto* pixels = static_cast<const Uint8*>(surface->pixels);
    return pixels[y * surface->pitch + x * 4];
  }

  std::shared_ptr<quelmar::SimulatedNativeLibrary> native;
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, SDL_FreeSurface};
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{nullptr, SDL_DestroyRenderer};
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

  RunFor(quelmar::SimulatedNativeLibrary::TORCH_PULSE_SECONDS + 0.05);
  Paint();
  EXPECT_LT(Red(1, HEIGHT / 2), 40) << "the pulse is over";
}

}  // namespace
