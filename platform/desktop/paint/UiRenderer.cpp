/*
 * Paints UI elements into a bitmap through a software rasterizer, turning canvas units into pixels
 * with a scale fixed at the start of each frame. A full draw or a region draw sets the clip, looks
 * from the top down for opaque pictures that hide what lies below, then paints upward from the
 * first element that shows. Pictures come from an image cache that may still be decoding them,
 * while rendered texts, resolved sources and video frames are kept here between frames. Region
 * draws leave their clip set for overlays and drop no pictures; separate calls finish both.
 */
#include "platform/desktop/paint/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/services/localization/TextStrokeConfig.h"
#include "engine/assets/FontMaterial.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"

namespace desktop {
namespace {

// Text bitmaps not drawn for this many frames are let go, so changing labels do not pile up.
constexpr std::uint64_t TEXT_CACHE_FRAMES = 120;
// Used when a label's material resolves to nothing and when the chosen font file cannot be opened.
// If this one fails as well, the text is not drawn.
constexpr const char* FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* FALLBACK_DEVANAGARI_FONT = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf";
constexpr render::Rgba BACKDROP{18 / 255.0f, 16 / 255.0f, 32 / 255.0f, 1.0f};
// A screenshot's own pictures: it lives for one frame, so a budget only bounds a very busy screen.
constexpr std::size_t SCREENSHOT_IMAGE_BUDGET = 64u << 20;

// Devanagari letters are U+0900..U+097F: E0 A4 xx or E0 A5 xx in UTF-8.
bool HasDevanagari(std::string_view text) {
  // Writing the bound as i + 1 keeps the look-ahead inside the text and avoids an unsigned
  // underflow for an empty one.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // Plain char may be signed, and a sign-extended byte would never equal 0xE0.
    auto lead = static_cast<unsigned char>(text[i]);
    auto next = static_cast<unsigned char>(text[i + 1]);
    if (lead == 0xE0 && (next == 0xA4 || next == 0xA5)) return true;
  }
  return false;
}

// Values outside 0..1 are clamped before rounding, so the cast cannot wrap. 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Red sits in the top byte and alpha in the lowest: {1, 0.5, 0, 1} packs to 0xFF8000FF. It serves
// as part of the text cache key, so colours that round to the same bytes share one rendered text.
std::uint32_t Pack(engine::Color color) {
  return (std::uint32_t{Channel(color.r)} << 24) | (std::uint32_t{Channel(color.g)} << 16) |
         (std::uint32_t{Channel(color.b)} << 8) | Channel(color.a);
}

render::Rgba ToRgba(engine::Color color) { return {color.r, color.g, color.b, color.a}; }

}  // namespace

// The target is borrowed and must outlive the renderer or be replaced through SetTarget. A caller
// that passes an image cache shares its decoded pictures with this renderer; with null the
// renderer makes its own.
UiRenderer::UiRenderer(render::Bitmap& target, SpriteResolver sprites, FontResolver fonts,
                       std::shared_ptr<render::ImageCache> images)
    : _target(&target),
      _raster(std::make_unique<render::Rasterizer>(target)),
      _sprites(std::move(sprites)),
      _fonts(std::move(fonts)),
      _images(images ? std::move(images) : std::make_shared<render::ImageCache>(SCREENSHOT_IMAGE_BUDGET, false)) {}

UiRenderer::~UiRenderer() = default;

// The rasterizer is tied to the bitmap it was built on, so a new target needs a new one. Cached
// texts and sources stay, and the scale is worked out afresh when the next frame begins.
void UiRenderer::SetTarget(render::Bitmap& target) {
  _target = &target;
  _raster = std::make_unique<render::Rasterizer>(target);
}

// Flipping the y axis makes the rectangle's upper edge its origin. With a canvas 2340 tall and a
// scale of 0.5, y = 100 and height 200 give a top of (2340 - 300) * 0.5 = 1020 and a height of
// 100.
render::FloatRect UiRenderer::ToScreen(const engine::Rect& rect) const {
  // Canvas: origin bottom-left, y up. Frame buffer: origin top-left, y down.
  return {rect.x * _scale, (_canvasHeight - rect.YMax()) * _scale, rect.width * _scale, rect.height * _scale};
}

// Must run before anything is converted to pixels. One scale, taken from the width, serves both
// axes: a 540-pixel target for a 1080-unit canvas gives 0.5. The height is needed just for the
// flip. The frame counter also ages the cached texts, and a region draw advances it like a full
// one.
void UiRenderer::BeginFrame(float canvasWidth, float canvasHeight) {
  ++_frame;
  _canvasHeight = canvasHeight;
  _scale = canvasWidth > 0 ? static_cast<float>(_target->width) / canvasWidth : 1.0f;
}

