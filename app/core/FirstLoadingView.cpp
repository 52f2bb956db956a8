/*
 * Runs the launch as a chain of coroutines begun in OnStart: the consent wait, then the ad, the
 * views and the preloads side by side, then the last fill and the hide of the loading view. Two
 * flags link the chain to the ad messages: a failed load ends the polling early, and a closed ad
 * lets FinishLoading go on. The view's hide signals then drive the rest, namely the entry flow,
 * the bridge calls around the hide and the delayed destruction of this object. The running
 * sequence and the fake fill are held in members, so OnDestroyed can abandon them.
 */
#include "app/core/FirstLoadingView.h"

#include <array>
#include <exception>
#include <string_view>
#include <utility>

#include "app/assets/AddressableLoader.h"
#include "app/assets/AssetGroup.h"
#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/core/TimingHelper.h"
#include "app/modes/common/AtlasSpriteHelper.h"
#include "app/sdk/AdsHelper.h"
#include "app/sdk/messages/AOAClosed.h"
#include "app/sdk/messages/AOAFailedToLoad.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "app/services/localization/LocalizationPopup.h"
#include "app/views/BaseCustomUIView.h"
#include "app/views/CustomUIPopup.h"
#include "app/views/KeepCurrent.h"
#include "app/views/PopupStackManager.h"
#include "app/views/SimpleViewController.h"
#include "engine/assets/FontMaterial.h"
#include "engine/assets/SceneTemplate.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace quelmar {
namespace {

// The views loaded after the welcome view, in the order their loads start.
constexpr std::array<std::string_view, 6> OTHER_VIEW_ADDRESSES = {
    GameConstants::PREFAB_SELECT_MODE,     GameConstants::PREFAB_PREVIEW_SELECT_ITEM_VIEW,
    GameConstants::PREFAB_BOMB_GAME_VIEW,  GameConstants::PREFAB_GUN_GAME_VIEW,
    GameConstants::PREFAB_TASER_GAME_VIEW, GameConstants::PREFAB_HAIRCLIPPER_GAME_VIEW,
};

constexpr std::array<std::string_view, 4> PRELOADED_FONT_MATERIALS = {
    "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - StunGun.mat",
    "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - HairCut.mat",
    "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - TimeBomb.mat",
    "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - RealGun.mat",
};

double RealtimeNow() { return engine::Engine::Current().GetTime().RealtimeSinceStartup(); }

// Gives the time limit the same task type as the poll it races in WaitOpenAdsLoaded.
engine::Task<void> DelaySeconds(double seconds) { co_await engine::Delay(seconds); }

// Sets a flag back whatever way the scope is left.
class ResetOnExit {
 public:
  explicit ResetOnExit(bool& flag) : _flag(flag) {}
  // Not copyable, because the first copy to go would clear the flag while the scope is still
  // running.
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;
  ~ResetOnExit() { _flag = false; }

 private:
  bool& _flag;
};

}  // namespace

std::shared_ptr<IPelkoBridge> FirstLoadingView::Bridge() {
  GameSingleton* root = GameSingleton::TryInstance();
  if (root == nullptr || !root->HasNativeBridge()) {
    // Thrown inside the launch sequence, this ends up in RunLoadingProcess, which reports it and
    // leaves the loading view up.
    throw engine::InvalidOperationError("The launch sequence needs the root's native bridge, and there is none.");
  }
  // Shared, so a coroutine that holds the bridge across a wait keeps it alive.
  return root->NativeBridgeShared();
}

void FirstLoadingView::OnEnabled() { _compositeDisposable = engine::SubscriptionGroup(); }

void FirstLoadingView::OnDisabled() { _compositeDisposable.Clear(); }

