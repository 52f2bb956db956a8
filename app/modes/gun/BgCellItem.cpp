#include "app/modes/gun/BgCellItem.h"

#include <string>

#include "app/core/UIButtonExtensions.h"
#include "app/modes/common/AtlasSpriteHelper.h"
#include "app/modes/gun/SelectBackground.h"
#include "engine/core/Log.h"
#include "engine/messaging/EventRouter.h"

namespace quelmar {

void BgCellItem::OnCreated() {
  auto target = button.lock();
  if (!target) return;
  UIButtonExtensions::AddClickEvent(*target, engine::TriggerKind::PointerClick, Scope().Bind([this] { OnClick(); }));
}

void BgCellItem::OnClick() {
  engine::Log::Info("BgCellItem : OnClick");
  engine::EventRouter::Default().PublishAsync(SelectBackground{_index});
}

void BgCellItem::SetData(std::int32_t index, std::int32_t selectedIndex) {
  // An emptied slot keeps its old _index, name and sprite, and is merely switched off.
  if (index < 0) {
    Object().SetActive(false);
    return;
  }
  _index = index;
  if (!Object().ActiveSelf()) Object().SetActive(true);
  if (auto mark = currentMark.lock()) mark->SetActive(index == selectedIndex);
  // Thumbnails are named after the background they show, so scripts can pick "Bg3".
  if (auto target = button.lock()) target->Object().SetName("Bg" + std::to_string(index + 1));
  SetSprite().Forget();
}

engine::Task<void> BgCellItem::SetSprite() { return LoadSprite(_index); }

engine::Task<void> BgCellItem::LoadSprite(std::int32_t index) {
  auto sprite = co_await AtlasSpriteHelper::GetBackGroundPopup(index);
  // A recycled slot may show another background by now; the older answer is dropped.
  if (_index != index) co_return;
  if (auto image = imageVisual.lock()) image->SetSprite(sprite, image->preserveAspect);
}

}  // namespace quelmar
