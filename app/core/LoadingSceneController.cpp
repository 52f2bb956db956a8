/*
 * Runs a timed progress animation on the root's scheduler and chains two views: the animation's
 * end hides the first container, and the start of that hide shows the next view, even when
 * HideFirstLoading is called early.
 */
#include "app/core/LoadingSceneController.h"

#include "app/core/GameSingleton.h"

namespace quelmar {

void LoadingSceneController::OnStart() {
  _playEffect = GameSingleton::Instance().GameTiming().Run(PlayEffect(), Scope().Token());
  if (auto container = firstViewContainer.lock()) {
    // The handler captures this weak reference and not the component, so it does not keep the next
    // view alive.
    std::weak_ptr<engine::View> next = selectModeView;
    _firstViewHideBegin = container->onHideBegin.Subscribe([next] {
      if (auto view = next.lock(); view && !view->IsDestroyed()) view->Show();
    });
  }
}

void LoadingSceneController::OnDestroyed() { _firstViewHideBegin.Dispose(); }

engine::Routine LoadingSceneController::PlayEffect() {
  // The routine is owned by this component (see OnStart), so it never resumes after the component is gone.
  MoveProgressTo(0.19f);
  co_await engine::WaitForSeconds(1.1);
  MoveProgressTo(0.39f);
  co_await engine::WaitForSeconds(1.8);
  MoveProgressTo(0.59f);
  co_await engine::WaitForSeconds(2.8);
  // No wait follows, so hiding starts without checking that the bar has reached 1.
  MoveProgressTo(1.0f);
  HideFirstLoading();
}

bool LoadingSceneController::IsPlayingEffect() const {
  // Unlike Instance(), this creates no root just to answer the question.
  GameSingleton* root = GameSingleton::TryInstance();
  return root != nullptr && root->GameTiming().IsRunning(_playEffect);
}

void LoadingSceneController::HideFirstLoading() {
  if (auto container = firstViewContainer.lock(); container && !container->IsDestroyed()) container->Hide();
}

void LoadingSceneController::MoveProgressTo(float target) {
  if (auto progressor = loadingProgressor.lock()) progressor->SetTarget(target);
}

}  // namespace quelmar
