#pragma once
// Packs named pictures into one sheet, row by row in the order given, and remembers where each went.

#include <string>
#include <vector>

#include "tools/assetgen/drawing/Canvas.h"

namespace content::generator {

struct PackedSprite {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct AtlasSheet {
  Canvas sheet{1, 1};
  std::vector<PackedSprite> sprites;
};

struct NamedPicture {
  std::string name;
  Canvas picture;
};

// Rows no wider than `maxWidth`; `padding` transparent pixels keep neighbours from bleeding into each
// other when a sprite is drawn filtered.
AtlasSheet PackAtlas(const std::vector<NamedPicture>& pictures, int maxWidth = 2048, int padding = 2);

}  // namespace content::generator
