/*
 * Draws the interface art in code: buttons, icons, bars, panels, title art and the tiles of the
 * modes. Small functions build glyph shapes or paint whole canvases, and Icon turns a glyph into a
 * finished picture. UiPictureRecipes pairs each picture with its address, its output file and a
 * callable, so nothing is drawn while the list is built. Those callables keep their own copies of
 * the data they use. Canvases are painted back to front, so the order of the fills in a function
 * decides what stays visible.
 */
#include "tools/assetgen/pictures/UiPictures.h"

#include <cmath>
#include <string>

#include "tools/assetgen/drawing/Figure.h"
#include "tools/assetgen/drawing/TextMask.h"
#include "tools/assetgen/pictures/Details.h"
#include "tools/assetgen/pictures/ItemPictures.h"

namespace content::generator {

namespace {

// The glyph functions use literal coordinates centred on (64, 64). Changing this value resizes the
// canvas but does not scale the glyphs.
constexpr float ICON = 128.0f;
const Rgba GREEN = Rgba::Hex("#43c75a");
const Rgba ORANGE = Rgba::Hex("#ff9a1f");
const Rgba BLUE = Rgba::Hex("#3d8bff");
const Rgba RED = Rgba::Hex("#ff4d4d");
const Rgba PURPLE = Rgba::Hex("#8a4dff");

// A raised, glossy button face: outline, darker rim below, gradient face, soft shine on top.
void DrawButtonFace(Canvas& canvas, const Shape& face, Rgba color) {
  const Box box = face.Bounds();
  // The visible rim is 7% of the face's height but at least 6: a pill 128 high gets about 9, a
  // round button 168 high almost 12.
  const float rim = std::max(6.0f, box.Height() * 0.07f);
  // The outline surrounds the face and the lowered rim as one union, so it closes around the whole
  // raised button.
  canvas.Fill(face.Moved({0.0f, rim}).Grown(OUTLINE_WIDTH) | face.Grown(OUTLINE_WIDTH), OUTLINE);
  canvas.Fill(face.Moved({0.0f, rim}), color.Shade(-0.45f));
  canvas.Fill(face, Paint::Vertical(box, color.Shade(0.25f), color.Shade(-0.12f)));
  // Scaled and Moved bind before the & and so apply to the band alone. The face clips the result
  // afterwards, which keeps the shine inside a round button.
  const Shape shine =
      face & Shape::Span(box.left, box.top, box.right, box.top + box.Height() * 0.45f, box.Height() * 0.2f)
                 .Scaled(0.9f, box.Center())
                 .Moved({0.0f, box.Height() * 0.04f});
  canvas.Fill(shine, WHITE, FillOptions{0.28f, 2.0f});
}

// The circle sits at y 92, not 100, to leave room below. Face, rim and outline end at about 194 of
// 200.
Canvas RoundButton(Rgba color) {
  Canvas canvas(200, 200);
  DrawButtonFace(canvas, Shape::Circle({100.0f, 92.0f}, 84.0f), color);
  return canvas;
}

// The corner radius of 64 is half the face's height of 128, which makes the ends full half
// circles.
Canvas PillButton(Rgba color) {
  Canvas canvas(480, 160);
  DrawButtonFace(canvas, Shape::Span(10.0f, 10.0f, 470.0f, 138.0f, 64.0f), color);
  return canvas;
}

// A white glyph with the app's dark outline and a small shadow.
Canvas Icon(const Shape& glyph, Rgba color = WHITE) {
  // Shadow first, then the outline, then the glyph, each covering part of the one before. A glyph
  // needs at least 10 units free at the bottom for the outline of 6 and the shadow's drop of 4.
  Canvas canvas(static_cast<int>(ICON), static_cast<int>(ICON));
  canvas.Fill(glyph.Grown(OUTLINE_WIDTH).Moved({0.0f, 4.0f}), BLACK, FillOptions{0.3f, 3.0f});
  canvas.Fill(glyph.Grown(OUTLINE_WIDTH), OUTLINE);
  canvas.Fill(glyph, Paint::Vertical(glyph.Bounds(), color, color.Shade(-0.15f)));
  return canvas;
}

// Both directions come from one polygon, mirrored about the icon's middle at x 64, so the back and
// next icons always match.
Shape Arrow(bool right) {
  const Shape shape = Shape::Polygon({{30.0f, 64.0f},
                                      {66.0f, 28.0f},
                                      {66.0f, 50.0f},
                                      {100.0f, 50.0f},
                                      {100.0f, 78.0f},
                                      {66.0f, 78.0f},
                                      {66.0f, 100.0f}})
                          .Grown(4.0f);
  return right ? shape.MirroredX(64.0f) : shape;
}

// Each of the eight teeth is moved round the centre and turned by the same angle, so it points
// outwards. A tooth reaches from 29 to 51 units out, so its root is buried in the disc of radius
// 34.
Shape Gear() {
  const Vec c{64.0f, 64.0f};
  std::vector<Shape> parts{Shape::Circle(c, 34.0f)};
  for (int i = 0; i < 8; ++i)
    parts.push_back(Shape::Rect(Rotate(c + Vec{0.0f, -40.0f}, c, static_cast<float>(i) * 45.0f), {20.0f, 22.0f}, 5.0f,
                                static_cast<float>(i) * 45.0f));
  // The hole is subtracted after the union so that it goes through everything that was joined.
  return UnionOf(parts) - Shape::Circle(c, 14.0f);
}

Shape Cross() {
  return Shape::Capsule({36.0f, 36.0f}, {92.0f, 92.0f}, 11.0f) | Shape::Capsule({92.0f, 36.0f}, {36.0f, 92.0f}, 11.0f);
}

// Also used by CheckOn, which shrinks it and moves it to a smaller canvas, so a change here shows
// in both pictures.
Shape Tick() {
  return Shape::Capsule({30.0f, 66.0f}, {54.0f, 90.0f}, 11.0f) | Shape::Capsule({54.0f, 90.0f}, {98.0f, 40.0f}, 11.0f);
}

Shape Plus() {
  return Shape::Capsule({64.0f, 30.0f}, {64.0f, 98.0f}, 11.0f) | Shape::Capsule({30.0f, 64.0f}, {98.0f, 64.0f}, 11.0f);
}

Shape Minus() { return Shape::Capsule({30.0f, 64.0f}, {98.0f, 64.0f}, 11.0f); }

Shape Play() { return Shape::Polygon({{44.0f, 30.0f}, {98.0f, 64.0f}, {44.0f, 98.0f}}).Grown(6.0f); }

Shape Stop() { return Shape::Span(36.0f, 36.0f, 92.0f, 92.0f, 10.0f); }

// Part of a ring from `fromDegrees` clockwise to `toDegrees` (0 is to the right), with an arrow head at
// its end pointing on round.
Shape ArrowArc(float fromDegrees, float toDegrees) {
  // Cuts the wanted sweep out of a full ring with a fan-shaped polygon. Angles grow clockwise
  // because y points down, and fromDegrees must be the smaller value for the head to point
  // onwards.
  const Vec c{64.0f, 64.0f};
  const float radius = 32.0f;
  std::vector<Vec> wedge{c};
  for (int i = 0; i <= 24; ++i) {
    const float a = Radians(fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / 24.0f);
    // The fan reaches 64 units out, well past the ring's outer edge, so its straight sides do not
    // flatten the arc. A sweep of 290 degrees has steps of about 12.
    wedge.push_back(c + Vec{std::cos(a), std::sin(a)} * (radius * 2.0f));
  }
  const Shape arc = Shape::Ring(c, radius, 15.0f) & Shape::Polygon(wedge);
  const float end = Radians(toDegrees);
  const Vec tip = c + Vec{std::cos(end), std::sin(end)} * radius;
  const Vec outward{std::cos(end), std::sin(end)};
  // The outward direction turned a quarter clockwise. At an end angle of 0, outward is (1, 0) and
  // this is (0, 1), straight down.
  const Vec along{-outward.y, outward.x};
  // The head's base is 38 units across a band of 15 and its point lies 20 units ahead, so the
  // drawn arc extends beyond toDegrees.
  const Shape head = Shape::Polygon({tip + outward * 19.0f, tip + along * 20.0f, tip - outward * 19.0f});
  return arc | head.Grown(2.0f);
}

// Each corner is two strokes running back towards the middle. The top left one starts at (28, 28)
// and goes to (54, 28) and (28, 54).
Shape FullscreenCorners() {
  std::vector<Shape> corners;
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      const Vec corner{64.0f + sx * 36.0f, 64.0f + sy * 36.0f};
      corners.push_back(Shape::Capsule(corner, corner - Vec{sx * 26.0f, 0.0f}, 8.0f));
      corners.push_back(Shape::Capsule(corner, corner - Vec{0.0f, sy * 26.0f}, 8.0f));
    }
  }
  return UnionOf(corners);
}

