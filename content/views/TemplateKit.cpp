/*
 * Builds the scene objects that screen and popup templates are made of. Placed and Stretched
 * create a child with its rectangle, and the Add functions then put a picture, label or button
 * component on an object. CaptionButton and IconButton combine these steps: a placed object
 * carries the coloured picture and the button, and a stretched child holds the caption or icon.
 * The palette colour passed in selects a ready-made picture instead of tinting one. The functions
 * keep no state of their own and return references to what they made, so callers can adjust it
 * further.
 */
#include "content/views/TemplateKit.h"

#include <utility>

#include "app/services/localization/LocalizationFontMaterial.h"
#include "app/views/CustomUIPopup.h"
#include "content/views/UiSprites.h"
#include "engine/localization/LabelBinding.h"

namespace content::kit {

// Scales 0..255 channels to 0..1, so 0xFF gives 1.0; alpha is already a 0..1 share and passes
// unchanged. Nothing is clamped.
engine::Color Rgb(int r, int g, int b, float alpha) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, alpha};
}

engine::SceneObject& Placed(engine::SceneObject& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                            engine::Vec2 offset, engine::Vec2 pivot) {
  auto& object = engine::SceneObject::Create(std::move(name), &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  // Both anchors sit on one point, so the anchors span no area and the size beyond them is the
  // rectangle's whole size.
  rect.anchorMin = anchor;
  rect.anchorMax = anchor;
  rect.pivot = pivot;
  rect.sizeBeyondAnchors = size;
  rect.anchoredPosition = offset;
  return object;
}

engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name, float inset) {
  auto& object = engine::SceneObject::Create(std::move(name), &parent);
  auto& rect = StretchRect(object);
  // The far corner takes the negative inset so that both edges move inwards: an inset of 16 in a
  // parent 200 wide leaves 168.
  rect.SetOffsetMin({inset, inset});
  rect.SetOffsetMax({-inset, -inset});
  return object;
}

engine::RectTransform& StretchRect(engine::SceneObject& object) {
  // An existing rectangle is reused, so calling this on an object that already has one does not
  // add a second.
  auto* rect = object.GetComponent<engine::RectTransform>();
  if (rect == nullptr) rect = &object.AddComponent<engine::RectTransform>();
  rect->FillParent();
  return *rect;
}

engine::Image& AddImage(engine::SceneObject& object, std::string_view sprite, engine::Color color,
                        bool preserveAspect) {
  auto& image = object.AddComponent<engine::Image>();
  image.SetSprite(std::string(sprite), preserveAspect);
  image.color = color;
  return image;
}

engine::Label& AddText(engine::SceneObject& object, std::string text, float fontSize, engine::Color color,
                       std::string_view fontMaterial) {
  auto& label = object.AddComponent<engine::Label>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.fontMaterial = std::string(fontMaterial);
  return label;
}

engine::Label& AddLocalizedText(engine::SceneObject& object, std::string_view term, float fontSize,
                                engine::Color color) {
  // The term itself stands as the label's first text.
  auto& label = AddText(object, std::string(term), fontSize, color);
  // Words differ in length from language to language: a long one shrinks a little rather than spill.
  label.minFontSize = fontSize * MIN_TEXT_SCALE;
  engine::Localize& binding = engine::AddLocalize(label, std::string(term));
  // The font component gets weak handles to the label and its binding, so both must be made before
  // it.
  object.AddComponent<quelmar::LocalizationFontMaterial>(label.WeakSelf<engine::Label>(),
                                                         binding.WeakSelf<engine::Localize>());
  return label;
}

engine::Button& AddButton(engine::SceneObject& object) { return object.AddComponent<engine::Button>(); }

quelmar::CustomUIPopup& DismissablePopup(engine::SceneObject& root) {
  auto& popup = root.AddComponent<quelmar::CustomUIPopup>();
  popup.hideOnBackButton = true;
  popup.hideOnClickOverlay = true;
  popup.showAnimation = {engine::ViewAnimationKind::FadeAndScale, 0.25, 0.85f};
  popup.hideAnimation = {engine::ViewAnimationKind::Fade, 0.2, 1.0f};
  auto& overlay = Stretched(root, "overlay");
  AddImage(overlay, "", DIM);
  popup.SetOverlay(overlay);
  return popup;
}

// Colours are matched by equality with the palette constants; a slightly different shade falls
// through to blue.
std::string_view PillSprite(engine::Color color) {
  if (color == GOLD) return sprites::BUTTON_PILL_ORANGE;
  if (color == GREEN) return sprites::BUTTON_PILL_GREEN;
  if (color == CORAL) return sprites::BUTTON_PILL_RED;
  return sprites::BUTTON_PILL_BLUE;
}

// There is no orange round picture, so GOLD shares the red one here, unlike in PillSprite.
std::string_view RoundSprite(engine::Color color) {
  if (color == GREEN) return sprites::BUTTON_ROUND_GREEN;
  if (color == CORAL || color == GOLD) return sprites::BUTTON_ROUND_RED;
  return sprites::BUTTON_ROUND_BLUE;
}

engine::Button& CaptionButton(engine::SceneObject& parent, std::string name, std::string_view term, engine::Vec2 anchor,
                              engine::Vec2 size, engine::Vec2 offset, engine::Color color) {
  auto& object = Placed(parent, std::move(name), anchor, size, offset);
  AddImage(object, PillSprite(color));
  auto& button = AddButton(object);
  // Dark on the light pictures, white on the deep ones.
  const bool light = color == GOLD || color == GREEN;
  auto& caption = Stretched(object, "text", 16.0f);
  // The text size follows the button's height: a height of 120 gives 48, which may shrink to 36.
  AddLocalizedText(caption, term, size.y * 0.40f, light ? INK : WHITE);
  return button;
}

engine::Button& IconButton(engine::SceneObject& parent, std::string name, std::string_view iconSprite,
                           engine::Vec2 anchor, float diameter, engine::Vec2 offset, engine::Color color) {
  auto& object = Placed(parent, std::move(name), anchor, {diameter, diameter}, offset);
  AddImage(object, RoundSprite(color));
  auto& button = AddButton(object);
  // The inset applies on both sides, so the icon spans 56% of the diameter: 56 units on a button
  // of 100.
  auto& icon = Stretched(object, "icon", diameter * 0.22f);
  auto& image = AddImage(icon, iconSprite, WHITE, true);
  // The icon lies over the button's picture, so it is taken out of hit testing to leave taps to
  // the button.
  image.hitTestTarget = false;
  return button;
}

}  // namespace content::kit
