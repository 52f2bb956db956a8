/*
 * Keeps one expiry time per button group on the engine's game clock and refuses a tap while that
 * time lies ahead. The handler is a component on an object of its own that survives scene loads,
 * and a per-engine slot points weakly to it. Instance creates the object when the slot holds no
 * live handler, and OnCreated fills the slot. Expired entries count as unlocked wherever a lock is
 * tested, so removing them is only housekeeping.
 */
#include "app/core/ButtonGuardClickHandler.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {
namespace {

// Game time is a sum of frame steps, so "exactly at the expiry" lands a hair either side of it; a lock is
// over once the time is within this of its end.
constexpr double EXPIRY_EPSILON = 1e-6;

// With an expiry of 10.35, a time of 10.34 is still locked, while 10.3499995 already counts as
// free.
bool StillLocked(double now, double expiry) { return now + EXPIRY_EPSILON < expiry; }

// The engine's one handler.
struct InstanceSlot {
  std::weak_ptr<ButtonGuardClickHandler> instance;
};

}  // namespace

ButtonGuardClickHandler::ButtonGuardClickHandler() {
  // These lengths are what GetLockDuration reports; TryLockGroup uses the length its caller passes
  // and does not read this table.
  _groupLockDuration[GROUP_SYSTEM] = 0.3;
  _groupLockDuration[GROUP_POPUP] = 0.5;
}

ButtonGuardClickHandler& ButtonGuardClickHandler::Instance() {
  auto& slot = engine::Engine::Current().Subsystem<InstanceSlot>();
  // A destroyed handler can still be held in memory by someone, so a successful lock alone does
  // not prove it usable.
  if (auto live = slot.instance.lock(); live && !live->IsDestroyed()) return *live;
  auto& object = engine::SceneObject::Create("ButtonGuardClickHandler");
  auto& handler = object.AddComponent<ButtonGuardClickHandler>();
  object.MarkSurviveSceneLoads();
  return handler;
}

void ButtonGuardClickHandler::OnCreated() {
  auto& slot = GetEngine().Subsystem<InstanceSlot>();
  auto live = slot.instance.lock();
  // A second handler removes its own object and leaves the slot to the first.
  if (live && !live->IsDestroyed() && live.get() != this) {
    Object().Destroy();
    return;
  }
  slot.instance = engine::WeakRef(*this);
  GetEngine().Routines().Run(SweepExpired(), Scope().Token());
}

double ButtonGuardClickHandler::Now() { return engine::Engine::Current().GetTime().TimeSinceStart(); }

bool ButtonGuardClickHandler::TryLockGroup(const std::string& group, const std::string& /*buttonId*/,
                                           double customDuration) {
  if (group.empty()) return false;
  double now = Now();
  auto it = _groupLockExpiry.find(group);
  if (it != _groupLockExpiry.end() && StillLocked(now, it->second)) return false;
  // Only an accepted tap gets here, so refused taps do not prolong a lock: accepted at 2.0 for
  // 0.35 seconds, the group opens at 2.35 however often it is tapped.
  _groupLockExpiry[group] = now + customDuration;
  return true;
}

bool ButtonGuardClickHandler::IsGroupLocked(const std::string& group) {
  auto it = _groupLockExpiry.find(group);
  if (it == _groupLockExpiry.end()) return false;
  if (StillLocked(Now(), it->second)) return true;
  _groupLockExpiry.erase(it);
  return false;
}

double ButtonGuardClickHandler::GetRemainingLockTime(const std::string& group) const {
  auto it = _groupLockExpiry.find(group);
  if (it == _groupLockExpiry.end()) return 0.0;
  // An expired entry may still be in the map, and its negative remainder is reported as zero.
  return std::max(0.0, it->second - Now());
}

void ButtonGuardClickHandler::ForceUnlockGroup(const std::string& group) { _groupLockExpiry.erase(group); }

double ButtonGuardClickHandler::GetLockDuration(const std::string& group) const {
  auto it = _groupLockDuration.find(group);
  return it == _groupLockDuration.end() ? 0.5 : it->second;
}

void ButtonGuardClickHandler::SetGroupLockDuration(const std::string& group, double duration) {
  _groupLockDuration[group] = duration;
}

engine::Routine ButtonGuardClickHandler::SweepExpired() {
  // Only keeps the map small; TryLockGroup and IsGroupLocked treat an expired entry as absent anyway.
  while (true) {
    co_await engine::WaitForSeconds(0.5);
    double now = Now();
    std::erase_if(_groupLockExpiry, [now](const auto& entry) { return !StillLocked(now, entry.second); });
    if (_groupLockExpiry.empty()) co_return;
  }
}

}  // namespace quelmar
