// Firearms seen from the side, muzzle to the right: pistols, a revolver, a submachine gun, pump and
// double-barrelled shotguns, an assault rifle, a sniper rifle and a light machine gun.

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/drawing/Figure.h"
#include "tools/assetgen/pictures/Details.h"
#include "tools/assetgen/pictures/ItemPictures.h"

namespace content::generator {

namespace {

// The field order matters: ColorsOf fills the struct by position, and as the four fields have the
// same type, swapping two of them would compile and quietly exchange the colours.
struct GunColors {
  Rgba metal;  // slide, receiver
  Rgba steel;  // barrel and small parts
  Rgba grip;   // grip, stock, forend
  // Lands on different parts from gun to gun: the whole action of the double-barrel, the box of
  // the machine gun, the grip inlay of the revolver, a small mark on others.
  Rgba accent;
};

// Each colour falls back separately, so a style may set just its grip and keep the default metal,
// steel and accent.
GunColors ColorsOf(const ItemStyle& style) {
  return {style.Color("metal", Rgba::Hex("#3b404c")), style.Color("steel", Rgba::Hex("#8f96a3")),
          style.Color("grip", Rgba::Hex("#24262d")), style.Color("accent", Rgba::Hex("#e0a030"))};
}

// Adds the guard and then the trigger inside it. Y grows downward, so cutting the ring with a span
// that starts 2 above its centre keeps the lower half, open toward the gun. The trigger follows
// the radius: for centre (148, 198) and radius 20 it runs from (150, 194) to (142, 210). The
// ring's thickness and the trigger's width are fixed and do not follow the radius.
void AddTrigger(Figure& figure, Vec guardCenter, float radius, Rgba color) {
  const Shape guard = Shape::Ring(guardCenter, radius, 9.0f) &
                      Shape::Span(guardCenter.x - radius - 6.0f, guardCenter.y - 2.0f, guardCenter.x + radius + 6.0f,
                                  guardCenter.y + radius + 6.0f);
  figure.Part(guard, color);
  figure.Part(Shape::Capsule({guardCenter.x + 2.0f, guardCenter.y - 4.0f},
                             {guardCenter.x - 6.0f, guardCenter.y + radius * 0.6f}, 4.5f),
              color.Shade(0.25f), Look::Metal);
}

// Marks the bore as a dark slot 6 wide and twice the radius high. The caller passes the middle of
// the barrel's end: the revolver's barrel spans y 150 to 178 and ends at x 362, hence (362, 164).
void AddMuzzle(Figure& figure, Vec at, float radius) {
  figure.Detail(Shape::Rect(at, {6.0f, radius * 2.0f}, 2.0f), BLACK, 0.7f);
}

// The one gun here that reads more than its colours from the style: size scales it, heavy raises
// the slide, and laser adds a module under the frame. Coordinates are written for size 1 and
// passed through S.
void DrawPistol(Figure& figure, const ItemStyle& style, const GunColors& c) {
  const float scale = style.Number("size", 1.0f);
  const Vec pivot{200.0f, 200.0f};
  // Scales about (200, 200), so that point stays put while the rest moves toward or away from it.
  // At size 0.8 the slide's front end goes from x 332 to 305.6.
  auto S = [&](const Shape& shape) { return shape.Scaled(scale, pivot); };
  const bool heavy = style.Number("heavy", 0.0f) > 0.0f;
  // The sights, serrations, port and muzzle are placed from this value, so they follow a taller
  // slide. The bottom stays at 190, which makes the heavy slide 62 high instead of 50.
  const float slideTop = heavy ? 128.0f : 140.0f;
  const Shape slide = S(Shape::Span(72.0f, slideTop, 332.0f, 190.0f, 8.0f));
  const Shape frame =
      S(Shape::Polygon(
            {{84.0f, 186.0f}, {326.0f, 186.0f}, {326.0f, 206.0f}, {236.0f, 210.0f}, {176.0f, 220.0f}, {96.0f, 220.0f}})
            .Grown(3.0f));
  // The last argument tilts the grip by 14 degrees. The steel plate at its foot uses the same
  // angle, so change both together or the plate no longer runs parallel to the grip's end.
  const Shape grip = S(Shape::Rect({116.0f, 272.0f}, {72.0f, 150.0f}, 14.0f, 14.0f));
  figure.Part(grip, c.grip);
  // The figure is rendered after this function has returned, so the lambda holds its own copy of
  // the grip. Capturing it by reference would leave it dangling; the same goes for the other
  // Custom calls in these drawings.
  figure.Custom([grip](Canvas& canvas) { DrawRidges(canvas, grip, grip.Bounds(), 9, BLACK, 0.3f); });
  figure.Part(S(Shape::Rect({100.0f, 348.0f}, {70.0f, 14.0f}, 5.0f, 14.0f)), c.steel, Look::Metal);
  figure.Part(frame, c.grip.Shade(0.08f));
  // AddTrigger takes a point, not a shape, so the point goes through S as a tiny circle whose
  // centre is read back. At size 0.8, (186, 218) becomes (188.8, 214.4). The radius has to be
  // scaled separately.
  AddTrigger(figure, S(Shape::Circle({186.0f, 218.0f}, 1.0f)).Bounds().Center(), 28.0f * scale, c.grip);
  figure.Part(slide, c.metal, Look::Metal);
  figure.Part(S(Shape::Span(314.0f, slideTop - 10.0f, 324.0f, slideTop + 2.0f, 2.0f)), c.metal);
  figure.Part(S(Shape::Span(80.0f, slideTop - 9.0f, 96.0f, slideTop + 2.0f, 2.0f)), c.metal);
  for (int i = 0; i < 5; ++i) {
    const float x = 92.0f + static_cast<float>(i) * 8.0f;
    figure.Detail(S(Shape::Span(x, slideTop + 8.0f, x + 3.5f, 182.0f, 1.5f)), BLACK, 0.55f);
  }
  figure.Detail(S(Shape::Span(210.0f, slideTop + 14.0f, 262.0f, slideTop + 30.0f, 5.0f)), BLACK, 0.55f);
  if (heavy) {
    figure.Detail(S(Shape::Span(150.0f, slideTop + 10.0f, 200.0f, slideTop + 16.0f, 3.0f)), c.accent);
  }
  // The bore sits halfway down the slide's front: y 165 for the normal slide and 159 for the heavy
  // one, before scaling.
  AddMuzzle(figure, S(Shape::Circle({332.0f, (slideTop + 190.0f) * 0.5f}, 1.0f)).Bounds().Center(), 9.0f * scale);
  if (style.Number("laser", 0.0f) > 0.0f) {
    const Shape laser = S(Shape::Span(262.0f, 210.0f, 318.0f, 232.0f, 8.0f));
    figure.Part(laser, c.accent);
    figure.Detail(S(Shape::Circle({318.0f, 221.0f}, 8.0f)), Rgba::Hex("#ff2a2a"), FillOptions{0.8f, 8.0f, Blend::Add});
  }
  figure.Custom([pivot, scale, c](Canvas& canvas) {
    // Repeats by hand what S does, as the screw is placed by a point: at size 0.8, (116, 260)
    // lands on (132.8, 248). The screw's radius of 5 is not scaled.
    DrawScrew(canvas, pivot + (Vec{116.0f, 260.0f} - pivot) * scale, 5.0f, c.steel);
  });
}

// Drawn at one size with fixed coordinates, so the style matters only through its colours. The
// hammer, grip and trigger are added before the frame, which overlaps their inner ends; the
// cylinder comes after frame and barrel because it overlaps both.
void DrawRevolver(Figure& figure, const ItemStyle&, const GunColors& c) {
  const Shape barrel = Shape::Span(196.0f, 150.0f, 362.0f, 178.0f, 5.0f);
  const Shape rib = Shape::Span(200.0f, 140.0f, 356.0f, 152.0f, 3.0f);
  const Shape frame =
      Shape::Polygon(
          {{104.0f, 146.0f}, {204.0f, 144.0f}, {208.0f, 206.0f}, {176.0f, 214.0f}, {118.0f, 214.0f}, {96.0f, 190.0f}})
          .Grown(5.0f);
  const Shape cylinder = Shape::Span(138.0f, 148.0f, 214.0f, 204.0f, 14.0f);
  const Shape hammer =
      Shape::Polygon({{100.0f, 150.0f}, {84.0f, 126.0f}, {96.0f, 122.0f}, {118.0f, 146.0f}}).Grown(2.0f);
  const Shape grip = Shape::Rect({108.0f, 266.0f}, {62.0f, 128.0f}, 28.0f, 22.0f);
  figure.Part(grip, c.grip, Look::Glossy);
  figure.Part(hammer, c.steel, Look::Metal);
  AddTrigger(figure, {160.0f, 214.0f}, 24.0f, c.metal);
  figure.Part(frame, c.metal, Look::Metal);
  figure.Part(rib, c.metal, Look::Metal);
  figure.Part(barrel, c.metal, Look::Metal);
  figure.Part(Shape::Span(338.0f, 130.0f, 350.0f, 142.0f, 2.0f), c.metal);
  figure.Part(Shape::Span(214.0f, 178.0f, 330.0f, 192.0f, 6.0f), c.metal.Shade(-0.1f), Look::Metal);
  figure.Part(cylinder, c.steel, Look::Metal);
  // The two flutes lie 12 above and 12 below y 176, the middle of the cylinder, and stop 8 short
  // of both its ends.
  for (float y : {164.0f, 188.0f}) figure.Detail(Shape::Span(146.0f, y - 3.0f, 206.0f, y + 3.0f, 3.0f), BLACK, 0.45f);
  figure.Detail(Shape::Circle({120.0f, 170.0f}, 6.0f), c.steel.Shade(0.3f));
  AddMuzzle(figure, {362.0f, 164.0f}, 8.0f);
  figure.Custom([c](Canvas& canvas) {
    // The inlay leans by 22 degrees like the grip beneath it, so the two angles must change
    // together.
    canvas.Fill(Shape::Rect({112.0f, 262.0f}, {26.0f, 70.0f}, 12.0f, 22.0f), c.accent, 0.85f);
    DrawScrew(canvas, {110.0f, 262.0f}, 5.0f, c.steel);
  });
}

void DrawSubmachineGun(Figure& figure, const ItemStyle&, const GunColors& c) {
  const Shape receiver = Shape::Span(92.0f, 142.0f, 296.0f, 204.0f, 10.0f);
  const Shape shroud = Shape::Span(292.0f, 154.0f, 350.0f, 188.0f, 6.0f);
  const Shape barrel = Shape::Span(348.0f, 162.0f, 374.0f, 180.0f, 3.0f);
  // The magazine runs through the grip: both are centred on x 196 and tilted by 4 degrees. It is
  // 150 long against the grip's 96 and is added first, so the grip covers its upper part and the
  // rest sticks out below.
  const Shape magazine = Shape::Rect({196.0f, 300.0f}, {44.0f, 150.0f}, 6.0f, 4.0f);
  const Shape grip = Shape::Rect({196.0f, 250.0f}, {62.0f, 96.0f}, 14.0f, 4.0f);
  const Shape stock =
      Shape::Polygon(
          {{96.0f, 150.0f}, {40.0f, 160.0f}, {30.0f, 220.0f}, {44.0f, 224.0f}, {54.0f, 172.0f}, {96.0f, 170.0f}})
          .Grown(3.0f);
  figure.Part(stock, c.steel, Look::Metal);
  figure.Part(magazine, c.steel.Shade(-0.2f), Look::Metal);
  figure.Part(grip, c.grip);
  figure.Custom([grip](Canvas& canvas) { DrawRidges(canvas, grip, grip.Bounds(), 6, BLACK, 0.3f); });
  AddTrigger(figure, {148.0f, 208.0f}, 22.0f, c.metal);
  figure.Part(barrel, c.steel, Look::Metal);
  figure.Part(shroud, c.metal, Look::Metal);
  // Four vents at x 304, 316, 328 and 340, along the shroud's middle line at y 171.
  for (int i = 0; i < 4; ++i) {
    figure.Detail(Shape::Circle({304.0f + static_cast<float>(i) * 12.0f, 171.0f}, 3.8f), BLACK, 0.7f);
  }
  figure.Part(receiver, c.metal, Look::Metal);
  figure.Part(Shape::Span(110.0f, 130.0f, 280.0f, 144.0f, 3.0f), c.metal.Shade(-0.2f));
  figure.Detail(Shape::Span(120.0f, 160.0f, 250.0f, 170.0f, 5.0f), BLACK, 0.4f);
  figure.Part(Shape::Rect({250.0f, 158.0f}, {18.0f, 10.0f}, 4.0f), c.accent, Look::Glossy);
  AddMuzzle(figure, {374.0f, 171.0f}, 6.0f);
}

// Stock, trigger, tube and barrel are added before the receiver, which overlaps their inner ends.
// The pump comes later still, as it wraps the tube and the lower edge of the barrel.
void DrawPumpShotgun(Figure& figure, const ItemStyle&, const GunColors& c) {
  const Shape barrel = Shape::Span(170.0f, 150.0f, 388.0f, 166.0f, 4.0f);
  const Shape tube = Shape::Span(196.0f, 168.0f, 372.0f, 182.0f, 5.0f);
  const Shape pump = Shape::Span(244.0f, 162.0f, 334.0f, 194.0f, 10.0f);
  const Shape receiver = Shape::Span(108.0f, 142.0f, 204.0f, 196.0f, 8.0f);
  const Shape stock =
      Shape::Polygon({{112.0f, 148.0f}, {20.0f, 164.0f}, {14.0f, 230.0f}, {34.0f, 232.0f}, {112.0f, 196.0f}})
          .Grown(5.0f);
  figure.Part(stock, c.grip, Look::Glossy);
  figure.Part(Shape::Span(8.0f, 160.0f, 24.0f, 236.0f, 6.0f), BLACK.Shade(0.2f));
  AddTrigger(figure, {148.0f, 198.0f}, 20.0f, c.metal);
  figure.Part(tube, c.steel, Look::Metal);
  figure.Part(barrel, c.steel, Look::Metal);
  figure.Part(receiver, c.metal, Look::Metal);
  figure.Detail(Shape::Span(130.0f, 160.0f, 186.0f, 174.0f, 4.0f), BLACK, 0.5f);
  figure.Part(pump, c.grip.Shade(-0.1f), Look::Shaded);
  figure.Custom([pump](Canvas& canvas) {
    // Seven grooves, 11 apart, start at x 254 and end at 324, inside the pump's 244 to 334.
    // Intersecting with the pump keeps them on it if either is moved.
    for (int i = 0; i < 7; ++i) {
      const float x = 254.0f + static_cast<float>(i) * 11.0f;
      canvas.Fill(Shape::Span(x, 166.0f, x + 4.0f, 190.0f, 2.0f) & pump, BLACK, 0.45f);
    }
  });
  figure.Part(Shape::Circle({380.0f, 146.0f}, 4.0f), c.accent);
  AddMuzzle(figure, {388.0f, 158.0f}, 6.0f);
}

// The two barrels share the edge at y 162 and are otherwise alike, so their bores sit at the
// middle heights 153 and 171. The action is added after barrels, stock and trigger to cover where
// they meet.
void DrawDoubleBarrel(Figure& figure, const ItemStyle&, const GunColors& c) {
  const Shape upper = Shape::Span(190.0f, 144.0f, 386.0f, 162.0f, 5.0f);
  const Shape lower = Shape::Span(190.0f, 162.0f, 386.0f, 180.0f, 5.0f);
  const Shape forend = Shape::Span(206.0f, 176.0f, 300.0f, 198.0f, 10.0f);
  const Shape action = Shape::Span(140.0f, 140.0f, 206.0f, 196.0f, 10.0f);
  const Shape stock = Shape::Polygon({{146.0f, 146.0f},
                                      {100.0f, 160.0f},
                                      {24.0f, 176.0f},
                                      {18.0f, 236.0f},
                                      {40.0f, 240.0f},
                                      {120.0f, 200.0f},
                                      {146.0f, 196.0f}})
                          .Grown(5.0f);
  figure.Part(stock, c.grip, Look::Glossy);
  figure.Part(Shape::Span(10.0f, 172.0f, 26.0f, 244.0f, 6.0f), BLACK.Shade(0.2f));
  AddTrigger(figure, {168.0f, 198.0f}, 20.0f, c.metal);
  figure.Part(lower, c.steel, Look::Metal);
  figure.Part(upper, c.steel, Look::Metal);
  figure.Part(forend, c.grip, Look::Glossy);
  figure.Part(action, c.accent, Look::Metal);
  // Must follow the action's Part call, since the engraving is a darker shade of the same accent
  // and belongs on top of it.
  figure.Custom([c](Canvas& canvas) {
    // Engraving on the action.
    canvas.Fill(Shape::Ring({172.0f, 168.0f}, 14.0f, 2.5f), c.accent.Shade(-0.45f));
    canvas.Fill(Shape::Circle({172.0f, 168.0f}, 4.0f), c.accent.Shade(-0.45f));
    DrawScrew(canvas, {154.0f, 186.0f}, 4.0f, c.steel);
  });
  figure.Part(Shape::Span(142.0f, 128.0f, 156.0f, 144.0f, 4.0f), c.steel, Look::Metal);
  AddMuzzle(figure, {386.0f, 153.0f}, 6.0f);
  AddMuzzle(figure, {386.0f, 171.0f}, 6.0f);
}

// Parts are built from the back forward: stock, magazine, grip and trigger go in before the
// receiver, whose lower edge at y 196 overlaps their tops.
void DrawAssaultRifle(Figure& figure, const ItemStyle&, const GunColors& c) {
  const Shape receiver = Shape::Span(120.0f, 146.0f, 246.0f, 196.0f, 8.0f);
  const Shape handguard = Shape::Span(242.0f, 150.0f, 330.0f, 190.0f, 10.0f);
  const Shape barrel = Shape::Span(326.0f, 162.0f, 376.0f, 176.0f, 3.0f);
  const Shape brake = Shape::Span(366.0f, 158.0f, 390.0f, 180.0f, 4.0f);
  const Shape stock =
      Shape::Polygon({{124.0f, 150.0f}, {34.0f, 156.0f}, {24.0f, 214.0f}, {60.0f, 214.0f}, {124.0f, 190.0f}})
          .Grown(5.0f);
  const Shape grip = Shape::Rect({148.0f, 236.0f}, {36.0f, 80.0f}, 10.0f, 16.0f);
  // A curved magazine: three rectangles turning forward as they go down.
  const Shape magazine = Shape::Rect({212.0f, 222.0f}, {40.0f, 56.0f}, 5.0f, -6.0f) |
                         Shape::Rect({220.0f, 262.0f}, {40.0f, 44.0f}, 5.0f, -16.0f) |
                         Shape::Rect({234.0f, 294.0f}, {40.0f, 34.0f}, 5.0f, -26.0f);
  figure.Part(stock, c.grip);
  // The three rectangles are joined into one shape before this call, so the magazine is added as a
  // single part and not as three overlapping ones.
  figure.Part(magazine, c.grip.Shade(-0.1f));
  figure.Part(grip, c.grip);
  AddTrigger(figure, {178.0f, 198.0f}, 18.0f, c.metal);
  figure.Part(barrel, c.steel, Look::Metal);
  figure.Part(brake, c.steel.Shade(-0.2f), Look::Metal);
  figure.Part(Shape::Span(340.0f, 134.0f, 350.0f, 164.0f, 3.0f), c.metal);
  figure.Part(handguard, c.grip);
  figure.Custom([handguard](Canvas& canvas) {
    for (int i = 0; i < 5; ++i) {
      // Slots start at x 252 and repeat every 15, the fifth ending at 321, so they fit the
      // handguard's 242 to 330.
      const float x = 252.0f + static_cast<float>(i) * 15.0f;
      canvas.Fill(Shape::Span(x, 160.0f, x + 9.0f, 180.0f, 4.0f) & handguard, BLACK, 0.45f);
    }
  });
  figure.Part(receiver, c.metal, Look::Metal);
  figure.Part(Shape::Span(130.0f, 132.0f, 320.0f, 146.0f, 3.0f), c.metal.Shade(-0.2f));
  for (int i = 0; i < 12; ++i) {
    // Cuts twelve notches 6 wide into the top rail, the last from x 301 to 307 on a rail that ends
    // at 320. Both x values carry the same step of 15; changing one alone would make the notches
    // grow or shrink along the rail.
    figure.Detail(
        Shape::Span(136.0f + static_cast<float>(i) * 15.0f, 134.0f, 142.0f + static_cast<float>(i) * 15.0f, 140.0f),
        BLACK, 0.5f);
  }
  figure.Detail(Shape::Span(150.0f, 162.0f, 210.0f, 172.0f, 5.0f), BLACK, 0.45f);
  figure.Part(Shape::Rect({134.0f, 172.0f}, {14.0f, 10.0f}, 3.0f), c.accent);
  AddMuzzle(figure, {390.0f, 169.0f}, 6.0f);
}

void DrawSniper(Figure& figure, const ItemStyle&, const GunColors& c) {
  const Shape barrel = Shape::Polygon({{220.0f, 164.0f}, {392.0f, 168.0f}, {392.0f, 176.0f}, {220.0f, 182.0f}});
  // Butt, grip and fore-end are one outline whose corners go round in order. The points at y 232
  // and 230 form the grip, and the return to (110, 200) opens the gap behind it. A new corner has
  // to go between its neighbours, or the edges cross.
  const Shape body = Shape::Polygon({{60.0f, 170.0f},
                                     {250.0f, 166.0f},
                                     {262.0f, 190.0f},
                                     {170.0f, 196.0f},
                                     {150.0f, 232.0f},
                                     {120.0f, 230.0f},
                                     {110.0f, 200.0f},
                                     {30.0f, 226.0f},
                                     {14.0f, 224.0f},
                                     {18.0f, 168.0f}})
                         .Grown(4.0f);
  const Shape scope = Shape::Capsule({112.0f, 130.0f}, {250.0f, 130.0f}, 13.0f);
  // The bell and the eyepiece sleeve the two ends of the scope tube, at x 250 and 112, so they are
  // added after it.
  const Shape bell = Shape::Span(218.0f, 110.0f, 262.0f, 150.0f, 10.0f);
  const Shape eyepiece = Shape::Span(96.0f, 114.0f, 130.0f, 146.0f, 9.0f);
  figure.Part(Shape::Capsule({290.0f, 184.0f}, {270.0f, 250.0f}, 4.0f) |
                  Shape::Capsule({298.0f, 184.0f}, {320.0f, 250.0f}, 4.0f),
              c.steel, Look::Metal);
  figure.Part(barrel, c.steel, Look::Metal);
  figure.Part(Shape::Span(376.0f, 162.0f, 396.0f, 182.0f, 4.0f), c.metal, Look::Metal);
  AddTrigger(figure, {158.0f, 196.0f}, 18.0f, c.metal);
  figure.Part(body, c.grip);
  figure.Part(Shape::Span(150.0f, 150.0f, 180.0f, 168.0f, 4.0f) | Shape::Span(206.0f, 150.0f, 220.0f, 168.0f, 4.0f),
              c.metal);
  figure.Part(Shape::Capsule({136.0f, 176.0f}, {126.0f, 198.0f}, 5.0f) | Shape::Circle({124.0f, 200.0f}, 8.0f), c.steel,
              Look::Metal);
  figure.Part(scope, c.metal, Look::Metal);
  figure.Part(bell, c.metal, Look::Metal);
  figure.Part(eyepiece, c.metal, Look::Metal);
  figure.Part(Shape::Span(172.0f, 108.0f, 190.0f, 120.0f, 3.0f), c.metal);
  // A narrow strip at the bell's front edge, x 256 to 262, inset 6 from its top and bottom.
  figure.Detail(Shape::Span(256.0f, 116.0f, 262.0f, 144.0f, 2.0f), c.accent.WithAlpha(0.9f));
  figure.Detail(Shape::Rect({40.0f, 192.0f}, {30.0f, 12.0f}, 5.0f), BLACK, 0.3f);
}

// The bipod legs are joined into one part and added first, so the barrel and shroud lie over their
// tops. The box starts at y 200, 4 above the receiver's lower edge, and is tucked under it the
// same way.
void DrawMachineGun(Figure& figure, const ItemStyle&, const GunColors& c) {
  const Shape receiver = Shape::Span(100.0f, 136.0f, 250.0f, 204.0f, 8.0f);
  const Shape shroud = Shape::Span(246.0f, 148.0f, 346.0f, 190.0f, 8.0f);
  const Shape barrel = Shape::Span(340.0f, 160.0f, 390.0f, 178.0f, 3.0f);
  const Shape stock =
      Shape::Polygon({{104.0f, 144.0f}, {30.0f, 152.0f}, {22.0f, 222.0f}, {44.0f, 224.0f}, {104.0f, 200.0f}})
          .Grown(5.0f);
  const Shape box = Shape::Span(150.0f, 200.0f, 230.0f, 268.0f, 8.0f);
  const Shape grip = Shape::Rect({124.0f, 236.0f}, {34.0f, 72.0f}, 10.0f, 14.0f);
  // The reverse of the trigger guard: cutting the ring at y 132 keeps its upper half as a carrying
  // handle.
  const Shape handle = Shape::Ring({200.0f, 134.0f}, 26.0f, 9.0f) & Shape::Span(160.0f, 100.0f, 240.0f, 132.0f);
  figure.Part(Shape::Capsule({330.0f, 188.0f}, {306.0f, 262.0f}, 4.5f) |
                  Shape::Capsule({336.0f, 188.0f}, {364.0f, 262.0f}, 4.5f),
              c.steel, Look::Metal);
  figure.Part(stock, c.grip);
  figure.Part(grip, c.grip);
  AddTrigger(figure, {154.0f, 206.0f}, 16.0f, c.metal);
  figure.Part(box, c.accent);
  figure.Custom([box, c](Canvas& canvas) {
    canvas.Fill(Shape::Span(158.0f, 214.0f, 222.0f, 224.0f, 4.0f), c.accent.Shade(-0.4f));
    canvas.Fill(Shape::Span(158.0f, 246.0f, 222.0f, 254.0f, 4.0f) & box, c.accent.Shade(-0.4f));
  });
  figure.Part(barrel, c.steel, Look::Metal);
  figure.Part(shroud, c.metal, Look::Metal);
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 6; ++i) {
      // Two rows of six vents, at y 162 and 178, running from x 258 to 333 on a shroud that spans
      // 246 to 346.
      figure.Detail(
          Shape::Circle({258.0f + static_cast<float>(i) * 15.0f, 162.0f + static_cast<float>(row) * 16.0f}, 4.0f),
          BLACK, 0.65f);
    }
  }
  figure.Part(handle, c.grip);
  figure.Part(receiver, c.metal, Look::Metal);
  figure.Detail(Shape::Span(120.0f, 156.0f, 230.0f, 168.0f, 5.0f), BLACK, 0.45f);
  figure.Custom([c](Canvas& canvas) {
    for (float x : {118.0f, 232.0f}) DrawScrew(canvas, {x, 190.0f}, 5.0f, c.steel);
  });
  AddMuzzle(figure, {390.0f, 169.0f}, 6.0f);
}

