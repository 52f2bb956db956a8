#pragma once
// Effect pictures: the muzzle flares of the ten guns, the taser's spark and lightning, the white flash,
// and the broken-screen crack overlay.

#include <vector>

#include "tools/assetgen/AssetData.h"
#include "tools/assetgen/PictureRecipe.h"
#include "tools/assetgen/drawing/Canvas.h"

namespace content::generator {

std::vector<PictureRecipe> EffectPictureRecipes(const AssetData& data);

}  // namespace content::generator