Canvas PictureIcon() {
  const Shape frame = Shape::Span(22.0f, 30.0f, 106.0f, 98.0f, 10.0f);
  // Icon supplies shadow, outline and white frame. The scene is painted on afterwards, 8 units
  // inside the frame, so its parts get no outlines of their own.
  Canvas canvas = Icon(frame);
  canvas.Fill(Shape::Span(30.0f, 38.0f, 98.0f, 90.0f, 6.0f), Rgba::Hex("#7fc8ff"));
  canvas.Fill(Shape::Polygon({{30.0f, 90.0f}, {56.0f, 58.0f}, {74.0f, 78.0f}, {84.0f, 68.0f}, {98.0f, 90.0f}}),
              Rgba::Hex("#3a9b48"));
  canvas.Fill(Shape::Circle({84.0f, 52.0f}, 8.0f), Rgba::Hex("#ffd23f"));
  return canvas;
}

Shape ShareGlyph() {
  const Vec a{40.0f, 64.0f}, b{88.0f, 36.0f}, c{88.0f, 92.0f};
  // Discs and links form one shape so that the outline runs round the whole glyph and not across
  // the joints.
  return Shape::Circle(a, 14.0f) | Shape::Circle(b, 14.0f) | Shape::Circle(c, 14.0f) | Shape::Capsule(a, b, 5.0f) |
         Shape::Capsule(a, c, 5.0f);
}

