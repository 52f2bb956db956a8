#include "content/config/RemoteConfigDefaults.h"

#include <filesystem>

namespace content {

std::string RemoteConfigDefaultsPath() {
  // The build compiles sources by absolute path, so this file's own location finds its JSON sibling
  // without any install step.
  return (std::filesystem::path(__FILE__).parent_path() / "remote-config-defaults.json").string();
}

}  // namespace content
