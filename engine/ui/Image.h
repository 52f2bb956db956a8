#pragma once
// A picture in a UI rectangle: a sprite (by name or address), tinted by the colour, optionally drawn
// only in part (a fill of 0 to 1 along a direction or around the centre, for bars and timers), and
// optionally kept at the sprite's own aspect ratio inside the rectangle.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };

// How a filled image grows as its fill amount goes from 0 to 1.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  // The sprite's name or catalogue address; empty (with no sprite asset) draws a plain rectangle in
  // `color`.
  std::string sprite;
  // The loaded sprite, when it came from the asset catalogue: its file and rectangle are all a renderer
  // needs, so it takes precedence over the name.
  std::shared_ptr<const Sprite> spriteAsset;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts: 0 is left / bottom / the first corner or edge, counting as the method defines.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float FillAmount() const { return _fillAmount; }
  // Kept within 0..1; a value that is not a number counts as 0.
  void SetFillAmount(float amount) { _fillAmount = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f; }

  // Sets the sprite and whether it keeps its aspect ratio, as callers that swap pictures do together.
  void SetSprite(std::string name, bool keepAspect) {
    sprite = std::move(name);
    spriteAsset.reset();
    preserveAspect = keepAspect;
  }
  void SetSprite(std::shared_ptr<const Sprite> asset, bool keepAspect) {
    sprite = asset ? asset->Name() : std::string();
    spriteAsset = std::move(asset);
    preserveAspect = keepAspect;
  }

 private:
  float _fillAmount = 1.0f;
};

}  // namespace engine
