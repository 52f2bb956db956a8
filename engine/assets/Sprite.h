#pragma once
// A picture to draw: a whole image file, or a rectangle of a sheet. Sizes are in pixels; 0 when not known.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Sprite : public Asset {
 public:
  static constexpr AssetType ASSET_TYPE = AssetType::Image;

  Sprite(std::string address, std::string name, std::filesystem::path file, std::optional<PixelRect> rect, int width,
         int height)
      : Asset(std::move(address), ASSET_TYPE),
        _name(std::move(name)),
        _file(std::move(file)),
        _rect(rect),
        _width(rect ? rect->width : width),
        _height(rect ? rect->height : height) {}

  // The sprite's own name (inside an atlas) or the file's stem (a single image).
  const std::string& Name() const { return _name; }
  const std::filesystem::path& FilePath() const { return _file; }
  // The part of the file this sprite shows; none for the whole picture.
  const std::optional<PixelRect>& Rect() const { return _rect; }
  int Width() const { return _width; }
  int Height() const { return _height; }

 private:
  std::string _name;
  std::filesystem::path _file;
  std::optional<PixelRect> _rect;
  int _width;
  int _height;
};

}  // namespace engine