// Picks the drawing by an exact match of the kind, so "SMG" in capitals is rejected like any
// unknown word. As recipes draw later, a wrong kind throws when the picture is made, not when the
// recipe list is built.
Figure GunFigure(const ItemStyle& style) {
  const GunColors colors = ColorsOf(style);
  Figure figure(OUTLINE, OUTLINE_WIDTH);
  if (style.kind == "pistol")
    DrawPistol(figure, style, colors);
  else if (style.kind == "revolver")
    DrawRevolver(figure, style, colors);
  else if (style.kind == "smg")
    DrawSubmachineGun(figure, style, colors);
  else if (style.kind == "shotgun")
    DrawPumpShotgun(figure, style, colors);
  else if (style.kind == "double-barrel")
    DrawDoubleBarrel(figure, style, colors);
  else if (style.kind == "rifle")
    DrawAssaultRifle(figure, style, colors);
  else if (style.kind == "sniper")
    DrawSniper(figure, style, colors);
  else if (style.kind == "machine-gun")
    DrawMachineGun(figure, style, colors);
  else
    throw std::invalid_argument("unknown gun kind: " + style.kind);
  return figure;
}

// The gun drawn and centred as in its list picture, `size` pixels square.
Canvas RenderGun(const ItemStyle& style, int size) {
  // The drawings use preview coordinates whatever the output size, and this factor converts them:
  // it is 1 for the list picture. The casts avoid an integer division, which would drop the
  // fraction.
  const float scale = static_cast<float>(size) / static_cast<float>(PREVIEW_SIZE);
  Canvas canvas(size, size);
  canvas.SetDrawingScale(scale);
  GunFigure(style).Render(canvas);
  // Back to plain pixels before centring. The margin is scaled by hand below, so it takes the same
  // share of the picture at either size.
  canvas.SetDrawingScale(1.0f);
  return canvas.Centered(size, size, PREVIEW_MARGIN * scale);
}

}  // namespace

Canvas DrawGun(const ItemStyle& style) { return RenderGun(style, PREVIEW_SIZE); }

// Draws the shapes anew at the game's size instead of resizing the list picture, so both come from
// the same coordinates.
Canvas DrawGunGamePicture(const ItemStyle& style) { return RenderGun(style, GUN_GAME_PICTURE_SIZE); }

// The position in the list gives the file number, starting at 1, so the order of the guns must
// match the order in which their pictures are numbered.
std::vector<PictureRecipe> GunGamePictureRecipes(const std::vector<ItemStyle>& guns) {
  std::vector<PictureRecipe> recipes;
  for (std::size_t i = 0; i < guns.size(); ++i) {
    // A copy on purpose: the lambda captures it by value, so a recipe can still draw after the
    // list passed in is gone.
    const ItemStyle style = guns[i];
    const std::string number = std::to_string(i + 1);
    recipes.push_back({"Assets/Sprites/Gameplay/Gun/Gun_" + number + ".png", "gameplay/gun/Gun_" + number + ".png",
                       [style] { return DrawGunGamePicture(style); }});
  }
  return recipes;
}

}  // namespace content::generator