// Edges round outward, so a clip made from the result does not shave off partly covered pixels.
// Pixels 10.2 to 15.3 become 10 to 16, a width of 6. A negative size ends as zero.
render::PixelRect UiRenderer::ToPixels(const engine::Rect& rect) const {
  render::FloatRect screen = ToScreen(rect);
  int left = static_cast<int>(std::floor(screen.x));
  int top = static_cast<int>(std::floor(screen.y));
  int right = static_cast<int>(std::ceil(screen.x + screen.width));
  int bottom = static_cast<int>(std::ceil(screen.y + screen.height));
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Null means no element clip, which falls back to the region being repainted, or to no clip
// outside a region. That makes SetClip(nullptr) the way to undo an element's clip without losing
// the region's.
void UiRenderer::SetClip(const engine::Rect* rect) {
  // An element's clip inside a repainted region is the overlap of both.
  std::optional<engine::Rect> clip;
  if (rect != nullptr)
    clip = _region ? rect->Intersect(*_region) : *rect;
  else if (_region)
    clip = _region;
  // Reached with nothing to clip to: no element rectangle and no region.
  if (!clip) {
    _raster->SetClip(std::nullopt);
    return;
  }
  _raster->SetClip(ToPixels(*clip));
}

// The result points into this renderer's own caches and is not for the caller to free. A sprite
// asset wins over a sprite name; null means the image has no source that could be resolved.
const SpriteSource* UiRenderer::SourceOf(const engine::Image& image) {
  if (image.spriteAsset) {
    const engine::Sprite& asset = *image.spriteAsset;
    AssetSource& known = _assetSources[&asset];
    // The asset's address is the key, and an address alone does not prove the sprite is unchanged,
    // so file and rectangle are compared before the stored source is reused.
    if (known.source.file.empty() || known.file != asset.FilePath() || known.rect != asset.Rect()) {
      known.file = asset.FilePath();
      known.rect = asset.Rect();
      known.source = SpriteSource{asset.FilePath().string(), std::nullopt};
      if (const auto& rect = asset.Rect()) {
        known.source.rect = render::PixelRect{rect->x, rect->y, rect->width, rect->height};
      }
    }
    return &known.source;
  }
  if (image.sprite.empty() || !_sprites) return nullptr;
  auto found = _namedSources.find(image.sprite);
  // A failed lookup is stored as an empty optional too, so the resolver is asked once for each
  // name, not in every frame.
  if (found == _namedSources.end()) found = _namedSources.emplace(image.sprite, _sprites(image.sprite)).first;
  return found->second ? &*found->second : nullptr;
}

// Looks the material up by view and builds a string just on a miss, since this runs for each drawn
// text. Unresolved materials are remembered as well.
const FontSource* UiRenderer::FontOf(std::string_view material) {
  if (!_fonts || material.empty()) return nullptr;
  auto found = _fontSources.find(material);
  if (found == _fontSources.end()) {
    const std::string name(material);
    found = _fontSources.emplace(name, _fonts(name)).first;
  }
  return found->second ? &*found->second : nullptr;
}

// Walks from the topmost element down to the first one that hides the whole area, and returns its
// index so that painting can start there. Without such an element it returns 0 with covered false,
// and everything is painted over the backdrop.
std::size_t UiRenderer::FirstShown(std::span<const engine::UIElement> elements, const render::PixelRect& area,
                                   bool& covered) {
  covered = false;
  auto covers = [&](const engine::Rect& rect) {
    const render::FloatRect screen = ToScreen(rect);
    return screen.x <= static_cast<float>(area.x) && screen.y <= static_cast<float>(area.y) &&
           screen.x + screen.width >= static_cast<float>(area.Right()) &&
           screen.y + screen.height >= static_cast<float>(area.Bottom());
  };
  // The index is tested before it is lowered, so the unsigned loop visits size - 1 down to 0 and
  // skips an empty list.
  for (std::size_t i = elements.size(); i-- > 0;) {
    const engine::UIElement& element = elements[i];
    const engine::Image* image = element.image;
    // A rotated picture or one fitted to its aspect may leave parts of its rectangle bare, so
    // neither counts as a cover.
    if (!element.Visible() || image == nullptr || element.rotation != 0.0f || image->preserveAspect) continue;
    if (image->color.a * element.alpha < 0.999f) continue;
    if (image->type == engine::ImageType::Filled && image->FillAmount() < 1.0f) continue;
    // A clipped element shows no further than its clip, so both rectangles must span the area.
    if (!covers(element.canvasRect) || (element.clipped && !covers(element.clipRect))) continue;
    const SpriteSource* source = SourceOf(*image);
    if (!source) {
      // Neither a name nor an asset means a solid rectangle. A sprite that was named but not
      // resolved is drawn as a faint box, which lets the elements below show through.
      if (image->sprite.empty() && !image->spriteAsset) {
        covered = true;  // a plain opaque colour
        return i;
      }
      continue;
    }
    const render::FloatRect target = ToScreen(element.canvasRect);
    const render::ImageCache::Picture picture =
        _images->Request(source->file, source->rect, target.width, target.height);
    // A picture that is still being decoded has no bitmap and hides nothing yet, so what lies
    // below it must be painted.
    if (picture.bitmap && picture.bitmap->opaque) {
      covered = true;
      return i;
    }
  }
  return 0;
}

// Expects the clip to be set already, because the search for hidden elements takes the clip as its
// area. With `over` set, the backdrop is left out and the elements go on top of the pixels already
// there.
void UiRenderer::DrawElements(std::span<const engine::UIElement> elements, const engine::Rect* region, bool over) {
  bool covered = false;
  const std::size_t first = FirstShown(elements, _raster->Clip(), covered);
  // The topmost big picture that is opaque row by row (a tile with rounded corners) hides what lies under
  // it: the backdrop and the pictures below it leave those pixels alone.
  const render::PixelRect& clip = _raster->Clip();
  // A quarter of the clipped area is the least a cover must hide to count. On a 540 x 1170 frame
  // that is 631800 / 4 = 157950 pixels.
  const long atLeast = static_cast<long>(clip.width) * clip.height / 4;
  std::size_t coverIndex = elements.size();
  // Stops above `first`, since nothing is painted below that element for it to hide. With five
  // elements and first = 2, it tries 4 and then 3.
  for (std::size_t i = elements.size(); i-- > first + 1;) {
    if (CoverOf(elements[i], std::max(1L, atLeast), _cover)) {
      coverIndex = i;
      _raster->SetCover(&_cover);
      break;
    }
  }
  // Under an opaque cover the backdrop would be painted over at once.
  if (!covered && !over) _raster->Clear(_raster->Clip(), BACKDROP);
  for (std::size_t i = first; i < elements.size(); ++i) {
    const engine::UIElement& element = elements[i];
    // The cover masks what is painted before its own picture. It has to be lifted here, ahead of
    // the visibility tests, or the picture would be masked by itself.
    if (i == coverIndex) _raster->SetCover(nullptr);
    if (!element.Visible()) continue;
    if (element.image == nullptr && element.rawImage == nullptr &&
        (element.label == nullptr || element.label->text.empty())) {
      continue;
    }
    if (region != nullptr) {
      // Rotated pictures and text may reach beyond their rectangle; test against a generous box.
      engine::Rect reach = element.canvasRect;
      // The longer side is added all round. A 100 x 40 element at x = 200 is tested from 100 to
      // 400, so a rotated or overflowing one near the region is still drawn.
      const float spill = std::max(reach.width, reach.height);
      reach = {reach.x - spill, reach.y - spill, reach.width + 2 * spill, reach.height + 2 * spill};
      if (reach.x > region->XMax() || region->x > reach.XMax() || reach.y > region->YMax() ||
          region->y > reach.YMax()) {
        continue;
      }
    }
    // The element's clip is set around its drawing alone; the reset brings back the region's clip
    // for the next element.
    if (element.clipped) SetClip(&element.clipRect);
    DrawElement(element);
    if (element.clipped) SetClip(nullptr);
  }
  _raster->SetCover(nullptr);
}

// The region and the old clip are dropped before drawing, or leftovers of an earlier region draw
// would limit both the hidden-element search and the painting. Clean-up comes last, once the
// pictures and texts in use have been marked by the drawing.
void UiRenderer::DrawScene(const std::vector<engine::UIElement>& elements, float canvasWidth, float canvasHeight) {
  BeginFrame(canvasWidth, canvasHeight);
  _region.reset();
  _raster->SetClip(std::nullopt);
  DrawElements(elements, nullptr);
  EvictOldTexts();
  // Every visible picture was asked for just now: the others may go.
  _images->Sweep();
  // Frames of videos that are gone are let go, so a closed popup leaves nothing behind.
  for (auto it = _streamed.begin(); it != _streamed.end();) {
    // The entry holds a weak reference, so keeping a frame here does not keep its video texture
    // alive.
    if (it->second.source.expired()) {
      it = _streamed.erase(it);
    } else {
      ++it;
    }
  }
}

// The region must be stored before SetClip(nullptr), which turns it into the clip. The picture
// cache is not swept here: pictures outside the region were not asked for in this draw and would
// be lost. EndRegions does that once the regions are painted.
void UiRenderer::DrawRegion(std::span<const engine::UIElement> elements, const engine::Rect& region, float canvasWidth,
                            float canvasHeight, bool over) {
  BeginFrame(canvasWidth, canvasHeight);
  _region = region;
  SetClip(nullptr);
  DrawElements(elements, &region, over);
  EvictOldTexts();
}

void UiRenderer::EndRegion() {
  _region.reset();
  _raster->SetClip(std::nullopt);
}

// Pass the scene's full list, not just what was repainted. Each visible image's picture is touched
// before the sweep, so those outside the painted regions stay decoded. The clip is left alone;
// EndRegion lifts it.
void UiRenderer::EndRegions(const std::vector<engine::UIElement>& elements) {
  for (const engine::UIElement& element : elements) {
    if (!element.Visible() || element.image == nullptr) continue;
    if (const SpriteSource* source = SourceOf(*element.image)) _images->Touch(source->file, source->rect);
  }
  _images->Sweep();
}

// An element with several parts is painted as image, raw image, then label, which leaves the text
// on top.
void UiRenderer::DrawElement(const engine::UIElement& element) {
  if (const engine::Image* image = element.image) DrawImage(element, *image);
  if (const engine::RawImage* raw = element.rawImage) DrawRawImage(element, *raw);
  if (const engine::Label* label = element.label; label != nullptr && !label->text.empty()) {
    // The override is held in a local because DrawText receives a bare pointer to it. When there
    // is none, the outline of the label's font material applies.
    auto stroke = quelmar::TextStrokeConfig::MaterialOverrideFor(*label);
    DrawText(label->text, element.canvasRect, label->fontMaterial, label->fontSize, label->color, element.alpha,
             static_cast<int>(label->alignment), stroke.get(), label->minFontSize);
  }
}

void UiRenderer::FillCanvasRect(const engine::Rect& rect, engine::Color color) {
  _raster->FillRect(ToScreen(rect), ToRgba(color));
}

// Pairs rectangles and colours by index and stops at the shorter list. The converted lists are
// members that keep their storage, so repeated glows need not allocate each time.
void UiRenderer::FillCanvasRects(std::span<const engine::Rect> rects, std::span<const engine::Color> colors) {
  _fillRects.clear();
  _fillColors.clear();
  for (std::size_t i = 0; i < rects.size() && i < colors.size(); ++i) {
    _fillRects.push_back(ToScreen(rects[i]));
    _fillColors.push_back(ToRgba(colors[i]));
  }
  _raster->FillRects(_fillRects, _fillColors);
}

// Called in each frame in which the picture fails, so the flag limits the log to one warning for
// each file.
void UiRenderer::ReportMissing(const std::string& what, const std::string& reason) {
  if (_reportedMissing[what]) return;
  _reportedMissing[what] = true;
  engine::EngineLog::Warning("Cannot load the picture " + what + ": " + reason + "; an empty box is drawn instead");
}

// Returns the part of the bitmap to sample and may shrink `target` in place, so the caller must
// use the target as it stands after the call. The picture must have a bitmap.
render::FloatRect UiRenderer::Place(const engine::Image& image, const SpriteSource& source,
                                    const render::ImageCache::Picture& picture, render::FloatRect& target) {
  const render::Bitmap& bitmap = *picture.bitmap;
  render::FloatRect sourceRect{0, 0, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
  if (source.rect) {
    // A rectangle of a sheet is given in the file's pixels; the bitmap may be smaller than the file, and
    // holds only the sprite's part of the sheet from its origin.
    const render::PixelRect& rect = *source.rect;
    // The sheet position is scaled first and then moved to the bitmap's origin. With x = 100,
    // width 64, scale 0.5 and originX 40, sampling starts at 10 and is 32 wide. A tiny sprite
    // keeps at least one pixel, which also keeps the aspect division below from dividing by zero.
    sourceRect = {rect.x * picture.scale - static_cast<float>(picture.originX),
                  rect.y * picture.scale - static_cast<float>(picture.originY),
                  std::max(1.0f, rect.width * picture.scale), std::max(1.0f, rect.height * picture.scale)};
  }
  // Fits the picture inside the box and centres it. A 200 x 100 picture in a 300 x 300 box has
  // aspect 2, becomes 300 x 150 and moves down by 75.
  if (image.preserveAspect && sourceRect.width > 0 && sourceRect.height > 0) {
    float aspect = sourceRect.width / sourceRect.height;
    float fitWidth = std::min(target.width, target.height * aspect);
    float fitHeight = fitWidth / aspect;
    target = {target.x + (target.width - fitWidth) / 2, target.y + (target.height - fitHeight) / 2, fitWidth,
              fitHeight};
  }
  return sourceRect;
}

// Collects the rows in which the picture is opaque and reports whether they hide at least
// `atLeast` pixels. A refusal may leave rows in `out`, so the caller uses it on true and not
// otherwise.
bool UiRenderer::CoverOf(const engine::UIElement& element, long atLeast, render::Cover& out) {
  out.rows.clear();
  const engine::Image* image = element.image;
  if (!element.Visible() || image == nullptr || element.rotation != 0.0f) return false;
  engine::Color color = image->color;
  color.a *= element.alpha;
  if (color.a < 0.99f) return false;
  if (image->type == engine::ImageType::Filled && image->FillAmount() < 1.0f) return false;
  render::FloatRect target = ToScreen(element.canvasRect);
  // Cheap refusals first: too small, or outside the pixels being painted.
  const render::PixelRect& clip = _raster->Clip();
  const float left = std::max(target.x, static_cast<float>(clip.x));
  const float right = std::min(target.x + target.width, static_cast<float>(clip.Right()));
  const float top = std::max(target.y, static_cast<float>(clip.y));
  const float bottom = std::min(target.y + target.height, static_cast<float>(clip.Bottom()));
  // Bounds the visible part before the picture is requested and its rows are examined, which costs
  // more than this arithmetic.
  if (right <= left || bottom <= top || (right - left) * (bottom - top) < static_cast<float>(atLeast)) return false;
  const SpriteSource* source = SourceOf(*image);
  if (!source) return false;
  const render::ImageCache::Picture picture = _images->Request(source->file, source->rect, target.width, target.height);
  if (!picture.bitmap) return false;
  const render::FloatRect sourceRect = Place(*image, *source, picture, target);
  // The rasterizer must see the element's own clip here, or rows would count as hidden where the
  // picture will not be painted.
  if (element.clipped) SetClip(&element.clipRect);
  _raster->CoverOf(*picture.bitmap, sourceRect, target, ToRgba(color), out);
  if (element.clipped) SetClip(nullptr);
  return out.Area() >= atLeast;
}

// There are three outcomes: nothing while the picture is being decoded, a coloured box when there
// is no picture to show, or the picture itself, whole or partly filled. The element's alpha
// multiplies the image's own in each drawn case.
void UiRenderer::DrawImage(const engine::UIElement& element, const engine::Image& image) {
  engine::Color color = image.color;
  color.a *= element.alpha;
  render::FloatRect target = ToScreen(element.canvasRect);

  const SpriteSource* source = SourceOf(image);
  render::ImageCache::Picture picture;
  if (source) {
    picture = _images->Request(source->file, source->rect, target.width, target.height);
    if (!picture.error.empty()) ReportMissing(source->file, picture.error);
    // Still being decoded: nothing yet; the window draws again when it arrives.
    if (!picture.bitmap && picture.error.empty()) return;
  }
  if (!picture.bitmap) {
    // No sprite: a plain rectangle in the image's colour, as a sprite-less image is drawn.
    if (!image.sprite.empty() || image.spriteAsset) color.a *= 0.35f;  // a missing picture: a faint box, not a hole
    // Linear fills cut the box as they would the picture. A 200-wide box filled to 0.25 from the
    // right moves by 150 and keeps 50. Radial methods leave the box whole.
    if (image.type == engine::ImageType::Filled) {
      float fill = image.FillAmount();
      if (image.fillMethod == engine::FillMethod::Horizontal) {
        if (image.fillOrigin == 1) target.x += target.width * (1 - fill);
        target.width *= fill;
      } else if (image.fillMethod == engine::FillMethod::Vertical) {
        if (image.fillOrigin == 0) target.y += target.height * (1 - fill);
        target.height *= fill;
      }
    }
    _raster->FillRect(target, ToRgba(color));
    return;
  }

  const render::Bitmap& bitmap = *picture.bitmap;
  const render::FloatRect sourceRect = Place(image, *source, picture, target);
  const render::Rgba tint = ToRgba(color);
  // The canvas's y axis points up and the bitmap's points down, which reverses the sense of a
  // rotation.
  const float angle = -element.rotation;
  if (image.type == engine::ImageType::Filled && image.FillAmount() < 1.0f) {
    float fill = image.FillAmount();
    if (fill <= 0.0f) return;
    // Source and target are cut by the same fraction, so the picture is revealed at its normal
    // proportions instead of being squeezed into the filled part.
    if (image.fillMethod == engine::FillMethod::Horizontal || image.fillMethod == engine::FillMethod::Vertical) {
      render::FloatRect part = sourceRect;
      render::FloatRect drawn = target;
      if (image.fillMethod == engine::FillMethod::Horizontal) {
        part.width = sourceRect.width * fill;
        drawn.width = target.width * fill;
        if (image.fillOrigin == 1) {
          part.x = sourceRect.x + sourceRect.width - part.width;
          drawn.x = target.x + target.width - drawn.width;
        }
      } else {
        part.height = sourceRect.height * fill;
        drawn.height = target.height * fill;
        // Rows count downward, so filling from the bottom keeps the far end: a 100-high target at
        // 0.3 starts 70 lower and is 30 high.
        if (image.fillOrigin == 0) {  // from the bottom
          part.y = sourceRect.y + sourceRect.height - part.height;
          drawn.y = target.y + target.height - drawn.height;
        }
      }
      _raster->DrawImage(bitmap, part, drawn, angle, tint);
      return;
    }
    // Radial fills: a fan of triangles around the centre, sweeping clockwise from the top.
    const int segments = 48;
    // The method sets the full sweep: a whole turn, a half turn, or a quarter for the remaining
    // methods. The segments divide what is filled, so half of a Radial360 gives 180 / 48 = 3.75
    // degrees for each triangle.
    float sweep = fill * (image.fillMethod == engine::FillMethod::Radial360   ? 2.0f * static_cast<float>(M_PI)
                          : image.fillMethod == engine::FillMethod::Radial180 ? static_cast<float>(M_PI)
                                                                              : static_cast<float>(M_PI) / 2);
    // Angle 0 points up because y grows downward. At 45 degrees dx and dy have equal size, the
    // scale is about 1.414, and the point lands on the top right corner, u = 1 and v = 0. Sine and
    // cosine are not zero together, so the division holds.
    auto vertexAt = [&](float angleRadians) {
      float dx = std::sin(angleRadians);
      float dy = -std::cos(angleRadians);
      // Project onto the rectangle's border so the corners fill too.
      float scale = 1.0f / std::max(std::abs(dx), std::abs(dy));
      float u = 0.5f + 0.5f * dx * scale;
      float v = 0.5f + 0.5f * dy * scale;
      return render::TexturedVertex{target.x + u * target.width, target.y + v * target.height,
                                    sourceRect.x + u * sourceRect.width, sourceRect.y + v * sourceRect.height};
    };
    const render::TexturedVertex centre{target.x + target.width / 2, target.y + target.height / 2,
                                        sourceRect.x + sourceRect.width / 2, sourceRect.y + sourceRect.height / 2};
    std::vector<render::TexturedVertex> vertices;
    vertices.reserve(segments * 3);
    for (int i = 0; i < segments; ++i) {
      float a0 = sweep * static_cast<float>(i) / segments;
      float a1 = sweep * static_cast<float>(i + 1) / segments;
      // Negated angles mirror the fan, which then grows counter-clockwise from the same top edge.
      if (!image.fillClockwise) {
        a0 = -a0;
        a1 = -a1;
      }
      vertices.push_back(centre);
      vertices.push_back(vertexAt(a0));
      vertices.push_back(vertexAt(a1));
    }
    const render::PixelRect bounds{
        static_cast<int>(std::floor(sourceRect.x)), static_cast<int>(std::floor(sourceRect.y)),
        static_cast<int>(std::ceil(sourceRect.width)), static_cast<int>(std::ceil(sourceRect.height))};
    _raster->DrawTriangles(bitmap, vertices, bounds, tint);
    return;
  }
  _raster->DrawImage(bitmap, sourceRect, target, angle, tint);
}

// Draws a text from a cached bitmap, rendering it first if no stored one fits. The key holds what
// shapes the pixels: text, material, size, colours, alignment and outline. Fading is left out and
// applied when the bitmap is painted, so an animated alpha renders nothing anew.
void UiRenderer::DrawText(std::string_view text, const engine::Rect& rect, std::string_view fontMaterial,
                          float fontSize, engine::Color color, float alpha, int alignment,
                          const engine::FontMaterial* stroke, float minFontSize) {
  const FontSource* resolved = FontOf(fontMaterial);
  float outlineWidth = resolved != nullptr ? resolved->outlineWidth : 0.0f;
  engine::Color outlineColor = resolved != nullptr ? resolved->outlineColor : engine::Color{0, 0, 0, 1};
  // A stroke material decides alone whether there is an outline, but a width or colour it does not
  // set falls back to the font material's value.
  if (stroke != nullptr) {
    bool outlineOn = stroke->IsKeywordEnabled(engine::FontMaterial::OUTLINE_KEYWORD);
    outlineWidth = outlineOn ? stroke->GetFloat(engine::FontMaterial::OUTLINE_WIDTH, outlineWidth) : 0.0f;
    if (auto color = stroke->GetColor(engine::FontMaterial::OUTLINE_COLOR)) outlineColor = *color;
  }
  int pixelSize = std::max(6, static_cast<int>(std::lround(fontSize * _scale)));
  // A distance-field outline width of 1 spans the whole glyph padding; a sixth of the size reads alike.
  int outlinePixels = static_cast<int>(std::lround(outlineWidth * static_cast<float>(pixelSize) / 6.0f));
  // The outline adds its width on both sides, so the lines must break that much earlier to stay in
  // the box. The minimum of 1 covers boxes narrower than the outline.
  const int wrap = std::max(1, static_cast<int>(rect.width * _scale - 2.0f * static_cast<float>(outlinePixels)));
  engine::Color opaque = color;
  opaque.a = 1.0f;  // the face's alpha fades the whole text as it is drawn

  const TextKeyView key{text, fontMaterial, pixelSize, Pack(opaque), alignment, outlinePixels, Pack(outlineColor)};
  auto it = _texts.find(key);
  // The line breaks hold for widths between the longest rendered line and the wrap width used
  // then. Rendered at 300 with a longest line of 220, a text is reused at 260; at 320 a word might
  // move up a line, and at 200 a line would no longer fit.
  if (it != _texts.end() && (wrap > it->second.wrap || wrap < it->second.widest)) {
    _texts.erase(it);
    it = _texts.end();
  }
  if (it == _texts.end()) {
    FontSource font;
    font.file = FALLBACK_FONT;
    if (resolved != nullptr) {
      font = *resolved;
    } else if (HasDevanagari(text)) {
      // Without its material, text in Hindi still needs a face that has the script, shaped as Devanagari.
      font.file = FALLBACK_DEVANAGARI_FONT;
      font.script = "Deva";
    }
    // A font that cannot be opened is logged once and replaced by the fallback. Its script is
    // dropped with it, because it belonged to the other face.
    if (!_textRasterizer.CanOpen(font.file, pixelSize)) {
      if (!_reportedMissing[font.file]) engine::EngineLog::Warning("Cannot open the font " + font.file);
      _reportedMissing[font.file] = true;
      if (font.file == FALLBACK_FONT) return;
      font.file = FALLBACK_FONT;
      font.script.clear();
    }
    render::TextStyle style;
    style.fontFile = font.file;
    style.pixelSize = pixelSize;
    style.script = font.script;
    style.alignment = alignment;
    style.color = ToRgba(opaque);
    style.outlinePixels = outlinePixels;
    style.outlineColor = ToRgba(outlineColor);
    int drawnWrap = wrap;
    const int minPixels = static_cast<int>(std::lround(minFontSize * _scale));
    // Shrinking is tried when a minimum size is given and lies below the asked-for size; a minimum
    // of 0 turns it off.
    if (minFontSize > 0.0f && minPixels < pixelSize) {
      // Measured once, when the text is first drawn: the cache keeps it under its asked-for size.
      const std::string whole(text);
      const int boxWidth = static_cast<int>(rect.width * _scale);
      const int boxHeight = static_cast<int>(rect.height * _scale);
      const int fitted = _textRasterizer.FitPixelSize(whole, style, boxWidth, boxHeight, std::max(6, minPixels));
      if (fitted < pixelSize) {
        // The outline shrinks with the letters: 4 pixels at size 40 become 4 * 30 / 40 = 3 at size
        // 30. The wrap width is then worked out again from the thinner outline.
        style.outlinePixels = outlinePixels * fitted / pixelSize;
        style.pixelSize = fitted;
        drawnWrap = std::max(1, boxWidth - 2 * style.outlinePixels);
      }
    }
    render::Bitmap bitmap = _textRasterizer.Render(std::string(text), style, drawnWrap);
    // An empty result is not cached, so the text is tried again at its next draw.
    if (bitmap.Empty()) return;
    const int widest = bitmap.width - 2 * style.outlinePixels;
    // The lookup key merely views the caller's strings, so the stored key takes copies. It keeps
    // the asked-for size even when the text was shrunk, or the next lookup would miss.
    it = _texts
             .emplace(TextKey{std::string(text), std::string(fontMaterial), key.size, key.color, key.alignment,
                              key.outline, key.outlineColor},
                      TextEntry{std::move(bitmap), 0, wrap, widest})
             .first;
  }
  TextEntry& entry = it->second;
  // Marking the entry at each draw is what keeps EvictOldTexts from dropping a text still on
  // screen.
  entry.lastUsedFrame = _frame;
  const render::FloatRect box = ToScreen(rect);
  const float width = static_cast<float>(entry.bitmap.width);
  const float height = static_cast<float>(entry.bitmap.height);
  // Alignment 0 is left, 2 is right, and other values centre. A bitmap wider than the box spills
  // over evenly when centred.
  const float left = alignment == 0   ? box.x
                     : alignment == 2 ? box.x + box.width - width
                                      : box.x + (box.width - width) / 2;
  const float top = box.y + (box.height - height) / 2;
  // Whole pixels keep the letters as sharp as they were rendered.
  _raster->Blit(entry.bitmap, static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), color.a * alpha);
}

// Draws a video texture's current frame, doing per-frame work just when the frame has changed. It
// relies on Pixels() giving access to the same pixels that Frame() describes.
void UiRenderer::DrawRawImage(const engine::UIElement& element, const engine::RawImage& image) {
  engine::Color color = image.color;
  color.a *= element.alpha;
  if (!image.texture) return;
  const render::FloatRect target = ToScreen(element.canvasRect);
  // The player converts its frames to the size they are shown at, so a small window holds small frames.
  // Said while the image is still transparent too: a player's first frames are decoded before it shows.
  image.texture->SetDisplaySize(std::max(1, static_cast<int>(std::lround(target.width))),
                                std::max(1, static_cast<int>(std::lround(target.height))));
  if (color.a <= 0.001f) return;
  const engine::VideoFrame& frame = image.texture->Frame();
  // Four bytes are read for each pixel, so a frame whose buffer is shorter than its stated size is
  // skipped rather than read past its end.
  if (frame.Empty() || frame.rgba.size() < static_cast<std::size_t>(frame.width) * frame.height * 4) return;
  StreamedFrame& streamed = _streamed[image.texture.get()];
  // The map is keyed by address, which a new video texture may reuse after an old one is freed.
  // Comparing the owner as well as the version stops a stale frame from being shown for it.
  if (streamed.source.lock() != image.texture || streamed.version != image.texture->Version()) {
    streamed.source = image.texture;
    streamed.version = image.texture->Version();
    // A decoded video picture is opaque: straight and premultiplied pixels are the same, so it is drawn
    // from the texture's own pixels. Only a frame with see-through pixels is copied, premultiplied.
    streamed.opaque = true;
    // Looks at each fourth byte, the alpha, and stops at the first that is not 255.
    for (std::size_t i = 3; streamed.opaque && i < frame.rgba.size(); i += 4) streamed.opaque = frame.rgba[i] == 255;
    // The old copy goes first: two frames at once would only raise the peak.
    streamed.bitmap = render::Bitmap();
    if (!streamed.opaque) streamed.bitmap = render::Bitmap::FromStraight(frame.rgba.data(), frame.width, frame.height);
  }
  render::Bitmap& bitmap = streamed.bitmap;
  const bool lent = streamed.opaque;
  if (lent) {
    // Moved in and back out around the drawing: the vector's pointer changes hands, never its pixels.
    bitmap.width = frame.width;
    bitmap.height = frame.height;
    bitmap.opaque = true;
    bitmap.pixels.swap(image.texture->Pixels());
  }
  _raster->DrawImage(bitmap, {0, 0, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)}, target, 0.0f,
                     ToRgba(color));
  // The pixels must go back before this method returns, or the video texture would be left without
  // its frame. Any early return added after the first swap has to do this too.
  if (lent) bitmap.pixels.swap(image.texture->Pixels());
}

// A text last drawn in frame 10 survives through frame 130 and goes in frame 131. The subtraction
// cannot underflow, as entries are stamped with the current frame or an earlier one.
void UiRenderer::EvictOldTexts() {
  for (auto it = _texts.begin(); it != _texts.end();) {
    if (_frame - it->second.lastUsedFrame > TEXT_CACHE_FRAMES) {
      it = _texts.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace desktop
