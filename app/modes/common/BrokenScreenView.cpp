#include "app/modes/common/BrokenScreenView.h"

#include "app/core/GameSingleton.h"
#include "engine/loop/Engine.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

void BrokenScreenView::OnEnabled() {
  // The root's scheduler; a scene without the root (a test, a preview) uses the engine's own.
  GameSingleton* root = GameSingleton::TryInstance();
  _timing = root != nullptr ? &root->GameTiming() : &engine::Engine::Current().Routines();
  // Owned by this component: the countdown never outlives it.
  _timeOffObj = _timing->Run(TimeOff(), Scope().Token());
}

void BrokenScreenView::OnDisabled() {
  if (_timing != nullptr && _timing->IsRunning(_timeOffObj)) _timing->Kill(_timeOffObj);
}

engine::Routine BrokenScreenView::TimeOff() {
  co_await engine::WaitForSeconds(LIFETIME_SECONDS);
  ReturnToPool();
}

void BrokenScreenView::ReturnToPool() {
  if (pool != nullptr && pool->Release(Object())) return;
  Object().SetActive(false);
}

}  // namespace quelmar
