#pragma once
// Stops double taps: a tap locks its group of buttons ("System" for screen buttons, "Popup" for buttons in
// popups) for a short time, and taps on a locked group are refused. Created on first use; lives as long as
// its engine.

#include <map>
#include <memory>
#include <string>

#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"

namespace quelmar {

class ButtonGuardClickHandler : public engine::Component {
 public:
  static constexpr const char* GROUP_SYSTEM = "System";
  static constexpr const char* GROUP_POPUP = "Popup";
  // The lock length every button of the app passes.
  static constexpr double TAP_LOCK_SECONDS = 0.35;

  ButtonGuardClickHandler();

  static ButtonGuardClickHandler& Instance();

  // False for an empty group or while the group is locked; otherwise locks it for `customDuration`
  // seconds of game time and returns true. `buttonId` is not used.
  bool TryLockGroup(const std::string& group, const std::string& buttonId, double customDuration);
  bool IsGroupLocked(const std::string& group);
  double GetRemainingLockTime(const std::string& group) const;
  void ForceUnlockGroup(const std::string& group);
  double GetLockDuration(const std::string& group) const;
  void SetGroupLockDuration(const std::string& group, double duration);

 protected:
  void OnCreated() override;

 private:
  static double Now();
  engine::Routine SweepExpired();

  std::map<std::string, double> _groupLockExpiry;
  std::map<std::string, double> _groupLockDuration;
};

}  // namespace quelmar
