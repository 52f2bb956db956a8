/*
 * Fills a recycled item tile and turns a tap on it into an event. Init stores the record, resets
 * the scales, writes the caption and starts the sprite loads, which may finish long after it
 * returns. A counter ties each load to the fill that started it, and a load whose number is out of
 * date stops without touching the tile. The stored record also serves later calls: the tap
 * publishes it, and the caption is rebuilt from it after each re-translation, so Init stores it
 * before anything else reads it.
 */
#include "app/home/PreviewSelectItem.h"

#include <utility>

#include "app/assets/AssetGroup.h"
#include "app/core/ButtonGuardClickHandler.h"
#include "app/core/UIButtonExtensions.h"
#include "app/home/ClickToItemEvent.h"
#include "app/modes/common/AtlasSpriteHelper.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/Localize.h"
#include "engine/messaging/EventRouter.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {
namespace {

// Both pointers refer to string literals, so the struct owns nothing and can be copied freely.
struct CaptionTerms {
  const char* primary;
  const char* secondary;
};

// The caption's terms by mode: the mode's name, and the font material its language needs.
std::optional<CaptionTerms> CaptionTermsOf(ModeType type) {
  // There is no default case: a value outside the four modes ends in the empty result, and
  // SetItemText then leaves the binding's terms as they were.
  switch (type) {
    case ModeType::StunGun:
      return CaptionTerms{"Stun gun", "Item_select_stun_gun"};
    case ModeType::Gun:
      return CaptionTerms{"Reality Gun", "Item_select_reality_gun"};
    case ModeType::Bomb:
      return CaptionTerms{"Time bomb", "Item_select_time_bomb"};
    case ModeType::HairClipper:
      return CaptionTerms{"Hair clipper", "Item_select_hair_cut"};
  }
  return std::nullopt;
}

// The index is zero-based and the caption is not: index 0 gives " 1" and index 9 gives " 10". The
// space is part of the suffix, so callers append it directly to the translation.
std::string NumberSuffix(const SelectItemCellData& data) {
  // Appended, not " " + number: GCC 12's release build warns (wrongly) about the temporary's insert.
  std::string suffix(1, ' ');
  suffix += std::to_string(data.DisplayIndex + 1);
  return suffix;
}

}  // namespace

std::string PreviewSelectItem::TileName(std::int32_t displayIndex) { return "Item" + std::to_string(displayIndex + 1); }

