#pragma once
// What the device layer accepts as a web address to open: http or https, a host, and no characters that
// a browser or a shell could read as something else.

#include <string_view>

namespace engine {

class WebAddress {
 public:
  WebAddress() = delete;

  // True for "http://host..." or "https://host..." (scheme in any case) made only of visible ASCII
  // characters, with a non-empty host. Control characters, spaces, quotes and angle brackets are refused.
  static bool IsValid(std::string_view url);
};

}  // namespace engine
