#pragma once
// Loading a small record of the save-file library at start: the stored record when it can be used, else a
// fresh one that is saved at once. A damaged file has already been set aside by the library (as
// "<name>.corrupt"); the line logged here says that the service starts afresh.

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/AppStorage.h"

namespace quelmar {

template <typename Record>
Record LoadRecordOrFresh(std::string_view fileName, std::string_view owner) {
  auto& saveFiles = engine::AppStorage::SaveFiles();
  const bool existed = saveFiles.Exists(fileName);
  if (existed) {
    if (auto loaded = saveFiles.LoadAs<Record>(fileName)) return std::move(*loaded);
  }
  Record fresh{};
  if (existed) {
    engine::Log::Error(std::string(owner) + ": \"" + std::string(fileName) +
                       "\" could not be read and was set aside; starting from a fresh record");
  }
  engine::AppStorage::SaveAsync(fileName, fresh);
  return fresh;
}

}  // namespace quelmar
