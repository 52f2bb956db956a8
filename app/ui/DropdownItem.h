#pragma once
// One option row of a CustomDropdownDO: its text, the option index it stands for, and its colour when
// chosen or not. A tap publishes SelectOptionEvent on the router its dropdown gave it; a row that was
// never given one (its dropdown never enabled) ignores taps.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/messaging/EventRouter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/Label.h"

namespace quelmar {

class DropdownItem : public engine::Component {
 public:
  std::weak_ptr<engine::Label> txt;
  std::int32_t dataIndex = 0;
  engine::Color selectedTextColor{1.0f, 1.0f, 1.0f, 1.0f};
  // The purple 114, 70, 204.
  engine::Color normalTextColor{0.44705883f, 0.27450982f, 0.8f, 1.0f};
  // Set by the dropdown when it is enabled; the dropdown owns it.
  std::weak_ptr<engine::EventRouter> RouterPublishEvent;

  void Init(std::int32_t idx, const std::string& displayData);
  std::int32_t DataIndex() const { return dataIndex; }
  void SetSelected(bool isSelected);
  // Bound in the template to the row's button.
  void OnClick();
};

}  // namespace quelmar
