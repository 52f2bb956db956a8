/*
 * Draws a list of UI elements, given in canvas units, with an SDL renderer, either as a whole
 * scene or within one repainted region. Both ways start with BeginFrame, which sets the scale and
 * canvas height that the coordinate conversions rely on, then go through the elements in list
 * order, so later ones cover earlier ones. Pictures, fonts, rendered texts and video frames are
 * cached between draws. Pictures and fonts stay until the renderer object goes, texts are freed
 * after a time unused, and video textures once their source is gone.
 */
#include "platform/desktop/UiRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "app/services/localization/TextStrokeConfig.h"
#include "engine/assets/FontMaterial.h"
#include "engine/assets/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"

namespace desktop {
namespace {

// Text textures not drawn for this many frames are freed, so changing labels do not pile up.
constexpr std::uint64_t TEXT_CACHE_FRAMES = 120;
constexpr const char* FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* FALLBACK_DEVANAGARI_FONT = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf";

// Devanagari letters are U+0900..U+097F: E0 A4 xx or E0 A5 xx in UTF-8.
bool HasDevanagari(const std::string& text) {
  // The bound is written as i + 1 so that an empty text does not underflow the unsigned size. In
  // valid UTF-8 the byte E0 occurs only as the first of three, so a match cannot start in the
  // middle of another letter.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    auto lead = static_cast<unsigned char>(text[i]);
    auto next = static_cast<unsigned char>(text[i + 1]);
    if (lead == 0xE0 && (next == 0xA4 || next == 0xA5)) return true;
  }
  return false;
}

// Clamping comes before the conversion, so values outside 0..1 do not wrap around: 1.2 gives 255,
// and 0.5 gives 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// Puts red in the highest byte and alpha in the lowest, so opaque red is 0xFF0000FF. The text
// cache compares colours in this form, so shades that round to the same bytes share an entry.
std::uint32_t Pack(engine::Color color) {
  return (std::uint32_t{Channel(color.r)} << 24) | (std::uint32_t{Channel(color.g)} << 16) |
         (std::uint32_t{Channel(color.b)} << 8) | Channel(color.a);
}

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, SpriteResolver sprites, FontResolver fonts)
    : _renderer(renderer), _sprites(std::move(sprites)), _fonts(std::move(fonts)) {
  // SDL_ttf may already have been started elsewhere in the process, so it is initialised only when
  // needed.
  if (TTF_WasInit() == 0) TTF_Init();
  // Without blending, a translucent fill would overwrite what lies beneath it, alpha included.
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// The SDL renderer is borrowed and must outlive this object, because the textures belong to it.
// Pictures and fonts that failed to load are cached as null, hence the checks; a text enters its
// cache only with a real texture.
UiRenderer::~UiRenderer() {
  for (auto& [file, loaded] : _textures) {
    if (loaded.texture != nullptr) SDL_DestroyTexture(loaded.texture);
  }
  for (auto& [key, text] : _texts) SDL_DestroyTexture(text.texture);
  for (auto& [key, streamed] : _streamed) SDL_DestroyTexture(streamed.texture);
  for (auto& [key, font] : _fontCache) {
    if (font != nullptr) TTF_CloseFont(font);
  }
}

// The top edge on screen comes from the rectangle's upper edge: on a canvas 2340 high at scale 1,
// a rectangle with y 100 and height 50 starts at 2340 - 150 = 2190.
SDL_FRect UiRenderer::ToScreen(const engine::Rect& rect) const {
  // Canvas: origin bottom-left, y up. Renderer: origin top-left, y down.
  return {rect.x * _scale, (_canvasHeight - rect.YMax()) * _scale, rect.width * _scale, rect.height * _scale};
}

void UiRenderer::BeginFrame(float canvasWidth, float canvasHeight) {
  ++_frame;
  int logicalWidth = 0;
  int logicalHeight = 0;
  SDL_RenderGetLogicalSize(_renderer, &logicalWidth, &logicalHeight);
  // A logical width of 0 means that no logical size was set, so the output's real size is used
  // instead.
  if (logicalWidth == 0) SDL_GetRendererOutputSize(_renderer, &logicalWidth, &logicalHeight);
  _canvasHeight = canvasHeight;
  // For example, a canvas 1080 wide on a renderer 540 wide gives 0.5. An empty canvas falls back
  // to 1 to avoid dividing by zero.
  _scale = canvasWidth > 0 ? static_cast<float>(logicalWidth) / canvasWidth : 1.0f;
}

// Rounds outwards so that partly covered pixels stay inside: x 10.4 with width 5.2 spans 10.4 to
// 15.6 and becomes 10 to 16, 6 pixels wide. A negative size becomes 0, which SetClip treats as
// nothing to draw.
SDL_Rect UiRenderer::ToPixels(const engine::Rect& rect) const {
  SDL_FRect screen = ToScreen(rect);
  int left = static_cast<int>(std::floor(screen.x));
  int top = static_cast<int>(std::floor(screen.y));
  int right = static_cast<int>(std::ceil(screen.x + screen.w));
  int bottom = static_cast<int>(std::ceil(screen.y + screen.h));
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Null means no clip of the element's own: the clip then goes back to the repainted region, or to
// the whole target when there is none.
void UiRenderer::SetClip(const engine::Rect* rect) {
  // An element's clip inside a repainted region is the overlap of both.
  std::optional<engine::Rect> clip;
  if (rect != nullptr) clip = _region ? rect->Intersect(*_region) : *rect;
  else if (_region) clip = _region;
  if (!clip) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    return;
  }
  SDL_Rect pixels = ToPixels(*clip);
  if (pixels.w <= 0 || pixels.h <= 0) pixels = {-1, -1, 1, 1};  // nothing: SDL takes an empty clip as none
  SDL_RenderSetClipRect(_renderer, &pixels);
}

void UiRenderer::DrawElements(const std::vector<engine::UIElement>& elements, const engine::Rect* region) {
  for (const auto& element : elements) {
    if (!element.Visible()) continue;
    if (element.image == nullptr && element.rawImage == nullptr && (element.label == nullptr || element.label->text.empty())) {
      continue;
    }
    if (region != nullptr) {
      // Rotated pictures and text may reach beyond their rectangle; test against a generous box.
      engine::Rect reach = element.canvasRect;
      // The box grows by the longer side in each direction: 400 x 100 is tested as 1200 x 900.
      // Elements that merely touch the region are still drawn.
      const float spill = std::max(reach.width, reach.height);
      reach = {reach.x - spill, reach.y - spill, reach.width + 2 * spill, reach.height + 2 * spill};
      if (reach.x > region->XMax() || region->x > reach.XMax() || reach.y > region->YMax() || region->y > reach.YMax()) {
        continue;
      }
    }
    if (element.clipped) SetClip(&element.clipRect);
    DrawElement(element);
    // Put back at once, so the next element without a clip does not inherit this one.
    if (element.clipped) SetClip(nullptr);
  }
}

void UiRenderer::DrawScene(const std::vector<engine::UIElement>& elements, float canvasWidth, float canvasHeight) {
  BeginFrame(canvasWidth, canvasHeight);
  // A region left from an earlier DrawRegion would still limit the clips set for elements, so it
  // is dropped before anything is drawn.
  _region.reset();
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawColor(_renderer, 18, 16, 32, 255);
  SDL_RenderClear(_renderer);
  DrawElements(elements, nullptr);
  EvictOldTexts();
  // Textures of videos that are gone are freed, so a closed popup leaves nothing behind.
  for (auto it = _streamed.begin(); it != _streamed.end();) {
    // The cache holds the source weakly, so keeping its texture here does not keep the video
    // itself alive.
    if (it->second.source.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = _streamed.erase(it);
    } else {
      ++it;
    }
  }
}

// Repaints one rectangle and leaves the rest of the target as it was. BeginFrame comes first
// because the clip is computed with its scale, and the region is stored before SetClip reads it.
// The region stays in force after the return, so further painting is confined to it until
// EndRegion or the next DrawScene.
void UiRenderer::DrawRegion(const std::vector<engine::UIElement>& elements, const engine::Rect& region,
                            float canvasWidth, float canvasHeight) {
  BeginFrame(canvasWidth, canvasHeight);
  _region = region;
  SetClip(nullptr);
  // The clear ignores the clip; a filled rectangle keeps to it.
  SDL_FRect backdrop = ToScreen(region);
  SDL_SetRenderDrawColor(_renderer, 18, 16, 32, 255);
  SDL_RenderFillRectF(_renderer, &backdrop);
  DrawElements(elements, &region);
  EvictOldTexts();
}

void UiRenderer::EndRegion() {
  _region.reset();
  SDL_RenderSetClipRect(_renderer, nullptr);
}

// Draws the picture first, then the video, then the text, so a label stays readable on an element
// that has several of them.
void UiRenderer::DrawElement(const engine::UIElement& element) {
  if (const engine::Image* image = element.image) DrawImage(element, *image);
  if (const engine::RawImage* raw = element.rawImage) DrawRawImage(element, *raw);
  if (const engine::Label* label = element.label; label != nullptr && !label->text.empty()) {
    // The override is held in a local until DrawText returns, as that gets a bare pointer; null
    // leaves the font's own outline in place.
    auto stroke = quelmar::TextStrokeConfig::MaterialOverrideFor(*label);
    DrawText(label->text, element.canvasRect, label->fontMaterial, label->fontSize, label->color, element.alpha,
             static_cast<int>(label->alignment), stroke.get());
  }
}

// Uses the scale and canvas height of the latest BeginFrame, so it has to follow a DrawScene or
// DrawRegion.
void UiRenderer::FillCanvasRect(const engine::Rect& rect, engine::Color color) {
  SDL_FRect target = ToScreen(rect);
  SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  SDL_RenderFillRectF(_renderer, &target);
}

// Finds the sprite's file, picks the part of the texture to show, fits the target and then copies
// it whole, cut along one axis, or as a fan of triangles. A sprite asset set on the image wins
// over a sprite name.
void UiRenderer::DrawImage(const engine::UIElement& element, const engine::Image& image) {
  engine::Color color = image.color;
  color.a *= element.alpha;
  SDL_FRect target = ToScreen(element.canvasRect);

  std::optional<SpriteSource> source;
  if (image.spriteAsset) {
    const auto& asset = *image.spriteAsset;
    source = SpriteSource{asset.FilePath().string(), std::nullopt};
    if (const auto& rect = asset.Rect()) source->rect = SDL_Rect{rect->x, rect->y, rect->width, rect->height};
  } else if (!image.sprite.empty() && _sprites) {
    source = _sprites(image.sprite);
  }
  LoadedTexture loaded = source ? Texture(source->file) : LoadedTexture{};
  SDL_Texture* texture = loaded.texture;
  if (texture == nullptr) {
    // No sprite: a plain rectangle in the image's colour, as a sprite-less image is drawn.
    if (!image.sprite.empty() || image.spriteAsset) color.a *= 0.35f;  // a missing picture: a faint box, not a hole
    SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    if (image.type == engine::ImageType::Filled) {
      float fill = image.FillAmount();
      if (image.fillMethod == engine::FillMethod::Horizontal) {
        // The rectangle is cut by moving its near edge: 200 wide, filled to 0.25 from origin 1, it
        // moves 150 to the right and keeps a width of 50.
        if (image.fillOrigin == 1) target.x += target.w * (1 - fill);
        target.w *= fill;
      } else if (image.fillMethod == engine::FillMethod::Vertical) {
        // Screen y grows downwards, so filling from the bottom means lowering the top edge.
        if (image.fillOrigin == 0) target.y += target.h * (1 - fill);
        target.h *= fill;
      }
    }
    SDL_RenderFillRectF(_renderer, &target);
    return;
  }

  int textureWidth = 0;
  int textureHeight = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
  SDL_Rect sourceRect{0, 0, textureWidth, textureHeight};
  if (source->rect) {
    // A rectangle of a sheet is given in the file's pixels; the texture may be smaller than the file.
    const SDL_Rect& rect = *source->rect;
    // With a texture at half size, a sheet rectangle at x 100 with width 65 is read at 50 with
    // width 33. The minimum of 1 keeps a thin sprite from rounding away to nothing.
    sourceRect = {static_cast<int>(std::lround(rect.x * loaded.scale)), static_cast<int>(std::lround(rect.y * loaded.scale)),
                  std::max(1, static_cast<int>(std::lround(rect.w * loaded.scale))),
                  std::max(1, static_cast<int>(std::lround(rect.h * loaded.scale)))};
  }
  if (image.preserveAspect && sourceRect.w > 0 && sourceRect.h > 0) {
    float aspect = static_cast<float>(sourceRect.w) / static_cast<float>(sourceRect.h);
    // The width is limited by both sides of the target, and the height follows from it. A 200 x
    // 100 picture in a 300 x 300 box has aspect 2, so it becomes 300 x 150 and moves down by 75 to
    // sit in the middle.
    float fitWidth = std::min(target.w, target.h * aspect);
    float fitHeight = fitWidth / aspect;
    target = {target.x + (target.w - fitWidth) / 2, target.y + (target.h - fitHeight) / 2, fitWidth, fitHeight};
  }
  // The texture is shared by all images that use the file, so the tint and alpha left by the last
  // draw must be replaced here.
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));

  // SDL turns clockwise for positive angles, while the element's rotation counts the other way.
  double angle = -element.rotation;
  if (image.type == engine::ImageType::Filled && image.FillAmount() < 1.0f) {
    float fill = image.FillAmount();
    if (fill <= 0.0f) return;
    if (image.fillMethod == engine::FillMethod::Horizontal || image.fillMethod == engine::FillMethod::Vertical) {
      // Source and target are cut by the same fraction, so the picture is uncovered rather than
      // squeezed. With a source 200 pixels wide, fill 0.25 and origin 1, the last 50 pixels go to
      // the last quarter of the target.
      SDL_Rect part = sourceRect;
      SDL_FRect drawn = target;
      if (image.fillMethod == engine::FillMethod::Horizontal) {
        part.w = static_cast<int>(std::lround(sourceRect.w * fill));
        drawn.w = target.w * fill;
        if (image.fillOrigin == 1) {
          part.x = sourceRect.x + sourceRect.w - part.w;
          drawn.x = target.x + target.w - drawn.w;
        }
      } else {
        part.h = static_cast<int>(std::lround(sourceRect.h * fill));
        drawn.h = target.h * fill;
        if (image.fillOrigin == 0) {  // from the bottom
          part.y = sourceRect.y + sourceRect.h - part.h;
          drawn.y = target.y + target.h - drawn.h;
        }
      }
      SDL_RenderCopyExF(_renderer, texture, &part, &drawn, angle, nullptr, SDL_FLIP_NONE);
      return;
    }
    // Radial fills: a fan of triangles around the centre, sweeping clockwise from the top.
    const int segments = 48;
    // The method sets the angle of a complete fill, and the fill takes its share: half of
    // Radial360 sweeps half a turn, and the remaining case covers a quarter turn when full.
    float sweep = fill * (image.fillMethod == engine::FillMethod::Radial360   ? 2.0f * static_cast<float>(M_PI)
                          : image.fillMethod == engine::FillMethod::Radial180 ? static_cast<float>(M_PI)
                                                                                : static_cast<float>(M_PI) / 2);
    float cx = target.x + target.w / 2;
    float cy = target.y + target.h / 2;
    // SDL_RenderGeometry ignores the texture's colour and alpha modulation set above, so the tint
    // has to travel with the vertices.
    SDL_Color tint{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    std::vector<SDL_Vertex> vertices;
    // Angle 0 points straight up, as y grows downwards. At 45 degrees dx is 0.707 and dy -0.707,
    // so the scale is 1.414 and u, v become 1, 0: the top right corner. The same u and v place the
    // point in the target and, through the source rectangle, in the texture.
    auto vertexAt = [&](float angleRadians) {
      float dx = std::sin(angleRadians);
      float dy = -std::cos(angleRadians);
      // Project onto the rectangle's border so the corners fill too.
      float scale = 1.0f / std::max(std::abs(dx), std::abs(dy));
      float u = 0.5f + 0.5f * dx * scale;
      float v = 0.5f + 0.5f * dy * scale;
      float tu = (sourceRect.x + u * sourceRect.w) / static_cast<float>(textureWidth);
      float tv = (sourceRect.y + v * sourceRect.h) / static_cast<float>(textureHeight);
      return SDL_Vertex{{target.x + u * target.w, target.y + v * target.h}, tint, {tu, tv}};
    };
    SDL_Vertex centre{{cx, cy},
                      tint,
                      {(sourceRect.x + sourceRect.w * 0.5f) / static_cast<float>(textureWidth),
                       (sourceRect.y + sourceRect.h * 0.5f) / static_cast<float>(textureHeight)}};
    for (int i = 0; i < segments; ++i) {
      // Neighbouring triangles share an edge because this one's end angle is computed just like
      // the next one's start. A full Radial360 steps by 7.5 degrees, so the sixth step reaches the
      // corner at 45.
      float a0 = sweep * static_cast<float>(i) / segments;
      float a1 = sweep * static_cast<float>(i + 1) / segments;
      // Negated angles mirror the sweep, which then leaves the top towards the left.
      if (!image.fillClockwise) {
        a0 = -a0;
        a1 = -a1;
      }
      vertices.push_back(centre);
      vertices.push_back(vertexAt(a0));
      vertices.push_back(vertexAt(a1));
    }
    SDL_RenderGeometry(_renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    return;
  }
  SDL_RenderCopyExF(_renderer, texture, &sourceRect, &target, angle, nullptr, SDL_FLIP_NONE);
}

// Settles the font and outline, then looks for a ready texture of the same text and style and
// renders one only when there is none. Placement, tint and fading are applied at each draw.
void UiRenderer::DrawText(const std::string& text, const engine::Rect& rect, const std::string& fontMaterial,
                          float fontSize, engine::Color color, float alpha, int alignment,
                          const engine::FontMaterial* stroke) {
  FontSource font;
  font.file = FALLBACK_FONT;
  bool resolved = false;
  if (_fonts && !fontMaterial.empty()) {
    if (auto found = _fonts(fontMaterial)) {
      font = *found;
      resolved = true;
    }
  }
  if (!resolved && HasDevanagari(text)) {
    // Without its material, text in Hindi still needs a face that has the script, shaped as Devanagari.
    font.file = FALLBACK_DEVANAGARI_FONT;
    font.script = "Deva";
  }
  if (stroke != nullptr) {
    bool outlineOn = stroke->IsKeywordEnabled(engine::FontMaterial::OUTLINE_KEYWORD);
    // With the outline keyword off, the width becomes 0 even if the font brought its own; with it
    // on, the font's value serves as the default.
    font.outlineWidth = outlineOn ? stroke->GetFloat(engine::FontMaterial::OUTLINE_WIDTH, font.outlineWidth) : 0.0f;
    if (auto outlineColor = stroke->GetColor(engine::FontMaterial::OUTLINE_COLOR)) font.outlineColor = *outlineColor;
  }
  // Font size 40 at scale 0.5 gives 20; very small texts are held at 6 pixels.
  int pixelSize = std::max(6, static_cast<int>(std::lround(fontSize * _scale)));
  // A distance-field outline width of 1 spans the whole glyph padding; a sixth of the size reads alike.
  int outlinePixels = static_cast<int>(std::lround(font.outlineWidth * static_cast<float>(pixelSize) / 6.0f));
  engine::Color faceColor = color;
  // The element's alpha is applied when the texture is drawn and is not part of the key, so a
  // fading panel reuses its texts instead of rendering them again each frame.
  faceColor.a *= alpha;

  TextKey key{text, fontMaterial, pixelSize, Pack(color), alignment, outlinePixels, Pack(font.outlineColor)};
  auto it = _texts.find(key);
  if (it == _texts.end()) {
    TTF_Font* face = Font(font.file, pixelSize, 0, font.script, alignment);
    if (face == nullptr && font.file != FALLBACK_FONT) face = Font(FALLBACK_FONT, pixelSize, 0, "", alignment);
    // Nothing is cached for the text, so a later draw tries again, but Font remembers the failure
    // and does not reopen the file.
    if (face == nullptr) return;
    // Room for the outline is taken off both sides: 300 pixels with an outline of 4 wrap at 292,
    // and the outlined text below at 300 again. The minimum is 1 because SDL_ttf reads 0 as no
    // wrapping except at line breaks.
    auto wrap = static_cast<Uint32>(std::max(1.0f, rect.width * _scale - 2.0f * static_cast<float>(outlinePixels)));
    // White lets the colour modulation below turn the face into any colour.
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* faceSurface = TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), white, wrap);
    if (faceSurface == nullptr) return;
    SDL_Surface* finalSurface = faceSurface;
    if (outlinePixels > 0) {
      TTF_Font* outline = Font(font.file, pixelSize, outlinePixels, font.script, alignment);
      SDL_Color outlineColor{Channel(font.outlineColor.r), Channel(font.outlineColor.g), Channel(font.outlineColor.b),
                             Channel(font.outlineColor.a)};
      SDL_Surface* outlineSurface =
          // An outlined line measures 2 x outline wider than the face's; wrapping it at the face's width would
          // break the lines elsewhere and draw the text twice, offset.
          outline != nullptr ? TTF_RenderUTF8_Blended_Wrapped(outline, text.c_str(), outlineColor,
                                                               wrap + 2u * static_cast<Uint32>(outlinePixels))
                             : nullptr;
      if (outlineSurface != nullptr) {
        // The face is tinted later by colour modulation, which would also tint the outline; bake the face
        // colour in instead and draw the composed text untinted.
        SDL_SetSurfaceColorMod(faceSurface, Channel(color.r), Channel(color.g), Channel(color.b));
        // The outlined text is larger by the outline on every side, so the face moves in by that
        // much to sit in its middle.
        SDL_Rect place{outlinePixels, outlinePixels, faceSurface->w, faceSurface->h};
        SDL_SetSurfaceBlendMode(faceSurface, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(faceSurface, nullptr, outlineSurface, &place);
        SDL_FreeSurface(faceSurface);
        finalSurface = outlineSurface;
      }
    }
    TextTexture entry;
    entry.texture = SDL_CreateTextureFromSurface(_renderer, finalSurface);
    entry.width = finalSurface->w;
    entry.height = finalSurface->h;
    entry.colourBaked = finalSurface != faceSurface;
    SDL_FreeSurface(finalSurface);
    // Leaving before the insert keeps null textures out of the cache, which the destructor and the
    // eviction count on.
    if (entry.texture == nullptr) return;
    it = _texts.emplace(key, entry).first;
  }
  TextTexture& entry = it->second;
  entry.lastUsedFrame = _frame;
  SDL_FRect box = ToScreen(rect);
  float width = static_cast<float>(entry.width);
  float height = static_cast<float>(entry.height);
  // Alignment 0 is left, 2 is right and other values centre. A text 200 wide in a box 300 wide
  // starts at 0, 100 or 50 from the box's left edge. Its height is always centred, and a text
  // larger than its box spills over rather than shrinking.
  float left = alignment == 0 ? box.x : alignment == 2 ? box.x + box.w - width : box.x + (box.w - width) / 2;
  SDL_FRect target{left, box.y + (box.h - height) / 2, width, height};
  if (entry.colourBaked) {
    SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
  } else {
    SDL_SetTextureColorMod(entry.texture, Channel(color.r), Channel(color.g), Channel(color.b));
  }
  SDL_SetTextureAlphaMod(entry.texture, Channel(faceColor.a));
  SDL_RenderCopyF(_renderer, entry.texture, nullptr, &target);
}

