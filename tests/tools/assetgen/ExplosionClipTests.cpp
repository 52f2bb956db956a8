#include "tools/assetgen/video/ExplosionClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using content::generator::DrawExplosionClipFrame;

constexpr int SIZE = 160;

struct Look {
  double brightness = 0;  // mean of the channels, 0..1
  double fire = 0;        // share of pixels that are flame-coloured (bright, red over green over blue)
  double smoke = 0;       // share of pixels that are grey (channels close together, neither black nor white)
};

Look LookOf(int frame) {
  const std::vector<std::uint8_t> rgb = DrawExplosionClipFrame(frame, SIZE);
  Look look;
  const std::size_t pixels = rgb.size() / 3;
  for (std::size_t i = 0; i < pixels; ++i) {
    const int r = rgb[i * 3];
    const int g = rgb[i * 3 + 1];
    const int b = rgb[i * 3 + 2];
    look.brightness += (r + g + b) / (3.0 * 255.0);
    if (r > 170 && r > g + 40 && g > b + 20) look.fire += 1;
    if (r > 35 && r < 200 && std::abs(r - g) < 14 && std::abs(g - b) < 14) look.smoke += 1;
  }
  look.brightness /= static_cast<double>(pixels);
  look.fire /= static_cast<double>(pixels);
  look.smoke /= static_cast<double>(pixels);
  return look;
}

TEST(ExplosionClipTest, FlashesWhiteThenBurnsThenSmokesThenFades) {
  const Look flash = LookOf(0);
  const Look fireball = LookOf(10);
  const Look cooling = LookOf(35);
  const Look smoke = LookOf(50);
  const Look end = LookOf(content::generator::EXPLOSION_CLIP_FRAMES - 1);
  EXPECT_GT(flash.brightness, 0.85);
  EXPECT_GT(fireball.fire, 0.04);
  EXPECT_LT(fireball.brightness, flash.brightness);
  EXPECT_GT(smoke.smoke, 0.05);
  EXPECT_LT(smoke.fire, fireball.fire / 4);
  EXPECT_GT(cooling.smoke, fireball.smoke);
  EXPECT_LT(end.brightness, smoke.brightness);
}

TEST(ExplosionClipTest, ConsecutiveFramesMoveButDoNotJump) {
  // The shake and the billowing change every frame; nothing flickers from one frame to the next.
  for (int frame : {12, 30, 55}) {
    const auto a = DrawExplosionClipFrame(frame, SIZE);
    const auto b = DrawExplosionClipFrame(frame + 1, SIZE);
    double difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference += std::abs(int(a[i]) - int(b[i])) / 255.0;
    difference /= static_cast<double>(a.size());
    EXPECT_GT(difference, 0.002) << frame;
    EXPECT_LT(difference, 0.12) << frame;
  }
}

}  // namespace
