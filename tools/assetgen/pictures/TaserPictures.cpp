// Stun guns: a handheld box, a flashlight, a pistol-shaped cartridge taser, a knuckle guard and a
// baton, each with metal prongs and a live arc between them.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/drawing/Figure.h"
#include "tools/assetgen/pictures/Details.h"
#include "tools/assetgen/pictures/ItemPictures.h"

namespace content::generator {

namespace {

// The palette of one taser, resolved once and handed to whichever drawer its kind selects.
// ColorsOf fills it by position, so the field order and that return list have to change together.
struct TaserColors {
  Rgba body;
  Rgba grip;
  Rgba accent;
  Rgba metal;
  Rgba arc;
};

// Each colour falls back to a default when the style has no entry under its key. A misspelt key in
// the asset data therefore raises no error; the taser just appears in the default colour.
TaserColors ColorsOf(const ItemStyle& style) {
  return {style.Color("body", Rgba::Hex("#2b2f3a")), style.Color("grip", Rgba::Hex("#16181f")),
          style.Color("accent", Rgba::Hex("#2f8cff")), style.Color("metal", Rgba::Hex("#c9ced8")),
          style.Color("arc", Rgba::Hex("#7fd8ff"))};
}

// Prong tips, left to right, for the arcs.
std::vector<Vec> AddProngs(Figure& figure, float centerX, float spacing, int count, float baseY, float height,
                           Rgba metal) {
  // A count of zero or less adds no parts and returns an empty list, which the arc code accepts
  // and draws nothing for.
  std::vector<Vec> tips;
  for (int i = 0; i < count; ++i) {
    // Spreads the prongs evenly about centerX. The flashlight's two prongs with spacing 96 land at
    // 152 and 248; three prongs with spacing 30 land at 170, 200 and 230.
    const float x = centerX + spacing * (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f);
    // The rod runs 4 units below baseY so that it overlaps the head and leaves no gap. In DrawBox
    // it ends at y 90, while the head begins at 81.
    figure.Part(Shape::Span(x - 6.0f, baseY - height, x + 6.0f, baseY + 4.0f, 4.0f), metal, Look::Metal);
    figure.Part(Shape::Circle({x, baseY - height}, 8.0f), metal.Shade(0.2f), Look::Glossy);
    // The tip is the centre of the ball, so an arc starts inside the metal rather than at its
    // edge.
    tips.push_back({x, baseY - height});
  }
  return tips;
}

// DrawTaser calls this before its canvas exists, so the drawing is deferred as a callable. It
// captures the tips, colour and seed by value because it runs later, in Render.
void AddArcs(Figure& figure, const std::vector<Vec>& tips, Rgba arc, std::uint64_t seed) {
  figure.Custom([tips, arc, seed](Canvas& canvas) {
    // Written as i + 1 < size so that an empty list does not wrap the unsigned size below zero.
    // One tip alone has no neighbour and gives no arc.
    for (std::size_t i = 0; i + 1 < tips.size(); i += 1) {
      // Two strokes cross each gap, a wider one and a thinner one, and each has its own seed so
      // their paths differ. With seed 11 and three tips the gaps use 11 and 12, then 13 and 14.
      DrawLightning(canvas, tips[i], tips[i + 1], seed + i * 2, arc, 4.0f, 1);
      DrawLightning(canvas, tips[i], tips[i + 1], seed + i * 2 + 1, arc, 2.5f, 0);
    }
  });
}

// Where a taser's arcs jump: pairs of neighbouring points, and the seed of their jagged paths.
struct ArcPlan {
  // Order matters: an arc joins each point to the next one, so three tips give two arcs and the
  // first and last are never joined directly.
  std::vector<Vec> tips;
  // Each drawer returns a constant here, so all items of one kind start from the same seed.
  std::uint64_t seed = 0;
};

// The additive halo goes first, then a dark disc and a smaller bright one on it, which leaves a
// rim 1.5 units wide around the light.
void AddLed(Figure& figure, Vec at, Rgba color) {
  figure.Detail(Shape::Circle(at, 12.0f), color, FillOptions{0.5f, 10.0f, Blend::Add});
  figure.Detail(Shape::Circle(at, 5.5f), OUTLINE);
  figure.Detail(Shape::Circle(at, 4.0f), color.Shade(0.4f));
}

ArcPlan DrawBox(Figure& figure, const ItemStyle& style, const TaserColors& c) {
  const float width = 150.0f * style.Number("width", 1.0f);
  // Numbers are stored as floats and the cast drops the fraction, so 2.9 means two prongs.
  const int prongs = static_cast<int>(style.Number("prongs", 2.0f));
  const Shape body = Shape::Rect({200.0f, 240.0f}, {width, 250.0f}, 36.0f);
  const Shape head = Shape::Rect({200.0f, 104.0f}, {width * 0.78f, 46.0f}, 14.0f);
  // More than two prongs stand closer together to keep the row on the head. At width 150 the head
  // covers 141.5 to 258.5, and three prongs stand at about 170, 200 and 230.
  const auto tips = AddProngs(figure, 200.0f, prongs > 2 ? width * 0.2f : width * 0.42f, prongs, 86.0f, 44.0f, c.metal);
  figure.Part(head, c.grip);
  figure.Part(body, c.body, Look::Glossy);
  const Shape grip = Shape::Rect({200.0f, 292.0f}, {width - 26.0f, 120.0f}, 22.0f);
  figure.Part(grip, c.grip);
  // The inset of 6 keeps the ridges off the grip's edge. The shape is captured by value because
  // the callable outlives this function.
  figure.Custom([grip](Canvas& canvas) { DrawRidges(canvas, grip, grip.Bounds().Grown(-6.0f), 6, BLACK, 0.5f); });
  figure.Part(Shape::Rect({200.0f, 178.0f}, {width * 0.34f, 30.0f}, 12.0f), c.accent, Look::Glossy);
  figure.Detail(BoltEmblem({200.0f, 178.0f}, 24.0f), WHITE);
  AddLed(figure, {200.0f + width * 0.3f, 140.0f}, Rgba::Hex("#5dff7a"));
  // Three small bars on the left balance the light on the right: the first two in the accent
  // colour, the third darkened.
  for (int i = 0; i < 3; ++i) {
    figure.Detail(Shape::Rect({200.0f - width * 0.3f + static_cast<float>(i) * 11.0f, 140.0f}, {7.0f, 14.0f}, 2.0f),
                  i < 2 ? c.accent : c.accent.Shade(-0.6f));
  }
  // The body ends at y 365 and this loop is centred at 372, so its upper part overlaps the body
  // and it looks attached.
  figure.Part(Shape::Ring({200.0f, 372.0f}, 12.0f, 7.0f), c.metal, Look::Metal);
  return {tips, 11};
}

// Only the colours vary here: the style's numbers are not read, so a width or prongs entry changes
// nothing. The same goes for the pistol, knuckle and baton.
ArcPlan DrawFlashlight(Figure& figure, const ItemStyle&, const TaserColors& c) {
  const Shape shaft = Shape::Rect({200.0f, 250.0f}, {96.0f, 230.0f}, 22.0f);
  const Shape head = Shape::Polygon({{134.0f, 78.0f}, {266.0f, 78.0f}, {248.0f, 150.0f}, {152.0f, 150.0f}}).Grown(4.0f);
  const Shape ring = Shape::Rect({200.0f, 74.0f}, {164.0f, 26.0f}, 10.0f);
  const Shape tail = Shape::Rect({200.0f, 370.0f}, {108.0f, 24.0f}, 9.0f);
  const auto tips = AddProngs(figure, 200.0f, 96.0f, 2, 64.0f, 36.0f, c.metal);
  figure.Part(shaft, c.body, Look::Glossy);
  figure.Custom([shaft](Canvas& canvas) {
    // The ridges start at y 236 to leave bare shaft around the button, whose lower edge is at 206.
    DrawRidges(canvas, shaft, Box{150.0f, 236.0f, 250.0f, 350.0f}, 9, BLACK, 0.45f);
  });
  figure.Part(head, c.body.Shade(-0.15f));
  figure.Part(ring, c.metal, Look::Metal);
  figure.Part(tail, c.metal, Look::Metal);
  figure.Detail(Shape::Rect({200.0f, 74.0f}, {120.0f, 8.0f}, 4.0f), c.arc.Shade(0.3f));
  figure.Part(Shape::Circle({200.0f, 190.0f}, 16.0f), c.accent, Look::Glossy);
  figure.Detail(BoltEmblem({200.0f, 112.0f}, 44.0f), c.accent);
  return {tips, 23};
}

ArcPlan DrawPistol(Figure& figure, const ItemStyle&, const TaserColors& c) {
  const Shape housing =
      Shape::Polygon({{64.0f, 138.0f}, {300.0f, 138.0f}, {300.0f, 214.0f}, {150.0f, 214.0f}, {64.0f, 200.0f}})
          .Grown(10.0f);
  const Shape grip = Shape::Rect({118.0f, 282.0f}, {74.0f, 158.0f}, 22.0f, 14.0f);
  const Shape cartridge = Shape::Rect({322.0f, 176.0f}, {58.0f, 86.0f}, 10.0f);
  // The ring is cut off above y 224, exactly where the housing's lower edge lies once its outline
  // at 214 has grown by 10, so only the loop under the housing remains.
  const Shape guard = (Shape::Ring({196.0f, 236.0f}, 34.0f, 11.0f) & Shape::Span(150.0f, 224.0f, 240.0f, 280.0f));
  figure.Part(grip, c.grip);
  figure.Custom([grip](Canvas& canvas) {
    DrawRidges(canvas, grip, Box{80.0f, 240.0f, 160.0f, 340.0f}, 6, BLACK, 0.4f);
  });
  figure.Part(guard, c.grip);
  figure.Part(Shape::Capsule({196.0f, 222.0f}, {188.0f, 250.0f}, 5.0f), c.metal, Look::Metal);
  figure.Part(housing, c.body, Look::Glossy);
  figure.Part(cartridge, c.accent);
  figure.Detail(Shape::Rect({200.0f, 178.0f}, {120.0f, 10.0f}, 5.0f), BLACK, 0.25f);
  figure.Detail(Shape::Circle({340.0f, 158.0f}, 6.0f), c.metal);
  figure.Detail(Shape::Circle({340.0f, 194.0f}, 6.0f), c.metal);
  AddLed(figure, {96.0f, 160.0f}, Rgba::Hex("#ff4b4b"));
  figure.Detail(BoltEmblem({230.0f, 172.0f}, 40.0f), c.accent);
  // This kind has no upright prongs, so the points are given by hand: one above the other, just
  // past the cartridge's right edge at x 351. If the cartridge moves, they must move with it.
  return {{{358.0f, 146.0f}, {372.0f, 206.0f}}, 37};
}

ArcPlan DrawKnuckle(Figure& figure, const ItemStyle&, const TaserColors& c) {
  Shape body = Shape::Rect({200.0f, 236.0f}, {284.0f, 150.0f}, 44.0f);
  for (int i = 0; i < 4; ++i) {
    // The finger holes are cut from the shape, not painted on it. Their centres are at x 110, 170,
    // 230 and 290, and a radius of 22 leaves 16 units of body between neighbours.
    body = body - Shape::Circle({200.0f + (static_cast<float>(i) - 1.5f) * 60.0f, 252.0f}, 22.0f);
  }
  const Shape head = Shape::Rect({200.0f, 150.0f}, {200.0f, 44.0f}, 14.0f);
  const Shape palm = Shape::Rect({200.0f, 322.0f}, {220.0f, 42.0f}, 21.0f);
  const auto tips = AddProngs(figure, 200.0f, 110.0f, 2, 132.0f, 40.0f, c.metal);
  figure.Part(head, c.grip);
  figure.Part(body, c.body, Look::Glossy);
  figure.Part(palm, c.grip);
  figure.Custom([palm](Canvas& canvas) { DrawRidges(canvas, palm, palm.Bounds().Grown(-4.0f), 3, BLACK, 0.4f); });
  figure.Part(Shape::Rect({272.0f, 186.0f}, {40.0f, 20.0f}, 8.0f), c.accent, Look::Glossy);
  figure.Detail(BoltEmblem({150.0f, 186.0f}, 40.0f), c.accent);
  AddLed(figure, {200.0f, 150.0f}, Rgba::Hex("#5dff7a"));
  return {tips, 41};
}

ArcPlan DrawBaton(Figure& figure, const ItemStyle&, const TaserColors& c) {
  const Shape shaft = Shape::Rect({200.0f, 222.0f}, {62.0f, 280.0f}, 26.0f);
  const Shape head = Shape::Rect({200.0f, 76.0f}, {90.0f, 40.0f}, 12.0f);
  const Shape handle = Shape::Rect({200.0f, 308.0f}, {72.0f, 104.0f}, 18.0f);
  const auto tips = AddProngs(figure, 200.0f, 52.0f, 2, 60.0f, 34.0f, c.metal);
  figure.Part(Shape::Ring({200.0f, 370.0f}, 14.0f, 6.0f), c.grip);
  figure.Part(shaft, c.body, Look::Glossy);
  figure.Part(head, c.metal, Look::Metal);
  figure.Part(handle, c.grip);
  figure.Custom([handle](Canvas& canvas) { DrawRidges(canvas, handle, handle.Bounds().Grown(-5.0f), 7, BLACK, 0.5f); });
  // The bands lie on the bare shaft between the head, which ends at y 96, and the handle, which
  // starts at 256. They stop 1 unit short of the shaft's sides.
  for (float y : {130.0f, 190.0f}) figure.Detail(Shape::Span(170.0f, y - 5.0f, 230.0f, y + 5.0f), c.accent);
  figure.Part(Shape::Circle({200.0f, 240.0f}, 13.0f), c.accent, Look::Glossy);
  return {tips, 53};
}

}  // namespace

// Scales a bolt defined one unit high around the origin, so a height of 40 reaches 20 above and
// below the centre. UiPictures.cpp uses it too, which is why it stands outside the unnamed
// namespace.
Shape BoltEmblem(Vec center, float height) {
  // A height of zero would collapse the polygon and a negative one would turn it over, so both
  // give the empty shape.
  if (height <= 0.0f) return Shape::None();
  const std::vector<Vec> unit = {{0.08f, -0.5f}, {-0.28f, 0.08f}, {-0.02f, 0.08f}, {-0.12f, 0.5f},
                                 {0.28f, -0.1f}, {0.02f, -0.1f},  {0.2f, -0.5f}};
  std::vector<Vec> points;
  for (Vec p : unit) points.push_back(center + p * height);
  return Shape::Polygon(points);
}

namespace {

// The single place where a kind selects its drawer. Preview and game pictures all come through
// here, so they share one geometry. It adds the parts and returns the arc plan but draws no arcs;
// an unknown kind throws, so bad data gives no blank picture.
ArcPlan DrawTaserFigure(Figure& figure, const ItemStyle& style, const TaserColors& colors) {
  if (style.kind == "box") return DrawBox(figure, style, colors);
  if (style.kind == "flashlight") return DrawFlashlight(figure, style, colors);
  if (style.kind == "pistol") return DrawPistol(figure, style, colors);
  if (style.kind == "knuckle") return DrawKnuckle(figure, style, colors);
  if (style.kind == "baton") return DrawBaton(figure, style, colors);
  throw std::invalid_argument("unknown taser kind: " + style.kind);
}

// The game pictures share one frame: the figure drawn at its own coordinates, moved in by the margin so
// the arcs above the prongs stay inside. Body, arcs and glow laid over each other line up.
constexpr float GAME_MARGIN = (TASER_GAME_PICTURE_SIZE - PREVIEW_SIZE) * 0.5f;

// Must apply the same shift as DrawTaserGameBody, or the arcs leave the prongs. The pistol's point
// (358, 146) becomes (458, 246).
std::vector<Vec> GameTips(const ArcPlan& plan) {
  std::vector<Vec> tips;
  for (Vec tip : plan.tips) tips.push_back(tip + Vec{GAME_MARGIN, GAME_MARGIN});
  return tips;
}

// Runs the whole drawer on a figure that is never rendered, just to learn the tips. The arcs thus
// follow any change to a drawer without a second table of positions.
ArcPlan PlanOf(const ItemStyle& style) {
  Figure figure(OUTLINE, OUTLINE_WIDTH);
  return DrawTaserFigure(figure, style, ColorsOf(style));
}

// The pieces are joined into one shape before filling. Filled one by one with additive blending,
// they would brighten wherever two overlap at a kink.
Shape ArcPathShape(const std::vector<Vec>& points, float radius) {
  std::vector<Shape> pieces;
  for (std::size_t i = 1; i < points.size(); ++i) pieces.push_back(Shape::Capsule(points[i - 1], points[i], radius));
  return UnionOf(pieces);
}

// A discharge path from `from` to `to`: bowed away from the taser (hot air rises off the prongs) and
// kinked at every step, sharper in the middle than at the ends where it clings to the metal.
std::vector<Vec> ArcPath(Vec from, Vec to, Vec away, float bow, float jitter, int segments, Random& random) {
  std::vector<Vec> points{from};
  const Vec along = to - from;
  const Vec normal = Normalized({-along.y, along.x});
  // Only the inner points are displaced; both ends stay exactly on the tips. Eight segments give
  // nine points, seven of them moved.
  for (int i = 1; i < segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    // Zero at both ends and 1 halfway, so both the bow and the kinks fade towards the metal. The
    // added 0.35 below keeps some jitter near the ends.
    const float hump = std::sin(t * 3.14159265f);
    points.push_back(Lerp(from, to, t) + away * (bow * hump) + normal * (random.Signed() * jitter * (0.35f + hump)));
  }
  points.push_back(to);
  return points;
}

// Paints from wide to narrow: a soft halo, a tighter glow, then the white core, which is blended
// normally so it stays white. A width of 2 gives a core of radius 1, with the halo grown by 7.
void DrawChannel(Canvas& canvas, const std::vector<Vec>& path, Rgba color, float width) {
  const Shape core = ArcPathShape(path, width * 0.5f);
  canvas.Fill(core.Grown(width * 3.5f), color, FillOptions{0.5f, width * 7.0f, Blend::Add});
  canvas.Fill(core.Grown(width * 1.1f), Mix(color, WHITE, 0.25f), FillOptions{0.95f, 2.5f, Blend::Add});
  canvas.Fill(core, WHITE, FillOptions{1.0f, 1.5f});
}

// One discharge between two prong tips: a white-hot channel along a bowed, kinked path, a thinner
// filament beside it and a few short forks, all in the arc's coloured halo, with white contact points
// on the metal and the odd stray spark off a tip. `k` is the picture's pixels per unit of the figure.
void DrawZap(Canvas& canvas, Vec from, Vec to, Vec away, std::uint64_t seed, Rgba color, float k) {
  // Every choice below draws from this one generator in turn, so adding, removing or moving a draw
  // changes the rest of the discharge for the same seed.
  Random random(seed);
  const float length = Length(to - from);
  // About one kink per 7 figure units: the flashlight's gap of 96 at k = 2 is 192 pixels, and 192
  // / 14 gives 13. The minimum of 8 also ensures inner points for the forks to start from.
  const int segments = std::max(8, static_cast<int>(length / (7.0f * k)));
  const float bow = length * random.Range(0.12f, 0.32f);
  const std::vector<Vec> main = ArcPath(from, to, away, bow, length * 0.14f, segments, random);
  // The light of the discharge on the air around it.
  canvas.Fill(ArcPathShape(main, 6.0f * k), color, FillOptions{0.45f, 46.0f * k, Blend::Add});
  DrawChannel(canvas, main, color, 3.4f * k);
  const std::vector<Vec> filament =
      ArcPath(from, to, away, bow * random.Range(0.4f, 1.3f), length * 0.16f, segments + 3, random);
  DrawChannel(canvas, filament, color, 1.4f * k);
  // At least two forks; a Unit value of 0.5 gives three.
  const int forks = 2 + static_cast<int>(random.Unit() * 3.0f);
  for (int i = 0; i < forks; ++i) {
    // Picks an inner point, never an end. With nine points the remainder is 0 to 6, so the index
    // runs from 1 to 7.
    const Vec start = main[1 + random.Next() % (main.size() - 2)];
    const Vec end =
        start + away * (random.Range(5.0f, 15.0f) * k) + Normalized(to - from) * (random.Range(-14.0f, 14.0f) * k);
    // Each fork has its own generator, so the number of kinks in a fork does not disturb the
    // shared sequence.
    Random forkRandom(seed * 31 + static_cast<std::uint64_t>(i));
    DrawChannel(canvas, ArcPath(start, end, away, 3.0f * k, 4.0f * k, 4, forkRandom), color, 1.1f * k);
  }
  for (int end = 0; end < 2; ++end) {
    const Vec tip = end == 0 ? from : to;
    canvas.Fill(Shape::Circle(tip, 22.0f * k), color, FillOptions{0.75f, 22.0f * k, Blend::Add});
    canvas.Fill(Shape::Circle(tip, 7.0f * k), WHITE, FillOptions{1.0f, 4.0f * k});
    // Skips only the stray spark; the contact point above is already painted for both ends.
    if (random.Unit() < 0.5f) continue;
    const Vec outward = Normalized(tip - Lerp(from, to, 0.5f));
    const Vec reach = tip + (outward * 0.5f + away) * (random.Range(6.0f, 12.0f) * k);
    DrawChannel(canvas, ArcPath(tip, reach, away, 1.5f * k, 3.0f * k, 3, random), color, 0.9f * k);
  }
}

}  // namespace

// The preview includes the arcs and is fitted to its margin at the end. That moves the figure away
// from its own coordinates, which is why the game pictures do without Centered.
Canvas DrawTaser(const ItemStyle& style) {
  const TaserColors colors = ColorsOf(style);
  Figure figure(OUTLINE, OUTLINE_WIDTH);
  const ArcPlan plan = DrawTaserFigure(figure, style, colors);
  AddArcs(figure, plan.tips, colors.arc, plan.seed);
  Canvas canvas(PREVIEW_SIZE, PREVIEW_SIZE);
  figure.Render(canvas);
  return canvas.Centered(PREVIEW_SIZE, PREVIEW_SIZE, PREVIEW_MARGIN);
}

// The arc plan is ignored, as arcs and glow are separate pictures. The body must stay at its fixed
// offset of 100 pixels, because the other layers compute their positions from it.
Canvas DrawTaserGameBody(const ItemStyle& style) {
  Figure figure(OUTLINE, OUTLINE_WIDTH);
  DrawTaserFigure(figure, style, ColorsOf(style));
  Canvas body(PREVIEW_SIZE, PREVIEW_SIZE);
  figure.Render(body);
  Canvas canvas(TASER_GAME_PICTURE_SIZE, TASER_GAME_PICTURE_SIZE);
  canvas.Draw(body, GAME_MARGIN, GAME_MARGIN);
  return canvas;
}

// The frame number only feeds the seed, so the tips stay put and just the paths change between
// frames. Fewer than two tips give a transparent picture.
Canvas DrawTaserGameArc(const ItemStyle& style, int frame) {
  // Drawn at twice the frame's resolution: the arcs are thin and bright and must stay sharp when the
  // screen shows the taser large.
  constexpr float K = TASER_ARC_RESOLUTION;
  const ArcPlan plan = PlanOf(style);
  const std::vector<Vec> tips = GameTips(plan);
  const Rgba color = ColorsOf(style).arc;
  Canvas canvas(TASER_GAME_PICTURE_SIZE * static_cast<int>(K), TASER_GAME_PICTURE_SIZE * static_cast<int>(K));
  // Arcs rise away from the taser's middle: upwards off a box's head, forwards off a pistol's cartridge.
  const Vec middle{TASER_GAME_PICTURE_SIZE * 0.5f, TASER_GAME_PICTURE_SIZE * 0.55f};
  for (std::size_t i = 0; i + 1 < tips.size(); ++i) {
    // For the pistol the gap's middle is (465, 276) and the taser's is (300, 330), so the
    // direction is about (0.95, -0.31): forwards and slightly up. It is a unit vector, so unlike
    // the tips it is not multiplied by K.
    const Vec away = Normalized(Lerp(tips[i], tips[i + 1], 0.5f) - middle);
    DrawZap(canvas, tips[i] * K, tips[i + 1] * K, away,
            plan.seed * 101 + static_cast<std::uint64_t>(frame) * 17 + i * 5, color, K);
  }
  return canvas;
}

Canvas DrawTaserGameGlow(const ItemStyle& style) {
  const std::vector<Vec> tips = GameTips(PlanOf(style));
  const Rgba color = ColorsOf(style).arc;
  const auto size = static_cast<float>(TASER_GAME_PICTURE_SIZE);
  Canvas canvas(TASER_GAME_PICTURE_SIZE, TASER_GAME_PICTURE_SIZE);
  // Without tips there is no centre, and the average below would divide by zero.
  if (tips.empty()) return canvas;
  Vec center{};
  for (Vec tip : tips) center = center + tip;
  center = center * (1.0f / static_cast<float>(tips.size()));
  float reach = 0.0f;
  for (Vec tip : tips) reach = std::max(reach, Length(tip - center));
  // The light of the discharge on the air and the taser's head, faded out well inside the picture so
  // no edge of it shows.
  constexpr float FEATHER = 80.0f;
  // The largest radius that keeps the feathered edge inside the picture. The flashlight's centre
  // is (300, 128), so the top edge is nearest and room is 128 - 40 - 4 = 84.
  const float room = std::min({center.x, size - center.x, center.y, size - center.y}) - FEATHER * 0.5f - 4.0f;
  // std::clamp needs an upper bound no lower than the lower one, hence the max with 20. For the
  // flashlight, reach 48 + 70 = 118 is cut to 84.
  const float radiusX = std::clamp(reach + 70.0f, 20.0f, std::max(room, 20.0f));
  const float radiusY = std::clamp(80.0f, 20.0f, std::max(room, 20.0f));
  canvas.Fill(Shape::Ellipse(center, {radiusX, radiusY}), color, FillOptions{0.55f, FEATHER, Blend::Add});
  for (Vec tip : tips)
    canvas.Fill(Shape::Circle(tip, 30.0f), Mix(color, WHITE, 0.4f), FillOptions{0.6f, 30.0f, Blend::Add});
  return canvas;
}

Canvas DrawTaserBackdrop() {
  // Half the screen's size; shown stretched over it. A night-blue room lit from where the taser is held.
  Canvas canvas(540, 1170, Rgba::Hex("#070a1c"));
  // The radius of 420 is wider than the half width of 270, so the light runs off both sides and
  // shows no edge there.
  canvas.Fill(Shape::Ellipse({270.0f, 520.0f}, {420.0f, 520.0f}), Rgba::Hex("#1b2c6b"), FillOptions{0.8f, 300.0f});
  canvas.Fill(Shape::Ellipse({270.0f, 470.0f}, {200.0f, 220.0f}), Rgba::Hex("#2f5cc4"),
              FillOptions{0.35f, 180.0f, Blend::Add});
  canvas.Fill(Shape::Span(0.0f, 980.0f, 540.0f, 1170.0f), Rgba::Hex("#03040c"), FillOptions{0.6f, 120.0f});
  return canvas;
}

// Gives one backdrop and six pictures per taser, so five tasers make 31 recipes. File numbers come
// from the position in the list, starting at 1, so reordering the list renames the pictures.
std::vector<PictureRecipe> TaserGamePictureRecipes(const std::vector<ItemStyle>& tasers) {
  std::vector<PictureRecipe> recipes;
  recipes.push_back({"Assets/Sprites/Gameplay/StunGun/StunGun_Backdrop.png", "gameplay/stungun/StunGun_Backdrop.png",
                     DrawTaserBackdrop});
  for (std::size_t i = 0; i < tasers.size(); ++i) {
    // A copy, which the callables below copy again, so the recipes stay valid after the caller's
    // list is gone.
    const ItemStyle style = tasers[i];
    const std::string number = std::to_string(i + 1);
    const std::string stem = "Gameplay/StunGun/StunGun_" + number;
    recipes.push_back({"Assets/Sprites/" + stem + "_Body.png", "gameplay/stungun/StunGun_" + number + "_Body.png",
                       [style] { return DrawTaserGameBody(style); }});
    recipes.push_back({"Assets/Sprites/" + stem + "_Glow.png", "gameplay/stungun/StunGun_" + number + "_Glow.png",
                       [style] { return DrawTaserGameGlow(style); }});
    for (int frame = 1; frame <= TASER_ARC_FRAME_COUNT; ++frame) {
      const std::string suffix = "_Arc" + std::to_string(frame) + ".png";
      recipes.push_back({"Assets/Sprites/" + stem + suffix, "gameplay/stungun/StunGun_" + number + suffix,
                         [style, frame] { return DrawTaserGameArc(style, frame); }});
    }
  }
  return recipes;
}

}  // namespace content::generator
