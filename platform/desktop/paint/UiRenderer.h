#pragma once
// Paints the scene's UI into a frame buffer with our rasterizer: every UI rectangle back to front (images
// with their sprites, colours, fill amounts, rotation and alpha; labels shaped and wrapped, with the
// outline of their font material), and, through OverlayPainter, the simulated native library's overlays.
// The same code paints the window and headless screenshots, so both show the same pixels.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/scene/Math.h"
#include "engine/ui/UIDrawList.h"
#include "platform/render/Bitmap.h"
#include "platform/render/ImageCache.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/TextRasterizer.h"

namespace engine {
class FontMaterial;
class Image;
class RawImage;
class VideoTexture;
}  // namespace engine

namespace desktop {

// Where a sprite's pixels come from: an image file and, for a sprite inside a sheet, its rectangle.
struct SpriteSource {
  std::string file;
  std::optional<render::PixelRect> rect;
};

// What a font material asks for.
struct FontSource {
  std::string file;
  int pointSize = 64;
  float outlineWidth = 0.0f;  // 0..1 of the point size, as the material's "_OutlineWidth"
  engine::Color outlineColor{0, 0, 0, 1};
  std::string script;  // ISO 15924 code for shaping, e.g. "Deva"; empty for the default
};

class UiRenderer {
 public:
  using SpriteResolver = std::function<std::optional<SpriteSource>(const std::string& spriteOrAddress)>;
  using FontResolver = std::function<std::optional<FontSource>(const std::string& materialAddress)>;
  // The window's pictures: decoded in the background, a budget of 6 MiB. In a 450 x 975 window the
  // busiest list needs 4.6 MiB with its background, and home's tiles (0.6 MiB more) stay for the way back.
  static constexpr std::size_t WINDOW_IMAGE_BUDGET = 6u << 20;

  // `images` null: pictures are decoded at once into a cache of this painter's own.
  UiRenderer(render::Bitmap& target, SpriteResolver sprites, FontResolver fonts,
             std::shared_ptr<render::ImageCache> images = nullptr);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Paints into another frame buffer from now on (the window was resized).
  void SetTarget(render::Bitmap& target);
  render::Bitmap& Target() { return *_target; }

  // Clears to the backdrop and draws the elements. Canvas units map onto the frame buffer's width.
  void DrawScene(const std::vector<engine::UIElement>& elements, float canvasWidth, float canvasHeight);
  // Repaints only `region` (canvas units): the backdrop and the elements that reach into it, clipped to
  // it. The clip stays set for overlays drawn next; EndRegion lifts it. `over`: the elements go over what
  // the region holds (the rest of a list whose lower part is there already), with no backdrop.
  void DrawRegion(std::span<const engine::UIElement> elements, const engine::Rect& region, float canvasWidth,
                  float canvasHeight, bool over = false);
  void EndRegion();
  // Ends a frame painted by regions: the pictures of every visible element count as in use (those outside
  // the regions too), and the picture cache is swept.
  void EndRegions(const std::vector<engine::UIElement>& elements);
  // A canvas rectangle in frame-buffer pixels, widened to whole pixels.
  render::PixelRect ToPixels(const engine::Rect& rect) const;
  // A filled rectangle in canvas units (origin bottom-left), for overlays.
  void FillCanvasRect(const engine::Rect& rect, engine::Color color);
  // Filled rectangles drawn in order, as FillCanvasRect one after another (a frame of rings is drawn
  // faster so).
  void FillCanvasRects(std::span<const engine::Rect> rects, std::span<const engine::Color> colors);
  // `stroke`, when given, replaces the material's outline (a label's own material copy). A minFontSize
  // below fontSize lets text that does not fit `rect` shrink down to it.
  void DrawText(std::string_view text, const engine::Rect& rect, std::string_view fontMaterial, float fontSize,
                engine::Color color, float alpha, int alignment = 1, const engine::FontMaterial* stroke = nullptr,
                float minFontSize = 0.0f);
  // Pictures and rendered texts held.
  std::size_t CachedTextureCount() const { return _images->Count() + _texts.size(); }
  render::ImageCache& Images() { return *_images; }

