#pragma once
// Our sound effects, synthesised from noise, oscillators, envelopes and filters: gunshots of several
// kinds, reload and empty clicks, looping taser zaps, looping clipper buzz, bomb beep, tick and
// explosion, and a UI tap. Recipes are picked by name and tuned by the numbers of the asset data.

#include <vector>

#include "content/generator/AssetData.h"

namespace content::generator {

// Samples at SAMPLE_RATE in -1..1. Loops ("zap-loop", "clipper-loop") end where they begin, so they
// repeat without a click. Throws std::invalid_argument for an unknown recipe.
std::vector<float> SynthesizeSound(const SoundRecipe& recipe);

}  // namespace content::generator
