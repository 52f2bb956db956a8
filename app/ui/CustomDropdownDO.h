#pragma once
// An animated dropdown whose options each stand for a delay in seconds: a trigger button with the chosen
// option's text opens a panel of option rows that grows in with a slight overshoot and fades; a tapped
// row chooses its option and the panel closes. The hair clipper uses it as its play-delay picker.
//
// The rows report taps over this dropdown's own event router. The choice lives in memory only: every
// creation starts at startIndex.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/DropdownItem.h"
#include "app/ui/SelectOptionEvent.h"
#include "engine/messaging/EventRouter.h"
#include "engine/messaging/Signal.h"
#include "engine/messaging/Subscription.h"
#include "engine/messaging/SubscriptionGroup.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

namespace quelmar {

class CustomDropdownDO : public engine::Component {
 public:
  struct OptionData {
    std::int32_t value = 0;
    std::string displayText;
    bool enabled = true;
    // The delay this option stands for; 0 means "off".
    std::int32_t timeInSeconds = 0;
  };

  // Set in the template.
  std::weak_ptr<engine::Button> triggerBtn;
  std::weak_ptr<engine::Label> triggerText;
  std::weak_ptr<engine::SceneObject> arrowIcon;  // optional
  std::weak_ptr<engine::SceneObject> dropdownPanel;
  std::int32_t startIndex = 0;
  std::vector<OptionData> options;
  std::vector<std::weak_ptr<DropdownItem>> dropdownItems;
  double animDuration = 0.25;
  engine::Ease animEase = engine::Ease::OutBack;
  engine::Vec3 closedScale{1.0f, 0.0f, 1.0f};
  engine::Vec3 openScale{1.0f, 1.0f, 1.0f};
  std::function<void(const std::string&)> onItemSelected;  // optional
  engine::OwnedSignal<CustomDropdownDO, const OptionData&> OnOptionApplied;

  bool isOpen = false;
  bool isAnimating = false;
  std::weak_ptr<engine::CanvasGroup> panelCanvasGroup;

  void ToggleDropdown();
  void Open();
  void Close();
  void SelectItem(std::int32_t index);

  std::int32_t GetCurrentIndex() const { return _currentIndex; }
  std::optional<OptionData> GetCurrentOption() const;
  std::int32_t GetCurrentValue() const;
  std::int32_t GetCurrentTimeInSeconds() const;
  // Chooses the first option whose delay is 0, else option 0; nothing for an empty list.
  void ResetPlayDelayToOff();

  void RefreshDisplayText(std::int32_t index);
  void UpdateDropdownItemSelectionVisuals();
  void HandleSelectOption(const SelectOptionEvent& event);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  bool IsInRange(std::int32_t index) const { return index >= 0 && static_cast<std::size_t>(index) < options.size(); }
  void StopPanelTweens();
  void FadePanel(float alpha);

  std::int32_t _currentIndex = 0;
  std::shared_ptr<engine::EventRouter> _router;
};

}  // namespace quelmar
