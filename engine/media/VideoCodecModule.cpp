#include "engine/media/VideoCodecModule.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/core/ModuleFile.h"
#include "engine/media/VideoCodec.h"

namespace engine {
namespace {

// Set by the build: the module's own output file.
#ifdef QUELMAR_VIDEO_MODULE_FILE
constexpr const char* BUILT_MODULE = QUELMAR_VIDEO_MODULE_FILE;
#else
constexpr const char* BUILT_MODULE = "";
#endif

}  // namespace

std::string VideoCodecModule::Path() {
  if (const char* path = std::getenv(PATH_VARIABLE); path != nullptr && *path != '\0') return path;
  // The program's own copy when it has one; tests and benchmarks elsewhere use the build's.
  static const std::string beside = BesideProgram(FILE_NAME);
  std::error_code error;
  if (!beside.empty() && std::filesystem::exists(beside, error)) return beside;
  if (*BUILT_MODULE != '\0') return BUILT_MODULE;
  return beside.empty() ? FILE_NAME : beside;
}

const VideoCodecTable* VideoCodecModule::Get(std::string& error) {
  static std::mutex lock;
  // Per path, so pointing the variable elsewhere takes effect; in a normal run there is one entry.
  static std::map<std::string, const VideoCodecTable*> loaded;
  const std::string path = Path();
  std::lock_guard guard(lock);
  if (auto found = loaded.find(path); found != loaded.end()) return found->second;
  auto fail = [&](const std::string& reason) -> const VideoCodecTable* {
    error = "cannot load the video module " + path + ": " + reason;
    return nullptr;
  };
  // Kept loaded until the process ends: pictures it opened may still be alive anywhere, and loading it
  // again for every clip would cost more than the few pages it keeps.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = dlerror();
    return fail(reason != nullptr ? reason : "unknown reason");
  }
  auto entry = reinterpret_cast<VideoCodecEntry>(dlsym(module, VIDEO_CODEC_ENTRY));
  if (entry == nullptr) {
    dlclose(module);
    return fail(std::string("it has no ") + VIDEO_CODEC_ENTRY);
  }
  const VideoCodecTable* table = entry();
  if (table == nullptr || table->version != VIDEO_CODEC_VERSION || table->openPicture == nullptr ||
      table->readAudio == nullptr) {
    dlclose(module);
    return fail("it is of another build (version " + std::to_string(table != nullptr ? table->version : 0) +
                ", this program needs " + std::to_string(VIDEO_CODEC_VERSION) + ")");
  }
  loaded.emplace(path, table);
  return table;
}

}  // namespace engine
