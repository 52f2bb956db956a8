#pragma once
// Effect pictures: the muzzle flares of the ten guns, the taser's spark and lightning, the white flash,
// and the broken-screen crack overlay.

#include <vector>

#include "content/generator/AssetData.h"
#include "content/generator/Canvas.h"
#include "content/generator/PictureRecipe.h"

namespace content::generator {

std::vector<PictureRecipe> EffectPictureRecipes(const AssetData& data);

}  // namespace content::generator
