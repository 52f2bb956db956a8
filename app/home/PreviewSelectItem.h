#pragma once
// One item tile: the item's preview picture on its mode's tile background, and a caption with the mode's
// translated name and the tile's number. A tap publishes ClickToItemEvent. Shared by the item list and the
// in-game item strip, whose rows refill recycled tiles with other records.
//
// While the tile shows a record its object is named "Item{n}", n being the record's DisplayIndex + 1, so
// a script can tap the n-th tile by name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/core/ModeType.h"
#include "app/home/ClickSound.h"
#include "app/home/SelectItemCellData.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/FontMaterial.h"
#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace quelmar {

class PreviewSelectItem : public engine::Component {
 public:
  // The tile's object name for the record at `displayIndex`: "Item" followed by displayIndex + 1.
  static std::string TileName(std::int32_t displayIndex);

  // Set in the template.
  std::weak_ptr<engine::Button> selectItemButton;
  std::weak_ptr<engine::Image> previewBgImage;
  std::weak_ptr<engine::Image> previewImage;
  // Carries the localization binding whose terms follow the record's mode.
  std::weak_ptr<engine::Label> nameText;
  // Optional: the node whose scale is reset on every fill (the button's node when absent).
  std::weak_ptr<engine::SceneObject> taserScaleRoot;
  engine::AssetReference clickSound;

  // Shows `data` in the tile (activating it), or, for null, empties the slot and deactivates it; an
  // emptied slot keeps its last record.
  void Init(const SelectItemCellData* data, std::int32_t selectedItemIndex);
  // The caption's shared font material; null is ignored.
  void SetFont(const std::shared_ptr<const engine::FontMaterial>& mat);

  // Caption terms and text; done when the call returns.
  engine::Task<void> SetItemText(SelectItemCellData data);
  // Preview picture, its placement and the tile background, as the sprites arrive. A sprite that arrives
  // after the tile was refilled with another record is dropped.
  engine::Task<void> SetButtonSprites(SelectItemCellData data);

  void ApplyTaserGameplaySlotScale(const SelectItemCellData& data, std::int32_t selectedItemIndex);
  engine::SceneObject* GetTaserScaleTransform() const;
  void ResetTaserScaleTarget();
  void ClearTaserSlotLayoutForNonGameplay();
  void MarkParentHorizontalLayoutDirty();
  // Scale and rotation of the preview picture by mode.
  void ApplyPreviewImageTransform(ModeType type);

  // The tap: refused while the "System" group is locked; otherwise the click sound and ClickToItemEvent
  // with the record, when there is one.
  void OnClick();

  const std::optional<SelectItemCellData>& Data() const { return _data; }

  struct PreviewPlacement {
    engine::Vec3 localScale;
    engine::Vec3 localEulerAngles;
  };
  static PreviewPlacement PreviewPlacementOf(ModeType type);

 protected:
  void OnCreated() override;

 private:
  engine::Task<void> LoadSprites(SelectItemCellData data, std::uint64_t fill);
  // The caption is the binding's translation, a space and the number; re-applied after every
  // re-translation, so a change of language keeps the number.
  void ApplyCaption();
  void FollowBinding();
  bool IsCurrentFill(std::uint64_t fill) const { return fill == _fill; }

  std::optional<SelectItemCellData> _data;
  ClickSound _clickSound;
  std::uint64_t _fill = 0;
  engine::Subscription _onLocalize;
  const void* _followedBinding = nullptr;
};

}  // namespace quelmar
