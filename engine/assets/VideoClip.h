#pragma once
// A video to play (the bomb's explosion): its file and, when the manifest gives them, length and size.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class VideoClip : public Asset {
 public:
  static constexpr AssetType ASSET_TYPE = AssetType::Video;

  VideoClip(std::string address, std::string name, std::filesystem::path file, std::optional<double> lengthSeconds,
            int width, int height)
      : Asset(std::move(address), ASSET_TYPE),
        _name(std::move(name)),
        _file(std::move(file)),
        _length(lengthSeconds),
        _width(width),
        _height(height) {}

  const std::string& Name() const { return _name; }
  const std::filesystem::path& FilePath() const { return _file; }
  const std::optional<double>& LengthSeconds() const { return _length; }
  int Width() const { return _width; }  // 0 when not known
  int Height() const { return _height; }

 private:
  std::string _name;
  std::filesystem::path _file;
  std::optional<double> _length;
  int _width;
  int _height;
};

}  // namespace engine
