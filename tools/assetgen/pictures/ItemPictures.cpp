/*
 * Sends an item's style to the drawing function for its mode, 0 to 3; another number throws, so a
 * new mode needs a case here.
 */
#include "tools/assetgen/pictures/ItemPictures.h"

#include <stdexcept>
#include <string>

namespace content::generator {

Canvas DrawItem(int mode, const ItemStyle& style) {
  switch (mode) {
    case 0:
      return DrawTaser(style);
    case 1:
      return DrawGun(style);
    case 2:
      return DrawBomb(style);
    case 3:
      return DrawHairClipper(style);
    default:
      throw std::invalid_argument("no mode " + std::to_string(mode));
  }
}

}  // namespace content::generator
