// Time bombs, each with a lit digital timer: dynamite bundles, C4 blocks, a round fuse bomb, an
// alarm-clock bomb, pipe bombs, a briefcase, a barrel, a grenade, an aerial bomb and a land mine.

#include <stdexcept>
#include <vector>

#include "tools/assetgen/drawing/Figure.h"
#include "tools/assetgen/pictures/Details.h"
#include "tools/assetgen/pictures/ItemPictures.h"

namespace content::generator {

namespace {

// The palette for one picture, resolved once and then handed to the chosen draw function. A colour
// may serve more than one purpose: digits also lights the antenna tip of the C4 and the button of
// the mine.
struct BombColors {
  Rgba body;
  Rgba band;
  Rgba accent;
  Rgba digits;
};

// The values are matched to the fields by position, so their order here must stay the order in
// which BombColors declares them.
BombColors ColorsOf(const ItemStyle& style) {
  return {style.Color("body", Rgba::Hex("#d93a2b")), style.Color("band", Rgba::Hex("#2a2a30")),
          style.Color("accent", Rgba::Hex("#ffd23f")), style.Color("digits", Rgba::Hex("#ff3030"))};
}

// A quadratic curve drawn as a thick cable.
Shape Cable(Vec from, Vec control, Vec to, float radius) {
  std::vector<Shape> pieces;
  Vec previous = from;
  // Starts at 1 because the curve's start point is already held in previous; twelve short capsules
  // then follow the curve, each beginning where the last one ended.
  for (int i = 1; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    // Blending the two blends weights the points 1/4, 1/2, 1/4 at t = 0.5, so the cable bends
    // towards the control point without reaching it. From (120,168) by (70,120) to (100,86), the
    // midpoint is (90, 123.5).
    const Vec point = Lerp(Lerp(from, control, t), Lerp(control, to, t), t);
    pieces.push_back(Shape::Capsule(previous, point, radius));
    previous = point;
  }
  return UnionOf(pieces);
}

// All proportions derive from width: a timer 200 wide has a casing 84 high. Callers add it after
// the parts it should cover.
void AddTimer(Figure& figure, Vec center, float width, Rgba digits, Rgba casing) {
  const float height = width * 0.42f;
  figure.Part(Shape::Rect(center, {width, height}, height * 0.22f), casing, Look::Shaded);
  const Box screen = Box::Around(center, {width * 0.42f, height * 0.32f});
  figure.Detail(Shape::Span(screen.left, screen.top, screen.right, screen.bottom, 5.0f), Rgba::Hex("#120607"));
  const Box text = screen.Grown(-height * 0.06f);
  // The callback captures copies, so it stays valid even if the figure runs it after this function
  // has returned.
  figure.Custom([text, digits](Canvas& canvas) {
    DrawSevenSegment(canvas, "00:05", text, digits, digits.Shade(-0.8f).WithAlpha(0.5f));
  });
}

// The control point sits at the tip's height but only a tenth of the way across, so the fuse rises
// steeply from the base and then bends over sideways. For base (266,100) and tip (318,42) it is
// (271.2, 42).
void AddFuse(Figure& figure, Vec base, Vec tip, Rgba spark) {
  figure.Part(Cable(base, {base.x + (tip.x - base.x) * 0.1f, tip.y}, tip, 4.0f), Rgba::Hex("#c9a26b"), Look::Flat);
  figure.Custom([tip, spark](Canvas& canvas) {
    // The spark is layered from the outside in: an additive glow, then the star, then a white
    // core. Another order would bury the smaller shapes.
    canvas.Fill(Shape::Circle(tip, 22.0f), spark, FillOptions{0.6f, 18.0f, Blend::Add});
    canvas.Fill(Shape::Star(tip, 16.0f, 6.0f, 8, 10.0f), spark.Shade(0.3f));
    canvas.Fill(Shape::Circle(tip, 5.0f), WHITE);
  });
}

void DrawDynamite(Figure& figure, const ItemStyle& style, const BombColors& c) {
  const int sticks = static_cast<int>(style.Number("sticks", 3.0f));
  const float stickWidth = 62.0f;
  const float total = stickWidth * static_cast<float>(sticks);
  // Centres the bundle on x = 200. Three sticks are 186 wide, so left is 107 and the sticks are
  // centred at 138, 200 and 262.
  const float left = 200.0f - total * 0.5f;
  std::vector<Vec> tops;
  for (int i = 0; i < sticks; ++i) {
    const float x = left + stickWidth * (static_cast<float>(i) + 0.5f);
    // Y grows downwards, so the negative lift raises every second stick by 14 and makes the bundle
    // uneven.
    const float lift = (i % 2 == 0) ? 0.0f : -14.0f;
    figure.Part(Shape::Span(x - stickWidth * 0.47f, 92.0f + lift, x + stickWidth * 0.47f, 336.0f + lift, 14.0f), c.body,
                Look::Glossy);
    figure.Detail(Shape::Ellipse({x, 100.0f + lift}, {stickWidth * 0.36f, 6.0f}), c.body.Shade(-0.4f));
    // The anchor lies 2 units below the stick's upper edge, so that a fuse starting there overlaps
    // the stick. It includes the lift.
    tops.push_back({x, 94.0f + lift});
  }
  for (float y : {130.0f, 298.0f}) {
    figure.Part(Shape::Span(left - 6.0f, y - 14.0f, left + total + 6.0f, y + 14.0f, 6.0f), c.band);
  }
  // Integer division picks the middle stick, or the one right of centre for an even count. With
  // three sticks that is index 1, a raised one, so the fuse starts at y = 80.
  AddFuse(figure, tops[static_cast<std::size_t>(sticks / 2)],
          {tops[static_cast<std::size_t>(sticks / 2)].x + 40.0f, 40.0f}, c.accent);
  // Follows the bundle's width up to a limit of 190: two sticks give 134, while three would give
  // 196 and are capped.
  AddTimer(figure, {200.0f, 214.0f}, std::min(total + 10.0f, 190.0f), c.digits, c.band);
  // The outer ends of both wires are measured from the bundle's edges, so they land 10 units
  // inside the outermost sticks whatever the count.
  figure.Part(Cable({200.0f - 70.0f, 244.0f}, {120.0f, 290.0f}, {left + 10.0f, 272.0f}, 4.0f), Rgba::Hex("#e23b3b"),
              Look::Flat);
  figure.Part(Cable({200.0f + 70.0f, 244.0f}, {290.0f, 292.0f}, {left + total - 10.0f, 270.0f}, 4.0f),
              Rgba::Hex("#3b7be2"), Look::Flat);
}

void DrawC4(Figure& figure, const ItemStyle&, const BombColors& c) {
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      // Blocks of 114 by 104 on a pitch of 120 by 110 leave gaps of 6 both ways. The centres are x
      // = 140 and 260, y = 180 and 290.
      const Vec center{140.0f + static_cast<float>(column) * 120.0f, 180.0f + static_cast<float>(row) * 110.0f};
      const Shape block = Shape::Rect(center, {114.0f, 104.0f}, 14.0f);
      figure.Part(block, c.body);
      figure.Detail(Shape::Rect(center + Vec{0.0f, 18.0f}, {80.0f, 20.0f}, 4.0f), c.body.Shade(-0.25f));
    }
  }
  // Centred on y = 235, halfway between the two rows, so the strap hides the middle of the
  // horizontal gap.
  figure.Part(Shape::Span(70.0f, 224.0f, 330.0f, 246.0f, 4.0f), c.band);
  figure.Part(Shape::Capsule({300.0f, 128.0f}, {332.0f, 52.0f}, 4.0f), c.band);
  figure.Part(Shape::Circle({332.0f, 50.0f}, 8.0f), c.digits, Look::Glossy);
  AddTimer(figure, {200.0f, 150.0f}, 170.0f, c.digits, Rgba::Hex("#2f3a2c"));
  // This wire and the next start inside the timer casing, which spans x from 115 to 285, so they
  // must be added after it to look plugged in.
  figure.Part(Cable({120.0f, 168.0f}, {70.0f, 120.0f}, {100.0f, 86.0f}, 4.0f), Rgba::Hex("#e23b3b"), Look::Flat);
  figure.Part(Cable({280.0f, 168.0f}, {330.0f, 210.0f}, {304.0f, 300.0f}, 4.0f), Rgba::Hex("#3bb54a"), Look::Flat);
  figure.Part(Cable({110.0f, 86.0f}, {150.0f, 60.0f}, {180.0f, 100.0f}, 4.0f), Rgba::Hex("#ffd23f"), Look::Flat);
}

