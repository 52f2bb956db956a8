#pragma once
// What the catalogue hands out: plain data that a renderer or a sound backend can use later (file paths,
// sizes, named parts), never decoded pictures or sound. Each kind of asset derives from Asset.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

enum class AssetType {
  Sound,         // a sound clip file
  Image,         // a single picture, loaded as a Sprite
  SpriteAtlas,   // named sprites, each its own file or a rectangle of a shared sheet
  FontMaterial,  // a font file with its size and material properties
  Video,         // a video clip file
  Template,      // a builder of scene objects, registered in code
};

// The type's name as the manifest writes it: "sound", "image", "atlas", "font", "video", "template".
std::string_view AssetTypeName(AssetType type);
std::optional<AssetType> AssetTypeFromName(std::string_view name);

class Asset {
 public:
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
  virtual ~Asset() = default;

  const std::string& Address() const { return _address; }
  AssetType Type() const { return _type; }

 protected:
  Asset(std::string address, AssetType type) : _address(std::move(address)), _type(type) {}

 private:
  std::string _address;
  AssetType _type;
};

// The catalogue type of an asset class (Sprite -> Image...); none for Asset itself, which takes any type.
template <typename T>
constexpr std::optional<AssetType> AssetTypeOf() {
  if constexpr (std::is_same_v<T, Asset>) {
    return std::nullopt;
  } else {
    return T::ASSET_TYPE;
  }
}

}  // namespace engine
