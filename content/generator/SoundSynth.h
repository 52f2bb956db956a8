#pragma once
// Our sound effects, synthesised from noise, oscillators, resonators, filters and rooms: gunshots of
// several kinds in their places, reload and empty clicks, looping taser zaps, clipper motors, bomb
// beep, tick and explosion, and a UI tap. Recipes are picked by name and tuned by the numbers of the asset data.

#include <vector>

#include "content/generator/AssetData.h"

namespace content::generator {

// Samples at SAMPLE_RATE in -1..1, peaks at most -0.5 dBFS, the same for the same numbers (seeded).
// "zap-loop" ends where it begins, slope included, so it repeats without a click; "clipper-loop" is one
// run of the motor from spin-up to run-down (1.5 to 6 s), played again and again for a loop. Throws
// std::invalid_argument for an unknown recipe.
std::vector<float> SynthesizeSound(const SoundRecipe& recipe);

}  // namespace content::generator
