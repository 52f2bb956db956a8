#pragma once
// Our sound effects, synthesised from noise, oscillators, resonators, filters and rooms: gunshots of
// several kinds in their places, reload and empty clicks, looping taser zaps, clipper motors, bomb
// beep, tick and explosion, and a UI tap. Recipes are picked by name and tuned by the numbers of the asset data.

#include <vector>

#include "tools/assetgen/AssetData.h"

namespace content::generator {

// Samples at SAMPLE_RATE in -1..1, peaks at most -0.5 dBFS, the same for the same numbers (seeded).
// "zap-loop" ends where it begins, slope included, so it repeats without a click. Every other clip is a
// one-shot that starts and ends on zero; "clipper-loop" is one run of the motor (1.5 to 6 s) that fades in
// and out over its "overlap" seconds, and its last overlap is the same sound as its first: a loop that
// starts the clip again that long before its end crossfades into it at an even level. Throws
// std::invalid_argument for an unknown recipe.
std::vector<float> SynthesizeSound(const SoundRecipe& recipe);
// Whether the recipe makes a clip that repeats on its own (its end runs on into its start).
bool IsSeamlessLoop(const SoundRecipe& recipe);

}  // namespace content::generator
