/*
 * Parses hex colours and lightens or darkens them.
 */
#include "tools/assetgen/drawing/Color.h"

#include <stdexcept>
#include <string>

namespace content::generator {

namespace {

// Returns -1 for a character that is not a hex digit, which Hex turns into an exception.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Rgba Rgba::Hex(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) throw std::invalid_argument("bad colour: " + std::string(text));
  if (text[0] != '#') throw std::invalid_argument("bad colour: " + std::string(text));
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // The checked length is odd, so i + 1 stays inside the text. "#ff8000" fills three channels with
  // 1, 128 / 255 and 0, and alpha keeps its default of 1.
  for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) throw std::invalid_argument("bad colour: " + std::string(text));
    channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

Rgba Rgba::Shade(float t) const {
  // The target takes this colour's alpha, so mixing changes the brightness but not the opacity.
  const Rgba target = t >= 0.0f ? WHITE.WithAlpha(a) : BLACK.WithAlpha(a);
  return Mix(*this, target, t >= 0.0f ? t : -t);
}

}  // namespace content::generator
