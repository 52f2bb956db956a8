#pragma once
// The command-line values that shape the simulated device: a size "WxH" in pixels (--window, --screen)
// and a local date and time "YYYY-MM-DDTHH:MM:SS" (--local-time).

#include <cstdint>
#include <optional>
#include <string>

namespace desktop {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

constexpr int MAX_PIXEL_SIDE = 16384;

// Both sides whole numbers from 1 to MAX_PIXEL_SIDE; otherwise `problem` says why.
std::optional<PixelSize> ParsePixelSize(const std::string& text, std::string& problem);
// Local ticks (engine::LocalClock) of a real date and time; otherwise `problem` says why.
std::optional<std::int64_t> ParseLocalTime(const std::string& text, std::string& problem);

}  // namespace desktop