void DrawRound(Figure& figure, const ItemStyle&, const BombColors& c) {
  const Shape ball = Shape::Circle({196.0f, 232.0f}, 128.0f);
  // Added before the ball, which then covers the lower end of the tilted neck.
  figure.Part(Shape::Rect({252.0f, 118.0f}, {64.0f, 46.0f}, 8.0f, 35.0f), c.band.Shade(0.3f), Look::Metal);
  figure.Part(ball, c.body, Look::Glossy);
  figure.Detail(Shape::Circle({150.0f, 180.0f}, 34.0f) & ball, WHITE, FillOptions{0.25f, 20.0f});
  // The base is about 23 units from the neck's centre (252,118), half the neck's height of 46,
  // which puts it at the neck's outer end. Move the two together.
  AddFuse(figure, {266.0f, 100.0f}, {318.0f, 42.0f}, c.accent);
  AddTimer(figure, {196.0f, 262.0f}, 150.0f, c.digits, c.band);
}

void DrawAlarmClock(Figure& figure, const ItemStyle&, const BombColors& c) {
  for (int i = 0; i < 3; ++i) {
    const float x = 130.0f + static_cast<float>(i) * 70.0f;
    figure.Part(Shape::Span(x - 32.0f, 180.0f, x + 32.0f, 370.0f, 12.0f), c.body, Look::Glossy);
  }
  figure.Part(Shape::Span(84.0f, 330.0f, 316.0f, 352.0f, 5.0f), c.band);
  const Vec clock{200.0f, 200.0f};
  for (float side : {-1.0f, 1.0f}) {
    const Vec bell = clock + Vec{side * 70.0f, -92.0f};
    // Cuts away everything from 8 units below the bell's centre, leaving a dome. The cutter is
    // wider and deeper than the radius of 34, so no sliver of the circle survives.
    figure.Part(Shape::Circle(bell, 34.0f) - Shape::Span(bell.x - 40.0f, bell.y + 8.0f, bell.x + 40.0f, bell.y + 40.0f),
                c.accent, Look::Metal);
    // The lower end is about 72 units from the clock's centre, so the case of radius 110, added
    // later, hides it.
    figure.Part(Shape::Capsule(clock + Vec{side * 40.0f, -60.0f}, bell + Vec{0.0f, 6.0f}, 5.0f), c.accent.Shade(-0.3f));
  }
  figure.Part(Shape::Capsule(clock + Vec{-60.0f, 96.0f}, clock + Vec{-80.0f, 130.0f}, 7.0f) |
                  Shape::Capsule(clock + Vec{60.0f, 96.0f}, clock + Vec{80.0f, 130.0f}, 7.0f),
              c.accent.Shade(-0.3f));
  figure.Part(Shape::Circle(clock, 110.0f), c.accent, Look::Metal);
  figure.Detail(Shape::Circle(clock, 92.0f), Rgba::Hex("#fbf6ea"));
  figure.Custom([clock](Canvas& canvas) {
    for (int i = 0; i < 12; ++i) {
      const Vec outer = Rotate(clock + Vec{0.0f, -84.0f}, clock, static_cast<float>(i) * 30.0f);
      // Quarter marks start further in, at 68 instead of 76, which makes them 16 long against 8;
      // they are also thicker.
      const Vec inner = Rotate(clock + Vec{0.0f, i % 3 == 0 ? -68.0f : -76.0f}, clock, static_cast<float>(i) * 30.0f);
      canvas.Fill(Shape::Capsule(inner, outer, i % 3 == 0 ? 3.5f : 2.0f), OUTLINE);
    }
    // The hands stand at 300 and 60 degrees, mirrored about the vertical, so both point upwards
    // and leave the lower half of the face to the timer.
    canvas.Fill(Shape::Capsule(clock, Rotate(clock + Vec{0.0f, -62.0f}, clock, 300.0f), 4.5f), OUTLINE);
    canvas.Fill(Shape::Capsule(clock, Rotate(clock + Vec{0.0f, -44.0f}, clock, 60.0f), 5.5f), OUTLINE);
    canvas.Fill(Shape::Circle(clock, 8.0f), Rgba::Hex("#e23b3b"));
  });
  // The casing is 46.2 high and begins about 11 units below the clock's centre, which just clears
  // the hub of radius 8.
  AddTimer(figure, clock + Vec{0.0f, 34.0f}, 110.0f, c.digits, c.band);
}

