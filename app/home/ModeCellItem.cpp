/*
 * Turns a tap on a mode tile into a broadcast of its mode. On creation the tile hooks its button,
 * gives its label the mode's two localization terms and starts loading the click sound. A tap then
 * has to pass the shared tap lock before anything is played, logged or published.
 */
#include "app/home/ModeCellItem.h"

#include "app/core/ButtonGuardClickHandler.h"
#include "app/core/UIButtonExtensions.h"
#include "app/home/ClickToModeItemEvent.h"
#include "engine/core/Log.h"
#include "engine/localization/LabelBinding.h"
#include "engine/localization/Localize.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

std::string ModeCellItem::ModeTypeName(ModeType modeType) {
  switch (modeType) {
    case ModeType::StunGun:
      return "StunGun";
    case ModeType::Gun:
      return "Gun";
    case ModeType::Bomb:
      return "Bomb";
    case ModeType::HairClipper:
      return "HairClipper";
  }
  return std::to_string(static_cast<std::int32_t>(modeType));
}

void ModeCellItem::OnCreated() {
  if (auto button = openGunViewButton.lock()) {
    UIButtonExtensions::AddClickEvent(*button, engine::TriggerKind::PointerClick, Scope().Bind([this] { OnClick(); }));
  }
  ApplyLabelTerms();
  _clickSound.Load(clickSound);
}

void ModeCellItem::ApplyLabelTerms() {
  struct Terms {
    const char* primary;
    const char* secondary;
  };
  Terms terms{nullptr, nullptr};
  switch (modeType) {
    case ModeType::StunGun:
      terms = {"Stun gun", "home_taser_gun"};
      break;
    case ModeType::Gun:
      terms = {"Reality Gun", "home_real_gun"};
      break;
    case ModeType::Bomb:
      terms = {"Time bomb", "home_time_bomb"};
      break;
    case ModeType::HairClipper:
      terms = {"Hair clipper", "home_hair_cut"};
      break;
  }
  auto label = modeSoundName.lock();
  // A mode outside the four has no terms, so its label keeps what the template gave it.
  if (terms.primary == nullptr || !label) return;
  // A binding already on the label is given the new terms; adding another would leave two on one
  // label.
  if (auto* binding = label->Object().GetComponent<engine::Localize>()) {
    binding->SetTerms(terms.primary, terms.secondary);
  } else {
    engine::AddLocalize(*label, terms.primary, terms.secondary);
  }
}

void ModeCellItem::OnClick() {
  // The lock comes first, so a refused tap has no sound and no message. Item tiles lock the same
  // group, so a tap there can hold off this one too.
  if (!ButtonGuardClickHandler::Instance().TryLockGroup(ButtonGuardClickHandler::GROUP_SYSTEM, "",
                                                        ButtonGuardClickHandler::TAP_LOCK_SECONDS)) {
    return;
  }
  _clickSound.Play();
  engine::EngineLog::Info("OnClick =--- ModeCellItem: " + ModeTypeName(modeType));
  engine::BroadcastChannel::Publish(ClickToModeItemEvent{modeType});
}

}  // namespace quelmar
