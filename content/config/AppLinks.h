#pragma once
// The deployment settings of the settings popup, read from app-links.json beside this file: the product
// name, the store listing address (the listing page with the package identifier as the query parameter
// id) and the privacy-policy address.

#include <filesystem>
#include <string>
#include <string_view>

namespace content {

struct AppLinks {
  std::string productName;
  std::string packageId;
  std::string storeListingUrl;
  std::string privacyPolicyUrl;
};

struct AppLinksResult {
  AppLinks links;
  // Empty when the file was read and every value is usable; otherwise why not, and `links` is empty.
  std::string error;
};

class AppLinksConfig {
 public:
  AppLinksConfig() = delete;

  // The path of app-links.json in the source tree.
  static std::filesystem::path DefaultPath();

  // Reads and checks a links file: a JSON object with the non-empty strings "productName", "packageId"
  // (letters, digits, '.' and '_'), "storeListingPage" and "privacyPolicyUrl" (http or https addresses).
  static AppLinksResult Load(const std::filesystem::path& path);
  // The same for the file's text; `path` only names it in the error.
  static AppLinksResult Parse(std::string_view text, const std::filesystem::path& path);

  // The default file's links, read once; a bad file is logged as an error once and gives empty links.
  static const AppLinks& Default();
};

}  // namespace content