void UiRenderer::DrawRawImage(const engine::UIElement& element, const engine::RawImage& image) {
  engine::Color color = image.color;
  color.a *= element.alpha;
  // Invisible videos leave before a display size is requested or a frame uploaded.
  if (!image.texture || color.a <= 0.001f) return;
  const SDL_FRect target = ToScreen(element.canvasRect);
  // The player converts its frames to the size they are shown at in real pixels, not in the logical
  // canvas units, so a small window holds small frames.
  int outputWidth = 0;
  int outputHeight = 0;
  int logicalWidth = 0;
  int logicalHeight = 0;
  SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight);
  SDL_RenderGetLogicalSize(_renderer, &logicalWidth, &logicalHeight);
  // For example, a logical height of 2340 on an output 1170 high gives 0.5, so a target of 400 x
  // 200 asks for frames of 200 x 100. The request is made before the empty check, so a video
  // without a frame yet learns its size too.
  const float pixels = logicalHeight > 0 ? static_cast<float>(outputHeight) / static_cast<float>(logicalHeight) : 1.0f;
  image.texture->SetDisplaySize(std::max(1, static_cast<int>(std::lround(target.w * pixels))),
                                std::max(1, static_cast<int>(std::lround(target.h * pixels))));
  const engine::VideoFrame& frame = image.texture->Frame();
  if (frame.Empty()) return;
  StreamedTexture& streamed = _streamed[image.texture.get()];
  streamed.source = image.texture;
  // SDL textures cannot be resized, so a frame of another size needs a new one.
  if (streamed.texture == nullptr || streamed.width != frame.width || streamed.height != frame.height) {
    if (streamed.texture != nullptr) SDL_DestroyTexture(streamed.texture);
    streamed.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                         frame.height);
    streamed.width = frame.width;
    streamed.height = frame.height;
    // The new texture holds no picture yet; going back to 0 makes it count as out of date for any
    // video whose version is not 0.
    streamed.version = 0;
    if (streamed.texture == nullptr) return;
    SDL_SetTextureBlendMode(streamed.texture, SDL_BLENDMODE_BLEND);
  }
  // Frames are copied only when the version has changed, so redrawing a still video uploads
  // nothing. The row length is in bytes, 4 a pixel: 320 pixels take 1280.
  if (streamed.version != image.texture->Version()) {
    SDL_UpdateTexture(streamed.texture, nullptr, frame.rgba.data(), frame.width * 4);
    streamed.version = image.texture->Version();
  }
  SDL_SetTextureColorMod(streamed.texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(streamed.texture, Channel(color.a));
  SDL_RenderCopyF(_renderer, streamed.texture, nullptr, &target);
}