void FirstLoadingView::OnStart() {
  if (auto* view = GetComponent<engine::View>()) {
    _viewRef = engine::WeakRef(*view);
    // The view is on this component's object, so neither listener outlives this component.
    _viewHideBegin = view->onHideBegin.Subscribe([this] { OnLoadingViewHideBegin(); });
    _viewHidden = view->onHidden.Subscribe([this] { OnLoadingViewHidden(); });
  }

  _compositeDisposable.Add(engine::BroadcastChannel::Subscribe<AOAFailedToLoad>([this](const AOAFailedToLoad&) {
    engine::Log::Info("[AOA] Loading Fail: AOAFailedToLoad");
    // PollOpenAdsAvailable watches this flag, so a failed load ends the ad step without using up
    // the whole time limit.
    _isOpenAdsLoading = false;
  }));
  // Kept out of the group that OnDisabled clears: FinishLoading waits for this message with no
  // time limit, so the listener has to last through a disable.
  _aoaClosed = engine::BroadcastChannel::Subscribe<AOAClosed>([this](const AOAClosed&) {
    engine::Log::Info("[AOA] Open Ads Hidden: AOAClosed");
    _isOpenAdsShowing = false;
  });

  // Started last, so the ad listeners are in place before the sequence can load or show an ad.
  _loadingProcess = RunLoadingProcess();
}

void FirstLoadingView::OnDestroyed() {
  // Abandons whatever is still running: nothing may resume into this component once it is gone.
  _loadingProcess = {};
  _fakeLoading = {};
  // The channel is not owned by this component and the listener captures it, so the subscription
  // has to end here.
  _aoaClosed.Dispose();
  _viewHideBegin.Dispose();
  _viewHidden.Dispose();
  _compositeDisposable.Dispose();
}

engine::Task<void> FirstLoadingView::RunLoadingProcess() {
  try {
    co_await LoadingProcess();
  } catch (...) {
    // Nobody awaits the sequence: its failure goes to the report of unobserved failures at once, and the
    // loading view stays on screen.
    engine::UnobservedFailures::Report(std::current_exception());
  }
}

engine::Task<void> FirstLoadingView::LoadingProcess() {
  _loadingStartRealtime = RealtimeNow();
  _fakeLoadingCts.emplace();
  // Held but not awaited: the bar creeps up beside the steps below until FinishLoading stops it.
  _fakeLoading = FakeLoadingEffect(_fakeLoadingCts->Token());

  // Has to finish first: it starts the analytics controller whose open count WaitOpenAdsLoaded
  // reads.
  co_await WaitConsentFlow();
  // The slowest of the three decides when the launch goes on. LoadViews counts only up to the
  // welcome view, and PreloadAssets only starts its loads.
  co_await engine::WhenAll(WaitOpenAdsLoaded(engine::CancellationToken::None()), LoadViews(), PreloadAssets());
  co_await FinishLoading();
}

engine::Task<void> FirstLoadingView::WaitConsentFlow() {
  std::shared_ptr<IPelkoBridge> bridge = Bridge();
  engine::Log::Info("Load Consent Flow");
  auto consentFinished = engine::WaitUntil([bridge] { return bridge->IsConsentFlowFinish(); });
  engine::Log::Info("Load Done Consent Flow");
  co_await consentFinished;

  auto& services = ServiceLocator::Instance();
  services.Resolve<AnalyticHelper>().OpenViewEvent(GameConstants::FIRST_VIEW_NAME);
  // Registered only after the consent flow has finished, so the helper cannot be resolved from
  // here before that.
  services.Register<AdsHelper>(std::make_shared<AdsHelper>(bridge));
  co_await services.Resolve<AnalyticDataController>().Start();
}

