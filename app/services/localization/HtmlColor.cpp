/*
 * Turns a colour written as text into an engine colour, or into nullopt when the text is not
 * understood. The first character decides the path: text after a "#" goes through the digit
 * parser, anything else is looked up in a fixed table of names. Both paths work in 0 to 255
 * channel values and scale them to 0 to 1 at the end.
 */
#include "app/services/localization/HtmlColor.h"

#include <array>
#include <cstdint>
#include <string>

namespace quelmar {
namespace {

struct NamedColor {
  std::string_view name;
  std::uint8_t r, g, b;
};

// Names must be lowercase, because the comparison folds only the caller's text. The array size
// must grow with the list, or an extra entry will not compile.
constexpr std::array<NamedColor, 23> NAMED_COLORS = {{
    {"red", 255, 0, 0},           {"cyan", 0, 255, 255},    {"blue", 0, 0, 255},       {"darkblue", 0, 0, 160},
    {"lightblue", 173, 216, 230}, {"purple", 128, 0, 128},  {"yellow", 255, 255, 0},   {"lime", 0, 255, 0},
    {"fuchsia", 255, 0, 255},     {"white", 255, 255, 255}, {"silver", 192, 192, 192}, {"grey", 128, 128, 128},
    {"gray", 128, 128, 128},      {"black", 0, 0, 0},       {"orange", 255, 165, 0},   {"brown", 165, 42, 42},
    {"maroon", 128, 0, 0},        {"green", 0, 128, 0},     {"olive", 128, 128, 0},    {"navy", 0, 0, 128},
    {"teal", 0, 128, 128},        {"aqua", 0, 255, 255},    {"magenta", 255, 0, 255},
}};

// Gives -1 for a character that is not a hexadecimal digit; ParseHex tests for it before using the
// value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

float Channel(int value) { return static_cast<float>(value) / 255.0f; }

std::optional<engine::Color> ParseHex(std::string_view digits) {
  const std::size_t count = digits.size();
  if (count != 3 && count != 4 && count != 6 && count != 8) return std::nullopt;
  const bool shortForm = count <= 4;
  const std::size_t channels = shortForm ? count : count / 2;
  // Alpha starts at 255, so the forms with three channels come out opaque.
  std::array<int, 4> values = {0, 0, 0, 255};
  for (std::size_t channel = 0; channel < channels; ++channel) {
    if (shortForm) {
      const int digit = HexDigit(digits[channel]);
      if (digit < 0) return std::nullopt;
      // Multiplying by 17 doubles the digit, since d * 16 + d = d * 17: "#F80" gives 255, 136, 0.
      values[channel] = digit * 17;
    } else {
      const int high = HexDigit(digits[channel * 2]);
      const int low = HexDigit(digits[channel * 2 + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      values[channel] = high * 16 + low;
    }
  }
  return engine::Color{Channel(values[0]), Channel(values[1]), Channel(values[2]), Channel(values[3])};
}

// Only `a` is folded to lowercase, and only for ASCII letters, so `b` must already be lowercase.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<engine::Color> ParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') return ParseHex(text.substr(1));
  for (const NamedColor& named : NAMED_COLORS) {
    if (EqualsIgnoringCase(text, named.name)) {
      return engine::Color{Channel(named.r), Channel(named.g), Channel(named.b), 1.0f};
    }
  }
  return std::nullopt;
}

}  // namespace quelmar