// Each mode sets both scale and rotation, since a recycled tile would otherwise keep part of the
// previous mode's placement. A value outside the four modes gets the neutral placement.
PreviewSelectItem::PreviewPlacement PreviewSelectItem::PreviewPlacementOf(ModeType type) {
  switch (type) {
    case ModeType::StunGun:
      return {{0.7f, 0.7f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    case ModeType::Gun:
      return {{0.7f, 0.7f, 1.0f}, {0.0f, 180.0f, 55.0f}};
    case ModeType::Bomb:
      return {{0.65f, 0.65f, 1.0f}, {0.0f, 0.0f, 30.0f}};
    case ModeType::HairClipper:
      return {{0.48f, 0.48f, 1.0f}, {0.0f, 0.0f, 0.0f}};
  }
  return {{1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
}

void PreviewSelectItem::OnCreated() {
  if (auto button = selectItemButton.lock()) {
    // Bound once for the tile's life, not per fill: OnClick reads the stored record at the moment
    // of the tap.
    UIButtonExtensions::AddClickEvent(*button, engine::TriggerKind::PointerClick, Scope().Bind([this] { OnClick(); }));
  }
  _clickSound.Load(clickSound);
}

void PreviewSelectItem::Init(const SelectItemCellData* data, std::int32_t selectedItemIndex) {
  // Every fill is a new generation: sprites still on their way for an earlier one are not applied.
  ++_fill;
  if (data != nullptr) {
    // The tile keeps a copy and never the caller's pointer, because taps and re-translations read
    // the record after this call has ended.
    _data = *data;
    Object().SetName(TileName(data->DisplayIndex));
    if (!Object().ActiveInHierarchy()) Object().SetActive(true);
    ApplyTaserGameplaySlotScale(*data, selectedItemIndex);
    SetItemText(*data).Forget();
    // Not awaited: until the new sprites arrive the tile still shows the pictures of its previous
    // record.
    SetButtonSprites(*data).Forget();
    return;
  }
  Object().GetTransform().localScale = {1.0f, 1.0f, 1.0f};
  ResetTaserScaleTarget();
  ClearTaserSlotLayoutForNonGameplay();
  Object().SetActive(false);
}

void PreviewSelectItem::SetFont(const std::shared_ptr<const engine::FontMaterial>& mat) {
  if (!mat) return;
  if (auto label = nameText.lock()) label->fontMaterial = mat->Address();
}

// Contains no co_await, so nothing in it waits and it needs no check of the fill number.
engine::Task<void> PreviewSelectItem::SetItemText(SelectItemCellData data) {
  auto label = nameText.lock();
  if (!label) co_return;
  auto* binding = label->Object().GetComponent<engine::Localize>();
  const auto terms = CaptionTermsOf(data.Type);
  if (binding == nullptr) {
    // A caption without a binding still reads right in the current language.
    if (terms) label->text = engine::LocalizationManager::Translate(terms->primary) + NumberSuffix(data);
    co_return;
  }
  // The subscription precedes the change of terms and the text is written after it, so the number
  // is present whether or not SetTerms notifies its subscribers.
  FollowBinding();
  if (terms) binding->SetTerms(terms->primary, terms->secondary);
  label->text = binding->Translation() + NumberSuffix(data);
}

// The fill number is read here, at the call, and travels with the load; reading it after a wait
// would always match.
engine::Task<void> PreviewSelectItem::SetButtonSprites(SelectItemCellData data) { return LoadSprites(data, _fill); }

// The record is taken by value because the coroutine still needs it after its waits, when a
// caller's reference could be gone.
engine::Task<void> PreviewSelectItem::LoadSprites(SelectItemCellData data, std::uint64_t fill) {
  auto preview = co_await AtlasSpriteHelper::GetItemPreviewSprite(data.Type, data.ItemIndex + 1, AssetGroup::UI_Common);
  {
    // Checked again after each wait. If a load starts under fill 1 and the tile is refilled, the
    // counter is 2, so 1 no longer matches and the load ends here.
    if (IsDestroyed() || !IsCurrentFill(fill)) co_return;
    if (preview) {
      if (auto image = previewImage.lock()) image->SetSprite(preview, true);
    }
    // Applied even when no preview was found, so the picture does not keep an earlier mode's
    // rotation.
    ApplyPreviewImageTransform(data.Type);
  }
  // Requested only once the preview is dealt with; the two loads run in sequence. A missing
  // background leaves the current one in place.
  auto background = co_await AtlasSpriteHelper::GetItemPreviewBgSprite(data.Type, AssetGroup::UI_Common);
  if (IsDestroyed() || !IsCurrentFill(fill) || !background) co_return;
  if (auto image = previewBgImage.lock()) image->SetSprite(background, image->preserveAspect);
}

void PreviewSelectItem::ApplyTaserGameplaySlotScale(const SelectItemCellData& /*data*/,
                                                    std::int32_t /*selectedItemIndex*/) {
  // Every mode gets the same reset; no mode scales its slot of its own.
  Object().GetTransform().localScale = {1.0f, 1.0f, 1.0f};
  // The target can be a different node from the tile's own, so it needs its own reset.
  ResetTaserScaleTarget();
  ClearTaserSlotLayoutForNonGameplay();
}

// The optional scale root comes first, then the button's node, then null. The pointer carries no
// ownership: use it at once and do not store it.
engine::SceneObject* PreviewSelectItem::GetTaserScaleTransform() const {
  if (auto root = taserScaleRoot.lock(); root && !root->IsDestroyed()) return root.get();
  if (auto button = selectItemButton.lock(); button && !button->IsDestroyed()) return &button->Object();
  return nullptr;
}

void PreviewSelectItem::ResetTaserScaleTarget() {
  if (engine::SceneObject* target = GetTaserScaleTransform()) target->GetTransform().localScale = {1.0f, 1.0f, 1.0f};
}

void PreviewSelectItem::ClearTaserSlotLayoutForNonGameplay() {
  // Our rectangles carry no preferred sizes (there is no layout element to clear); the parent is still
  // told, so a row that lays out its tiles would place them again.
  MarkParentHorizontalLayoutDirty();
}

void PreviewSelectItem::MarkParentHorizontalLayoutDirty() {
  // Rows place their tiles by fixed anchors, which need no rebuild.
}

void PreviewSelectItem::ApplyPreviewImageTransform(ModeType type) {
  auto image = previewImage.lock();
  if (!image) return;
  const PreviewPlacement placement = PreviewPlacementOf(type);
  engine::Transform& transform = image->Object().GetTransform();
  transform.localScale = placement.localScale;
  transform.localEulerAngles = placement.localEulerAngles;
}

void PreviewSelectItem::OnClick() {
  // The lock is tried before the sound and the event, so a refused tap causes neither.
  if (!ButtonGuardClickHandler::Instance().TryLockGroup(ButtonGuardClickHandler::GROUP_SYSTEM, "",
                                                        ButtonGuardClickHandler::TAP_LOCK_SECONDS)) {
    return;
  }
  _clickSound.Play();
  // A tile that was never filled has no record: its tap plays the sound but publishes nothing.
  if (_data) engine::EventRouter::Default().PublishAsync(ClickToItemEvent{*_data});
}

void PreviewSelectItem::FollowBinding() {
  auto label = nameText.lock();
  auto* binding = label ? label->Object().GetComponent<engine::Localize>() : nullptr;
  // Every fill comes through here; without the comparison each one would subscribe again. The
  // stored address is only compared, never dereferenced.
  if (binding == nullptr || binding == _followedBinding) return;
  _followedBinding = binding;
  _onLocalize = binding->SubscribeOnLocalize(Scope().Bind([this] { ApplyCaption(); }));
}

// Reads the record current at the time of the re-translation, so one subscription serves all later
// fills.
void PreviewSelectItem::ApplyCaption() {
  auto label = nameText.lock();
  if (!label || !_data) return;
  if (auto* binding = label->Object().GetComponent<engine::Localize>()) {
    label->text = binding->Translation() + NumberSuffix(*_data);
  }
}

}  // namespace quelmar
