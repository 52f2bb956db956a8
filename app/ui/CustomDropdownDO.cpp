/*
 * Runs an animated dropdown: a trigger button opens a panel of rows, and tapping a row selects an
 * option and closes the panel. Row taps arrive as SelectOptionEvent through a router owned here
 * and lead to SelectItem, which updates the label, the listeners and the row highlights.
 * _currentIndex holds the selection, while isOpen and isAnimating steer the trigger. Open, Close
 * and OnDisabled stop running tweens before they set a new state.
 */
#include "app/ui/CustomDropdownDO.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace quelmar {

void CustomDropdownDO::OnCreated() {
  if (auto panel = dropdownPanel.lock()) {
    // Reuses the panel's CanvasGroup or adds one, because the fade works on its alpha. The panel
    // then starts inactive, at closed scale and transparent, the state from which Open animates.
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    if (group == nullptr) group = &panel->AddComponent<engine::CanvasGroup>();
    panelCanvasGroup = engine::WeakRef(*group);
    panel->SetActive(false);
    panel->GetTransform().localScale = closedScale;
    group->alpha = 0.0f;
  }
  _currentIndex = startIndex;
  if (auto button = triggerBtn.lock()) {
    button->onClick.Subscribe(Scope(), [this] { ToggleDropdown(); });
  }
  // Must exist before OnEnabled, which dereferences it without a check.
  _router = std::make_shared<engine::EventRouter>();
}

void CustomDropdownDO::OnEnabled() {
  // Also notifies the listeners, so they receive the current option again at each enabling,
  // without a tap.
  RefreshDisplayText(_currentIndex);
  // Taps on the rows count while the list is enabled.
  EnabledScope().Keep(
      _router->Subscribe<SelectOptionEvent>([this](const SelectOptionEvent& event) { HandleSelectOption(event); }));
  for (const auto& row : dropdownItems) {
    if (auto item = row.lock()) item->RouterPublishEvent = _router;
  }
  UpdateDropdownItemSelectionVisuals();
}

void CustomDropdownDO::OnDisabled() {
  // Its view hid with the list open (the back button stays reachable): it comes back closed, at rest.
  StopPanelTweens();
  // The tween that would have reset these flags has just been stopped. If isAnimating stayed true,
  // ToggleDropdown would ignore later taps.
  isOpen = false;
  isAnimating = false;
  if (auto panel = dropdownPanel.lock()) {
    panel->SetActive(false);
    panel->GetTransform().localScale = closedScale;
  }
  if (auto group = panelCanvasGroup.lock()) group->alpha = 0.0f;
  if (auto arrow = arrowIcon.lock()) arrow->GetTransform().localEulerAngles = {};
}

void CustomDropdownDO::OnDestroyed() {
  // The rows hold the router weakly, so their taps end here too.
  _router.reset();
}

std::optional<CustomDropdownDO::OptionData> CustomDropdownDO::GetCurrentOption() const {
  if (!IsInRange(_currentIndex)) return std::nullopt;
  return options[static_cast<std::size_t>(_currentIndex)];
}

std::int32_t CustomDropdownDO::GetCurrentValue() const {
  auto option = GetCurrentOption();
  // Without a valid selection this gives -1, whereas GetCurrentTimeInSeconds gives 0, the same as
  // an option with no delay.
  return option ? option->value : -1;
}

std::int32_t CustomDropdownDO::GetCurrentTimeInSeconds() const {
  auto option = GetCurrentOption();
  return option ? option->timeInSeconds : 0;
}

// Selects the first option with a time of 0, or index 0 if there is none: times 30, 0, 60 select
// index 1. It goes through SelectItem, so listeners are notified and the closing animation runs.
void CustomDropdownDO::ResetPlayDelayToOff() {
  if (options.empty()) return;
  std::int32_t off = 0;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i].timeInSeconds == 0) {
      off = static_cast<std::int32_t>(i);
      break;
    }
  }
  SelectItem(off);
}

