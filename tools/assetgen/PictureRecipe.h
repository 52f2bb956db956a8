#pragma once
// One picture the generator writes: its catalogue address, its file in the asset folder, and how to
// draw it. Recipes are independent of each other, so they are drawn in parallel.

#include <functional>
#include <string>

#include "tools/assetgen/drawing/Canvas.h"

namespace content::generator {

enum class PictureFormat { Png, Jpeg };

struct PictureRecipe {
  std::string address;
  std::string file;
  std::function<Canvas()> draw;
  PictureFormat format = PictureFormat::Png;
};

}  // namespace content::generator
