// Fuzzes "app-links.json" (the store page, the privacy policy and the package id the app opens and
// shares): a file is refused with a reason naming it, or gives non-empty links that are web addresses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/config/AppLinks.h"
#include "engine/device/WebAddress.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* TARGET = "fuzz_app_links";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const content::AppLinksResult result = content::AppLinksConfig::Parse(text, "app-links.json");
  if (!result.error.empty()) {
    Check(result.error.find("app-links.json") != std::string::npos, TARGET, "the error does not name the file");
    return 0;
  }
  const content::AppLinks& links = result.links;
  Check(!links.productName.empty() && !links.packageId.empty(), TARGET, "an empty name or package id");
  Check(engine::WebAddress::IsValid(links.storeListingUrl), TARGET, "the store page is not a web address");
  Check(engine::WebAddress::IsValid(links.privacyPolicyUrl), TARGET, "the privacy policy is not a web address");
  Check(links.storeListingUrl.find("id=" + links.packageId) != std::string::npos, TARGET,
        "the store page does not name the package");
  return 0;
}
