#include "content/generator/EffectPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/generator/Details.h"
#include "content/generator/Random.h"

namespace content::generator {

namespace {

// Flames bursting to the right of the muzzle at the picture's left middle.
Canvas DrawMuzzleFlare(int spikes, float length, Rgba color, std::uint64_t seed) {
  Canvas canvas(384, 256);
  Random random(seed);
  const Vec muzzle{48.0f, 128.0f};
  canvas.Fill(Shape::Ellipse(muzzle + Vec{110.0f * length, 0.0f}, {150.0f * length, 90.0f}), color,
              FillOptions{0.45f, 70.0f, Blend::Add});
  for (int i = 0; i < spikes; ++i) {
    const float angle = -70.0f + 140.0f * static_cast<float>(i) / static_cast<float>(std::max(spikes - 1, 1)) +
                        random.Range(-6.0f, 6.0f);
    const float reach = (i == spikes / 2 ? 240.0f : random.Range(130.0f, 210.0f)) * length *
                        (1.0f - std::abs(angle) / 140.0f);
    const Vec tip = Rotate(muzzle + Vec{reach, 0.0f}, muzzle, angle);
    const Vec side = Rotate(muzzle + Vec{reach * 0.4f, 22.0f}, muzzle, angle);
    const Vec other = Rotate(muzzle + Vec{reach * 0.4f, -22.0f}, muzzle, angle);
    const Shape petal = Shape::Polygon({muzzle, side, tip, other});
    canvas.Fill(petal.Grown(3.0f), color.Shade(-0.1f), FillOptions{0.9f, 3.0f});
    canvas.Fill(petal.Scaled(0.65f, muzzle), Mix(color, WHITE, 0.6f));
  }
  canvas.Fill(Shape::Ellipse(muzzle + Vec{34.0f * length, 0.0f}, {46.0f * length, 22.0f}), WHITE, FillOptions{1.0f, 8.0f});
  return canvas;
}

Canvas DrawTaserSpark() {
  Canvas canvas(256, 256);
  const Vec center{128.0f, 128.0f};
  const Rgba blue = Rgba::Hex("#6fd3ff");
  canvas.Fill(Shape::Circle(center, 110.0f), blue, FillOptions{0.6f, 100.0f, Blend::Add});
  for (int i = 0; i < 6; ++i) {
    const Vec end = Rotate(center + Vec{0.0f, -104.0f}, center, static_cast<float>(i) * 60.0f + 15.0f);
    DrawLightning(canvas, center, end, 70 + static_cast<std::uint64_t>(i), blue, 3.0f, 1);
  }
  canvas.Fill(Shape::Star(center, 46.0f, 16.0f, 8), Mix(blue, WHITE, 0.6f), FillOptions{1.0f, 4.0f});
  canvas.Fill(Shape::Circle(center, 18.0f), WHITE, FillOptions{1.0f, 6.0f});
  return canvas;
}

Canvas DrawTaserLightning() {
  Canvas canvas(256, 768);
  DrawLightning(canvas, {128.0f, 12.0f}, {128.0f, 756.0f}, 91, Rgba::Hex("#7fd8ff"), 7.0f, 4);
  return canvas;
}

Canvas DrawCrack() {
  Canvas canvas(1080, 2340);
  Random random(1234);
  const Vec impact{610.0f, 980.0f};
  std::vector<std::vector<Vec>> rays;
  for (int i = 0; i < 16; ++i) {
    const float angle = static_cast<float>(i) * 22.5f + random.Range(-8.0f, 8.0f);
    const float reach = random.Range(700.0f, 1700.0f);
    std::vector<Vec> ray{impact};
    Vec at = impact;
    const int steps = 14;
    for (int s = 1; s <= steps; ++s) {
      const float turn = angle + random.Range(-14.0f, 14.0f);
      at = at + Rotate({reach / static_cast<float>(steps), 0.0f}, {}, turn);
      ray.push_back(at);
    }
    rays.push_back(ray);
  }
  auto drawPath = [&](const std::vector<Vec>& path, float width) {
    for (std::size_t i = 1; i < path.size(); ++i) {
      const float w = width * (1.0f - static_cast<float>(i) / static_cast<float>(path.size()) * 0.7f);
      const Shape piece = Shape::Capsule(path[i - 1], path[i], w);
      canvas.Fill(piece.Moved({2.0f, 2.0f}), BLACK, 0.45f);
      canvas.Fill(piece, WHITE, 0.85f);
    }
  };
  for (const auto& ray : rays) drawPath(ray, 3.2f);
  // Rings joining neighbouring rays, as glass breaks in a web.
  for (int ring = 1; ring <= 4; ++ring) {
    for (std::size_t i = 0; i < rays.size(); ++i) {
      if (random.Unit() < 0.25f) continue;
      const auto step = static_cast<std::size_t>(ring * 2 + static_cast<int>(random.Unit() * 2.0f));
      const auto& a = rays[i];
      const auto& b = rays[(i + 1) % rays.size()];
      if (step >= a.size() || step >= b.size()) continue;
      drawPath({a[step], Lerp(a[step], b[step], 0.5f) + Vec{random.Range(-20.0f, 20.0f), random.Range(-20.0f, 20.0f)}, b[step]},
               2.0f);
    }
  }
  canvas.Fill(Shape::Circle(impact, 60.0f), WHITE, FillOptions{0.35f, 50.0f});
  for (int i = 0; i < 14; ++i) {
    const Vec at = impact + Rotate({random.Range(10.0f, 70.0f), 0.0f}, {}, random.Range(0.0f, 360.0f));
    canvas.Fill(Shape::Polygon({at, at + Vec{random.Range(-26.0f, 26.0f), random.Range(-26.0f, 26.0f)},
                                at + Vec{random.Range(-26.0f, 26.0f), random.Range(-26.0f, 26.0f)}}),
                WHITE, 0.55f);
  }
  return canvas;
}

Canvas DrawFlash() {
  Canvas canvas(64, 64);
  canvas.FillAll(WHITE);
  return canvas;
}

}  // namespace

std::vector<PictureRecipe> EffectPictureRecipes(const AssetData& data) {
  std::vector<PictureRecipe> recipes;
  for (std::size_t i = 0; i < data.items[1].size(); ++i) {
    const ItemStyle& gun = data.items[1][i];
    const int spikes = static_cast<int>(gun.Number("flareSpikes", 7.0f));
    const float length = gun.Number("flareLength", 1.0f);
    const Rgba color = gun.Color("flare", Rgba::Hex("#ffb531"));
    const std::string number = std::to_string(i + 1);
    recipes.push_back({"Assets/Sprites/Effects/Muzzle_Flare_" + number + ".png", "effects/Muzzle_Flare_" + number + ".png",
                       [=] { return DrawMuzzleFlare(spikes, length, color, 600 + i); }});
  }
  recipes.push_back({"Assets/Sprites/Effects/Taser_Spark.png", "effects/Taser_Spark.png", DrawTaserSpark});
  recipes.push_back({"Assets/Sprites/Effects/Taser_Lightning.png", "effects/Taser_Lightning.png", DrawTaserLightning});
  recipes.push_back({"Assets/Sprites/Effects/Flash_White.png", "effects/Flash_White.png", DrawFlash});
  recipes.push_back({"Assets/Sprites/Effects/Broken_Screen_Crack.png", "effects/Broken_Screen_Crack.png", DrawCrack});
  return recipes;
}

}  // namespace content::generator
