/*
 * Paints the effect pictures in code and hands them out as recipes, each pairing two paths with a
 * function that returns a finished canvas. The recipe list reads the guns' flare settings at once,
 * but nothing is painted until a recipe's function is called. The painters share no state: each
 * builds its own canvas and lays shapes over one another, so the order of the fills is part of the
 * look. Randomness comes from set seeds, and adding or removing a random draw changes what follows
 * it.
 */
#include "tools/assetgen/pictures/EffectPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/drawing/Random.h"
#include "tools/assetgen/pictures/Details.h"

namespace content::generator {

namespace {

// A muzzle flash seen from the side, the barrel's end at the picture's left middle: a white-hot core, the
// cone of burning gas along the bore with its bright first ring, side jets, short flame tongues that go from
// yellow to red at their tips, a few sparks, and the glow all of it throws around.
Canvas DrawMuzzleFlare(int spikes, float length, Rgba color, std::uint64_t seed) {
  // One generator feeds the tongues and then the sparks, so a different spike count also moves the
  // sparks.
  Canvas canvas(384, 256);
  Random random(seed);
  const Vec muzzle{48.0f, 128.0f};
  const Rgba hot = Mix(color, WHITE, 0.75f);
  const Rgba deep = Mix(color, Rgba::Hex("#ff3a10"), 0.55f);
  const Blend add = Blend::Add;
  // The glow.
  canvas.Fill(Shape::Ellipse(muzzle + Vec{95.0f * length, 0.0f}, {150.0f * length, 95.0f}), color.WithAlpha(1.0f),
              FillOptions{0.35f, 90.0f, add});
  // Flame tongues, longest along the bore.
  for (int i = 0; i < spikes; ++i) {
    // Spread runs from -0.5 to 0.5: with 7 spikes, tongue 0 gets -55 degrees, tongue 3 gets 0 and
    // tongue 6 gets 55, each then shifted by up to 7. The max avoids a division by zero for a
    // single spike.
    const float spread = static_cast<float>(i) / static_cast<float>(std::max(spikes - 1, 1)) - 0.5f;
    const float angle = spread * 110.0f + random.Range(-7.0f, 7.0f);
    // The middle tongue takes a fixed 250 and uses up no random number here. The last factor
    // shortens tilted tongues: at 55 degrees it is about 0.63, so a draw of 200 ends as 127 for
    // length 1. Angles stay within 62 degrees, which keeps it positive.
    const float reach =
        (i == spikes / 2 ? 250.0f : random.Range(110.0f, 200.0f)) * length * (1.0f - std::abs(angle) / 150.0f);
    const float width = random.Range(10.0f, 18.0f);
    const Vec tip = Rotate(muzzle + Vec{reach, 0.0f}, muzzle, angle);
    const Vec side = Rotate(muzzle + Vec{reach * 0.35f, width}, muzzle, angle);
    const Vec other = Rotate(muzzle + Vec{reach * 0.35f, -width}, muzzle, angle);
    const Shape tongue = Shape::Polygon({muzzle, side, tip, other});
    // The larger, deeper-coloured copy goes down first with the default blend, so the additive hot
    // tongue brightens its middle and leaves a coloured rim.
    canvas.Fill(tongue.Grown(4.0f), Paint::Linear(muzzle, tip, deep.WithAlpha(0.9f), deep.WithAlpha(0.0f)),
                FillOptions{0.85f, 6.0f});
    canvas.Fill(tongue, Paint::Linear(muzzle, tip, hot, color.WithAlpha(0.0f)), FillOptions{1.0f, 3.0f, add});
  }
  // The cone of gas along the bore and its first, brightest ring.
  const Shape cone = Shape::Polygon({muzzle + Vec{0.0f, -18.0f}, muzzle + Vec{150.0f * length, -34.0f},
                                     muzzle + Vec{190.0f * length, 0.0f}, muzzle + Vec{150.0f * length, 34.0f},
                                     muzzle + Vec{0.0f, 18.0f}});
  canvas.Fill(cone, Paint::Linear(muzzle, muzzle + Vec{190.0f * length, 0.0f}, hot, color.WithAlpha(0.0f)),
              FillOptions{0.9f, 10.0f, add});
  canvas.Fill(Shape::Ellipse(muzzle + Vec{70.0f * length, 0.0f}, {26.0f * length, 30.0f}), hot,
              FillOptions{0.8f, 10.0f, add});
  // Side jets where the gas escapes sideways at the muzzle.
  for (float direction : {-1.0f, 1.0f}) {
    const Shape jet =
        Shape::Polygon({muzzle + Vec{4.0f, 0.0f}, muzzle + Vec{24.0f, direction * 60.0f * length},
                        muzzle + Vec{14.0f, direction * 92.0f * length}, muzzle + Vec{-6.0f, direction * 48.0f}});
    canvas.Fill(jet, Paint::Linear(muzzle, muzzle + Vec{14.0f, direction * 92.0f * length}, hot, deep.WithAlpha(0.0f)),
                FillOptions{0.9f, 5.0f, add});
  }
  // Sparks of burning powder.
  for (int i = 0; i < 12; ++i) {
    const float angle = random.Range(-40.0f, 40.0f);
    const Vec at = Rotate(muzzle + Vec{random.Range(80.0f, 280.0f) * length, 0.0f}, muzzle, angle);
    canvas.Fill(Shape::Circle(at, random.Range(1.5f, 3.2f)), hot, FillOptions{0.9f, 2.0f, add});
  }
  // The white-hot core right at the muzzle.
  canvas.Fill(Shape::Ellipse(muzzle + Vec{26.0f * length, 0.0f}, {40.0f * length, 17.0f}), WHITE,
              FillOptions{1.0f, 7.0f});
  canvas.Fill(Shape::Circle(muzzle + Vec{18.0f, 0.0f}, 30.0f), WHITE, FillOptions{0.6f, 24.0f, add});
  // The glow of a long flare reaches the picture's edges: fade everything out toward them, so the picture
  // never shows its own rectangle. The muzzle's side stays nearly whole.
  constexpr float EDGE = 36.0f;
  Canvas edges(canvas.Width(), canvas.Height());
  edges.Fill(Shape::Span(EDGE * 0.5f, EDGE, static_cast<float>(canvas.Width()) - EDGE,
                         static_cast<float>(canvas.Height()) - EDGE, EDGE),
             WHITE, FillOptions{1.0f, 2.0f * EDGE});
  // Masking has to come last, since a fill added after it would not be faded.
  canvas.MaskWith(edges);
  return canvas;
}

// Six arcs leave the centre 60 degrees apart, the first turned 15 degrees from straight up, and
// end 104 units out, inside the half width of 128. Each has its own seed, 70 to 75, and so its own
// shape. The star and the white disc come afterwards to cover the point where the arcs meet.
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

// Builds the rays as lists of points first, then paints shards, splinters, cracks, highlights and
// rings from back to front. Shards, highlights and rings index into the same rays, so they stay
// attached to the cracks.
Canvas DrawCrack() {
  Canvas canvas(1080, 2340);
  Random random(1234);
  const Vec impact{610.0f, 980.0f};
  std::vector<std::vector<Vec>> rays;
  for (int i = 0; i < 16; ++i) {
    // Rays sit 22.5 degrees apart with at most 8 of jitter either way, so the base angles of two
    // neighbours differ by at least 6.5 and keep their order. The shards and rings count on ray i
    // + 1 lying next to ray i.
    const float angle = static_cast<float>(i) * 22.5f + random.Range(-8.0f, 8.0f);
    const float reach = random.Range(700.0f, 1700.0f);
    std::vector<Vec> ray{impact};
    Vec at = impact;
    const int steps = 14;
    for (int s = 1; s <= steps; ++s) {
      // Each step strays up to 14 degrees from the ray's own angle, not from the previous step, so
      // the ray zigzags without curling back.
      const float turn = angle + random.Range(-14.0f, 14.0f);
      at = at + Rotate({reach / static_cast<float>(steps), 0.0f}, {}, turn);
      ray.push_back(at);
    }
    rays.push_back(ray);
  }
  auto drawPath = [&](const std::vector<Vec>& path, float width) {
    for (std::size_t i = 1; i < path.size(); ++i) {
      // Thins the crack outward: for a ray of 15 points and width 3.2 the first piece is about
      // 3.05 wide and the last 1.11.
      const float w = width * (1.0f - static_cast<float>(i) / static_cast<float>(path.size()) * 0.7f);
      const Shape piece = Shape::Capsule(path[i - 1], path[i], w);
      canvas.Fill(piece.Moved({2.0f, 2.0f}), BLACK, 0.45f);
      canvas.Fill(piece, WHITE, 0.85f);
    }
  };
  // Shards: the facets between neighbouring rays catch the light differently, brighter near the impact.
  for (std::size_t i = 0; i < rays.size(); ++i) {
    const auto& a = rays[i];
    const auto& b = rays[(i + 1) % rays.size()];
    std::size_t inner = 0;
    for (int band = 0; band < 4; ++band) {
      // Each band moves two or three points outward, given a Unit below 1, so four bands reach
      // index 12 at most of a ray's 14. The clamp and the break matter for shorter rays: with 8
      // steps the bands could end at 3, 6 and 8, leaving the fourth empty.
      const std::size_t outer =
          std::min({inner + 2 + static_cast<std::size_t>(random.Unit() * 2.0f), a.size() - 1, b.size() - 1});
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
    const Vec side = Lerp(at, tip, 0.4f) + Rotate({random.Range(6.0f, 16.0f), 0.0f}, {}, angle + 90.0f);
    const Shape splinter = Shape::Polygon({at, side, tip});
    canvas.Fill(splinter.Moved({2.0f, 2.0f}), BLACK, 0.3f);
    canvas.Fill(splinter, Rgba::Hex("#dfe9f2"), 0.6f);
  }
  for (const auto& ray : rays) drawPath(ray, 3.2f);
  // Highlights: light running along one edge of some cracks, and glints where cracks meet.
  for (const auto& ray : rays) {
    // Stops after the first seven pieces, near the impact. The shift of -2 is opposite to the
    // shadow's +2 in drawPath, so the light seems to come from the upper left.
    for (std::size_t i = 1; i < ray.size() && i < 8; ++i) {
      if (random.Unit() < 0.45f) continue;
      const Shape edge = Shape::Capsule(ray[i - 1] + Vec{-2.0f, -2.0f}, ray[i] + Vec{-2.0f, -2.0f}, 1.2f);
      canvas.Fill(edge, WHITE, FillOptions{0.9f, 2.5f, Blend::Add});
    }
    for (std::size_t i = 2; i < ray.size(); i += 3) {
      if (random.Unit() < 0.5f) continue;
      canvas.Fill(Shape::Star(ray[i], random.Range(10.0f, 22.0f), 2.0f, 4, 45.0f), WHITE,
                  FillOptions{0.8f, 2.0f, Blend::Add});
    }
  }
  // Rings joining neighbouring rays, as glass breaks in a web.
  for (int ring = 1; ring <= 4; ++ring) {
    for (std::size_t i = 0; i < rays.size(); ++i) {
      if (random.Unit() < 0.25f) continue;
      // Ring 1 picks point 2 or 3 and ring 4 point 8 or 9, anew for each link. Neighbouring links
      // may therefore miss each other by a point, which keeps the web ragged.
      const auto step = static_cast<std::size_t>(ring * 2 + static_cast<int>(random.Unit() * 2.0f));
      const auto& a = rays[i];
      const auto& b = rays[(i + 1) % rays.size()];
      if (step >= a.size() || step >= b.size()) continue;
      drawPath({a[step], Lerp(a[step], b[step], 0.5f) + Vec{random.Range(-20.0f, 20.0f), random.Range(-20.0f, 20.0f)},
                b[step]},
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

// A gun's place in the list decides its file number and seed: the first gets Muzzle_Flare_1 and
// seed 600, the second Muzzle_Flare_2 and 601. Reordering the guns changes both.
std::vector<PictureRecipe> EffectPictureRecipes(const AssetData& data) {
  std::vector<PictureRecipe> recipes;
  for (std::size_t i = 0; i < data.items[1].size(); ++i) {
    const ItemStyle& gun = data.items[1][i];
    const int spikes = static_cast<int>(gun.Number("flareSpikes", 7.0f));
    const float length = gun.Number("flareLength", 1.0f);
    const Rgba color = gun.Color("flare", Rgba::Hex("#ffb531"));
    const std::string number = std::to_string(i + 1);
    // The lambda copies its values, the index included, because it runs after this loop's locals
    // are gone.
    recipes.push_back({"Assets/Sprites/Effects/Muzzle_Flare_" + number + ".png",
                       "effects/Muzzle_Flare_" + number + ".png",
                       [=] { return DrawMuzzleFlare(spikes, length, color, 600 + i); }});
  }
  recipes.push_back({"Assets/Sprites/Effects/Taser_Spark.png", "effects/Taser_Spark.png", DrawTaserSpark});
  recipes.push_back({"Assets/Sprites/Effects/Taser_Lightning.png", "effects/Taser_Lightning.png", DrawTaserLightning});
  recipes.push_back({"Assets/Sprites/Effects/Flash_White.png", "effects/Flash_White.png", DrawFlash});
  recipes.push_back({"Assets/Sprites/Effects/Broken_Screen_Crack.png", "effects/Broken_Screen_Crack.png", DrawCrack});
  return recipes;
}

}  // namespace content::generator
