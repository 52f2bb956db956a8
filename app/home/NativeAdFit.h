#pragma once
// How a screen with a native ad at the bottom sizes its scrolling area: the ad's height is given in screen
// pixels and turned into view units by viewHeight / screenHeight; what remains below the screen's header
// goes to the scroller, divided by the scroller's own scale.

#include <cstdint>
#include <optional>

namespace quelmar {

class NativeAdFit {
 public:
  NativeAdFit() = delete;

  // The layout whose height the bridge is asked for: 2 (medium) for native kind 2, else 0 (small).
  static std::int32_t LayoutFor(std::int32_t nativeKind) { return nativeKind == 2 ? 2 : 0; }

  // (viewHeight - reservedHeight - viewHeight * adHeightPx / screenHeightPx) / horizontalScale, never below
  // 0; none when the screen height or the scale is 0 or any input is not a finite number.
  static std::optional<float> ScrollerHeight(float viewHeight, float reservedHeight, float adHeightPx,
                                             float screenHeightPx, float horizontalScale);
};

}  // namespace quelmar
