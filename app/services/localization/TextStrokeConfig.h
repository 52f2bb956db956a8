#pragma once
// Gives a translated label an outline drawn by its distance-field text material, with a colour that code
// can change ("#0E0045", "white"...; HtmlColor.h lists what is accepted).
//
// The label gets a material of its own, so labels sharing its material keep theirs. That copy is a clone
// of the label's material when it is loaded (its outline and keywords included), else a material that
// stands on it by address (its font, size and shader come from there); it carries the stroke's
// properties: the "OUTLINE_ON" keyword, "_FaceDilate", "_OutlineWidth" and "_OutlineColor". When the
// label's material changes later (its language needs another script), the copy is made again on the new
// material with the same stroke, so the outline follows the language instead of pinning the old font.
// A renderer draws a label with MaterialOverrideFor(label) when it gives one.

#include <memory>
#include <string>

#include "engine/assets/FontMaterial.h"
#include "engine/localization/Localize.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/Label.h"

namespace quelmar {

class TextStrokeConfig : public engine::Component {
 public:
  // The shader of the copies: the text renderer's distance-field shader with an outline.
  static constexpr std::string_view STROKE_SHADER_NAME = "Distance Field";

  // Set in the template.
  engine::Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float faceDilate = 0.0f;
  float outlineThickness = 0.0f;
  // The stroke is set up when the component is created only when this is not empty.
  std::string key;

  // Makes the label's material copy and puts the stroke on it. Without a binding on the object, nothing.
  void SetStroke();
  // Parses `colorText` as an HTML colour and makes it the outline's colour; a text that is no colour is
  // logged as "Invalid color string: <text>" and changes nothing.
  void SetColorStroke(const std::string& colorText);

  // The label's material copy, made again on the label's current material when that changed; null before
  // any stroke was set up or when there is no label.
  std::shared_ptr<const engine::FontMaterial> RuntimeMaterial();
  // The material `label` is to be drawn with when its object carries a stroke, else null.
  static std::shared_ptr<const engine::FontMaterial> MaterialOverrideFor(const engine::Label& label);

 protected:
  void OnCreated() override;

 private:
  // Finds the binding and its label when not yet known; false when there is no label to work on.
  bool FindLabel();
  void MakeMaterialCopy();
  void ApplyStrokeProperties();

  std::weak_ptr<engine::Localize> _title;
  std::weak_ptr<engine::Label> _tmpTitle;
  std::shared_ptr<engine::FontMaterial> _runtimeMaterial;
  bool _strokeEnabled = false;
};

}  // namespace quelmar
