/*
 * Turns a small JSON settings file into checked links, or into an error text with empty links.
 * Load reads the whole file and hands its text to Parse, which checks nesting depth, syntax, the
 * four strings and then their form, stopping at the first failure. Default keeps the result of one
 * such load for the whole process, so a later edit to the file is not seen until the next start.
 */
#include "content/config/AppLinks.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/device/WebAddress.h"

namespace content {
namespace {

bool IsPackageId(const std::string& id) {
  // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be. The
  // characters allowed here need no escaping in a query string, and Parse relies on that when it
  // appends the id.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_';
  });
}

AppLinksResult Failure(const std::filesystem::path& path, const std::string& reason) {
  return AppLinksResult{AppLinks{}, std::string("'") + path.string() + "': " + reason};
}

}  // namespace

std::filesystem::path AppLinksConfig::DefaultPath() {
  // The build gives the source folder of the content, so no install step is needed.
  return (std::filesystem::path(QUELMAR_CONTENT_SOURCE_DIR) / "config") / "app-links.json";
}

AppLinksResult AppLinksConfig::Load(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) return Failure(path, "cannot be read");
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path);
}

AppLinksResult AppLinksConfig::Parse(std::string_view text, const std::filesystem::path& path) {
  if (!engine::JsonDepthWithin(text)) return Failure(path, "is " + engine::JsonTooDeepText());
  // The false turns exceptions off, so bad text comes back as a discarded value, tested next.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) return Failure(path, "is not JSON");
  if (!document.is_object()) return Failure(path, "is not a JSON object");

  AppLinks links;
  for (auto [key, slot] : {std::pair{"productName", &links.productName}, std::pair{"packageId", &links.packageId},
                           std::pair{"storeListingPage", &links.storeListingUrl},
                           std::pair{"privacyPolicyUrl", &links.privacyPolicyUrl}}) {
    auto found = document.find(key);
    if (found == document.end() || !found->is_string() || found->get<std::string>().empty()) {
      return Failure(path, std::string("\"") + key + "\" must be a non-empty string");
    }
    *slot = found->get<std::string>();
  }
  if (!IsPackageId(links.packageId)) {
    return Failure(path, "\"packageId\" may hold only letters, digits, '.' and '_'");
  }
  if (!engine::WebAddress::IsValid(links.storeListingUrl)) {
    return Failure(path, "\"storeListingPage\" is not an http or https address");
  }
  if (!engine::WebAddress::IsValid(links.privacyPolicyUrl)) {
    return Failure(path, "\"privacyPolicyUrl\" is not an http or https address");
  }
  // A page that already has a query, say one ending in "?hl=en", gets "&id=" added; one without
  // gets "?id=".
  const char separator = links.storeListingUrl.find('?') == std::string::npos ? '?' : '&';
  links.storeListingUrl += std::string(1, separator) + "id=" + links.packageId;
  return AppLinksResult{std::move(links), {}};
}

const AppLinks& AppLinksConfig::Default() {
  static const AppLinks links = [] {
    AppLinksResult result = Load(DefaultPath());
    if (!result.error.empty()) engine::EngineLog::Error("[AppLinks] " + result.error);
    return result.links;
  }();
  return links;
}

}  // namespace content
