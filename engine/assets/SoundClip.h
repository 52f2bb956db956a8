#pragma once
// A sound to play: its file and, when the manifest gives it, its length.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class SoundClip : public Asset {
 public:
  static constexpr AssetType ASSET_TYPE = AssetType::Sound;

  SoundClip(std::string address, std::string name, std::filesystem::path file, std::optional<double> lengthSeconds)
      : Asset(std::move(address), ASSET_TYPE), _name(std::move(name)), _file(std::move(file)), _length(lengthSeconds) {}

  const std::string& Name() const { return _name; }
  const std::filesystem::path& FilePath() const { return _file; }
  const std::optional<double>& LengthSeconds() const { return _length; }

 private:
  std::string _name;
  std::filesystem::path _file;
  std::optional<double> _length;
};

}  // namespace engine
