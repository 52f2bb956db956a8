#include "app/services/localization/TextStrokeConfig.h"

#include "app/assets/AddressableLoader.h"
#include "app/services/localization/HtmlColor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

void TextStrokeConfig::OnCreated() {
  if (auto* binding = GetComponent<engine::Localize>()) _title = engine::WeakRef(*binding);
  if (!_title.expired() && !key.empty()) SetStroke();
}

bool TextStrokeConfig::FindLabel() {
  if (auto label = _tmpTitle.lock(); label && !label->IsDestroyed()) return true;
  auto binding = _title.lock();
  if (!binding || binding->IsDestroyed()) {
    auto* found = GetComponent<engine::Localize>();
    if (found == nullptr) return false;
    _title = engine::WeakRef(*found);
    binding = _title.lock();
  }
  auto* label = binding->Object().GetComponent<engine::Label>();
  if (label == nullptr) return false;
  _tmpTitle = engine::WeakRef(*label);
  return true;
}

void TextStrokeConfig::MakeMaterialCopy() {
  auto label = _tmpTitle.lock();
  if (!label) return;
  const std::string& base = label->fontMaterial;
  // A copy of the label's material as loaded, with its own outline and keywords, so that changing the
  // copy's colour does not switch off an outline the material already draws. Before the material is
  // loaded, a copy that stands on it by address.
  if (auto loaded = std::dynamic_pointer_cast<engine::FontMaterial>(AddressableLoader::LoadedAsset(base))) {
    _runtimeMaterial = loaded->Clone();
  } else {
    _runtimeMaterial = std::make_shared<engine::FontMaterial>(base, base + " (Instance)", std::filesystem::path(), 0,
                                                              std::string(STROKE_SHADER_NAME));
  }
  if (_strokeEnabled) {
    ApplyStrokeProperties();
  } else {
    // A copy made only for a colour carries the colour alone.
    _runtimeMaterial->SetColor(engine::FontMaterial::OUTLINE_COLOR, outlineColor);
  }
}

void TextStrokeConfig::ApplyStrokeProperties() {
  _runtimeMaterial->EnableKeyword(engine::FontMaterial::OUTLINE_KEYWORD);
  _runtimeMaterial->SetFloat(engine::FontMaterial::FACE_DILATE, faceDilate);
  _runtimeMaterial->SetFloat(engine::FontMaterial::OUTLINE_WIDTH, outlineThickness);
  _runtimeMaterial->SetColor(engine::FontMaterial::OUTLINE_COLOR, outlineColor);
}

void TextStrokeConfig::SetStroke() {
  if (!FindLabel()) return;
  _strokeEnabled = true;
  MakeMaterialCopy();
  // The label is drawn afresh every frame, so there is no mesh to rebuild or layout to mark here.
  engine::Log::Info("[MATERIAL SHADER] " + _runtimeMaterial->ShaderName());
}

void TextStrokeConfig::SetColorStroke(const std::string& colorText) {
  if (!_runtimeMaterial) {
    if (FindLabel()) MakeMaterialCopy();
    if (!_runtimeMaterial) return;
  }
  const std::optional<engine::Color> color = ParseHtmlColor(colorText);
  if (!color) {
    engine::Log::Warning("Invalid color string: " + colorText);
    return;
  }
  outlineColor = *color;
  _runtimeMaterial->SetColor(engine::FontMaterial::OUTLINE_COLOR, outlineColor);
}

std::shared_ptr<const engine::FontMaterial> TextStrokeConfig::RuntimeMaterial() {
  if (!_runtimeMaterial) return nullptr;
  auto label = _tmpTitle.lock();
  if (!label || label->IsDestroyed()) return nullptr;
  if (_runtimeMaterial->Address() != label->fontMaterial) MakeMaterialCopy();
  return _runtimeMaterial;
}

std::shared_ptr<const engine::FontMaterial> TextStrokeConfig::MaterialOverrideFor(const engine::Label& label) {
  // Asked for every label of every painted frame: the lookup allocates nothing.
  std::shared_ptr<const engine::FontMaterial> material;
  label.Object().FindComponent<TextStrokeConfig>([&](TextStrokeConfig& stroke) {
    if (stroke._tmpTitle.lock().get() != &label) return false;
    material = stroke.RuntimeMaterial();
    return material != nullptr;
  });
  return material;
}

}  // namespace quelmar