void DrawPipes(Figure& figure, const ItemStyle&, const BombColors& c) {
  for (float y : {150.0f, 270.0f}) {
    figure.Part(Shape::Span(70.0f, y - 38.0f, 330.0f, y + 38.0f, 16.0f), c.body, Look::Metal);
    // The caps reach from x = 39 to 73 on the left, overlapping the pipe's end at 70 by 3 units,
    // and stand 8 units proud above and below.
    for (float x : {56.0f, 344.0f}) figure.Part(Shape::Rect({x, y}, {34.0f, 92.0f}, 10.0f), c.band, Look::Metal);
  }
  figure.Part(Shape::Span(150.0f, 100.0f, 176.0f, 320.0f, 5.0f), c.band.Shade(-0.3f));
  figure.Part(Shape::Span(226.0f, 100.0f, 252.0f, 320.0f, 5.0f), c.band.Shade(-0.3f));
  // The casing covers y from about 174 to 246, bridging the gap between the pipes, which runs from
  // 188 to 232.
  AddTimer(figure, {200.0f, 210.0f}, 170.0f, c.digits, c.band);
  figure.Part(Cable({120.0f, 228.0f}, {90.0f, 210.0f}, {96.0f, 188.0f}, 4.0f), Rgba::Hex("#e23b3b"), Look::Flat);
  figure.Part(Cable({280.0f, 228.0f}, {312.0f, 210.0f}, {304.0f, 188.0f}, 4.0f), Rgba::Hex("#3b7be2"), Look::Flat);
}

