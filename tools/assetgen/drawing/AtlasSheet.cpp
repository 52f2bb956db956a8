/*
 * Places the pictures from left to right, opens a new row when one would pass maxWidth, then draws
 * them all on a sheet cut to the space used.
 */
#include "tools/assetgen/drawing/AtlasSheet.h"

#include <algorithm>
#include <stdexcept>

namespace content::generator {

AtlasSheet PackAtlas(const std::vector<NamedPicture>& pictures, int maxWidth, int padding) {
  AtlasSheet atlas;
  int x = padding;
  int y = padding;
  int rowHeight = 0;
  int width = 0;
  for (const NamedPicture& named : pictures) {
    const int w = named.picture.Width();
    const int h = named.picture.Height();
    if (w + 2 * padding > maxWidth) throw std::invalid_argument("sprite '" + named.name + "' is wider than its atlas");
    // With the defaults, sprites 1000 wide go to x 2 and 1004; a third would start at 2006 and
    // pass 2048, so it opens a new row.
    if (x + w + padding > maxWidth) {
      x = padding;
      y += rowHeight + padding;
      rowHeight = 0;
    }
    atlas.sprites.push_back({named.name, x, y, w, h});
    x += w + padding;
    rowHeight = std::max(rowHeight, h);
    width = std::max(width, x);
  }
  // The size is known only after placing, hence the second pass for drawing. The floor of 1 covers
  // an empty list, whose width stays 0.
  atlas.sheet = Canvas(std::max(width, 1), std::max(y + rowHeight + padding, 1));
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    atlas.sheet.Draw(pictures[i].picture, static_cast<float>(atlas.sprites[i].x),
                     static_cast<float>(atlas.sprites[i].y));
  }
  return atlas;
}

}  // namespace content::generator
