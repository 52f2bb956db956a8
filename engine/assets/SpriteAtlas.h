#pragma once
// A set of sprites found by name (the previews of one mode, the background thumbnails).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"

namespace engine {

class SpriteAtlas : public Asset {
 public:
  static constexpr AssetType ASSET_TYPE = AssetType::SpriteAtlas;

  SpriteAtlas(std::string address, std::vector<std::shared_ptr<Sprite>> sprites)
      : Asset(std::move(address), ASSET_TYPE) {
    for (auto& sprite : sprites) _sprites.emplace(sprite->Name(), std::move(sprite));
  }

  // The sprite of that exact name, or null.
  std::shared_ptr<Sprite> GetSprite(const std::string& name) const {
    auto found = _sprites.find(name);
    return found == _sprites.end() ? nullptr : found->second;
  }
  std::size_t SpriteCount() const { return _sprites.size(); }
  std::vector<std::string> SpriteNames() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : _sprites) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, std::shared_ptr<Sprite>> _sprites;
};

}  // namespace engine