engine::Task<void> FirstLoadingView::WaitOpenAdsLoaded(engine::CancellationToken cancellationToken) {
  std::shared_ptr<IPelkoBridge> bridge = Bridge();
  // The ad has to pass three gates; a refusal at one of them leaves both ad flags untouched, so
  // FinishLoading has no ad to wait for.
  if (!bridge->AdMobCanRequestAds()) {
    engine::Log::Info("AdMobCanRequestAds false, skip open ads!");
    co_await engine::NextFrame();
    co_return;
  }
  if (!bridge->GetRemoteConfigBoolValue(std::string(GameConstants::RK_SHOW_OPEN_ADS))) {
    engine::Log::Info("Remote Config " + std::string(GameConstants::RK_SHOW_OPEN_ADS) + ", skip open ads!");
    co_await engine::NextFrame();
    co_return;
  }
  const bool showOnFirstOpen =
      bridge->GetRemoteConfigBoolValue(std::string(GameConstants::RK_SHOW_OPEN_ADS_FIRST_OPEN));
  // With an open count of 1 the first-open setting decides; from a count of 2 on it no longer
  // matters.
  if (ServiceLocator::Instance().Resolve<AnalyticDataController>().OpenCount() == 1 && !showOnFirstOpen) {
    engine::Log::Info("Remote Config " + std::string(GameConstants::RK_SHOW_OPEN_ADS_FIRST_OPEN) + ", skip open ads!");
    co_await engine::NextFrame();
    co_return;
  }

  engine::Log::Info("Load Open Ads");
  bridge->LoadOpenAppAds();
  _isOpenAdsLoading = true;
  // The polling loop runs only while the flag is set, and this guard clears it on success,
  // timeout, cancellation and any other failure alike.
  ResetOnExit loadingEnds(_isOpenAdsLoading);
  try {
    // The wait ends at the 5-second limit, when an ad is available, on cancellation or on the
    // failed-load message. Which of these won is not recorded, so availability is asked again
    // below.
    co_await engine::WhenAny(DelaySeconds(OPEN_ADS_WAIT_SECONDS), PollOpenAdsAvailable(bridge, cancellationToken));
    // The poll ends quietly on cancellation, so the token is checked here to keep a cancelled step
    // from showing an ad.
    cancellationToken.ThrowIfCancellationRequested();
    if (bridge->IsOpenAppAdsAvailable()) {
      engine::Log::Info("Open Ads Loaded!");
      // Set before the call, so that a close message arriving during it is not overwritten by a
      // late true.
      _isOpenAdsShowing = true;
      bridge->ShowOpenAppAds();
    } else {
      _isOpenAdsShowing = false;
      engine::Log::Info("Open Ads Load Timeout Or Failed");
    }
  } catch (const engine::OperationCanceledError&) {
    engine::Log::Info("⚠ Open Ads Load Canceled");
  }
}

engine::Task<void> FirstLoadingView::PollOpenAdsAvailable(std::shared_ptr<IPelkoBridge> bridge,
                                                          engine::CancellationToken token) {
  // Abandoned by the race in WaitOpenAdsLoaded when the time limit wins, so it never outlives that step.
  while (!bridge->IsOpenAppAdsAvailable() && !token.IsCancellationRequested() && _isOpenAdsLoading) {
    co_await engine::Delay(OPEN_ADS_POLL_SECONDS, engine::DelayType::Realtime);
  }
}

engine::Task<void> FirstLoadingView::LoadViews() {
  engine::Log::Info("[check] Start load Views");
  engine::SceneObject* main =
      GetEngine().Scenes().FindWithTag(std::string(GameConstants::TAG_UI), std::string(GameConstants::TAG_NAME_MAIN));
  if (main == nullptr) {
    engine::Log::Warning("[FirstLoadingView] No object tagged UI/Main; the views are placed at the scene's roots");
  }
  std::weak_ptr<engine::SceneObject> parent = main != nullptr ? main->Weak() : std::weak_ptr<engine::SceneObject>{};

  // The only view that is awaited, because the hand-over after the hide looks it up and needs it
  // registered by then.
  co_await LoadAndInstantiateView(std::string(GameConstants::PREFAB_WELCOME_VIEW), parent);
  for (std::string_view address : OTHER_VIEW_ADDRESSES) {
    // These loads run on by themselves: the launch neither waits for them nor fails with them, and
    // they may finish after the loading view has gone.
    LoadAndInstantiateView(std::string(address), parent).Forget();
  }
}