Shape ShieldGlyph() {
  return Shape::Polygon(
             {{64.0f, 22.0f}, {100.0f, 36.0f}, {96.0f, 72.0f}, {64.0f, 104.0f}, {32.0f, 72.0f}, {28.0f, 36.0f}})
      .Grown(3.0f);
}

Canvas GlobeIcon() {
  const Vec c{64.0f, 64.0f};
  Canvas canvas = Icon(Shape::Circle(c, 40.0f), Rgba::Hex("#4fb0ff"));
  const Rgba line = OUTLINE;
  canvas.Fill(Shape::Ellipse(c, {18.0f, 40.0f}).Edge(5.0f), line);
  canvas.Fill(Shape::Capsule({c.x, 24.0f}, {c.x, 104.0f}, 2.5f), line);
  canvas.Fill(Shape::Capsule({24.0f, c.y}, {104.0f, c.y}, 2.5f), line);
  // The rings are centred 52 units above and below the globe's middle. Clipping them to the
  // globe's disc leaves two curved lines bending away from the equator.
  canvas.Fill((Shape::Ring({c.x, c.y - 52.0f}, 46.0f, 5.0f) | Shape::Ring({c.x, c.y + 52.0f}, 46.0f, 5.0f)) &
                  Shape::Circle(c, 40.0f),
              line);
  return canvas;
}

// `base` is the middle of the bottom edge. The casing takes the lower 55% and the tip the upper
// 45%, so a height of 100 gives a casing of 55, a tip of 45 and a width of 30.
Shape BulletGlyph(Vec base, float height) {
  const float w = height * 0.3f;
  const Shape casing = Shape::Span(base.x - w * 0.5f, base.y - height * 0.55f, base.x + w * 0.5f, base.y, 2.0f);
  // Only the upper half of the ellipse is kept; the lower half would lie over the casing.
  const Shape tip = Shape::Ellipse({base.x, base.y - height * 0.55f}, {w * 0.5f, height * 0.45f}) &
                    Shape::Span(base.x - w, base.y - height, base.x + w, base.y - height * 0.55f);
  return casing | tip;
}

