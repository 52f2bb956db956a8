/*
 * Paints the effect pictures in code: muzzle flares, the taser's spark and lightning, a cracked
 * screen, a white flash and the frames of an explosion. EffectPictureRecipes pairs file paths with
 * drawing functions, which run when a recipe is called; DrawExplosionFrame is called directly with
 * a frame index. Shapes are laid down back to front, so the order of the fills decides what covers
 * what. The random generators start from fixed seeds, which makes the number and order of draws
 * part of a picture: one extra draw changes whatever is drawn after it.
 */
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
    // Spreads the spikes evenly from -70 to 70 degrees, then jitters them by up to 6. Seven spikes
    // stand about 23.3 degrees apart, with number 3 on the axis. The max keeps a single spike from
    // dividing by zero.
    const float angle = -70.0f + 140.0f * static_cast<float>(i) / static_cast<float>(std::max(spikes - 1, 1)) +
                        random.Range(-6.0f, 6.0f);
    // The middle spike is the longest, and the last factor shortens the others as they turn away
    // from the axis, to half at 70 degrees. At length 1 the longest tip ends near x = 288 of the
    // 384 wide canvas; a length above 1.4 could run off it.
    const float reach = (i == spikes / 2 ? 240.0f : random.Range(130.0f, 210.0f)) * length *
                        (1.0f - std::abs(angle) / 140.0f);
    const Vec tip = Rotate(muzzle + Vec{reach, 0.0f}, muzzle, angle);
    const Vec side = Rotate(muzzle + Vec{reach * 0.4f, 22.0f}, muzzle, angle);
    const Vec other = Rotate(muzzle + Vec{reach * 0.4f, -22.0f}, muzzle, angle);
    const Shape petal = Shape::Polygon({muzzle, side, tip, other});
    canvas.Fill(petal.Grown(3.0f), color.Shade(-0.1f), FillOptions{0.9f, 3.0f});
    // Scaling about the muzzle keeps the pale core rooted at the same point as the darker petal
    // around it.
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
    // The bolts end 104 from the centre, at turns of 15, 75 and so on up to 315 degrees, just
    // inside the glow of radius 110. The star and the white disc come last to cover the point
    // where they meet.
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
    // Neighbouring rays start 22.5 degrees apart and move by at most 8 each, so their headings
    // stay at least 6.5 degrees apart and keep their order around the impact. The shards and rings
    // below depend on that order when they join ray i to ray i + 1.
    const float angle = static_cast<float>(i) * 22.5f + random.Range(-8.0f, 8.0f);
    const float reach = random.Range(700.0f, 1700.0f);
    std::vector<Vec> ray{impact};
    Vec at = impact;
    const int steps = 14;
    for (int s = 1; s <= steps; ++s) {
      // Each turn is taken from the ray's own heading, not from the previous step, so the crack
      // zigzags without curling away.
      const float turn = angle + random.Range(-14.0f, 14.0f);
      at = at + Rotate({reach / static_cast<float>(steps), 0.0f}, {}, turn);
      ray.push_back(at);
    }
    rays.push_back(ray);
  }
  auto drawPath = [&](const std::vector<Vec>& path, float width) {
    for (std::size_t i = 1; i < path.size(); ++i) {
      // Thins the line towards its end: a ray of 15 points drawn at width 3.2 goes from about 3.05
      // down to 1.1. The dark copy, shifted by 2, goes under the white one as its shadow.
      const float w = width * (1.0f - static_cast<float>(i) / static_cast<float>(path.size()) * 0.7f);
      const Shape piece = Shape::Capsule(path[i - 1], path[i], w);
      canvas.Fill(piece.Moved({2.0f, 2.0f}), BLACK, 0.45f);
      canvas.Fill(piece, WHITE, 0.85f);
    }
  };
  // Shards: the facets between neighbouring rays catch the light differently, brighter near the impact.
  for (std::size_t i = 0; i < rays.size(); ++i) {
    const auto& a = rays[i];
    // The remainder pairs the last ray with the first, closing the circle.
    const auto& b = rays[(i + 1) % rays.size()];
    std::size_t inner = 0;
    for (int band = 0; band < 4; ++band) {
      // A band spans two or three steps of both rays, so four bands end at step 8 to 12 of 14 and
      // leave the outer glass clear. The other two limits keep the index inside the shorter ray,
      // and the break below ends the loop once no step is left. In the first band both inner
      // corners are the impact itself, so the facet is a triangle.
      const std::size_t outer = std::min({inner + 2 + static_cast<std::size_t>(random.Unit() * 2.0f), a.size() - 1, b.size() - 1});
      if (outer <= inner) break;
      const float light = random.Unit();
      const Rgba tint = light > 0.5f ? WHITE : Rgba::Hex("#9fb4c8");
      const float opacity = (0.05f + 0.13f * light) * (1.0f - static_cast<float>(band) * 0.2f);
      canvas.Fill(Shape::Polygon({a[inner], a[outer], b[outer], b[inner]}), tint, FillOptions{opacity, 1.5f});
      inner = outer;
    }
  }
  // Loose splinters chipped out around the impact.
  for (int i = 0; i < 22; ++i) {
    const float angle = random.Range(0.0f, 360.0f);
    const Vec at = impact + Rotate({random.Range(40.0f, 190.0f), 0.0f}, {}, angle);
    const Vec tip = at + Rotate({random.Range(30.0f, 80.0f), 0.0f}, {}, angle + random.Range(-15.0f, 15.0f));
    // The third corner sits 40% along the splinter and 6 to 16 to one side, which gives a thin,
    // lopsided sliver.
    const Vec side = Lerp(at, tip, 0.4f) + Rotate({random.Range(6.0f, 16.0f), 0.0f}, {}, angle + 90.0f);
    const Shape splinter = Shape::Polygon({at, side, tip});
    canvas.Fill(splinter.Moved({2.0f, 2.0f}), BLACK, 0.3f);
    canvas.Fill(splinter, Rgba::Hex("#dfe9f2"), 0.6f);
  }
  for (const auto& ray : rays) drawPath(ray, 3.2f);
  // Highlights: light running along one edge of some cracks, and glints where cracks meet.
  for (const auto& ray : rays) {
    for (std::size_t i = 1; i < ray.size() && i < 8; ++i) {
      if (random.Unit() < 0.45f) continue;
      // Shifted up and left, opposite to the shadow in drawPath, so the light seems to come from
      // one side.
      const Shape edge = Shape::Capsule(ray[i - 1] + Vec{-2.0f, -2.0f}, ray[i] + Vec{-2.0f, -2.0f}, 1.2f);
      canvas.Fill(edge, WHITE, FillOptions{0.9f, 2.5f, Blend::Add});
    }
    for (std::size_t i = 2; i < ray.size(); i += 3) {
      if (random.Unit() < 0.5f) continue;
      canvas.Fill(Shape::Star(ray[i], random.Range(10.0f, 22.0f), 2.0f, 4, 45.0f), WHITE, FillOptions{0.8f, 2.0f, Blend::Add});
    }
  }
  // Rings joining neighbouring rays, as glass breaks in a web.
  for (int ring = 1; ring <= 4; ++ring) {
    for (std::size_t i = 0; i < rays.size(); ++i) {
      if (random.Unit() < 0.25f) continue;
      // Ring 1 joins the rays at step 2 or 3 and ring 4 at step 8 or 9, so rings do not share a
      // step within a gap. About a quarter of the gaps are skipped to keep the web broken.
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

// Draws one moment of the blast, with t running from 0 at the first frame to 1 at the last. The
// growth starts fast and is complete at t = 0.625; by t = 0.25 it is already at 0.78. The puffs
// stay at full strength until 0.55 and are gone at 1.
Canvas DrawExplosionFrame(int index) {
  Canvas canvas(EXPLOSION_FRAME_SIZE, EXPLOSION_FRAME_SIZE);
  const float t = static_cast<float>(index) / static_cast<float>(EXPLOSION_FRAME_COUNT - 1);
  const Vec center{EXPLOSION_FRAME_SIZE * 0.5f, EXPLOSION_FRAME_SIZE * 0.55f};
  const float grow = 1.0f - std::pow(1.0f - std::min(t * 1.6f, 1.0f), 3.0f);
  const float fade = t < 0.55f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.55f) / 0.45f);
  // The flash of the first frames.
  if (t < 0.25f) {
    canvas.Fill(Shape::Circle(center, 60.0f + 600.0f * t), Rgba::Hex("#fff6c8"),
                FillOptions{1.0f - t * 4.0f, 120.0f, Blend::Add});
  }
  // Shock wave.
  if (t < 0.45f) {
    canvas.Fill(Shape::Ring(center, 40.0f + 500.0f * t, 26.0f * (1.0f - t * 2.0f) + 2.0f), WHITE,
                FillOptions{0.7f * (1.0f - t / 0.45f), 10.0f});
  }
  if (t < 0.6f) {
    canvas.Fill(Shape::Circle(center, 90.0f + 120.0f * grow), Rgba::Hex("#ff7a1a"),
                FillOptions{0.55f * (1.0f - t / 0.6f), 90.0f, Blend::Add});
  }
  // Seeding anew in each call is what gives a puff the same random values in all frames.
  Random random(4242);
  // Puffs keep their places from frame to frame; only their size, colour and rise change with time.
  for (int i = 0; i < 46; ++i) {
    const float angle = random.Range(0.0f, 360.0f);
    // The square root spreads the puffs evenly over the disc; without it they would crowd at the
    // centre.
    const float distance = std::sqrt(random.Unit()) * 105.0f;
    const float size = random.Range(34.0f, 70.0f);
    const float lag = random.Range(0.0f, 0.15f);
    const float local = std::clamp((t - lag) / (1.0f - lag), 0.0f, 1.0f);
    // This skip must stay after the four draws above, or a puff that has not started yet would
    // shift the values of the later puffs and of the sparks. At t = 0 no puff has started.
    if (local <= 0.0f) continue;
    const Vec offset = Rotate({distance * grow, 0.0f}, {}, angle) + Vec{0.0f, -60.0f * local * local};
    const float radius = size * (0.4f + grow * 0.7f + local * 0.3f);
    // Heat falls with age and a little with distance from the centre. A puff with local 0.5 at
    // distance 75 has 1 - 0.75 + 0.15 = 0.4, which picks the red to orange mix; at local 1 it is
    // 0, dark smoke.
    const float heat = std::clamp(1.0f - local * 1.5f + (1.0f - distance / 150.0f) * 0.3f, 0.0f, 1.0f);
    const Rgba core = heat > 0.66f ? Mix(Rgba::Hex("#ffa81f"), Rgba::Hex("#ffe680"), (heat - 0.66f) * 3.0f)
                      : heat > 0.33f ? Mix(Rgba::Hex("#e0401a"), Rgba::Hex("#ffb020"), (heat - 0.33f) * 3.0f)
                                     : Mix(Rgba::Hex("#3a3230"), Rgba::Hex("#e0401a"), heat * 3.0f);
    const Vec at = center + offset;
    // Hot puffs darken towards red at their rims, cool smoke towards grey.
    const Rgba rim = heat > 0.3f ? Mix(core, Rgba::Hex("#c8321a"), 0.4f) : core.Shade(-0.3f);
    canvas.Fill(Shape::Circle(at, radius),
                Paint::Radial(at - Vec{radius * 0.3f, radius * 0.3f}, radius * 1.3f,
                              {{0.0f, core.Shade(0.3f)}, {1.0f, rim}}),
                FillOptions{fade * 0.95f, 6.0f});
  }
  // Sparks flying out.
  if (t < 0.7f) {
    for (int i = 0; i < 18; ++i) {
      const float angle = random.Range(0.0f, 360.0f);
      const float speed = random.Range(160.0f, 260.0f);
      const Vec from = center + Rotate({speed * t * 1.2f, 0.0f}, {}, angle);
      const Vec to = center + Rotate({speed * t * 1.2f + 26.0f, 0.0f}, {}, angle);
      canvas.Fill(Shape::Capsule(from, to, 3.0f), Rgba::Hex("#ffd060"), FillOptions{1.0f - t / 0.7f, 2.0f});
    }
  }
  return canvas;
}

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
