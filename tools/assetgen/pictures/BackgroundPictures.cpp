// Scenes behind the gun: a night city, a desert, a shooting range, a brick wall, a forest, snowy
// mountains, a sunset sea, a warehouse, a neon grid and a camouflage pattern. The middle of each is
// kept calm, since the gun sits there.

#include "tools/assetgen/pictures/BackgroundPictures.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "tools/assetgen/drawing/Random.h"

namespace content::generator {

namespace {

// The canvas size as floats for the drawing maths. The scenes also use plain pixel numbers such as
// 540 and 2150, so changing the size constants alone would not rescale them.
constexpr float W = static_cast<float>(BACKGROUND_WIDTH);
constexpr float H = static_cast<float>(BACKGROUND_HEIGHT);

// Paints the whole canvas, so it has to come before everything else in a scene. `horizon` sets
// where the gradient reaches the "bottom" colour, not where the paint stops.
void Sky(Canvas& canvas, const BackgroundStyle& style, float horizon = H) {
  canvas.FillAll(Paint::Linear({0.0f, 0.0f}, {0.0f, horizon}, style.Color("top", BLACK), style.Color("bottom", WHITE)));
}

// Darkens the outer parts of the picture. The gradient stays clear up to 0.55 of its radius, about
// 0.34 of the height from the centre, and reaches `strength` at the full radius. Scenes call it
// last so that it covers all they have drawn.
void Vignette(Canvas& canvas, float strength) {
  canvas.Fill(Shape::Span(0.0f, 0.0f, W, H),
              Paint::Radial({W * 0.5f, H * 0.5f}, H * 0.62f,
                            {{0.55f, BLACK.WithAlpha(0.0f)}, {1.0f, BLACK.WithAlpha(strength)}}));
}

// A hilly band: the region below a wavy line. Measured along the vertical and corrected by the slope,
// which is exact enough at the edge and far cheaper than a polygon of many points.
Shape Hills(float baseY, float amplitude, float waves, float phase) {
  // Two sine waves of different length are added so that the crests look uneven. The sum stays
  // within 1.35 amplitudes of baseY: with 1450 and 40 the line runs between 1396 and 1504.
  auto height = [=](float x) {
    const float t = x / W;
    return baseY + amplitude * std::sin(t * waves * 2.0f * PI + phase) +
           amplitude * 0.35f * std::sin(t * waves * 5.1f * PI + phase * 1.7f);
  };
  // Both lambdas capture by value, so the shape stays valid after this function returns. The box
  // starts 1.4 amplitudes above baseY, a little more than the 1.35 the waves can reach, so no
  // crest is cut off.
  return Shape(
      [height](Vec p) {
        // The slope is taken from the heights one pixel to either side. With y growing downwards,
        // a point below the line gives a negative value, which means inside. At slope 1, a
        // vertical gap of 10 becomes a distance of about 7.1.
        const float slope = (height(p.x + 1.0f) - height(p.x - 1.0f)) * 0.5f;
        return (height(p.x) - p.y) / std::sqrt(1.0f + slope * slope);
      },
      Box{-10.0f, baseY - amplitude * 1.4f, W + 10.0f, H});
}

// Builds a mountain outline that alternates valleys (even i) and peaks (odd i), closed along the
// bottom of the canvas. `peaks` must be at least 1, since it divides x.
Shape Jagged(float baseY, float height, int peaks, Random& random) {
  std::vector<Vec> points{{-20.0f, H}};
  for (int i = 0; i <= peaks * 2; ++i) {
    const float x = W * static_cast<float>(i) / static_cast<float>(peaks * 2);
    // Peaks rise by 0.6 to 1.0 of the height, valleys by at most 0.3, so the two can't swap roles.
    // With baseY 1350 and height 520, peaks lie between 830 and 1038, valleys between 1194 and
    // 1350.
    const float y = i % 2 == 1 ? baseY - height * random.Range(0.6f, 1.0f) : baseY - height * random.Range(0.0f, 0.3f);
    // Neighbours can move towards each other by 60 in total, so the spacing W / (peaks * 2) must
    // stay above that or the outline could fold back on itself.
    points.push_back({x + random.Range(-30.0f, 30.0f), y});
  }
  points.push_back({W + 20.0f, H});
  return Shape::Polygon(points);
}

void Stars(Canvas& canvas, Random& random, int count, float maxY) {
  for (int i = 0; i < count; ++i) {
    const Vec at{random.Range(0.0f, W), random.Range(0.0f, maxY)};
    const float size = random.Range(1.5f, 4.0f);
    canvas.Fill(Shape::Circle(at, size), WHITE, FillOptions{random.Range(0.4f, 0.9f), 1.5f});
  }
}

void CityNight(Canvas& canvas, const BackgroundStyle& style, Random& random) {
  Sky(canvas, style);
  Stars(canvas, random, 160, 1300.0f);
  const Vec moon{820.0f, 360.0f};
  // The glow is added to the sky with a very wide soft edge, and the solid disc then goes on top
  // of it.
  canvas.Fill(Shape::Circle(moon, 260.0f), Rgba::Hex("#fff3c4"), FillOptions{0.25f, 220.0f, Blend::Add});
  canvas.Fill(Shape::Circle(moon, 110.0f), Rgba::Hex("#fff6d8"));
  canvas.Fill(Shape::Circle(moon + Vec{-30.0f, 20.0f}, 22.0f), Rgba::Hex("#e8dcb0"));
  canvas.Fill(Shape::Circle(moon + Vec{35.0f, -30.0f}, 14.0f), Rgba::Hex("#e8dcb0"));
  const Rgba accent = style.Color("accent", WHITE);
  // The far row of houses is drawn first and the near one over it. The near row is mixed with more
  // black and starts lower: its roofs lie between 1420 and 1820, those of the far row between 1170
  // and 1570.
  for (int layer = 0; layer < 2; ++layer) {
    const Rgba building = Mix(style.Color("bottom", BLACK), BLACK, layer == 0 ? 0.35f : 0.7f);
    float x = -20.0f;
    while (x < W) {
      const float width = random.Range(110.0f, 200.0f);
      const float top = (layer == 0 ? 1350.0f : 1600.0f) + random.Range(-180.0f, 220.0f);
      canvas.Fill(Shape::Span(x, top, x + width, H), building);
      // Windows sit on a grid of 34 by 46 pixels. Their tops stop before 2050, and a window
      // reaching past 2060 is covered by the street drawn later.
      for (float wy = top + 30.0f; wy < 2050.0f; wy += 46.0f) {
        // The condition keeps a margin at the right wall. A house 110 wide gets two columns, at 18
        // and 52, because a third at 86 would need 86 + 18 < 100.
        for (float wx = x + 18.0f; wx + 18.0f < x + width - 10.0f; wx += 34.0f) {
          // Only lit windows are drawn; the others stay the colour of the wall. Near houses have
          // more of them, and brighter ones.
          if (random.Unit() < (layer == 0 ? 0.3f : 0.45f)) {
            canvas.Fill(Shape::Span(wx, wy, wx + 16.0f, wy + 22.0f, 2.0f), accent, layer == 0 ? 0.45f : 0.85f);
          }
        }
      }
      x += width + random.Range(4.0f, 20.0f);
    }
  }
  // Drawn after the houses, so it hides their lower ends.
  canvas.Fill(Shape::Span(0.0f, 2060.0f, W, H), Rgba::Hex("#15161c"));
  for (float lx = 40.0f; lx < W; lx += 220.0f)
    canvas.Fill(Shape::Span(lx, 2190.0f, lx + 120.0f, 2204.0f, 6.0f), accent, 0.7f);
  Vignette(canvas, 0.5f);
}

void Desert(Canvas& canvas, const BackgroundStyle& style, Random& random) {
  Sky(canvas, style, 1500.0f);
  const Vec sun{540.0f, 1180.0f};
  canvas.Fill(Shape::Circle(sun, 420.0f), Rgba::Hex("#fff0b0"), FillOptions{0.35f, 380.0f, Blend::Add});
  canvas.Fill(Shape::Circle(sun, 170.0f), Rgba::Hex("#fff4c8"));
  // The table mountains reach down to 1600, but the first dune's line lies no lower than 1504, so
  // their straight lower edge is hidden once the dunes are drawn.
  canvas.Fill(Shape::Polygon({{-20.0f, 1450.0f},
                              {120.0f, 1450.0f},
                              {170.0f, 1260.0f},
                              {380.0f, 1260.0f},
                              {430.0f, 1450.0f},
                              {700.0f, 1450.0f},
                              {760.0f, 1320.0f},
                              {900.0f, 1320.0f},
                              {960.0f, 1450.0f},
                              {1100.0f, 1450.0f},
                              {1100.0f, 1600.0f},
                              {-20.0f, 1600.0f}}),
              Rgba::Hex("#b5653f"), 0.85f);
  const Rgba sand = style.Color("accent", Rgba::Hex("#d9822b"));
  const float bases[4] = {1450.0f, 1620.0f, 1850.0f, 2100.0f};
  // Dunes go from back to front, each one lower in the picture, with higher and more frequent
  // waves. The amplitude grows from 40 to 100, and i / 3 takes the colour from one end of the mix
  // to the other.
  for (int i = 0; i < 4; ++i) {
    const Shape dune = Hills(bases[i], 40.0f + 20.0f * static_cast<float>(i), 1.2f + 0.3f * static_cast<float>(i),
                             random.Range(0.0f, 6.0f));
    const Rgba color = Mix(sand.Shade(0.35f), sand.Shade(-0.25f), static_cast<float>(i) / 3.0f);
    canvas.Fill(dune, Paint::Linear({0.0f, bases[i] - 80.0f}, {0.0f, bases[i] + 300.0f}, color.Shade(0.15f), color));
  }
  const Rgba cactus = Rgba::Hex("#3d6b35");
  for (const Vec base : {Vec{170.0f, 1760.0f}, Vec{900.0f, 1980.0f}}) {
    // Trunk and arms are joined into one shape and filled once, so no seams show where they meet.
    // Each arm is an upright capsule plus a level one that ties it to the trunk.
    canvas.Fill(Shape::Capsule(base, base + Vec{0.0f, -230.0f}, 30.0f) |
                    Shape::Capsule(base + Vec{-70.0f, -110.0f}, base + Vec{-70.0f, -190.0f}, 20.0f) |
                    Shape::Capsule(base + Vec{-70.0f, -110.0f}, base + Vec{0.0f, -110.0f}, 20.0f) |
                    Shape::Capsule(base + Vec{60.0f, -150.0f}, base + Vec{60.0f, -240.0f}, 18.0f) |
                    Shape::Capsule(base + Vec{60.0f, -150.0f}, base + Vec{0.0f, -150.0f}, 18.0f),
                cactus);
  }
  Vignette(canvas, 0.3f);
}

void Range(Canvas& canvas, const BackgroundStyle& style, Random& random) {
  Sky(canvas, style);
  const Rgba wood = Rgba::Hex("#6b4a30");
  // Each plank is 84 wide in a step of 90, which leaves a gap of 6 where the sky gradient shows
  // through.
  for (float x = 0.0f; x < W; x += 90.0f) {
    const Rgba plank = wood.Shade(random.Range(-0.25f, 0.1f));
    canvas.Fill(Shape::Span(x + 3.0f, 0.0f, x + 87.0f, 1520.0f),
                Paint::Linear({0.0f, 0.0f}, {0.0f, 1520.0f}, plank.Shade(-0.5f), plank));
  }
  for (float x : {180.0f, 540.0f, 900.0f}) {
    // Each beam widens from 80 at the ceiling to 520 at the floor line. The lamps are 360 apart,
    // so neighbouring beams overlap near the floor, and additive blending makes those places
    // brighter.
    canvas.Fill(Shape::Polygon({{x - 40.0f, 0.0f}, {x + 40.0f, 0.0f}, {x + 260.0f, 1520.0f}, {x - 260.0f, 1520.0f}}),
                Rgba::Hex("#fff2c0"), FillOptions{0.12f, 80.0f, Blend::Add});
    canvas.Fill(Shape::Span(x - 60.0f, 0.0f, x + 60.0f, 30.0f, 8.0f), Rgba::Hex("#fff8dc"));
  }
  const Rgba red = style.Color("accent", Rgba::Hex("#e23b3b"));
  for (const Vec at : {Vec{230.0f, 1150.0f}, Vec{820.0f, 1100.0f}}) {
    canvas.Fill(Shape::Capsule({at.x, 0.0f}, {at.x, at.y - 110.0f}, 3.0f), Rgba::Hex("#222222"));
    canvas.Fill(Shape::Span(at.x - 90.0f, at.y - 115.0f, at.x + 90.0f, at.y + 115.0f, 6.0f), Rgba::Hex("#f3efe6"));
    // Discs go from large to small because each covers the middle of the one before. Radii 80 and
    // 40 are red, 60 and 20 pale; the reverse order would leave just the largest disc visible.
    for (int ring = 4; ring >= 1; --ring) {
      canvas.Fill(Shape::Circle(at, 20.0f * static_cast<float>(ring)), ring % 2 == 0 ? red : Rgba::Hex("#f3efe6"));
    }
  }
  canvas.Fill(Shape::Span(0.0f, 1520.0f, W, H),
              Paint::Linear({0.0f, 1520.0f}, {0.0f, H}, Rgba::Hex("#4a4d55"), Rgba::Hex("#24262c")));
  // Floor lines fan out from the middle: they are 150 apart at the far edge and 520 at the bottom.
  // The line for i = 1 runs from x 690 to 1060.
  for (int i = -3; i <= 3; ++i) {
    const float top = 540.0f + static_cast<float>(i) * 150.0f;
    const float bottom = 540.0f + static_cast<float>(i) * 520.0f;
    canvas.Fill(Shape::Capsule({top, 1520.0f}, {bottom, H}, 4.0f), Rgba::Hex("#d8d8d8"), 0.35f);
  }
  // The counter is drawn after the floor lines and covers their lower ends.
  canvas.Fill(Shape::Span(0.0f, 2150.0f, W, H),
              Paint::Linear({0.0f, 2150.0f}, {0.0f, H}, Rgba::Hex("#8a5a36"), Rgba::Hex("#5a3820")));
  canvas.Fill(Shape::Span(0.0f, 2150.0f, W, 2166.0f), Rgba::Hex("#b07848"));
  Vignette(canvas, 0.45f);
}

void BrickWall(Canvas& canvas, const BackgroundStyle& style, Random& random) {
  // This first fill is the mortar. The bricks are inset by 5 on each side, so it stays visible as
  // joints 10 wide.
  canvas.FillAll(style.Color("accent", Rgba::Hex("#c9c2b8")).Shade(-0.35f));
  const Rgba brick = style.Color("top", Rgba::Hex("#8a3b2a"));
  const float bw = 180.0f;
  const float bh = 80.0f;
  // Gives 25 rows, the last one ending at y 2000, exactly where the floor begins.
  for (int row = 0; row * bh < 2000.0f; ++row) {
    // Odd rows start half a brick to the left of the canvas, which staggers the joints and still
    // covers the left edge.
    const float offset = row % 2 == 0 ? 0.0f : -bw * 0.5f;
    for (float x = offset; x < W; x += bw) {
      const float y = static_cast<float>(row) * bh;
      const Rgba color = brick.Shade(random.Range(-0.25f, 0.15f));
      canvas.Fill(Shape::Span(x + 5.0f, y + 5.0f, x + bw - 5.0f, y + bh - 5.0f, 6.0f),
                  Paint::Linear({0.0f, y}, {0.0f, y + bh}, color.Shade(0.1f), color.Shade(-0.15f)));
    }
  }
  canvas.Fill(Shape::Ellipse({540.0f, 1000.0f}, {620.0f, 800.0f}), Rgba::Hex("#fff0d0"),
              FillOptions{0.25f, 500.0f, Blend::Add});
  canvas.Fill(Shape::Span(0.0f, 2000.0f, W, H),
              Paint::Linear({0.0f, 2000.0f}, {0.0f, H}, Rgba::Hex("#3a3a40"), Rgba::Hex("#1a1a1e")));
  canvas.Fill(Shape::Span(0.0f, 2000.0f, W, 2014.0f), Rgba::Hex("#55555c"));
  Vignette(canvas, 0.65f);
}

// A tree of three overlapping triangles and a trunk, with `base` at the middle of the trunk's
// foot. `width` is nearly the half width of the lowest tier: a height of 400 gives 168, and that
// tier reaches 166 to each side.
Shape Pine(Vec base, float height) {
  const float width = height * 0.42f;
  std::vector<Shape> tiers;
  for (int i = 0; i < 3; ++i) {
    // Each tier starts a quarter of the height below the one above but is 0.45 of the height tall,
    // so they overlap. For a height of 400 the lowest ends 20 above the base, and the trunk, 80
    // tall, joins it and shows below.
    const float top = base.y - height + height * 0.25f * static_cast<float>(i);
    const float bottom = top + height * 0.45f;
    const float half = width * (0.55f + 0.22f * static_cast<float>(i));
    tiers.push_back(Shape::Polygon({{base.x, top}, {base.x + half, bottom}, {base.x - half, bottom}}));
  }
  tiers.push_back(Shape::Span(base.x - width * 0.08f, base.y - height * 0.2f, base.x + width * 0.08f, base.y));
  return UnionOf(tiers);
}

void Forest(Canvas& canvas, const BackgroundStyle& style, Random& random) {
  Sky(canvas, style, 1600.0f);
  canvas.Fill(Shape::Circle({300.0f, 700.0f}, 380.0f), Rgba::Hex("#fffbe0"), FillOptions{0.35f, 340.0f, Blend::Add});
  const Rgba green = style.Color("accent", Rgba::Hex("#2f6b3a"));
  for (int layer = 0; layer < 4; ++layer) {
    const float baseY = 1350.0f + static_cast<float>(layer) * 230.0f;
    // Distant trees take on more than half of the "top" sky colour, as if seen through haze, and
    // the mix moves to dark green for the nearest layer.
    const Rgba color =
        Mix(Mix(green, style.Color("top", WHITE), 0.55f), green.Shade(-0.55f), static_cast<float>(layer) / 3.0f);
    // The list starts with a slab of ground reaching the bottom of the canvas, so the trees of a
    // layer stand on solid colour and fill in one go with it.
    std::vector<Shape> trees{Shape::Span(-10.0f, baseY - 10.0f, W + 10.0f, H)};
    for (float x = random.Range(-60.0f, 0.0f); x < W + 60.0f; x += random.Range(70.0f, 130.0f)) {
      trees.push_back(Pine({x, baseY + random.Range(-20.0f, 30.0f)},
                           random.Range(260.0f, 420.0f) * (1.0f + 0.2f * static_cast<float>(layer))));
    }
    canvas.Fill(UnionOf(trees), color);
    // A soft band of mist lies over the feet of this layer. It is painted inside the loop so that
    // the next, nearer layer stands in front of it.
    canvas.Fill(Shape::Span(0.0f, baseY - 60.0f, W, baseY + 40.0f), WHITE, FillOptions{0.18f, 90.0f});
  }
  Vignette(canvas, 0.4f);
}

void SnowMountain(Canvas& canvas, const BackgroundStyle& style, Random& random) {
  Sky(canvas, style, 1800.0f);
  const Rgba rock = style.Color("accent", Rgba::Hex("#4a6a9c"));
  for (int layer = 0; layer < 3; ++layer) {
    const float baseY = 1350.0f + static_cast<float>(layer) * 250.0f;
    // Nearer ranges start lower, are less tall (520, 430, 340) and have more peaks (3, 4, 5).
    const Shape range = Jagged(baseY, 520.0f - static_cast<float>(layer) * 90.0f, 3 + layer, random);
    const Rgba color = Mix(rock.Shade(0.45f), rock.Shade(-0.35f), static_cast<float>(layer) / 2.0f);
    canvas.Fill(range, Paint::Linear({0.0f, baseY - 500.0f}, {0.0f, baseY + 200.0f}, color.Shade(0.2f), color));
    // Snow is the same range cut off at a snow line, so it follows the outline exactly. The lines,
    // 1050, 1360 and 1670, lie just below the lowest possible peaks, 1038, 1342 and 1646, and
    // above the highest possible valleys. Each peak gets a cap and no valley does; changing the
    // heights or the offsets needs this checked again.
    canvas.Fill(range & Shape::Span(0.0f, 0.0f, W, baseY - 300.0f + static_cast<float>(layer) * 60.0f), WHITE, 0.92f);
  }
  canvas.Fill(Hills(2050.0f, 30.0f, 1.0f, 1.0f),
              Paint::Linear({0.0f, 2000.0f}, {0.0f, H}, WHITE, Rgba::Hex("#cfe2f5")));
  // Flakes come after the mountains and the snowy ground so that they fall in front of both.
  for (int i = 0; i < 220; ++i) {
    canvas.Fill(Shape::Circle({random.Range(0.0f, W), random.Range(0.0f, H)}, random.Range(3.0f, 8.0f)), WHITE,
                FillOptions{random.Range(0.5f, 0.9f), 3.0f});
  }
  Vignette(canvas, 0.3f);
}

void SunsetSea(Canvas& canvas, const BackgroundStyle& style, Random& random) {
  const float horizon = 1400.0f;
  // Done here instead of through Sky because a third colour is needed, at 0.6 of the way down to
  // the horizon, y 840.
  canvas.FillAll(Paint::Linear(
      {0.0f, 0.0f}, {0.0f, horizon},
      {{0.0f, style.Color("top", BLACK)}, {0.6f, Rgba::Hex("#c2408a")}, {1.0f, style.Color("bottom", WHITE)}}));
  const Rgba sunColor = style.Color("accent", Rgba::Hex("#ffd23f"));
  canvas.Fill(Shape::Circle({540.0f, horizon}, 520.0f), sunColor, FillOptions{0.3f, 420.0f, Blend::Add});
  // The sun's centre lies on the horizon, and the intersection keeps its upper half.
  canvas.Fill(Shape::Circle({540.0f, horizon}, 250.0f) & Shape::Span(0.0f, 0.0f, W, horizon),
              Paint::Linear({0.0f, horizon - 250.0f}, {0.0f, horizon}, sunColor.Shade(0.3f), Rgba::Hex("#ff6a3d")));
  for (int i = 0; i < 6; ++i) {
    const Vec at{random.Range(0.0f, W), random.Range(250.0f, 1000.0f)};
    std::vector<Shape> puffs;
    for (int p = 0; p < 4; ++p)
      puffs.push_back(Shape::Ellipse(at + Vec{static_cast<float>(p) * 70.0f - 100.0f, random.Range(-20.0f, 20.0f)},
                                     {90.0f, 40.0f}));
    // The four puffs are 70 apart with a half width of 90, so they overlap. Filling their union
    // once keeps the half transparent colour even; separate fills would show darker or denser
    // overlaps.
    canvas.Fill(UnionOf(puffs), Rgba::Hex("#ffb0c8"), 0.5f);
  }
  // The sea has to follow the glow, since it covers the half that falls below the horizon.
  canvas.Fill(Shape::Span(0.0f, horizon, W, H),
              Paint::Linear({0.0f, horizon}, {0.0f, H}, Rgba::Hex("#5a2a6b"), Rgba::Hex("#1a0d33")));
  for (int i = 0; i < 40; ++i) {
    // The power of 1.5 crowds the reflections near the horizon and spreads them towards the
    // viewer: i = 0 gives y 1420, i = 10 about 1533, and i = 39 about 2286.
    const float y = horizon + 20.0f + std::pow(static_cast<float>(i) / 40.0f, 1.5f) * 900.0f;
    // This is half the length of a streak. Dividing by 55 and not 40 keeps the last ones visible:
    // before the random factor it shrinks from 300 to about 87.
    const float width = 300.0f * (1.0f - static_cast<float>(i) / 55.0f) * random.Range(0.4f, 1.0f);
    canvas.Fill(Shape::Capsule({540.0f - width, y}, {540.0f + width, y}, 3.0f + static_cast<float>(i) * 0.15f),
                sunColor, 0.55f);
  }
  Vignette(canvas, 0.35f);
}

void Warehouse(Canvas& canvas, const BackgroundStyle& style, Random& random) {
  Sky(canvas, style);
  for (float x = 0.0f; x < W; x += 60.0f) canvas.Fill(Shape::Span(x, 0.0f, x + 8.0f, 1800.0f), BLACK, 0.25f);
  const Rgba light = style.Color("accent", Rgba::Hex("#ffcf70"));
  for (float x : {200.0f, 880.0f}) {
    canvas.Fill(Shape::Capsule({x, 0.0f}, {x, 300.0f}, 4.0f), Rgba::Hex("#111111"));
    // The beam is drawn before the lamp shade, which hides its upper edge, and before the floor,
    // which cuts it off at 1800.
    canvas.Fill(
        Shape::Polygon({{x - 70.0f, 300.0f}, {x + 70.0f, 300.0f}, {x + 420.0f, 1900.0f}, {x - 420.0f, 1900.0f}}), light,
        FillOptions{0.14f, 60.0f, Blend::Add});
    canvas.Fill(Shape::Polygon({{x - 80.0f, 340.0f}, {x - 30.0f, 290.0f}, {x + 30.0f, 290.0f}, {x + 80.0f, 340.0f}}),
                Rgba::Hex("#2a2a2e"));
    canvas.Fill(Shape::Ellipse({x, 342.0f}, {60.0f, 14.0f}), light);
  }
  canvas.Fill(Shape::Span(0.0f, 1800.0f, W, H),
              Paint::Linear({0.0f, 1800.0f}, {0.0f, H}, Rgba::Hex("#4a4238"), Rgba::Hex("#221e1a")));
  const Rgba crate = Rgba::Hex("#9a6a3a");
  // Position and size of each crate, drawn in this order. The last one ends at 1280 + 220 = 1500,
  // the top of the third, so it stands on it; moving one means moving the other.
  for (const auto& [x, y, size] : {std::tuple{40.0f, 1560.0f, 300.0f}, std::tuple{340.0f, 1660.0f, 200.0f},
                                   std::tuple{760.0f, 1500.0f, 280.0f}, std::tuple{700.0f, 1280.0f, 220.0f}}) {
    const Rgba color = crate.Shade(random.Range(-0.2f, 0.1f));
    const Shape box = Shape::Span(x, y, x + size, y + size, 6.0f);
    // The grown copy underneath leaves a dark outline 5 wide around the crate.
    canvas.Fill(box.Grown(5.0f), Rgba::Hex("#2a1a0e"));
    canvas.Fill(box, color);
    // The band is centred on the edge, so the intersection drops its outer half and leaves a frame
    // 13 wide inside the crate.
    canvas.Fill(box.Edge(26.0f) & box, color.Shade(-0.25f));
    canvas.Fill((Shape::Capsule({x + 16.0f, y + 16.0f}, {x + size - 16.0f, y + size - 16.0f}, 12.0f) |
                 Shape::Capsule({x + size - 16.0f, y + 16.0f}, {x + 16.0f, y + size - 16.0f}, 12.0f)) &
                    box,
                color.Shade(-0.2f));
  }
  Vignette(canvas, 0.6f);
}

// A back alley at night: brick walls running away on both sides, a lamp over a side door, a dumpster and
// wet asphalt that shines under the lamp.
void Alley(Canvas& canvas, const BackgroundStyle& style, Random& random) {
  Sky(canvas, style, 900.0f);
  const Vec vanish{560.0f, 1180.0f};
  const Rgba brick = style.Color("accent", Rgba::Hex("#7a3a2a"));
  // The far end: a dim street light between the walls.
  canvas.Fill(Shape::Circle(vanish, 260.0f), Rgba::Hex("#ffd9a0"), FillOptions{0.25f, 220.0f, Blend::Add});
  // The walls stop 150 to each side of the vanishing point, which leaves an opening 300 wide for
  // the far end. Their inner edge runs from y 850 to 1290.
  const Shape left = Shape::Polygon(
      {{0.0f, 0.0f}, {vanish.x - 150.0f, vanish.y - 330.0f}, {vanish.x - 150.0f, vanish.y + 110.0f}, {0.0f, 2000.0f}});
  const Shape right = Shape::Polygon(
      {{W, 0.0f}, {vanish.x + 150.0f, vanish.y - 330.0f}, {vanish.x + 150.0f, vanish.y + 110.0f}, {W, 2000.0f}});
  // Pointers let the loop tell by address which wall it is on, to choose the outer edge and the
  // direction.
  for (const Shape* wall : {&left, &right}) {
    canvas.Fill(*wall, Paint::Linear({0.0f, 0.0f}, {0.0f, 2000.0f}, brick.Shade(-0.45f), brick.Shade(-0.2f)));
    for (int row = 0; row < 40; ++row) {
      const float t = static_cast<float>(row) / 40.0f;
      const float y = 40.0f + t * 1900.0f;
      const float edge = wall == &left ? 0.0f : W;
      const Vec from{edge, y};
      // Maps 0 to 2000 at the near edge onto the 440 of the far edge, so the joints converge with
      // the wall. A joint at y 1000 ends at 850 + 220 = 1070.
      const Vec to{vanish.x + (wall == &left ? -150.0f : 150.0f), vanish.y - 330.0f + (y / 2000.0f) * 440.0f};
      canvas.Fill(Shape::Capsule(from, to, 2.0f) & *wall, BLACK, FillOptions{0.35f, 1.5f});
    }
    for (int i = 0; i < 60; ++i) {
      // Spots are picked over the full width and cut to the wall, so just a part of the 60 leaves
      // a patch on it.
      const Vec at{random.Range(0.0f, W), random.Range(0.0f, 2000.0f)};
      canvas.Fill(Shape::Circle(at, random.Range(20.0f, 70.0f)) & *wall, brick.Shade(random.Range(-0.3f, 0.2f)),
                  FillOptions{0.25f, 30.0f});
    }
  }
  // A fire escape on the right wall.
  for (float y : {520.0f, 860.0f}) {
    // The platform tapers from 26 thick at the canvas edge to 14 at its far end.
    canvas.Fill(Shape::Polygon({{W, y}, {760.0f, y + 70.0f}, {760.0f, y + 84.0f}, {W, y + 26.0f}}),
                Rgba::Hex("#15161a"));
    for (float x = 780.0f; x < W; x += 42.0f) {
      // Both ends rise by 0.2 for each pixel to the right, so all the bars have the same length
      // and the railing slopes as a whole: 42 further on it sits 8.4 higher.
      canvas.Fill(Shape::Capsule({x, y - 110.0f + (W - x) * 0.2f}, {x, y + 70.0f - (x - 760.0f) * 0.2f}, 3.0f),
                  Rgba::Hex("#15161a"));
    }
  }
  // The lamp over a side door on the left, and its light.
  const Vec lamp{250.0f, 760.0f};
  canvas.Fill(Shape::Polygon({{150.0f, 860.0f}, {330.0f, 820.0f}, {330.0f, 1330.0f}, {150.0f, 1420.0f}}),
              Rgba::Hex("#2b2420"));
  // The beam leans into the alley, reaching 260 to the left but 420 to the right. It comes after
  // the door so that the light falls on it.
  canvas.Fill(
      Shape::Polygon(
          {{lamp.x - 40.0f, lamp.y}, {lamp.x + 40.0f, lamp.y}, {lamp.x + 420.0f, 2000.0f}, {lamp.x - 260.0f, 2000.0f}}),
      Rgba::Hex("#ffe2a8"), FillOptions{0.12f, 90.0f, Blend::Add});
  canvas.Fill(Shape::Span(lamp.x - 50.0f, lamp.y - 26.0f, lamp.x + 50.0f, lamp.y + 6.0f, 8.0f), Rgba::Hex("#222222"));
  canvas.Fill(Shape::Ellipse({lamp.x, lamp.y + 8.0f}, {44.0f, 12.0f}), Rgba::Hex("#fff1c8"));
  canvas.Fill(Shape::Circle(lamp, 120.0f), Rgba::Hex("#ffd27a"), FillOptions{0.35f, 100.0f, Blend::Add});
  // Wet asphalt, the lamp's shine on it, and a dumpster.
  canvas.Fill(Shape::Polygon({{0.0f, 2000.0f},
                              {vanish.x - 150.0f, vanish.y + 110.0f},
                              {vanish.x + 150.0f, vanish.y + 110.0f},
                              {W, 2000.0f},
                              {W, H},
                              {0.0f, H}}),
              Paint::Linear({0.0f, vanish.y}, {0.0f, H}, Rgba::Hex("#1c1d22"), Rgba::Hex("#0c0c0f")));
  // The shine is centred at 330, the middle of the beam's foot, which spans -10 to 670. It has to
  // follow the asphalt, which would cover it.
  canvas.Fill(Shape::Ellipse({330.0f, 2060.0f}, {260.0f, 60.0f}), Rgba::Hex("#ffe2a8"),
              FillOptions{0.18f, 60.0f, Blend::Add});
  for (int i = 0; i < 14; ++i) {
    const Vec at{random.Range(60.0f, W - 60.0f), random.Range(1500.0f, H - 40.0f)};
    canvas.Fill(Shape::Ellipse(at, {random.Range(40.0f, 120.0f), random.Range(8.0f, 18.0f)}), Rgba::Hex("#9aa6c0"),
                FillOptions{0.12f, 10.0f, Blend::Add});
  }
  const Shape bin = Shape::Span(620.0f, 1640.0f, 1010.0f, 1960.0f, 10.0f);
  canvas.Fill(bin.Grown(5.0f), BLACK);
  canvas.Fill(bin, Paint::Linear({0.0f, 1640.0f}, {0.0f, 1960.0f}, Rgba::Hex("#2f5a3a"), Rgba::Hex("#1a3322")));
  // The lid reaches 10 below the top of the bin, hiding the outline there.
  canvas.Fill(Shape::Polygon({{600.0f, 1650.0f}, {1030.0f, 1650.0f}, {1000.0f, 1590.0f}, {630.0f, 1590.0f}}),
              Rgba::Hex("#23402b"));
  for (float x : {680.0f, 950.0f}) canvas.Fill(Shape::Circle({x, 1975.0f}, 22.0f), Rgba::Hex("#0a0a0a"));
  Vignette(canvas, 0.7f);
}

// An indoor shooting range seen from the firing line: booth dividers, the lane running away under strip
// lights, and a paper silhouette target hanging down the lane.
void ShootingLanes(Canvas& canvas, const BackgroundStyle& style, Random& random) {
  Sky(canvas, style);
  const Vec vanish{540.0f, 1000.0f};
  // The back wall and the lane's walls and ceiling in perspective.
  canvas.Fill(
      Shape::Span(vanish.x - 170.0f, vanish.y - 150.0f, vanish.x + 170.0f, vanish.y + 120.0f),
      Paint::Linear({0.0f, vanish.y - 150.0f}, {0.0f, vanish.y + 120.0f}, Rgba::Hex("#3a3630"), Rgba::Hex("#24211d")));
  canvas.Fill(
      Shape::Polygon(
          {{0.0f, 0.0f}, {W, 0.0f}, {vanish.x + 170.0f, vanish.y - 150.0f}, {vanish.x - 170.0f, vanish.y - 150.0f}}),
      Paint::Linear({0.0f, 0.0f}, {0.0f, vanish.y}, Rgba::Hex("#1b1c20"), Rgba::Hex("#2c2c30")));
  for (int i = 0; i < 9; ++i) {
    const float t = std::pow(static_cast<float>(i) / 9.0f, 1.6f);
    const float y = t * (vanish.y - 150.0f);
    // t goes from 0 at the top of the canvas towards 1 at the back wall, and this half width
    // shrinks with it from 540 towards 170, the half width of that wall.
    const float half = 540.0f - t * 370.0f;
    canvas.Fill(
        Shape::Span(540.0f - half * 0.5f, y + 6.0f, 540.0f + half * 0.5f, y + 6.0f + 26.0f * (1.0f - t) + 4.0f, 4.0f),
        Rgba::Hex("#f4f6ff"));
    canvas.Fill(Shape::Span(540.0f - half * 0.6f, y, 540.0f + half * 0.6f, y + 60.0f * (1.0f - t) + 10.0f),
                Rgba::Hex("#e8eeff"), FillOptions{0.12f, 40.0f, Blend::Add});
  }
  const Rgba baffle = style.Color("accent", Rgba::Hex("#6b5a44"));
  // Side walls, ceiling and floor share the corners of the back wall (x 370 and 710, y 850 and
  // 1120). Moving one corner means changing all of them, or gaps appear.
  canvas.Fill(Shape::Polygon({{0.0f, 0.0f},
                              {vanish.x - 170.0f, vanish.y - 150.0f},
                              {vanish.x - 170.0f, vanish.y + 120.0f},
                              {0.0f, 1900.0f}}),
              Paint::Linear({0.0f, 0.0f}, {W * 0.5f, 0.0f}, baffle.Shade(-0.5f), baffle.Shade(-0.2f)));
  canvas.Fill(
      Shape::Polygon(
          {{W, 0.0f}, {vanish.x + 170.0f, vanish.y - 150.0f}, {vanish.x + 170.0f, vanish.y + 120.0f}, {W, 1900.0f}}),
      Paint::Linear({W, 0.0f}, {W * 0.5f, 0.0f}, baffle.Shade(-0.5f), baffle.Shade(-0.2f)));
  for (int i = 1; i < 8; ++i) {
    const float t = static_cast<float>(i) / 8.0f;
    const float x = t * (vanish.x - 170.0f);
    // Both ends slide along the wall's upper and lower edges. At t = 0.5 the line stands at x 185
    // and runs from 425 to 1510.
    canvas.Fill(Shape::Capsule({x, t * (vanish.y - 150.0f)}, {x, 1900.0f - t * (1900.0f - vanish.y - 120.0f)}, 3.0f),
                BLACK, 0.4f);
    // Mirrors the line about the middle of the canvas, which fits the right wall as long as
    // vanish.x is that middle.
    const float xr = W - x;
    canvas.Fill(Shape::Capsule({xr, t * (vanish.y - 150.0f)}, {xr, 1900.0f - t * (1900.0f - vanish.y - 120.0f)}, 3.0f),
                BLACK, 0.4f);
  }
  // The floor of the lane.
  canvas.Fill(Shape::Polygon({{0.0f, 1900.0f},
                              {vanish.x - 170.0f, vanish.y + 120.0f},
                              {vanish.x + 170.0f, vanish.y + 120.0f},
                              {W, 1900.0f},
                              {W, H},
                              {0.0f, H}}),
              Paint::Linear({0.0f, vanish.y}, {0.0f, H}, Rgba::Hex("#3c3e44"), Rgba::Hex("#1d1e22")));
  // The paper target on its carrier: a black silhouette with scoring rings.
  const Vec target{540.0f, 1000.0f};
  // The wire ends at 880, 5 below the top of the paper, which is drawn over it and hides the end.
  canvas.Fill(Shape::Capsule({target.x, vanish.y - 150.0f}, {target.x, target.y - 120.0f}, 2.0f), Rgba::Hex("#111111"));
  canvas.Fill(Shape::Span(target.x - 80.0f, target.y - 125.0f, target.x + 80.0f, target.y + 110.0f, 3.0f),
              Rgba::Hex("#eeeae0"));
  const Shape body = Shape::Circle({target.x, target.y - 62.0f}, 26.0f) |
                     Shape::Span(target.x - 62.0f, target.y - 30.0f, target.x + 62.0f, target.y + 104.0f, 26.0f);
  canvas.Fill(body, Rgba::Hex("#15161a"));
  for (int ring = 4; ring >= 1; --ring) {
    // The largest ring has a radius of 48 around y 1020, so all four fit on the torso, which spans
    // 970 to 1104.
    canvas.Fill(Shape::Ring({target.x, target.y + 20.0f}, 12.0f * static_cast<float>(ring), 2.0f),
                Rgba::Hex("#d8d4ca"));
  }
  for (int i = 0; i < 5; ++i) {
    // The ranges keep each hole on the torso, where its pale colour shows against the black.
    canvas.Fill(Shape::Circle({target.x + random.Range(-35.0f, 35.0f), target.y + random.Range(-10.0f, 60.0f)}, 3.5f),
                Rgba::Hex("#f4f0e6"));
  }
  // The booth's shelf at the bottom, where the shooter stands.
  canvas.Fill(Shape::Span(0.0f, 2080.0f, W, H),
              Paint::Linear({0.0f, 2080.0f}, {0.0f, H}, Rgba::Hex("#5a5248"), Rgba::Hex("#2e2a25")));
  canvas.Fill(Shape::Span(0.0f, 2080.0f, W, 2098.0f), Rgba::Hex("#8a7e6e"));
  Vignette(canvas, 0.55f);
}

}  // namespace

Canvas DrawGunBackground(const BackgroundStyle& style, std::uint64_t seed) {
  Canvas canvas(BACKGROUND_WIDTH, BACKGROUND_HEIGHT, BLACK);
  // One generator feeds the whole scene, so adding or removing a random call shifts the values of
  // all the calls after it.
  Random random(seed);
  const std::string& theme = style.theme;
  // Names must match exactly, including case. A new scene needs its own branch here, since an
  // unknown name throws instead of falling back to some default.
  if (theme == "city-night")
    CityNight(canvas, style, random);
  else if (theme == "desert")
    Desert(canvas, style, random);
  else if (theme == "range")
    Range(canvas, style, random);
  else if (theme == "brick-wall")
    BrickWall(canvas, style, random);
  else if (theme == "forest")
    Forest(canvas, style, random);
  else if (theme == "snow-mountain")
    SnowMountain(canvas, style, random);
  else if (theme == "sunset-sea")
    SunsetSea(canvas, style, random);
  else if (theme == "warehouse")
    Warehouse(canvas, style, random);
  else if (theme == "alley")
    Alley(canvas, style, random);
  else if (theme == "shooting-lanes")
    ShootingLanes(canvas, style, random);
  else
    throw std::invalid_argument("unknown background theme: " + theme);
  return canvas;
}

Canvas DrawThumbnail(const Canvas& background) {
  // Shrinking comes before masking, so the corner radius of 22 counts in thumbnail pixels whatever
  // the size of the background, and the corners aren't blurred by the resize.
  Canvas shrunk = background.Resized(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
  Canvas mask(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
  mask.Fill(Shape::Span(0.0f, 0.0f, THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, 22.0f), WHITE);
  shrunk.MaskWith(mask);
  return shrunk;
}

}  // namespace content::generator
