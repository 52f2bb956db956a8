/*
 * Carries a row's tap to its dropdown as an index alone; the row doesn't recolour itself but waits
 * for the dropdown to call SetSelected.
 */
#include "app/ui/DropdownItem.h"

#include "app/ui/SelectOptionEvent.h"

namespace quelmar {

void DropdownItem::Init(std::int32_t idx, const std::string& displayData) {
  dataIndex = idx;
  if (auto label = txt.lock()) label->text = displayData;
}

void DropdownItem::SetSelected(bool isSelected) {
  if (auto label = txt.lock()) label->color = isSelected ? selectedTextColor : normalTextColor;
}

void DropdownItem::OnClick() {
  if (auto router = RouterPublishEvent.lock()) router->PublishAsync(SelectOptionEvent{dataIndex});
}

}  // namespace quelmar