engine::Task<void> FirstLoadingView::LoadAndInstantiateView(std::string path,
                                                            std::weak_ptr<engine::SceneObject> parent) {
  // Loaded without a group, so releasing a group does not take the template away. The reference is
  // not given back here.
  std::shared_ptr<engine::SceneTemplate> viewTemplate =
      co_await AddressableLoader::LoadAssetAsync<engine::SceneTemplate>(path, AssetGroup::None);
  // A failed load throws from the await instead of reaching this line; a null can come from the
  // cast, when the asset is not a scene template.
  if (!viewTemplate) {
    engine::Log::Info("cant load data from: " + path);
    co_return;
  }

  // The parent may have gone while the template loaded; a view with no parent sits at the scene's roots.
  std::shared_ptr<engine::SceneObject> parentObject = parent.lock();
  if (parentObject && parentObject->IsDestroyed()) parentObject.reset();

  engine::SceneObject* object = nullptr;
  // A template that cannot be instantiated costs only its own view: the error is logged and the
  // launch goes on.
  try {
    object = &viewTemplate->Instantiate(parentObject.get());
  } catch (const std::exception& error) {
    engine::Log::Info("Instantiate failed for: " + path);
    engine::Log::Error(std::string("[FirstLoadingView] ") + error.what());
    co_return;
  }
  object->GetTransform().Reset();

  if (auto* view = object->GetComponentInChildren<BaseCustomUIView>(true)) {
    ServiceLocator::Instance().Resolve<SimpleViewController>().ViewRegister(std::string(view->ViewId()), *view);
  } else {
    engine::Log::Error("[FirstLoadingView] The template " + path + " has no custom view to register");
  }
  // Registration comes first, so the view can already be found through the controller when its
  // object becomes active.
  object->SetActive(true);
  engine::EngineLog::Info(object->Name());
}

engine::Task<void> FirstLoadingView::PreloadAssets() {
  for (const std::string& atlas : {AtlasSpriteHelper::HairClipperPreviewsPath, AtlasSpriteHelper::StunGunPreviewsPath,
                                   AtlasSpriteHelper::GunPreviewsPath, AtlasSpriteHelper::TimeBombPreviewsPath,
                                   AtlasSpriteHelper::BackgroundGunPopupPath}) {
    // Not awaited, so a slow atlas cannot hold up the launch.
    AtlasSpriteHelper::PreloadSpriteAtlasAsync(atlas, AssetGroup::UI_Common, {}).Forget();
  }
  AtlasSpriteHelper::PreloadBackgroundGunGameplay();
  for (std::string_view material : PRELOADED_FONT_MATERIALS) {
    // The reference taken here is not given back in this class, so a material stays loaded until
    // its key or the Font group is force-released. A caller who asks for the same key meanwhile
    // joins this load.
    AddressableLoader::LoadAssetAsync<engine::FontMaterial>(std::string(material), AssetGroup::Font).Forget();
  }
  co_return;
}

engine::Task<void> FirstLoadingView::FakeLoadingEffect(engine::CancellationToken cancellationToken) {
  // Stops at 0.9, so the bar cannot look full before FinishLoading runs.
  co_await FillTo(FAKE_FILL_TARGET, FAKE_FILL_SECONDS, cancellationToken);
}

engine::Task<void> FirstLoadingView::FillTo(float target, double seconds, engine::CancellationToken token) {
  std::shared_ptr<engine::Image> image = loadingImage.lock();
  // Without a bar the fill is skipped at once, and the launch goes on without its delay.
  if (!image) co_return;
  // The tween's callbacks hold the image weakly, so they do nothing once it has been destroyed.
  std::weak_ptr<engine::Image> weak = image;
  engine::TweenHandle fill = engine::Tween::To(
      [weak] {
        auto bar = weak.lock();
        return bar ? bar->FillAmount() : 0.0f;
      },
      [weak](float amount) {
        if (auto bar = weak.lock()) bar->SetFillAmount(amount);
      },
      target, seconds);
  fill.SetUpdate(engine::TweenUpdate::Unscaled).SetTarget(image);
  // Given up before the wait; otherwise this coroutine would keep the image alive for as long as
  // the fill runs.
  image.reset();
  // Cancelling stops the fill where it is, at once: the next fill may start in the same frame.
  auto stopOnCancel = token.Register([fill]() mutable { fill.Kill(engine::KillMode::Stop); });
  co_await fill.WaitForCompletion();
}

