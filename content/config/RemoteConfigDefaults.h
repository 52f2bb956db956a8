#pragma once
// Where the documented remote-configuration defaults of the simulated native library live.

#include <string>

namespace content {

// The path of remote-config-defaults.json in the source tree (beside this file).
std::string RemoteConfigDefaultsPath();

}  // namespace content
