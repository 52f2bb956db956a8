/*
 * Checks the text of a pixel size or a local time and turns it into a value. On failure the result
 * is empty and `problem` holds a phrase that the caller puts after the option's name; on success
 * `problem` is left untouched.
 */
#include "platform/desktop/program/DeviceArguments.h"

#include <charconv>

#include "engine/device/LocalClock.h"

namespace desktop {
namespace {

// A side: digits only (no sign, no spaces), 1 to MAX_PIXEL_SIDE.
std::optional<int> ParseSide(const std::string& text, std::size_t begin, std::size_t end) {
  // Nine digits give at most 999999999, which fits an int, so the conversion below cannot overflow
  // and its result needs no check.
  if (begin >= end || end - begin > 9) return std::nullopt;
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  int value = 0;
  std::from_chars(text.data() + begin, text.data() + end, value);
  return value;
}

}  // namespace

std::optional<PixelSize> ParsePixelSize(const std::string& text, std::string& problem) {
  // Splits at the first 'x': "1x2x3" leaves "2x3" as the height, which fails on its second
  // character.
  auto cross = text.find('x');
  std::optional<int> width = cross == std::string::npos ? std::nullopt : ParseSide(text, 0, cross);
  std::optional<int> height = cross == std::string::npos ? std::nullopt : ParseSide(text, cross + 1, text.size());
  if (!width || !height) {
    problem = "takes a size WIDTHxHEIGHT in pixels such as 1080x1920, not '" + text + "'";
    return std::nullopt;
  }
  // ParseSide lets 0 and large numbers through, so "0x600" gets this message about the range
  // instead of the one about the form.
  if (*width < 1 || *height < 1 || *width > MAX_PIXEL_SIDE || *height > MAX_PIXEL_SIDE) {
    problem = "takes sides from 1 to " + std::to_string(MAX_PIXEL_SIDE) + " pixels, not '" + text + "'";
    return std::nullopt;
  }
  return PixelSize{*width, *height};
}

std::optional<std::int64_t> ParseLocalTime(const std::string& text, std::string& problem) {
  auto ticks = engine::LocalClock::Parse(text);
  if (!ticks)
    problem = "takes a real local date and time YYYY-MM-DDTHH:MM:SS such as 2026-03-02T10:00:00, not '" + text + "'";
  return ticks;
}

}  // namespace desktop