engine::Task<void> FirstLoadingView::FinishLoading() {
  if (_fakeLoadingCts) {
    // The fake fill has to stop before the last one starts, or two tweens would write the same
    // bar.
    _fakeLoadingCts->Cancel();
    _fakeLoadingCts->Dispose();
    _fakeLoadingCts.reset();
  }
  while (_isOpenAdsShowing) co_await engine::NextFrame();

  // Starts from wherever the fake fill stopped: at 0.45, the bar covers the remaining 0.55 in 0.3
  // seconds.
  co_await FillTo(1.0f, FINAL_FILL_SECONDS, engine::CancellationToken::None());

  // The reported time runs from the start of LoadingProcess, so it includes the consent wait, the
  // time an ad was on screen and the last fill.
  ServiceLocator::Instance().Resolve<AnalyticHelper>().LoadingEvent(RealtimeNow() - _loadingStartRealtime);
  // The hand-over hangs on the view's hide signal, so when there is no view to hide, the entry
  // flow does not start from here.
  if (auto view = _viewRef.lock(); view && !view->IsDestroyed()) view->Hide();
}

void FirstLoadingView::OnLoadingViewHideBegin() {
  Bridge()->DisableAdsInter();
  ShowEntryFlowAfterLoading();
  // The second is counted from the start of the hide, not its end, so the hide has to finish
  // within it for OnLoadingViewHidden to run. The scope's token drops the call if this component
  // goes first.
  TimingHelper::WaitThenInvoke(
      DESTROY_AFTER_HIDE_SECONDS,
      [this] {
        if (!Object().IsDestroyed()) Object().Destroy();
      },
      Scope().Token());
}

void FirstLoadingView::OnLoadingViewHidden() {
  std::shared_ptr<IPelkoBridge> bridge = Bridge();
  // Pairs with the DisableAdsInter call made when the hide began.
  bridge->EnableAdsInter();
  bridge->EnableResumeAds();
}

void FirstLoadingView::ShowEntryFlowAfterLoading() {
  auto& services = ServiceLocator::Instance();
  // Held weakly, because the language popup may stay open for long and the view may be destroyed
  // meanwhile; showWelcome checks again when it runs.
  std::weak_ptr<engine::View> welcome;
  if (engine::View* view =
          services.Resolve<SimpleViewController>().GetView(std::string(GameConstants::WELCOME_VIEW_NAME))) {
    welcome = engine::WeakRef(*view);
  }
  // Captures by value, since it may run from the popup's signal long after this function has
  // returned.
  auto showWelcome = [welcome] {
    auto view = welcome.lock();
    if (!view || view->IsDestroyed()) {
      engine::Log::Error("[FirstLoadingView] There is no welcome view to show");
      return;
    }
    view->Show();
  };

  if (!services.Resolve<AnalyticDataController>().FirstLanguageSetupCompleted()) {
    // If the popup is not in the database, control falls through to the welcome view, so the user
    // is not left without a screen.
    if (CustomUIPopup* popup = CustomUIPopup::FromDatabase(std::string(GameConstants::LANGUAGE_POPUP))) {
      if (auto* languagePopup = popup->Object().GetComponentInChildren<LocalizationPopup>(true)) {
        // During the first setup the popup is shown without its back button.
        languagePopup->SetBackButtonVisible(false);
      }
      // A one-time listener: it holds its own subscription and drops it when it runs. The popup's signal
      // owns the listener, so the two go together if the popup is destroyed without hiding.
      auto once = std::make_shared<engine::Subscription>();
      *once = popup->onHidden.Subscribe([once, showWelcome] {
        once->Dispose();
        showWelcome();
      });
      // The listener is attached before the popup goes on the stack, so its hiding cannot be
      // missed.
      PopupStackManager::AddPopupToStack(popup, KeepCurrent{}, LANGUAGE_POPUP_SORTING_ORDER,
                                         std::string(PopupStackManager::DEFAULT_CATEGORY));
      // Leaves the welcome view to the listener; going on would show it together with the popup.
      return;
    }
  }
  showWelcome();
}

}  // namespace quelmar
