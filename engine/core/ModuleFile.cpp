/*
 * Picks a module's path: the environment variable first, then the program's own folder, then the
 * bare name.
 */
#include "engine/core/ModuleFile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

std::string BesideProgram(const char* fileName) {
  std::error_code error;
  // Linux's link to the running executable, so the folder found does not depend on the current
  // directory.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (program.parent_path() / fileName).string();
}

std::string ModuleFile(const char* variable, const char* fileName) {
  if (const char* path = std::getenv(variable); path != nullptr && *path != '\0') return path;
  std::string beside = BesideProgram(fileName);
  return beside.empty() ? fileName : beside;
}

}  // namespace engine