void DrawBriefcase(Figure& figure, const ItemStyle&, const BombColors& c) {
  // The span ends at the ring's centre, y = 100, so the intersection keeps only the upper half as
  // a handle.
  const Shape handle = Shape::Ring({200.0f, 100.0f}, 36.0f, 14.0f) & Shape::Span(150.0f, 50.0f, 250.0f, 100.0f);
  figure.Part(handle, c.band);
  figure.Part(Shape::Span(150.0f, 96.0f, 250.0f, 116.0f, 6.0f), c.band);
  const Shape lid = Shape::Span(40.0f, 110.0f, 360.0f, 340.0f, 22.0f);
  figure.Part(lid, c.body, Look::Shaded);
  figure.Detail(Shape::Span(40.0f, 150.0f, 360.0f, 160.0f) & lid, c.body.Shade(-0.3f));
  for (float x : {96.0f, 304.0f}) figure.Part(Shape::Rect({x, 140.0f}, {40.0f, 26.0f}, 5.0f), c.accent, Look::Metal);
  figure.Detail(Shape::Span(70.0f, 190.0f, 330.0f, 320.0f, 10.0f), c.band.Shade(-0.3f));
  AddTimer(figure, {200.0f, 236.0f}, 200.0f, c.digits, c.band);
  for (int i = 0; i < 3; ++i) {
    const Rgba colors[3] = {Rgba::Hex("#e23b3b"), Rgba::Hex("#3b7be2"), Rgba::Hex("#3bb54a")};
    // The wires start at y = 282 with radius 4, so they just touch the casing, whose lower edge is
    // at 278.
    const float x = 130.0f + static_cast<float>(i) * 70.0f;
    figure.Part(Cable({x, 282.0f}, {x + 20.0f, 306.0f}, {x - 10.0f, 314.0f}, 4.0f), colors[i], Look::Flat);
  }
}

