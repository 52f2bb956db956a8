// Hair clippers standing blade up: corded and cordless clippers, a slim T-blade trimmer, a heavy
// barber clipper and a chrome vintage one, optionally wearing a guard comb.

#include <stdexcept>
#include <vector>

#include "tools/assetgen/drawing/Figure.h"
#include "tools/assetgen/pictures/Details.h"
#include "tools/assetgen/pictures/ItemPictures.h"

namespace content::generator {

namespace {

struct ClipperColors {
  Rgba body;
  Rgba panel;
  Rgba accent;
  Rgba blade;
};

ClipperColors ColorsOf(const ItemStyle& style) {
  return {style.Color("body", Rgba::Hex("#2b2e36")), style.Color("panel", Rgba::Hex("#c9ced8")),
          style.Color("accent", Rgba::Hex("#ff4d4d")), style.Color("blade", Rgba::Hex("#d5dae3"))};
}

// The blade block with its comb of teeth along the top; `width` across, teeth tips at `top`.
void AddBlade(Figure& figure, float centerX, float top, float width, Rgba blade, int teeth) {
  // The tips take the first 24 units and the plate the next 30. With top = 46 the plate covers y
  // from 70 to 100, meeting a body that begins at 100.
  const float plateTop = top + 24.0f;
  std::vector<Shape> comb;
  const float step = width / static_cast<float>(teeth);
  for (int i = 0; i < teeth; ++i) {
    // Each tooth fills 0.6 of its step. At 150 wide with 15 teeth the step is 10, so teeth are 6
    // wide with gaps of 4, the first centred 70 left of the middle.
    const float x = centerX - width * 0.5f + step * (static_cast<float>(i) + 0.5f);
    comb.push_back(Shape::Span(x - step * 0.3f, top, x + step * 0.3f, plateTop + 6.0f, step * 0.28f));
  }
  figure.Part(UnionOf(comb), blade, Look::Metal);
  // Comes after the teeth, which run 6 units below the plate's upper edge, so their lower ends are
  // hidden.
  figure.Part(
      Shape::Span(centerX - width * 0.5f - 4.0f, plateTop, centerX + width * 0.5f + 4.0f, plateTop + 30.0f, 6.0f),
      blade, Look::Metal);
  figure.Detail(Shape::Span(centerX - width * 0.42f, plateTop + 8.0f, centerX + width * 0.42f, plateTop + 14.0f, 3.0f),
                BLACK, 0.35f);
}

// Here top is not the tip of the blade: the ribs start 20 above it, and callers pass a value 34
// below the top they give AddBlade. The rib count is fixed, so a wider guard has wider gaps. Add
// it after the blade, which shows faintly through.
void AddGuard(Figure& figure, float centerX, float top, float width, Rgba color) {
  std::vector<Shape> ribs;
  const int count = 9;
  for (int i = 0; i < count; ++i) {
    const float x = centerX - width * 0.5f + width * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    ribs.push_back(Shape::Capsule({x, top - 20.0f}, {x, top + 40.0f}, 4.0f));
  }
  ribs.push_back(Shape::Capsule({centerX - width * 0.5f, top - 22.0f}, {centerX + width * 0.5f, top - 22.0f}, 5.0f));
  figure.Part(UnionOf(ribs), color.WithAlpha(0.92f), Look::Flat);
}

void AddSwitch(Figure& figure, Vec center, Rgba accent) {
  figure.Detail(Shape::Rect(center, {34.0f, 64.0f}, 14.0f), BLACK, 0.5f);
  // The knob is shifted 12 up within its 64-high slot, which leaves more of the dark slot visible
  // below it.
  figure.Part(Shape::Rect(center + Vec{0.0f, -12.0f}, {26.0f, 30.0f}, 10.0f), accent, Look::Glossy);
}

void AddCord(Figure& figure, Vec from, Rgba color) {
  std::vector<Shape> pieces{Shape::Capsule(from, from + Vec{0.0f, 20.0f}, 9.0f)};
  Vec previous = from + Vec{0.0f, 20.0f};
  for (int i = 1; i <= 16; ++i) {
    const float t = static_cast<float>(i) / 16.0f;
    // At t = 0 this equals the end of the straight stub, so the cord has no break. It then drifts
    // 60 sideways and 18 down, while the sine adds nearly three waves of 8 units.
    const Vec point{from.x + 60.0f * t + 8.0f * std::sin(t * 18.0f), from.y + 20.0f + 18.0f * t};
    pieces.push_back(Shape::Capsule(previous, point, 5.0f));
    previous = point;
  }
  figure.Part(UnionOf(pieces), color, Look::Shaded);
}

// Insets the corners by round and grows the polygon by the same amount, which rounds the corners
// and restores the requested size. With top 100, bottom 350 and round 34 the corners lie at y =
// 134 and 316. Both widths and the height must exceed twice round, or the inset corners cross.
Shape TaperedBody(float centerX, float top, float bottom, float topWidth, float bottomWidth, float round) {
  return Shape::Polygon({{centerX - topWidth * 0.5f + round, top + round},
                         {centerX + topWidth * 0.5f - round, top + round},
                         {centerX + bottomWidth * 0.5f - round, bottom - round},
                         {centerX - bottomWidth * 0.5f + round, bottom - round}})
      .Grown(round);
}

void DrawClassic(Figure& figure, const ItemStyle& style, const ClipperColors& c, bool cordless) {
  const bool guard = style.Number("guard", 0.0f) > 0.0f;
  const Shape body = TaperedBody(200.0f, 100.0f, 350.0f, 160.0f, 116.0f, 34.0f);
  // The cord starts at y = 346, just inside the body's lower edge at 350, and has to be added
  // first so that the body covers the joint.
  if (!cordless) AddCord(figure, {200.0f, 346.0f}, c.body.Shade(-0.3f));
  figure.Part(body, c.body, Look::Glossy);
  const Shape panel = TaperedBody(200.0f, 150.0f, 300.0f, 112.0f, 84.0f, 24.0f);
  figure.Part(panel, c.panel, Look::Metal);
  figure.Custom([body](Canvas& canvas) {
    DrawRidges(canvas, body, Box{140.0f, 306.0f, 260.0f, 344.0f}, 3, BLACK, 0.35f);
  });
  AddSwitch(figure, {200.0f, 214.0f}, c.accent);
  figure.Part(Shape::Rect({286.0f, 160.0f}, {22.0f, 50.0f}, 8.0f, 12.0f), c.accent.Shade(-0.2f));
  if (cordless) {
    // A battery gauge of four cells centred on x = 200, with three lit and the last dark.
    for (int i = 0; i < 4; ++i) {
      figure.Detail(Shape::Rect({176.0f + static_cast<float>(i) * 16.0f, 272.0f}, {10.0f, 8.0f}, 2.0f),
                    i < 3 ? Rgba::Hex("#4dff88") : Rgba::Hex("#1d3b27"));
    }
  }
  AddBlade(figure, 200.0f, 46.0f, 150.0f, c.blade, 15);
  if (guard) AddGuard(figure, 200.0f, 80.0f, 156.0f, c.accent.Shade(0.2f));
}

void DrawTrimmer(Figure& figure, const ItemStyle&, const ClipperColors& c) {
  const Shape body = Shape::Rect({200.0f, 240.0f}, {92.0f, 250.0f}, 40.0f);
  // Narrows from 180 to 96 to join the 200-wide blade to a body only 92 wide, which gives the T
  // shape.
  const Shape neck = TaperedBody(200.0f, 92.0f, 130.0f, 180.0f, 96.0f, 12.0f);
  figure.Part(body, c.body, Look::Glossy);
  figure.Part(neck, c.panel, Look::Metal);
  figure.Custom([body](Canvas& canvas) {
    DrawRidges(canvas, body, Box{160.0f, 250.0f, 240.0f, 350.0f}, 8, BLACK, 0.4f);
  });
  figure.Part(Shape::Circle({200.0f, 180.0f}, 18.0f), c.accent, Look::Glossy);
  // Forms a power symbol: the cut opens the ring's top by 8 units, and the stroke added next is 4
  // wide, leaving 2 clear on either side.
  figure.Detail(Shape::Ring({200.0f, 180.0f}, 9.0f, 3.0f) - Shape::Span(196.0f, 166.0f, 204.0f, 180.0f), WHITE);
  figure.Detail(Shape::Span(198.0f, 168.0f, 202.0f, 182.0f, 2.0f), WHITE);
  AddBlade(figure, 200.0f, 44.0f, 200.0f, c.blade, 24);
}

void DrawBarber(Figure& figure, const ItemStyle& style, const ClipperColors& c) {
  const bool guard = style.Number("guard", 0.0f) > 0.0f;
  const Shape body = TaperedBody(200.0f, 100.0f, 364.0f, 196.0f, 150.0f, 40.0f);
  figure.Part(body, c.body, Look::Glossy);
  // Clipping to the body grown by 3 lets this band and the next follow the taper while standing
  // slightly proud of the sides.
  figure.Part(Shape::Span(104.0f, 160.0f, 296.0f, 186.0f) & body.Grown(3.0f), c.panel, Look::Metal);
  figure.Part(Shape::Span(110.0f, 300.0f, 290.0f, 318.0f) & body.Grown(3.0f), c.panel, Look::Metal);
  figure.Part(Shape::Rect({200.0f, 244.0f}, {70.0f, 70.0f}, 35.0f), c.accent, Look::Glossy);
  figure.Detail(Shape::Star({200.0f, 244.0f}, 24.0f, 10.0f, 5), WHITE, 0.9f);
  figure.Part(Shape::Rect({300.0f, 196.0f}, {26.0f, 58.0f}, 10.0f, 14.0f), c.panel, Look::Metal);
  AddBlade(figure, 200.0f, 44.0f, 180.0f, c.blade, 18);
  if (guard) AddGuard(figure, 200.0f, 78.0f, 186.0f, c.accent.Shade(0.25f));
}

void DrawVintage(Figure& figure, const ItemStyle&, const ClipperColors& c) {
  const Shape body = Shape::Ellipse({200.0f, 230.0f}, {92.0f, 130.0f});
  AddCord(figure, {200.0f, 352.0f}, Rgba::Hex("#3b3026"));
  figure.Part(body, c.body, Look::Metal);
  figure.Part(Shape::Ellipse({200.0f, 230.0f}, {60.0f, 92.0f}), c.panel, Look::Glossy);
  figure.Custom([c](Canvas& canvas) {
    for (int i = 0; i < 5; ++i) {
      // The slots are clipped to an ellipse 4 units smaller than the panel, so they never reach
      // its rim.
      canvas.Fill(Shape::Span(156.0f, 190.0f + static_cast<float>(i) * 18.0f, 244.0f,
                              196.0f + static_cast<float>(i) * 18.0f, 3.0f) &
                      Shape::Ellipse({200.0f, 230.0f}, {56.0f, 88.0f}),
                  c.panel.Shade(-0.4f));
    }
  });
  figure.Part(Shape::Circle({200.0f, 140.0f}, 14.0f), c.accent, Look::Glossy);
  AddBlade(figure, 200.0f, 60.0f, 140.0f, c.blade, 14);
}

}  // namespace

// The classic and cordless kinds share one draw function and differ by a flag that swaps the cord
// for the battery lights. Any unlisted kind throws std::invalid_argument before rendering starts.
Canvas DrawHairClipper(const ItemStyle& style) {
  const ClipperColors colors = ColorsOf(style);
  Figure figure(OUTLINE, OUTLINE_WIDTH);
  if (style.kind == "classic")
    DrawClassic(figure, style, colors, false);
  else if (style.kind == "cordless")
    DrawClassic(figure, style, colors, true);
  else if (style.kind == "trimmer")
    DrawTrimmer(figure, style, colors);
  else if (style.kind == "barber")
    DrawBarber(figure, style, colors);
  else if (style.kind == "vintage")
    DrawVintage(figure, style, colors);
  else
    throw std::invalid_argument("unknown hair clipper kind: " + style.kind);
  Canvas canvas(PREVIEW_SIZE, PREVIEW_SIZE);
  figure.Render(canvas);
  return canvas.Centered(PREVIEW_SIZE, PREVIEW_SIZE, PREVIEW_MARGIN);
}

}  // namespace content::generator
