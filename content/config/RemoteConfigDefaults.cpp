#include "content/config/RemoteConfigDefaults.h"

#include <filesystem>

namespace content {

std::string RemoteConfigDefaultsPath() {
  // The build names the content folder, so the JSON file is found without any install step.
  return (std::filesystem::path(QUELMAR_CONTENT_SOURCE_DIR) / "config" / "remote-config-defaults.json").string();
}

}  // namespace content
