#pragma once
// A simpler loading screen: a timed progress animation of 5.7 seconds that ends by hiding the first view
// container, whose hide then brings up the mode-selection view.

#include <memory>

#include "engine/messaging/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/ui/ProgressTarget.h"
#include "engine/ui/View.h"

namespace quelmar {

class LoadingSceneController : public engine::Component {
 public:
  // Set in the scene.
  std::weak_ptr<engine::View> firstViewContainer;
  std::weak_ptr<engine::View> selectModeView;
  std::weak_ptr<engine::ProgressTarget> loadingProgressor;

  // Hides the first view container at once; for controls bound in the scene.
  void HideFirstLoading();

  // The progress animation: 0.19, 0.39, 0.59 and 1 with waits of 1.1, 1.8 and 2.8 seconds between.
  engine::Routine PlayEffect();
  bool IsPlayingEffect() const;

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void MoveProgressTo(float target);

  engine::RoutineHandle _playEffect;
  engine::Subscription _firstViewHideBegin;
};

}  // namespace quelmar
