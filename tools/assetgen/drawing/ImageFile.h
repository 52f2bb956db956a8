#pragma once
// Writes canvases as picture files through SDL surfaces. Both throw std::runtime_error with SDL's
// message when the file cannot be written.

#include <filesystem>

#include "tools/assetgen/drawing/Canvas.h"

namespace content::generator {

void SavePng(const Canvas& canvas, const std::filesystem::path& path);
// The picture is flattened onto opaque black first: JPEG has no transparency.
void SaveJpeg(const Canvas& canvas, const std::filesystem::path& path, int quality);

}  // namespace content::generator