Canvas BulletsIcon(int count) {
  std::vector<Shape> bullets;
  // More than three bullets need a tighter row. Five at the large size would take 4 * 28 + 23.4 =
  // 135.4 units, more than the icon's 128; at the small size they take 95.2.
  const float spacing = count > 3 ? 19.0f : 28.0f;
  const float height = count > 3 ? 64.0f : 78.0f;
  for (int i = 0; i < count; ++i) {
    // Centres the row on x 64: three bullets stand at 36, 64 and 92.
    const float x = 64.0f + (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing;
    bullets.push_back(BulletGlyph({x, 64.0f + height * 0.5f}, height));
  }
  return Icon(UnionOf(bullets), Rgba::Hex("#ffcc4d"));
}

Canvas ShakeIcon() {
  Canvas canvas = Icon(Shape::Span(44.0f, 22.0f, 84.0f, 106.0f, 10.0f).Rotated(-15.0f, {64.0f, 64.0f}));
  // Turned by the same angle about the same point as the body, otherwise the screen would sit
  // askew in it.
  canvas.Fill(Shape::Span(50.0f, 32.0f, 78.0f, 90.0f, 4.0f).Rotated(-15.0f, {64.0f, 64.0f}), Rgba::Hex("#3d8bff"));
  for (float side : {-1.0f, 1.0f}) {
    // One ring around the centre, cut down to a strip at the left or right edge, gives the two
    // curved marks beside the phone.
    const Shape wave = Shape::Ring({64.0f, 64.0f}, 52.0f, 6.0f) &
                       Shape::Span(side < 0 ? 0.0f : 104.0f, 34.0f, side < 0 ? 24.0f : 128.0f, 94.0f);
    canvas.Fill(wave.Grown(3.0f), OUTLINE);
    canvas.Fill(wave, WHITE);
  }
  return canvas;
}

Canvas BulletSprite() {
  Canvas canvas(48, 128);
  // The casing starts at y 50 and the tip ends at 52, so they overlap by 2 units and no seam shows
  // between them.
  const Shape casing = Shape::Span(10.0f, 50.0f, 38.0f, 120.0f, 3.0f);
  const Shape tip = Shape::Ellipse({24.0f, 52.0f}, {14.0f, 42.0f}) & Shape::Span(0.0f, 0.0f, 48.0f, 52.0f);
  // The outline is made from both parts together and painted first, so no dark line separates tip
  // and casing.
  canvas.Fill((casing | tip).Grown(4.0f), OUTLINE);
  DrawPart(canvas, casing, Rgba::Hex("#e0a93a"), Look::Metal);
  DrawPart(canvas, tip, Rgba::Hex("#c8743a"), Look::Metal);
  canvas.Fill(Shape::Span(10.0f, 108.0f, 38.0f, 114.0f), Rgba::Hex("#8a5a1a"));
  return canvas;
}

Canvas CheckOn() {
  Canvas canvas(96, 96);
  canvas.Fill(Shape::Circle({48.0f, 48.0f}, 44.0f), OUTLINE);
  canvas.Fill(Shape::Circle({48.0f, 48.0f}, 38.0f),
              Paint::Vertical(Box{0, 10, 96, 86}, GREEN.Shade(0.2f), GREEN.Shade(-0.2f)));
  // The tick is drawn for the 128 icon. Shrinking it about (64, 64) and then moving it takes that
  // point to (48, 50), close to the middle of this 96 canvas.
  canvas.Fill(Tick().Scaled(0.62f, {64.0f, 64.0f}).Moved({-16.0f, -14.0f}), WHITE);
  return canvas;
}

// Uses the same canvas and disc sizes as CheckOn, so swapping the two pictures does not make the
// box jump.
Canvas CheckOff() {
  Canvas canvas(96, 96);
  canvas.Fill(Shape::Circle({48.0f, 48.0f}, 44.0f), OUTLINE);
  canvas.Fill(Shape::Circle({48.0f, 48.0f}, 38.0f), Rgba::Hex("#e6e9f2"));
  // The intersection keeps the grey rim inside the disc, so it does not paint over the dark
  // outline around it.
  canvas.Fill(Shape::Circle({48.0f, 48.0f}, 38.0f).Edge(4.0f) & Shape::Circle({48.0f, 48.0f}, 38.0f),
              Rgba::Hex("#b8bfd0"));
  return canvas;
}

Canvas BarFrame(int width, int height) {
  Canvas canvas(width, height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // The radius is half the shape's height, which rounds the ends fully: at a height of 96 the
  // shape is 88 high with a radius of 44.
  const Shape outer = Shape::Span(4.0f, 4.0f, w - 4.0f, h - 4.0f, h * 0.5f - 4.0f);
  canvas.Fill(outer, OUTLINE);
  // The trough begins 12 pixels from every edge of the canvas, 4 from the outer margin and 8 from
  // this inset. The fills are 24 smaller both ways to fit it: 896 by 72 for the 920 by 96 frame.
  canvas.Fill(outer.Grown(-8.0f), Paint::Vertical(outer.Bounds(), Rgba::Hex("#0e0b1c"), Rgba::Hex("#2a2448")));
  canvas.Fill(outer.Grown(-2.0f).Edge(3.0f), WHITE, 0.15f);
  return canvas;
}

Canvas BarFill(int width, int height, Rgba from, Rgba to) {
  Canvas canvas(width, height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const Shape bar = Shape::Span(0.0f, 0.0f, w, h, h * 0.5f);
  canvas.Fill(bar, Paint::Linear({0.0f, 0.0f}, {w, 0.0f}, from, to));
  // Slanted stripes, clipped to the bar. They start at -h because each leans to the right as it
  // rises, so one starting at 0 would leave the upper left end bare.
  for (float x = -h; x < w; x += h * 0.9f) {
    canvas.Fill(Shape::Polygon({{x, h}, {x + h * 0.4f, h}, {x + h * 0.9f, 0.0f}, {x + h * 0.5f, 0.0f}}) & bar, WHITE,
                0.18f);
  }
  canvas.Fill(bar & Shape::Span(h * 0.3f, h * 0.12f, w - h * 0.3f, h * 0.36f, h * 0.12f), WHITE, 0.45f);
  canvas.Fill(bar & Shape::Span(0.0f, h * 0.72f, w, h), BLACK, 0.15f);
  return canvas;
}

Canvas Panel(int width, int height) {
  Canvas canvas(width, height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // Leaves 20 units below and 12 on the other sides, because the lip drops 8 further and the
  // outline adds 6. The corner radius is fixed, so large and small panels have the same corners.
  const Shape body = Shape::Span(12.0f, 12.0f, w - 12.0f, h - 20.0f, 56.0f);
  // The outline is painted for the lowered and the raised position before either body, so neither
  // outline covers a face.
  canvas.Fill(body.Moved({0.0f, 8.0f}).Grown(OUTLINE_WIDTH), OUTLINE);
  canvas.Fill(body.Grown(OUTLINE_WIDTH), OUTLINE);
  canvas.Fill(body.Moved({0.0f, 8.0f}), Rgba::Hex("#b9c0d9"));
  canvas.Fill(body, Paint::Vertical(body.Bounds(), Rgba::Hex("#ffffff"), Rgba::Hex("#e3e8f6")));
  canvas.Fill(body.Grown(-14.0f).Edge(4.0f), Rgba::Hex("#d3d9ec"));
  return canvas;
}

Canvas PanelHeader() {
  Canvas canvas(760, 170);
  // The inner points at x 40 and 720 pull the ends in by 20 units and give the ribbon its notched
  // tails.
  const Shape ribbon =
      Shape::Polygon(
          {{20.0f, 40.0f}, {740.0f, 40.0f}, {720.0f, 90.0f}, {740.0f, 140.0f}, {20.0f, 140.0f}, {40.0f, 90.0f}})
          .Grown(6.0f);
  canvas.Fill(ribbon.Grown(OUTLINE_WIDTH), OUTLINE);
  canvas.Fill(ribbon, Paint::Vertical(ribbon.Bounds(), PURPLE.Shade(0.25f), PURPLE.Shade(-0.25f)));
  canvas.Fill(ribbon & Shape::Span(0.0f, 40.0f, 760.0f, 70.0f), WHITE, 0.2f);
  return canvas;
}

// Both states share one geometry and differ in colours and the inner border, so selecting a row
// does not shift it.
Canvas LanguageRow(bool selected) {
  Canvas canvas(880, 150);
  const Shape row = Shape::Span(10.0f, 10.0f, 870.0f, 132.0f, 36.0f);
  canvas.Fill(row.Moved({0.0f, 6.0f}).Grown(4.0f) | row.Grown(4.0f),
              selected ? BLUE.Shade(-0.4f) : Rgba::Hex("#aab2c8"));
  canvas.Fill(row, Paint::Vertical(row.Bounds(), selected ? Rgba::Hex("#e6f1ff") : WHITE,
                                   selected ? Rgba::Hex("#c4dcff") : Rgba::Hex("#eef1f8")));
  if (selected) canvas.Fill(row.Grown(-4.0f).Edge(6.0f), BLUE);
  return canvas;
}

Canvas Emblem(float size) {
  const int pixels = static_cast<int>(size);
  Canvas canvas(pixels, pixels);
  const Vec c{size * 0.5f, size * 0.5f};
  // Most measures follow from this radius, but the outlines keep fixed widths. At size 300 it is
  // 132, and the badge's outline of 9 ends near 141 of the 150 available.
  const float r = size * 0.44f;
  const Shape badge = Shape::Star(c, r, r * 0.86f, 12);
  canvas.Fill(badge.Grown(OUTLINE_WIDTH * 1.5f), OUTLINE);
  canvas.Fill(badge, Paint::Radial(c - Vec{r * 0.3f, r * 0.3f}, r * 1.4f,
                                   {{0.0f, Rgba::Hex("#ffe66b")}, {1.0f, Rgba::Hex("#ff7a1f")}}));
  const Shape disc = Shape::Circle(c, r * 0.72f);
  canvas.Fill(disc.Grown(4.0f), OUTLINE);
  canvas.Fill(disc, Paint::Vertical(disc.Bounds(), Rgba::Hex("#3a2f6b"), Rgba::Hex("#1a1433")));
  // A crosshair with a lightning bolt through it: aim and shock, the app in one sign.
  const Shape crosshair = Shape::Ring(c, r * 0.45f, r * 0.08f) |
                          Shape::Capsule(c - Vec{0.0f, r * 0.62f}, c - Vec{0.0f, r * 0.3f}, r * 0.04f) |
                          Shape::Capsule(c + Vec{0.0f, r * 0.3f}, c + Vec{0.0f, r * 0.62f}, r * 0.04f) |
                          Shape::Capsule(c - Vec{r * 0.62f, 0.0f}, c - Vec{r * 0.3f, 0.0f}, r * 0.04f) |
                          Shape::Capsule(c + Vec{r * 0.3f, 0.0f}, c + Vec{r * 0.62f, 0.0f}, r * 0.04f);
  canvas.Fill(crosshair, RED);
  const Shape bolt = BoltEmblem(c, r * 1.0f);
  // Painted after the crosshair with an outline of its own, so the bolt stays legible where the
  // two cross.
  canvas.Fill(bolt.Grown(5.0f), OUTLINE);
  canvas.Fill(bolt, Paint::Vertical(bolt.Bounds(), Rgba::Hex("#fff6a0"), Rgba::Hex("#ffc21f")));
  return canvas;
}

// The emblem above a word mark in warm gradient letters with a heavy outline.
Canvas TitleArt(const std::optional<std::filesystem::path>& font, const std::string& subtitle) {
  Canvas canvas(960, 620);
  // The emblem is 300 wide, so x 330 centres it on the 960 canvas.
  canvas.Draw(Emblem(300.0f), 330.0f, 10.0f);
  // Without a font the picture is the emblem alone, in its place near the top. The same happens
  // below when either text mask cannot be made.
  if (!font) return canvas;
  const auto outline = RenderTextMask(*font, "QUELMAR", 150, 12);
  const auto letters = RenderTextMask(*font, "QUELMAR", 150, 0);
  if (!outline || !letters) return canvas;
  const float x = (960.0f - static_cast<float>(outline->Width())) * 0.5f;
  const float y = 290.0f;
  // A sheet of the outline colour, cut to the letters by the mask. Drawing it twice, the first
  // time 8 lower, gives the word a thick base.
  Canvas dark(outline->Width(), outline->Height(), OUTLINE);
  dark.MaskWith(*outline);
  canvas.Draw(dark, x, y + 8.0f);
  canvas.Draw(dark, x, y);
  Canvas fill(letters->Width(), letters->Height());
  fill.FillAll(
      Paint::Linear({0.0f, 0.0f}, {0.0f, static_cast<float>(letters->Height())},
                    {{0.2f, Rgba::Hex("#fff7b0")}, {0.55f, Rgba::Hex("#ffc21f")}, {0.9f, Rgba::Hex("#ff6a1f")}}));
  fill.MaskWith(*letters);
  // The wider mask was made with a border of 12, so the letters move by 12 both ways to sit in its
  // middle.
  canvas.Draw(fill, x + 12.0f, y + 12.0f);
  // An empty subtitle leaves out the ribbon, and so does a failed mask; the word mark is kept in
  // both cases.
  if (!subtitle.empty()) {
    const auto small = RenderTextMask(*font, subtitle, 54, 0);
    // Used for its size alone: it sets the ribbon's width, its height and the centring. Its border
    // of 6 is the offset at which the white text is drawn.
    const auto smallOutline = RenderTextMask(*font, subtitle, 54, 6);
    if (small && smallOutline) {
      const float sx = (960.0f - static_cast<float>(smallOutline->Width())) * 0.5f;
      const float sy = y + static_cast<float>(outline->Height()) + 6.0f;
      const Shape ribbon = Shape::Span(sx - 50.0f, sy - 6.0f, sx + static_cast<float>(smallOutline->Width()) + 50.0f,
                                       sy + static_cast<float>(smallOutline->Height()) + 6.0f, 22.0f);
      canvas.Fill(ribbon.Grown(OUTLINE_WIDTH), OUTLINE);
      canvas.Fill(ribbon, Paint::Vertical(ribbon.Bounds(), RED.Shade(0.15f), RED.Shade(-0.3f)));
      Canvas white(small->Width(), small->Height(), WHITE);
      white.MaskWith(*small);
      canvas.Draw(white, sx + 6.0f, sy + 6.0f);
    }
  }
  // The text's size depends on the font, so the finished art is centred as a whole at the end.
  return canvas.Centered(960, 620, 8.0f);
}

Canvas HomeTile(const ModeTheme& theme, int mode, const ItemStyle& item) {
  Canvas canvas(960, 400);
  const Shape card = Shape::Span(14.0f, 14.0f, 946.0f, 370.0f, 60.0f);
  canvas.Fill(card.Moved({0.0f, 12.0f}).Grown(OUTLINE_WIDTH) | card.Grown(OUTLINE_WIDTH), OUTLINE);
  canvas.Fill(card.Moved({0.0f, 12.0f}), theme.bottom.Shade(-0.4f));
  canvas.Fill(card, Paint::Linear({0.0f, 14.0f}, {0.0f, 370.0f}, theme.top, theme.bottom));
  // Rays behind the item.
  const Vec focus{700.0f, 200.0f};
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 30.0f;
    // Each ray is a triangle from the focus to a side 120 wide and 600 away, turned in steps of 30
    // degrees. The card clips whatever runs past it.
    canvas.Fill(Shape::Polygon({focus, Rotate(focus + Vec{600.0f, -60.0f}, focus, a),
                                Rotate(focus + Vec{600.0f, 60.0f}, focus, a)}) &
                    card,
                WHITE, 0.08f);
  }
  // The glow comes after the rays and before the item, so it lights the rays and stays behind the
  // picture.
  canvas.Fill(Shape::Circle(focus, 170.0f) & card, theme.accent, FillOptions{0.35f, 120.0f, Blend::Add});
  canvas.Fill(card & Shape::Span(14.0f, 14.0f, 946.0f, 120.0f, 60.0f), WHITE, 0.12f);
  const Canvas picture = DrawItem(mode, item);
  // The item picture is 400 square and is drawn at 0.9, so 360 across; taking off half of that,
  // 180, centres it on the focus.
  canvas.Draw(picture, focus.x - 180.0f, focus.y - 180.0f, 0.9f);
  return canvas;
}

}  // namespace

// Paints just the background in the mode's colours; no item is drawn on it here.
Canvas DrawPreviewTile(const ModeTheme& theme) {
  Canvas canvas(TILE_SIZE, TILE_SIZE);
  const float s = static_cast<float>(TILE_SIZE);
  const Shape card = Shape::Span(12.0f, 12.0f, s - 12.0f, s - 24.0f, 48.0f);
  canvas.Fill(card.Moved({0.0f, 12.0f}).Grown(OUTLINE_WIDTH) | card.Grown(OUTLINE_WIDTH), OUTLINE);
  canvas.Fill(card.Moved({0.0f, 12.0f}), theme.bottom.Shade(-0.45f));
  canvas.Fill(card, Paint::Linear({0.0f, 12.0f}, {0.0f, s - 24.0f}, theme.top, theme.bottom));
  // A stripe shifts right by the full tile size on its way up, so the one starting at -s reaches
  // the top at x 0. Starting there covers the upper left as well.
  for (float x = -s; x < s; x += 60.0f) {
    canvas.Fill(Shape::Polygon({{x, s}, {x + 26.0f, s}, {x + 26.0f + s, 0.0f}, {x + s, 0.0f}}) & card, WHITE, 0.06f);
  }
  const Vec center{s * 0.5f, s * 0.45f};
  canvas.Fill(Shape::Circle(center, 150.0f) & card, theme.accent, FillOptions{0.4f, 140.0f, Blend::Add});
  canvas.Fill(card.Grown(-10.0f).Edge(5.0f), WHITE, 0.25f);
  canvas.Fill(card & Shape::Span(12.0f, 12.0f, s - 12.0f, 100.0f, 48.0f).Grown(-14.0f), WHITE, 0.14f);
  return canvas;
}

std::vector<PictureRecipe> UiPictureRecipes(const AssetData& data,
                                            const std::optional<std::filesystem::path>& titleFont) {
  std::vector<PictureRecipe> recipes;
  // One name serves both the address and the output file, so they cannot drift apart. The
  // reference capture is fine because `add` is not kept after this function returns.
  auto add = [&](const std::string& name, std::function<Canvas()> draw) {
    recipes.push_back({"Assets/Sprites/UI/" + name + ".png", "ui/" + name + ".png", std::move(draw)});
  };
  // Frame and fill sizes belong together: the fill is 24 pixels smaller each way, to match the
  // trough in BarFrame. The taser energy bar follows the same rule.
  add("Loading/LoadingBar_Frame", [] { return BarFrame(920, 96); });
  add("Loading/LoadingBar_Fill", [] { return BarFill(896, 72, Rgba::Hex("#ffd23f"), Rgba::Hex("#ff8a1f")); });
  // The font path is copied into the callable, since drawing happens after this function has
  // returned and the caller's value may be gone.
  add("Loading/Logo", [titleFont] { return TitleArt(titleFont, ""); });
  add("Welcome/Title", [titleFont] { return TitleArt(titleFont, "PRANK WEAPONS"); });
  add("Popup/Panel", [] { return Panel(840, 1100); });
  add("Popup/Panel_Small", [] { return Panel(760, 560); });
  add("Popup/Panel_Header", PanelHeader);
  add("Buttons/Button_Round_Blue", [] { return RoundButton(BLUE); });
  add("Buttons/Button_Round_Red", [] { return RoundButton(RED); });
  add("Buttons/Button_Round_Green", [] { return RoundButton(GREEN); });
  add("Buttons/Button_Pill_Green", [] { return PillButton(GREEN); });
  add("Buttons/Button_Pill_Orange", [] { return PillButton(ORANGE); });
  add("Buttons/Button_Pill_Blue", [] { return PillButton(BLUE); });
  add("Buttons/Button_Pill_Red", [] { return PillButton(RED); });
  add("Icons/Icon_Back", [] { return Icon(Arrow(false)); });
  add("Icons/Icon_Next", [] { return Icon(Arrow(true)); });
  add("Icons/Icon_Settings", [] { return Icon(Gear()); });
  add("Icons/Icon_Close", [] { return Icon(Cross()); });
  add("Icons/Icon_Check", [] { return Icon(Tick()); });
  add("Icons/Icon_Plus", [] { return Icon(Plus()); });
  add("Icons/Icon_Minus", [] { return Icon(Minus()); });
  add("Icons/Icon_Play", [] { return Icon(Play()); });
  add("Icons/Icon_Stop", [] { return Icon(Stop()); });
  // A sweep of 290 degrees leaves a gap of 70, part of which the arrow head fills.
  add("Icons/Icon_Reload", [] { return Icon(ArrowArc(-60.0f, 230.0f)); });
  // Two sweeps of 130 degrees, set half a turn apart, so the arrows chase each other round the
  // circle.
  add("Icons/Icon_Loop", [] { return Icon(ArrowArc(200.0f, 330.0f) | ArrowArc(20.0f, 150.0f)); });
  add("Icons/Icon_Fullscreen", [] { return Icon(FullscreenCorners()); });
  add("Icons/Icon_Background", PictureIcon);
  add("Icons/Icon_Share", [] { return Icon(ShareGlyph()); });
  add("Icons/Icon_Privacy", [] { return Icon(ShieldGlyph()); });
  add("Icons/Icon_Language", GlobeIcon);
  add("Common/Check_On", CheckOn);
  add("Common/Check_Off", CheckOff);
  add("Language/Language_Item_Background", [] { return LanguageRow(false); });
  add("Language/Language_Item_Selected", [] { return LanguageRow(true); });
  add("Gameplay/Gun_Bullet", BulletSprite);
  add("Gameplay/FireMode_Single", [] { return BulletsIcon(1); });
  add("Gameplay/FireMode_Burst", [] { return BulletsIcon(3); });
  add("Gameplay/FireMode_Auto", [] { return BulletsIcon(5); });
  add("Gameplay/FireMode_Shake", ShakeIcon);
  add("Gameplay/Taser_Energy_Frame", [] { return BarFrame(620, 76); });
  add("Gameplay/Taser_Energy_Fill", [] { return BarFill(596, 52, Rgba::Hex("#4dffe0"), Rgba::Hex("#2f8cff")); });
  // The loop index is the mode number handed to DrawItem, so data.modes must keep the ModeType
  // order and data.items needs an entry at each of the same positions.
  for (std::size_t m = 0; m < data.modes.size(); ++m) {
    const ModeTheme theme = data.modes[m];
    // homeItem counts from 1, so 1 picks the first item. It must lie between 1 and the number of
    // items in that mode.
    const ItemStyle item = data.items[m][static_cast<std::size_t>(theme.homeItem - 1)];
    const int mode = static_cast<int>(m);
    // Captures copies of theme, mode and item, not `data`, so the recipe can be drawn after the
    // asset data is released.
    recipes.push_back({theme.homeTileAddress, theme.homeTileFile, [=] { return HomeTile(theme, mode, item); }});
  }
  return recipes;
}

}  // namespace content::generator
