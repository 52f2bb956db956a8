#pragma once
// Draws the scene's UI with SDL2: every UI rectangle back to front (images with their sprites, colours,
// fill amounts and alpha; labels shaped by SDL2_ttf with the outline of their font material), and the
// simulated native library's overlays on top. The same code draws the window and headless screenshots.

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/scene/Math.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
class FontMaterial;
class Image;
class RawImage;
class VideoTexture;
}

namespace desktop {

// Where a sprite's pixels come from: an image file and, for a sprite inside a sheet, its rectangle.
struct SpriteSource {
  std::string file;
  std::optional<SDL_Rect> rect;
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

  UiRenderer(SDL_Renderer* renderer, SpriteResolver sprites, FontResolver fonts);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Clears to the backdrop and draws the elements. Canvas units map onto the renderer's logical size.
  void DrawScene(const std::vector<engine::UIElement>& elements, float canvasWidth, float canvasHeight);
  // Repaints only `region` (canvas units): the backdrop and the elements that reach into it, clipped to
  // it. The clip stays set for overlays drawn next; EndRegion lifts it.
  void DrawRegion(const std::vector<engine::UIElement>& elements, const engine::Rect& region, float canvasWidth,
                  float canvasHeight);
  void EndRegion();
  // A canvas rectangle in renderer (logical) pixels, widened to whole pixels.
  SDL_Rect ToPixels(const engine::Rect& rect) const;
  // A filled rectangle in canvas units (origin bottom-left), for overlays.
  void FillCanvasRect(const engine::Rect& rect, engine::Color color);
  // `stroke`, when given, replaces the material's outline (a label's own material copy).
  void DrawText(const std::string& text, const engine::Rect& rect, const std::string& fontMaterial, float fontSize,
                engine::Color color, float alpha, int alignment = 1,
                const engine::FontMaterial* stroke = nullptr);
  // Missing files are logged once each.
  std::size_t CachedTextureCount() const { return _textures.size() + _texts.size(); }

 private:
  struct LoadedTexture {
    SDL_Texture* texture = nullptr;
    float scale = 1.0f;  // texture pixels per file pixel (big pictures are kept at the screen's size)
  };
  struct TextKey {
    std::string text;
    std::string material;
    int size;
    std::uint32_t color;
    int alignment;
    int outline;
    std::uint32_t outlineColor;
    auto Tie() const { return std::tie(text, material, size, color, alignment, outline, outlineColor); }
    bool operator<(const TextKey& other) const { return Tie() < other.Tie(); }
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsedFrame = 0;
    bool colourBaked = false;  // outlined text carries its colours in its pixels
  };

  void DrawElement(const engine::UIElement& element);
  void DrawImage(const engine::UIElement& element, const engine::Image& image);
  void DrawRawImage(const engine::UIElement& element, const engine::RawImage& image);
  LoadedTexture Texture(const std::string& file);
  TTF_Font* Font(const std::string& file, int pointSize, int outlinePixels, const std::string& script, int alignment);
  SDL_FRect ToScreen(const engine::Rect& rect) const;
  void EvictOldTexts();
  void BeginFrame(float canvasWidth, float canvasHeight);
  void DrawElements(const std::vector<engine::UIElement>& elements, const engine::Rect* region);
  void SetClip(const engine::Rect* rect);

  SDL_Renderer* _renderer;
  SpriteResolver _sprites;
  FontResolver _fonts;
  float _canvasHeight = 2340.0f;
  float _scale = 1.0f;
  std::optional<engine::Rect> _region;
  std::uint64_t _frame = 0;
  std::map<std::string, LoadedTexture> _textures;
  std::map<std::tuple<std::string, int, int, std::string, int>, TTF_Font*> _fontCache;
  std::map<TextKey, TextTexture> _texts;
  std::map<std::string, bool> _reportedMissing;
  // Video pictures: one streaming texture per video texture, refreshed when its version changes and
  // freed when the video texture is gone.
  struct StreamedTexture {
    std::weak_ptr<const engine::VideoTexture> source;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t version = 0;
  };
  std::map<const engine::VideoTexture*, StreamedTexture> _streamed;
};

}  // namespace desktop