 private:
  // A rendered text's key; looked up through a view of it, so a text drawn again allocates nothing.
  template <typename Text>
  struct TextKeyOf {
    Text text;
    Text material;
    int size;
    std::uint32_t color;
    int alignment;
    int outline;
    std::uint32_t outlineColor;
    auto View() const {
      return std::make_tuple(std::string_view(text), std::string_view(material), size, color, alignment, outline,
                             outlineColor);
    }
  };
  using TextKey = TextKeyOf<std::string>;
  using TextKeyView = TextKeyOf<std::string_view>;
  struct TextKeyLess {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return a.View() < b.View();
    }
  };
  // A sprite asset's source, with what it was made from (an asset's address may be reused).
  struct AssetSource {
    std::filesystem::path file;
    std::optional<engine::PixelRect> rect;
    SpriteSource source;
  };
  // Lines broken greedily at `wrap` break the same at any width from the widest of them up to `wrap`, so
  // a label whose width pulses reuses its text.
  struct TextEntry {
    render::Bitmap bitmap;
    std::uint64_t lastUsedFrame = 0;
    int wrap = 0;
    int widest = 0;
  };
  // Video pictures: what the renderer knows of each video texture's newest frame, looked at when its
  // version changes and let go when the video texture is gone. An opaque frame is drawn from the
  // texture's pixels (lent to `bitmap` while it is drawn); any other is kept premultiplied in `bitmap`.
  struct StreamedFrame {
    std::weak_ptr<const engine::VideoTexture> source;
    render::Bitmap bitmap;
    std::uint64_t version = 0;
    bool opaque = false;
  };

  void DrawElement(const engine::UIElement& element);
  void DrawImage(const engine::UIElement& element, const engine::Image& image);
  void DrawRawImage(const engine::UIElement& element, const engine::RawImage& image);
  render::FloatRect ToScreen(const engine::Rect& rect) const;
  void EvictOldTexts();
  void BeginFrame(float canvasWidth, float canvasHeight);
  void DrawElements(std::span<const engine::UIElement> elements, const engine::Rect* region, bool over = false);
  // The index of the last element that hides everything below it inside `area` (an opaque picture or
  // colour covering it), or 0 when none does; the backdrop is needed only then.
  std::size_t FirstShown(std::span<const engine::UIElement> elements, const render::PixelRect& area, bool& covered);
  // Where the image's pixels come from (null: it has no sprite, or its sprite is unknown); resolved
  // once per sprite, so a frame's lookups allocate nothing.
  const SpriteSource* SourceOf(const engine::Image& image);
  const FontSource* FontOf(std::string_view material);
  // The part of the picture that is drawn (its sheet rectangle in the bitmap's pixels); fits `target` to
  // the picture's shape when the image keeps its aspect.
  static render::FloatRect Place(const engine::Image& image, const SpriteSource& source,
                                 const render::ImageCache::Picture& picture, render::FloatRect& target);
  // The pixels the element's picture replaces wholly inside the clip, into `out`; false when fewer than
  // `atLeast`.
  bool CoverOf(const engine::UIElement& element, long atLeast, render::Cover& out);
  void SetClip(const engine::Rect* rect);
  void ReportMissing(const std::string& what, const std::string& reason);

  render::Bitmap* _target;
  std::unique_ptr<render::Rasterizer> _raster;
  SpriteResolver _sprites;
  FontResolver _fonts;
  std::shared_ptr<render::ImageCache> _images;
  render::TextRasterizer _textRasterizer;
  float _canvasHeight = 2340.0f;
  float _scale = 1.0f;
  std::optional<engine::Rect> _region;
  std::uint64_t _frame = 0;
  std::map<TextKey, TextEntry, TextKeyLess> _texts;
  std::map<std::string, std::optional<SpriteSource>, std::less<>> _namedSources;
  std::map<const engine::Sprite*, AssetSource> _assetSources;
  std::map<std::string, std::optional<FontSource>, std::less<>> _fontSources;
  std::map<std::string, bool> _reportedMissing;
  std::map<const engine::VideoTexture*, StreamedFrame> _streamed;
  render::Cover _cover;
  std::vector<render::FloatRect> _fillRects;
  std::vector<render::Rgba> _fillColors;
};

}  // namespace desktop
