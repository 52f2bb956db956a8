/*
 * Holds what a label's text is drawn with: font data fixed at construction, and three string-keyed
 * tables of floats, colours and keywords that can change afterwards. Setters fill the tables, and
 * lookups report a missing entry through a fallback, an empty optional or false instead of
 * throwing. Clone copies both parts into a new object, so later setter calls on one leave the
 * other as it was.
 */
#pragma once
// How a label's text is drawn: the font file, its size, and the material's named properties
// ("_OutlineWidth", "_OutlineColor", "_FaceDilate") and keywords ("OUTLINE_ON"). A label that changes its
// material for itself works on a Clone, so labels sharing the loaded material keep theirs.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/scene/Math.h"

namespace engine {

class FontMaterial : public Asset {
 public:
  static constexpr AssetType ASSET_TYPE = AssetType::FontMaterial;
  static constexpr std::string_view OUTLINE_WIDTH = "_OutlineWidth";
  static constexpr std::string_view OUTLINE_COLOR = "_OutlineColor";
  static constexpr std::string_view FACE_DILATE = "_FaceDilate";
  static constexpr std::string_view OUTLINE_KEYWORD = "OUTLINE_ON";

  FontMaterial(std::string address, std::string name, std::filesystem::path fontFile, int fontSize,
               std::string shaderName)
      : Asset(std::move(address), ASSET_TYPE),
        _name(std::move(name)),
        _fontFile(std::move(fontFile)),
        _fontSize(fontSize),
        _shaderName(std::move(shaderName)) {}

  const std::string& Name() const { return _name; }
  const std::filesystem::path& FontFile() const { return _fontFile; }
  int FontSize() const { return _fontSize; }
  const std::string& ShaderName() const { return _shaderName; }

  bool HasFloat(std::string_view property) const { return _floats.find(property) != _floats.end(); }
  // `fallback` comes back only when the property was never set; a stored 0 is returned as 0, so
  // HasFloat is the way to tell the two apart.
  float GetFloat(std::string_view property, float fallback = 0) const {
    auto found = _floats.find(property);
    return found == _floats.end() ? fallback : found->second;
  }
  void SetFloat(std::string_view property, float value) { _floats[std::string(property)] = value; }

  bool HasColor(std::string_view property) const { return _colors.find(property) != _colors.end(); }
  std::optional<Color> GetColor(std::string_view property) const {
    auto found = _colors.find(property);
    if (found == _colors.end()) return std::nullopt;
    return found->second;
  }
  void SetColor(std::string_view property, Color value) { _colors[std::string(property)] = value; }

  bool IsKeywordEnabled(std::string_view keyword) const { return _keywords.find(keyword) != _keywords.end(); }
  // Keywords form a set, so enabling one twice has no further effect and a single DisableKeyword
  // turns it off.
  void EnableKeyword(std::string_view keyword) { _keywords.emplace(keyword); }
  void DisableKeyword(std::string_view keyword) {
    if (auto found = _keywords.find(keyword); found != _keywords.end()) _keywords.erase(found);
  }

  // An independent copy with the same properties.
  std::shared_ptr<FontMaterial> Clone() const {
    // The constructor takes only the fixed data, so each table is copied by hand; a table added to
    // the class must be copied here too, or clones lose it. The clone keeps the same address.
    auto copy = std::make_shared<FontMaterial>(Address(), _name, _fontFile, _fontSize, _shaderName);
    copy->_floats = _floats;
    copy->_colors = _colors;
    copy->_keywords = _keywords;
    return copy;
  }

 private:
  std::string _name;
  std::filesystem::path _fontFile;
  int _fontSize;
  std::string _shaderName;
  // std::less<> lets the lookups search by string_view directly; with the default comparator, find
  // would not accept one.
  std::map<std::string, float, std::less<>> _floats;
  std::map<std::string, Color, std::less<>> _colors;
  std::set<std::string, std::less<>> _keywords;
};

}  // namespace engine
