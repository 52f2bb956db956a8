#pragma once
// The loading screen's component: runs the launch sequence once per launch. It waits for the native
// consent flow, creates the ads helper, loads the analytics record, tries an app-open ad under remote
// control for at most 5 seconds, loads the views by address and preloads the first atlases and fonts,
// fills the bar, reports the loading time and hides its view, whose hide hands over to the language popup
// (until the first language setup is done) or to the welcome view.
//
// Everything the sequence runs is owned by this component: if the loading view goes away mid-sequence
// (a scene reload), the sequence is abandoned with it instead of resuming into a destroyed component.

#include <memory>
#include <optional>
#include <string>

#include "app/sdk/IPelkoBridge.h"
#include "engine/messaging/Subscription.h"
#include "engine/messaging/SubscriptionGroup.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Image.h"
#include "engine/ui/View.h"

namespace engine {
class SceneObject;
}

namespace quelmar {

class FirstLoadingView : public engine::Component {
 public:
  static constexpr float FAKE_FILL_TARGET = 0.9f;
  static constexpr double FAKE_FILL_SECONDS = 10.0;
  static constexpr double FINAL_FILL_SECONDS = 0.3;
  static constexpr double OPEN_ADS_WAIT_SECONDS = 5.0;
  static constexpr double OPEN_ADS_POLL_SECONDS = 0.01;
  static constexpr double DESTROY_AFTER_HIDE_SECONDS = 1.0;
  static constexpr int LANGUAGE_POPUP_SORTING_ORDER = 3326;

  // The progress bar; set in the scene.
  std::weak_ptr<engine::Image> loadingImage;

  bool IsOpenAdsShowing() const { return _isOpenAdsShowing; }
  bool IsOpenAdsLoading() const { return _isOpenAdsLoading; }

  // The steps of the sequence, in the order LoadingProcess runs them.
  engine::Task<void> LoadingProcess();
  engine::Task<void> WaitConsentFlow();
  engine::Task<void> WaitOpenAdsLoaded(engine::CancellationToken cancellationToken);
  engine::Task<void> LoadViews();
  // Static: the loads LoadViews leaves running must not depend on this component still existing.
  static engine::Task<void> LoadAndInstantiateView(std::string path, std::weak_ptr<engine::SceneObject> parent);
  engine::Task<void> PreloadAssets();
  engine::Task<void> FakeLoadingEffect(engine::CancellationToken cancellationToken);
  engine::Task<void> FinishLoading();
  // The hand-over, when the loading view's hide begins: the language popup first, or the welcome view.
  static void ShowEntryFlowAfterLoading();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  // The root's bridge; throws InvalidOperationError when the app runs without one.
  static std::shared_ptr<IPelkoBridge> Bridge();
  // LoadingProcess, with its failure reported as unobserved the moment it happens.
  engine::Task<void> RunLoadingProcess();
  engine::Task<void> PollOpenAdsAvailable(std::shared_ptr<IPelkoBridge> bridge, engine::CancellationToken token);
  engine::Task<void> FillTo(float target, double seconds, engine::CancellationToken token);
  void OnLoadingViewHideBegin();
  void OnLoadingViewHidden();

  std::weak_ptr<engine::View> _viewRef;
  engine::SubscriptionGroup _compositeDisposable;
  bool _isOpenAdsShowing = false;
  bool _isOpenAdsLoading = false;
  std::optional<engine::CancellationTokenSource> _fakeLoadingCts;
  double _loadingStartRealtime = 0.0;

  engine::Subscription _aoaClosed;
  engine::Subscription _viewHideBegin;
  engine::Subscription _viewHidden;
  engine::Task<void> _loadingProcess;
  engine::Task<void> _fakeLoading;
};

}  // namespace quelmar
