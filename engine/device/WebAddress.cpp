#include "engine/device/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// Characters that end a URL early or change its meaning when it is handed to another program.
bool IsSafeCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code <= 0x20 || code >= 0x7F) return false;
  return c != '"' && c != '\'' && c != '<' && c != '>' && c != '\\' && c != '`';
}

}  // namespace

bool WebAddress::IsValid(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (!std::all_of(url.begin(), url.end(), IsSafeCharacter)) return false;
  const std::size_t hostEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, hostEnd);
  // Credentials before the host ("user@host") are refused: they are how a link hides where it goes.
  if (authority.find('@') != std::string_view::npos) return false;
  const std::size_t portStart = authority.find(':');
  std::string_view host = authority.substr(0, portStart);
  return !host.empty();
}

}  // namespace engine
