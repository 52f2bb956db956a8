#pragma once
// Small recurring pieces of the item pictures: electric arcs, seven-segment timer digits, screws and
// grip ridges.

#include <string_view>

#include "tools/assetgen/drawing/Canvas.h"
#include "tools/assetgen/drawing/Random.h"

namespace content::generator {

// A jagged glowing arc from `from` to `to`; the same seed draws the same arc.
void DrawLightning(Canvas& canvas, Vec from, Vec to, std::uint64_t seed, Rgba glow, float thickness, int branches = 2);

// Digits, ':' and '-' of a digital timer inside `box`; unlit segments are drawn faintly in `off`.
void DrawSevenSegment(Canvas& canvas, std::string_view text, const Box& box, Rgba on, Rgba off);

void DrawScrew(Canvas& canvas, Vec center, float radius, Rgba metal);

// Horizontal grooves across `area`, clipped to `clip`.
void DrawRidges(Canvas& canvas, const Shape& clip, const Box& area, int count, Rgba color, float opacity = 0.45f);

}  // namespace content::generator