void DrawBarrel(Figure& figure, const ItemStyle&, const BombColors& c) {
  const Shape barrel = Shape::Span(90.0f, 70.0f, 310.0f, 350.0f, 26.0f);
  figure.Part(barrel, c.body, Look::Glossy);
  for (float y : {104.0f, 316.0f})
    figure.Part(Shape::Span(84.0f, y - 12.0f, 316.0f, y + 12.0f, 8.0f), c.band, Look::Metal);
  figure.Custom([barrel, c](Canvas& canvas) {
    const Shape stripe = Shape::Span(90.0f, 136.0f, 310.0f, 170.0f) & barrel;
    canvas.Fill(stripe, c.accent);
    for (int i = 0; i < 8; ++i) {
      // The slanted bars are 16 wide on a pitch of 34, leaving 18 of the accent colour between
      // them. The first begins at 70, left of the barrel's edge at 90, and the last runs past the
      // right edge; the intersection with the stripe trims both.
      const float x = 70.0f + static_cast<float>(i) * 34.0f;
      canvas.Fill(Shape::Polygon({{x, 170.0f}, {x + 16.0f, 170.0f}, {x + 34.0f, 136.0f}, {x + 18.0f, 136.0f}}) & stripe,
                  OUTLINE);
    }
  });
  AddTimer(figure, {200.0f, 236.0f}, 170.0f, c.digits, c.band);
  AddFuse(figure, {200.0f, 72.0f}, {236.0f, 34.0f}, c.accent);
}

void DrawGrenade(Figure& figure, const ItemStyle&, const BombColors& c) {
  const Shape body = Shape::Ellipse({200.0f, 238.0f}, {112.0f, 132.0f});
  // Lever, ring and neck all precede the body, which covers them where they overlap and makes them
  // seem to come from behind it.
  figure.Part(
      Shape::Polygon(
          {{226.0f, 86.0f}, {300.0f, 110.0f}, {318.0f, 236.0f}, {298.0f, 240.0f}, {276.0f, 130.0f}, {226.0f, 112.0f}})
          .Grown(3.0f),
      c.band.Shade(0.3f), Look::Metal);
  figure.Part(Shape::Ring({160.0f, 82.0f}, 26.0f, 7.0f), c.band.Shade(0.4f), Look::Metal);
  figure.Part(Shape::Span(164.0f, 86.0f, 236.0f, 124.0f, 8.0f), c.band, Look::Metal);
  figure.Part(body, c.body, Look::Glossy);
  figure.Custom([body, c](Canvas& canvas) {
    // Starting at 1 skips a groove at y = 112, almost at the body's top; the four drawn lie at
    // 162, 212, 262 and 312.
    for (int i = 1; i < 5; ++i) {
      canvas.Fill(Shape::Span(80.0f, 112.0f + static_cast<float>(i) * 50.0f - 3.0f, 320.0f,
                              112.0f + static_cast<float>(i) * 50.0f + 3.0f) &
                      body,
                  c.body.Shade(-0.45f));
    }
    for (float x : {156.0f, 244.0f}) {
      canvas.Fill(Shape::Span(x - 3.0f, 100.0f, x + 3.0f, 380.0f) & body, c.body.Shade(-0.45f));
    }
  });
  AddTimer(figure, {200.0f, 244.0f}, 140.0f, c.digits, c.band);
}