void UiRenderer::EvictOldTexts() {
  for (auto it = _texts.begin(); it != _texts.end();) {
    // A text last drawn in frame 10 is kept through frame 130 and freed in 131. Frames are counted
    // by BeginFrame, so a region repaint counts as one as well.
    if (_frame - it->second.lastUsedFrame > TEXT_CACHE_FRAMES) {
      SDL_DestroyTexture(it->second.texture);
      it = _texts.erase(it);
    } else {
      ++it;
    }
  }
}

// Returns a copy of the entry, but the texture stays the cache's: callers must not destroy it.
UiRenderer::LoadedTexture UiRenderer::Texture(const std::string& file) {
  auto it = _textures.find(file);
  if (it != _textures.end()) return it->second;
  LoadedTexture loaded;
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (surface == nullptr) {
    engine::EngineLog::Warning("Cannot load the picture " + file + ": " + IMG_GetError());
    // The failure is cached too, so a missing picture is reported once and not looked for on disk
    // at every draw.
    _textures.emplace(file, loaded);
    return loaded;
  }
  // Pictures drawn on a screen smaller than the canvas are kept at that screen's size: a full-screen
  // background then takes a fifth of the memory, and looks the same.
  int outputWidth = 0;
  int outputHeight = 0;
  int logicalWidth = 0;
  int logicalHeight = 0;
  SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight);
  SDL_RenderGetLogicalSize(_renderer, &logicalWidth, &logicalHeight);
  float screenScale = logicalHeight > 0 ? static_cast<float>(outputHeight) / static_cast<float>(logicalHeight) : 1.0f;
  // Small pictures, up to 65536 pixels, and screens close to full size are not worth the extra
  // scaling. At scale 0.5, a 1080 x 2340 picture is kept as 540 x 1170.
  if (screenScale < 0.95f && surface->w * surface->h > 256 * 256) {
    int width = std::max(1, static_cast<int>(std::ceil(surface->w * screenScale)));
    int height = std::max(1, static_cast<int>(std::ceil(surface->h * screenScale)));
    // The stretch needs two 32-bit surfaces of the same format, so the picture is converted first.
    // If a step fails, the full-size picture is used.
    SDL_Surface* source = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* smaller = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (source != nullptr && smaller != nullptr && SDL_SoftStretchLinear(source, nullptr, smaller, nullptr) == 0) {
      SDL_FreeSurface(surface);
      surface = smaller;
      // Ownership has passed to surface, so the cleanup below must not free it as well.
      smaller = nullptr;
      // Taken from the rounded width, not from the screen's scale: 1001 pixels at 0.5 become 501,
      // so the factor is 501 / 1001. DrawImage uses it to find sheet rectangles in the smaller
      // texture.
      loaded.scale = static_cast<float>(width) / static_cast<float>(source->w);
    }
    if (source != nullptr) SDL_FreeSurface(source);
    if (smaller != nullptr) SDL_FreeSurface(smaller);
  }
  loaded.texture = SDL_CreateTextureFromSurface(_renderer, surface);
  SDL_FreeSurface(surface);
  if (loaded.texture != nullptr) SDL_SetTextureBlendMode(loaded.texture, SDL_BLENDMODE_BLEND);
  _textures.emplace(file, loaded);
  return loaded;
}

TTF_Font* UiRenderer::Font(const std::string& file, int pointSize, int outlinePixels, const std::string& script,
                           int alignment) {
  // Outline, script and alignment are settings on the opened font itself, so each combination gets
  // its own; changing a shared one would alter the other texts that use it.
  auto key = std::make_tuple(file, pointSize, outlinePixels, script, alignment);
  auto it = _fontCache.find(key);
  if (it != _fontCache.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pointSize);
  if (font == nullptr) {
    // The cache is by size and style as well, so the same missing file can come here many times;
    // the warning is given once a file.
    if (!_reportedMissing[file]) engine::EngineLog::Warning("Cannot open the font " + file + ": " + TTF_GetError());
    _reportedMissing[file] = true;
  } else {
    if (outlinePixels > 0) TTF_SetFontOutline(font, outlinePixels);
    // Devanagari needs its script for conjuncts and vowel signs to be shaped, not drawn glyph by glyph.
    if (!script.empty()) TTF_SetFontScriptName(font, script.c_str());
    TTF_SetFontWrappedAlign(font, alignment == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_CENTER);
  }
  _fontCache.emplace(key, font);
  return font;
}

}  // namespace desktop
