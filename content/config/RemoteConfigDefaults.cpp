#include "content/config/RemoteConfigDefaults.h"

#include <filesystem>

namespace content {

std::string RemoteConfigDefaultsPath() {
  // The build gives the source folder of the content, so no install step is needed.
  return ((std::filesystem::path(QUELMAR_CONTENT_SOURCE_DIR) / "config") / "remote-config-defaults.json").string();
}

}  // namespace content
