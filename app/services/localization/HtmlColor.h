#pragma once
// Colours written as in HTML, for outline colours that code sets from text.
//
// Accepted, with nothing before or after:
//   "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA"  hexadecimal digits in either case; one digit d stands for dd;
//                                            alpha is opaque when not given
//   a colour name, in any case: red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia,
//   white, silver, grey, gray, black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta
// Anything else (no "#", another number of digits, a non-digit, spaces, an unknown name) is refused.

#include <optional>
#include <string_view>

#include "engine/scene/Math.h"

namespace quelmar {

std::optional<engine::Color> ParseHtmlColor(std::string_view text);

}  // namespace quelmar
