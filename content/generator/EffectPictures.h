#pragma once
// Effect pictures: the muzzle flares of the ten guns, the taser's spark and lightning, the white flash,
// the broken-screen crack overlay, and the frames of the bomb explosion clip.

#include <vector>

#include "content/generator/AssetData.h"
#include "content/generator/Canvas.h"
#include "content/generator/PictureRecipe.h"

namespace content::generator {

inline constexpr int EXPLOSION_FRAME_SIZE = 480;
inline constexpr int EXPLOSION_FRAME_COUNT = 30;
inline constexpr int EXPLOSION_FPS = 20;

std::vector<PictureRecipe> EffectPictureRecipes(const AssetData& data);

// Frame `index` of EXPLOSION_FRAME_COUNT: a flash, a growing fireball, then smoke that fades away.
Canvas DrawExplosionFrame(int index);

}  // namespace content::generator
