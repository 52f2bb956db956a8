#pragma once
// Small building blocks for the view and popup templates: placed rectangles, images, labels that follow
// the language (text and font), buttons, and the palette the launch screens share. Layouts are in units
// of the 1080 x 2340 reference canvas, y up.

#include <string>
#include <string_view>

#include "engine/localization/Localize.h"
#include "engine/scene/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace quelmar {
class CustomUIPopup;
}

namespace content::kit {

// Colours of the screens: a deep night-blue backdrop under light cards with dark ink, gold calls to action.
engine::Color Rgb(int r, int g, int b, float alpha = 1.0f);
inline const engine::Color BACKDROP = Rgb(0x16, 0x0B, 0x3D);
inline const engine::Color BACKDROP_GLOW = Rgb(0x3B, 0x1C, 0x8C);
inline const engine::Color PANEL = Rgb(0x2A, 0x17, 0x6B);
inline const engine::Color PANEL_EDGE = Rgb(0x7C, 0x5C, 0xFF);
inline const engine::Color ROW = Rgb(0x3A, 0x25, 0x85);
inline const engine::Color ROW_SELECTED = Rgb(0xFF, 0xB8, 0x1C);
inline const engine::Color GOLD = Rgb(0xFF, 0xC1, 0x2E);
inline const engine::Color CORAL = Rgb(0xFF, 0x4D, 0x6D);
inline const engine::Color GREEN = Rgb(0x3D, 0xD6, 0x7A);
inline const engine::Color BLUE = Rgb(0x3B, 0x8C, 0xFF);
inline const engine::Color INK = Rgb(0x0E, 0x00, 0x45);
inline const engine::Color MUTED_INK = Rgb(0x4A, 0x44, 0x66);
inline const engine::Color DEEP_BLUE = Rgb(0x12, 0x3A, 0x8C);
inline const engine::Color WHITE = Rgb(0xFF, 0xFF, 0xFF);
inline const engine::Color SOFT_WHITE = Rgb(0xE6, 0xE0, 0xFF);
inline const engine::Color DIM = Rgb(0x05, 0x02, 0x14, 0.72f);

// The common material of the Latin script: the labels' first material, until the language gives theirs.
inline constexpr std::string_view DEFAULT_FONT_MATERIAL =
    "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Common.mat";

// A rectangle anchored at one point of its parent (0..1 on each axis), `size` big, its pivot `offset`
// away from that point.
engine::SceneObject& Placed(engine::SceneObject& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                            engine::Vec2 offset = {}, engine::Vec2 pivot = {0.5f, 0.5f});
// A rectangle over the whole parent, inset by `inset` on every side.
engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name, float inset = 0.0f);
// Gives an existing object a rectangle over its whole parent.
engine::RectTransform& StretchRect(engine::SceneObject& object);

engine::Image& AddImage(engine::SceneObject& object, std::string_view sprite, engine::Color color = WHITE,
                        bool preserveAspect = false);
// A plain label with fixed text (brand names, captions that are already in their own language).
engine::Label& AddText(engine::SceneObject& object, std::string text, float fontSize, engine::Color color,
                       std::string_view fontMaterial = DEFAULT_FONT_MATERIAL);
// How far a translated label may shrink to fit its box, as a share of its size.
constexpr float MIN_TEXT_SCALE = 0.75f;
// A label whose text is the translation of `term` and whose font material follows the language; text too
// long for its box shrinks down to MIN_TEXT_SCALE of the size. An empty term leaves the text to others (a
// progress label) while the font still follows.
engine::Label& AddLocalizedText(engine::SceneObject& object, std::string_view term, float fontSize,
                                engine::Color color);
engine::Button& AddButton(engine::SceneObject& object);

// A popup on `root` over a dimmed overlay, closed by the back key or a tap outside it; it fades and scales in
// and fades out.
quelmar::CustomUIPopup& DismissablePopup(engine::SceneObject& root);

// The button pictures come in four colours; a palette colour picks one (GOLD orange, GREEN green, CORAL
// red, anything else blue), and the picture is drawn untinted.
std::string_view PillSprite(engine::Color color);
std::string_view RoundSprite(engine::Color color);

// A pill-shaped button with a translated caption: the object is named `name`, its caption "text".
engine::Button& CaptionButton(engine::SceneObject& parent, std::string name, std::string_view term, engine::Vec2 anchor,
                              engine::Vec2 size, engine::Vec2 offset, engine::Color color);
// A round button with an icon: the object is named `name`, its icon "icon".
engine::Button& IconButton(engine::SceneObject& parent, std::string name, std::string_view iconSprite,
                           engine::Vec2 anchor, float diameter, engine::Vec2 offset, engine::Color color);

}  // namespace content::kit