void CustomDropdownDO::RefreshDisplayText(std::int32_t index) {
  // An index outside the options leaves the label as it was and notifies nobody.
  if (!IsInRange(index)) return;
  const OptionData& option = options[static_cast<std::size_t>(index)];
  if (auto label = triggerText.lock()) label->text = option.displayText;
  if (onItemSelected) onItemSelected(option.displayText);
  OnOptionApplied.Publish(option);
}

void CustomDropdownDO::UpdateDropdownItemSelectionVisuals() {
  for (const auto& row : dropdownItems) {
    if (auto item = row.lock()) item->SetSelected(item->dataIndex == _currentIndex);
  }
}

void CustomDropdownDO::HandleSelectOption(const SelectOptionEvent& event) { SelectItem(event.Index); }

void CustomDropdownDO::SelectItem(std::int32_t index) {
  // Set first, because the row highlights and the getters, which a listener may call, read it.
  _currentIndex = index;
  RefreshDisplayText(index);
  UpdateDropdownItemSelectionVisuals();
  Close();
}

void CustomDropdownDO::ToggleDropdown() {
  // Trigger taps are ignored during an animation. A row tap is not held back by this: it reaches
  // Close through SelectItem and can cut an opening short.
  if (isAnimating) return;
  if (isOpen) {
    Close();
  } else {
    Open();
  }
}

void CustomDropdownDO::StopPanelTweens() {
  if (auto panel = dropdownPanel.lock()) engine::Tween::Kill(panel.get());
  if (auto group = panelCanvasGroup.lock()) engine::Tween::Kill(group.get());
  if (auto arrow = arrowIcon.lock()) engine::Tween::Kill(arrow.get());
}

void CustomDropdownDO::FadePanel(float alpha) {
  auto group = panelCanvasGroup.lock();
  if (!group) return;
  // The tween's callbacks hold the group weakly, so a panel destroyed during the fade is skipped.
  std::weak_ptr<engine::CanvasGroup> weakGroup = group;
  engine::Tween::To(
      [weakGroup] {
        auto target = weakGroup.lock();
        return target ? target->alpha : 0.0f;
      },
      [weakGroup](float value) {
        if (auto target = weakGroup.lock()) target->alpha = value;
      },
      alpha, animDuration)
      .SetTarget(group);
}

void CustomDropdownDO::Open() {
  isOpen = true;
  isAnimating = true;
  auto panel = dropdownPanel.lock();
  // Activated before the tweens start, so the growth and fade are visible. isOpen is already true
  // at this point, while Close clears it at the end of its animation.
  if (panel) panel->SetActive(true);
  StopPanelTweens();
  FadePanel(1.0f);
  if (panel) {
    engine::Tween::Scale(*panel, openScale, animDuration)
        .SetEase(animEase)
        .OnComplete([this] { isAnimating = false; })
        .Owned(*this);
  } else {
    // With no panel there is no completion callback, so the flag is cleared here; otherwise the
    // trigger would stay blocked.
    isAnimating = false;
  }
  if (auto arrow = arrowIcon.lock()) engine::Tween::Rotate(*arrow, {0.0f, 0.0f, 180.0f}, animDuration);
}

void CustomDropdownDO::Close() {
  isAnimating = true;
  StopPanelTweens();
  FadePanel(0.0f);
  // Runs when the shrink completes, so the panel stays active and visible until then. Without a
  // panel it is called directly, which still resets both flags.
  auto finish = [this] {
    isOpen = false;
    isAnimating = false;
    if (auto closing = dropdownPanel.lock()) closing->SetActive(false);
  };
  if (auto panel = dropdownPanel.lock()) {
    engine::Tween::Scale(*panel, closedScale, animDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete(finish)
        .Owned(*this);
  } else {
    finish();
  }
  if (auto arrow = arrowIcon.lock()) engine::Tween::Rotate(*arrow, {0.0f, 0.0f, 0.0f}, animDuration);
}

}  // namespace quelmar
