/*
 * Converts pictures between straight and premultiplied alpha, finds their opaque parts and makes
 * smaller copies. Colours are multiplied by alpha on the way in and divided by it on the way out,
 * with rounding both ways, so a round trip can shift a translucent colour slightly. Opacity is not
 * worked out by the conversions or the scaling; CheckOpaque has to be called once the pixels are
 * final.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace render {

Bitmap Bitmap::FromStraight(const std::uint8_t* rgba, int width, int height) {
  Bitmap bitmap(width, height);
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::uint8_t* out = bitmap.pixels.data();
  for (std::size_t i = 0; i < count; ++i, rgba += 4, out += 4) {
    const unsigned a = rgba[3];
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
    out[0] = static_cast<std::uint8_t>((rgba[0] * a + 127) / 255);
    out[1] = static_cast<std::uint8_t>((rgba[1] * a + 127) / 255);
    out[2] = static_cast<std::uint8_t>((rgba[2] * a + 127) / 255);
    out[3] = static_cast<std::uint8_t>(a);
  }
  return bitmap;
}

void Bitmap::CheckOpaque() {
  opaque = !Empty();
  // Looks at the alpha bytes alone and stops at the first that is not 255.
  for (std::size_t i = 3; opaque && i < pixels.size(); i += 4) opaque = pixels[i] == 255;
  opaqueRuns.clear();
  if (opaque || Empty()) return;
  opaqueRuns.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = Row(y);
    PixelRun longest;
    for (int x = 0; x < width;) {
      if (row[x * 4 + 3] != 255) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && row[x * 4 + 3] == 255) ++x;
      // Alphas 255 255 0 255 255 255 give [0, 2) and then [3, 6), which replaces it. Of equal runs
      // the leftmost stays, and a row without any keeps an empty run.
      if (x - start > longest.right - longest.left) longest = {start, x};
    }
    opaqueRuns[static_cast<std::size_t>(y)] = longest;
  }
}

std::vector<std::uint8_t> Bitmap::ToStraight() const {
  std::vector<std::uint8_t> straight(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const unsigned a = pixels[i + 3];
    if (a == 255) {  // most pixels: nothing to divide
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(i), 4,
                  straight.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      // Alpha 0 has no colour to recover and would divide by zero. 100 at alpha 128 becomes 25564
      // / 128 = 199; the limit of 255 catches a colour larger than its alpha.
      straight[i + c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (pixels[i + c] * 255u + a / 2) / a));
    }
    straight[i + 3] = static_cast<std::uint8_t>(a);
  }
  return straight;
}

Bitmap Bitmap::Reduced(int newWidth, int newHeight) const {
  // The size is never enlarged and is at least 1 by 1, so the steps below are 1 or more. An empty
  // source yields transparent pixels.
  newWidth = std::clamp(newWidth, 1, std::max(1, width));
  newHeight = std::clamp(newHeight, 1, std::max(1, height));
  if (newWidth == width && newHeight == height) return *this;
  Bitmap out(newWidth, newHeight);
  if (Empty()) return out;
  const double stepX = static_cast<double>(width) / newWidth;
  const double stepY = static_cast<double>(height) / newHeight;
  std::vector<float> row(static_cast<std::size_t>(width) * 4);
  for (int oy = 0; oy < newHeight; ++oy) {
    // Collapse the source rows this output row covers, weighted by how much of each it covers.
    const double y0 = oy * stepY;
    const double y1 = y0 + stepY;
    std::fill(row.begin(), row.end(), 0.0f);
    for (int sy = static_cast<int>(y0); sy < std::min(height, static_cast<int>(std::ceil(y1))); ++sy) {
      const float weight = static_cast<float>(std::min<double>(y1, sy + 1) - std::max<double>(y0, sy));
      const std::uint8_t* source = Row(sy);
      for (int i = 0; i < width * 4; ++i) row[i] += source[i] * weight;
    }
    std::uint8_t* target = out.Row(oy);
    for (int ox = 0; ox < newWidth; ++ox) {
      const double x0 = ox * stepX;
      const double x1 = x0 + stepX;
      float sum[4] = {0, 0, 0, 0};
      for (int sx = static_cast<int>(x0); sx < std::min(width, static_cast<int>(std::ceil(x1))); ++sx) {
        // Going from 10 columns to 4, the step is 2.5: output column 1 covers 2.5 to 5, taking
        // half of source column 2 and all of 3 and 4.
        const float weight = static_cast<float>(std::min<double>(x1, sx + 1) - std::max<double>(x0, sx));
        for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c] * weight;
      }
      const float area = static_cast<float>(stepX * stepY);
      for (int c = 0; c < 4; ++c) {
        target[ox * 4 + c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[c] / area), 0L, 255L));
      }
    }
  }
  return out;
}

}  // namespace render