void DrawAerial(Figure& figure, const ItemStyle&, const BombColors& c) {
  const Shape body = Shape::Ellipse({200.0f, 210.0f}, {86.0f, 150.0f});
  const Shape tail = Shape::Polygon({{150.0f, 300.0f}, {250.0f, 300.0f}, {230.0f, 372.0f}, {170.0f, 372.0f}});
  figure.Part(Shape::Polygon({{200.0f, 320.0f}, {120.0f, 390.0f}, {124.0f, 330.0f}}).Grown(2.0f) |
                  Shape::Polygon({{200.0f, 320.0f}, {280.0f, 390.0f}, {276.0f, 330.0f}}).Grown(2.0f),
              c.band);
  figure.Part(tail, c.band, Look::Shaded);
  figure.Part(body, c.body, Look::Glossy);
  // Intersecting with the body grown by 4 makes the band follow the curve while standing slightly
  // proud of it.
  figure.Part(Shape::Span(118.0f, 266.0f, 282.0f, 284.0f, 4.0f) & body.Grown(4.0f), c.band);
  figure.Custom([c](Canvas& canvas) {
    const Vec center{200.0f, 132.0f};
    canvas.Fill(Shape::Circle(center, 30.0f), c.accent);
    for (int i = 0; i < 3; ++i) {
      // Gives starts of -120, 0 and 120 degrees. Each wedge covers 60 degrees in steps of 10, so
      // the first runs from -120 to -60 and points straight up.
      const float start = -90.0f + static_cast<float>(i) * 120.0f - 30.0f;
      std::vector<Vec> wedge{center};
      for (int s = 0; s <= 6; ++s) {
        const float angle = Radians(start + static_cast<float>(s) * 10.0f);
        wedge.push_back(center + Vec{std::cos(angle), std::sin(angle)} * 26.0f);
      }
      // Removing a circle of radius 7 leaves an accent ring round the hub, which is drawn at 4.5.
      canvas.Fill(Shape::Polygon(wedge) - Shape::Circle(center, 7.0f), OUTLINE);
    }
    canvas.Fill(Shape::Circle(center, 4.5f), OUTLINE);
  });
  AddTimer(figure, {200.0f, 214.0f}, 140.0f, c.digits, c.band);
}

void DrawMine(Figure& figure, const ItemStyle&, const BombColors& c) {
  // Three stacked layers give the disc its thickness: a darker underside, a side wall clipped to
  // an ellipse, and the top face. They must be added from the bottom up.
  figure.Part(Shape::Ellipse({200.0f, 268.0f}, {170.0f, 64.0f}), c.body.Shade(-0.25f));
  figure.Part(Shape::Span(40.0f, 214.0f, 360.0f, 270.0f, 10.0f) & Shape::Ellipse({200.0f, 240.0f}, {170.0f, 90.0f}),
              c.body);
  figure.Part(Shape::Ellipse({200.0f, 214.0f}, {170.0f, 60.0f}), c.body, Look::Glossy);
  figure.Part(Shape::Ellipse({200.0f, 196.0f}, {70.0f, 26.0f}), c.band, Look::Metal);
  figure.Part(Shape::Span(186.0f, 150.0f, 214.0f, 196.0f, 6.0f), c.band, Look::Metal);
  figure.Part(Shape::Circle({200.0f, 148.0f}, 12.0f), c.digits, Look::Glossy);
  figure.Detail(Shape::Circle({200.0f, 148.0f}, 26.0f), c.digits, FillOptions{0.5f, 20.0f, Blend::Add});
  AddTimer(figure, {200.0f, 262.0f}, 130.0f, c.digits, c.band);
}

}  // namespace

// Each draw function adds its parts from back to front. An unknown kind throws
// std::invalid_argument before any canvas is created, so a new kind needs a branch here as well as
// its draw function.
Canvas DrawBomb(const ItemStyle& style) {
  const BombColors colors = ColorsOf(style);
  Figure figure(OUTLINE, OUTLINE_WIDTH);
  if (style.kind == "dynamite")
    DrawDynamite(figure, style, colors);
  else if (style.kind == "c4")
    DrawC4(figure, style, colors);
  else if (style.kind == "round")
    DrawRound(figure, style, colors);
  else if (style.kind == "alarm-clock")
    DrawAlarmClock(figure, style, colors);
  else if (style.kind == "pipes")
    DrawPipes(figure, style, colors);
  else if (style.kind == "briefcase")
    DrawBriefcase(figure, style, colors);
  else if (style.kind == "barrel")
    DrawBarrel(figure, style, colors);
  else if (style.kind == "grenade")
    DrawGrenade(figure, style, colors);
  else if (style.kind == "aerial")
    DrawAerial(figure, style, colors);
  else if (style.kind == "mine")
    DrawMine(figure, style, colors);
  else
    throw std::invalid_argument("unknown bomb kind: " + style.kind);
  Canvas canvas(PREVIEW_SIZE, PREVIEW_SIZE);
  figure.Render(canvas);
  return canvas.Centered(PREVIEW_SIZE, PREVIEW_SIZE, PREVIEW_MARGIN);
}

}  // namespace content::generator
