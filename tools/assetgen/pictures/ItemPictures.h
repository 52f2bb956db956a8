#pragma once
// The preview picture of each item of the four modes, drawn from its style. Every picture is
// PREVIEW_SIZE pixels square with a transparent background. The shared outline colour keeps the
// families in one look.

#include "tools/assetgen/PictureRecipe.h"
#include "tools/assetgen/drawing/Canvas.h"
#include "tools/assetgen/pictures/ItemStyle.h"

#include <vector>

namespace content::generator {

inline constexpr int PREVIEW_SIZE = 400;
inline constexpr float PREVIEW_MARGIN = 12.0f;
inline constexpr Rgba OUTLINE{26.0f / 255.0f, 20.0f / 255.0f, 38.0f / 255.0f, 1.0f};
inline constexpr float OUTLINE_WIDTH = 6.0f;

// Throws std::invalid_argument for a kind the family does not draw.
Canvas DrawTaser(const ItemStyle& style);
Canvas DrawGun(const ItemStyle& style);
Canvas DrawBomb(const ItemStyle& style);
Canvas DrawHairClipper(const ItemStyle& style);

// The stun gun screen's pictures of a taser, TASER_GAME_PICTURE_SIZE square and laid over each other in
// one frame: the body without arcs, the glow of a discharge, and TASER_ARC_FRAME_COUNT arcs between the
// prongs along different paths, which the screen swaps while the taser zaps.
inline constexpr int TASER_GAME_PICTURE_SIZE = 600;
inline constexpr int TASER_ARC_FRAME_COUNT = 4;
// The arc pictures are drawn at this many times the frame's size, to stay sharp when shown large.
inline constexpr int TASER_ARC_RESOLUTION = 2;
Canvas DrawTaserGameBody(const ItemStyle& style);
Canvas DrawTaserGameGlow(const ItemStyle& style);
Canvas DrawTaserGameArc(const ItemStyle& style, int frame);
// The stun gun screen's backdrop, half the screen's size.
Canvas DrawTaserBackdrop();
// "Assets/Sprites/Gameplay/StunGun/StunGun_Backdrop.png", and for each taser
// "Assets/Sprites/Gameplay/StunGun/StunGun_{n}_Body.png", "..._Glow.png" and "..._Arc{k}.png".
std::vector<PictureRecipe> TaserGamePictureRecipes(const std::vector<ItemStyle>& tasers);

// The gun screen's picture of a gun, drawn as its list picture is but at the size the screen shows it
// (the guns are some 740 to 880 units wide on the 1080-wide canvas).
inline constexpr int GUN_GAME_PICTURE_SIZE = 880;
Canvas DrawGunGamePicture(const ItemStyle& style);
// "Assets/Sprites/Gameplay/Gun/Gun_{n}.png" for each gun.
std::vector<PictureRecipe> GunGamePictureRecipes(const std::vector<ItemStyle>& guns);

// A lightning-bolt emblem, used on tasers and on the stun gun tiles.
Shape BoltEmblem(Vec center, float height);

}  // namespace content::generator

namespace content::generator {

// The picture of item `style` of mode `mode` (0..3 in ModeType order).
Canvas DrawItem(int mode, const ItemStyle& style);

}  // namespace content::generator
