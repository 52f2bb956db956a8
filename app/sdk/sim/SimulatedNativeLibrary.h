#pragma once
// The native library as the desktop app, the headless runner and the tests have it: answers every bridge
// operation from its own state, shows ads as states a renderer can read (closed by the user's close
// control or after an auto-close delay), and answers by posting named callbacks to "PelkoSdkHelper"
// through the engine's native-callback queue, exactly as the phone's library does. Time-based behaviour
// advances with the engine's frames in game time. Every call and callback is recorded for traces.
//
// The app creates two bridges (the root's and the callback receiver's); both must reach one library, so
// a bridge factory hands out the same shared instance each time. Main thread only. A library belongs to
// the engine it was created with and must not be used after that engine is gone.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/sdk/BridgeMethod.h"
#include "app/sdk/IPelkoBridge.h"

namespace engine {
class Engine;
}

namespace quelmar {

struct SimulatedNativeOptions {
  // Game seconds from creation until IsConsentFlowFinish answers true.
  double consentDelaySeconds = 0.5;
  bool interAvailable = true;
  bool canRequestAds = true;
  // Game seconds from LoadOpenAppAds until the app-open ad is loaded (or reported failed).
  double openAdLoadSeconds = 1.0;
  bool openAdLoadFails = false;
  // Full-screen ads close themselves this many game seconds after showing; none: only CloseAd closes.
  std::optional<double> autoCloseSeconds;
  bool online = true;
};

enum class SimulatedFullScreenAd { None, Interstitial, FullScreenNative, AppOpen };

// What is on screen, for the renderer.
struct SimulatedAdScreen {
  bool banner = false;
  bool rect = false;
  bool nativeVerySmall = false;
  bool nativeMedium = false;
  bool freeMedium = false;  // the medium native ad is the "free" variant
  bool nativeCollapsible = false;
  SimulatedFullScreenAd fullScreen = SimulatedFullScreenAd::None;
  std::int32_t interRequestCode = 0;  // of the interstitial on screen
};

// One bridge call (kind "call", with its arguments and, for queries, "result") or one posted callback
// (kind "callback", args {"payload": text}), at the game time it happened.
struct SimulatedNativeRecord {
  double time = 0.0;
  std::string kind;
  std::string name;
  nlohmann::json args;
};

struct SimulatedVibration {
  double time = 0.0;
  std::int64_t durationMs = 0;
};

class SimulatedNativeLibrary final : public IPelkoBridge {
  struct Key {};

 public:
  // Layout heights in pixels of the 1080 x 2340 reference screen, by ad type: 0 the small layout (very
  // small, or a collapsed collapsible), 1 very small, 2 medium, 3 collapsible expanded, 6 free medium; any
  // other type covers nothing. The banner is BANNER_HEIGHT_PX tall.
  static constexpr std::int32_t SMALL_LAYOUT_HEIGHT_PX = 180;
  static constexpr std::int32_t MEDIUM_LAYOUT_HEIGHT_PX = 720;
  static constexpr std::int32_t COLLAPSIBLE_LAYOUT_HEIGHT_PX = 540;
  static constexpr std::int32_t BANNER_HEIGHT_PX = 150;
  // A height of the reference screen on the current screen, in its pixels: ads are laid out at the screen's
  // scale (engine::UICanvas::ReferenceScale), as a phone lays them out at its density. What
  // GetNativeAdLayoutHeightPx answers and what the window paints.
  static float ScaledHeightPx(float referencePx);
  static float LayoutHeightOnScreenPx(std::int32_t adType);
  // Calls band(heightPx, caption) for each ad shown on the bottom edge, from the bottom up.
  template <typename Band>
  void ForEachBottomAd(Band&& band) const;
  // How far up from the bottom edge the ads reach, in screen pixels (0 without ads). A finger there
  // touches the ad, not the app.
  float BottomAdsHeightPx() const;
  // How long one torch pulse stays lit.
  static constexpr double TORCH_PULSE_SECONDS = 0.1;
  // Records, torch pulses and vibrations kept for reading; older ones are dropped (the recorder hook sees
  // them all).
  static constexpr std::size_t MAX_KEPT_RECORDS = 256;
  static constexpr std::size_t MAX_KEPT_PULSES = 1024;

  // Creates a library that advances with `engine`'s frames and posts to its callback queue.
  static std::shared_ptr<SimulatedNativeLibrary> Create(engine::Engine& engine, SimulatedNativeOptions options = {});
  SimulatedNativeLibrary(Key, engine::Engine& engine, SimulatedNativeOptions options);

  // Remote configuration. Each returns an empty string on success, else the reason; on failure nothing of
  // the input is applied.
  // Replaces the whole configuration with the file's (a flat object; "_" keys are comments). The kinds of
  // its values (bool or integer) become the kinds later overrides must keep.
  std::string LoadRemoteConfigDefaults(const std::string& path);
  // Overrides key by key with a flat object of bool / integer values.
  std::string LoadRemoteConfigOverrides(const std::string& path);
  std::string ApplyRemoteConfigOverrides(const nlohmann::json& overrides);
  std::string SetRemoteValue(const std::string& key, const nlohmann::json& value);
  std::optional<nlohmann::json> RemoteValue(const std::string& key) const;

  // Controls of the simulated device and user.
  // Closes the full-screen ad on screen with its close control; false when none is up.
  bool CloseAd();
  // Collapses the expanded collapsible native ad; false when none is shown.
  bool CollapseNative();
  void SetAutoCloseSeconds(std::optional<double> seconds) { _options.autoCloseSeconds = seconds; }
  void SetOnline(bool online);
  void Shake();
  void SetInterAvailable(bool available) { _options.interAvailable = available; }
  void SetCanRequestAds(bool canRequest) { _options.canRequestAds = canRequest; }
  void SetConsentDelaySeconds(double seconds) { _options.consentDelaySeconds = seconds; }
  void SetOpenAdLoad(double loadSeconds, bool fails);
  void SetNativeAdReady(std::int32_t adType, bool ready) { _nativeReady[adType] = ready; }
  // Asks the app to put its last ads back, as the library does after its own full-screen ads.
  void RequestShowLastAd();

  // What the renderer and traces read.
  const SimulatedAdScreen& Screen() const { return _screen; }
  const std::deque<SimulatedNativeRecord>& Records() const;
  std::vector<SimulatedNativeRecord> RecordsNamed(const std::string& name) const;
  void ClearRecords();
  // Called with every record as it is made.
  void SetRecorder(std::function<void(const SimulatedNativeRecord&)> recorder) { _recorder = std::move(recorder); }
  const std::deque<double>& TorchPulseTimes() const { return _torchPulses; }
  std::size_t TorchPulseCount() const { return _torchPulseCount; }
  bool IsTorchLit() const;
  const std::deque<SimulatedVibration>& Vibrations() const { return _vibrations; }
  bool IsVibrating() const;
  bool InterEnabled() const { return _interEnabled; }
  bool ResumeAdsEnabled() const { return _resumeAdsEnabled; }

  // IPelkoBridge.
  void LogEvent(const std::optional<std::string>& eventName, const std::optional<EventData>& eventData) override;
  bool IsInterAdsAvailable() override;
  void ShowInterAds(std::int32_t requestCode) override;
  void ShowBanner() override;
  void ShowRECTAds() override;
  void HideAllBannerAds() override;
  void HideAllRectAds() override;
  void EnableResumeAds() override;
  std::int32_t GetRemoteConfigIntValue(const std::string& key) override;
  bool GetRemoteConfigBoolValue(const std::string& key) override;
  void OpenInternetSetting() override;
  void ActiveFlashLight() override;
  void Vibrate(std::int64_t durationInMs) override;
  bool IsOnline() override;
  void DisableAdsInter() override;
  void EnableAdsInter() override;
  void LoadOpenAppAds() override;
  void ShowOpenAppAds() override;
  bool IsOpenAppAdsAvailable() override;
  bool IsConsentFlowFinish() override;
  bool AdMobCanRequestAds() override;
  void ShowNativeAdVerySmall(std::int32_t pos) override;
  void HideNativeAdVerySmall() override;
  void ShowNativeAdCollapsible(std::int32_t pos) override;
  void ShowNativeAdMedium(std::int32_t pos) override;
  void HideAllNativeAds() override;
  std::int32_t GetNativeAdLayoutHeightPx(std::int32_t adType) override;
  void SetFreeMedium(bool isFree) override;
  bool IsNativeAdReady(std::int32_t adType) override;
  void SyncAdDisplayPlacement(const std::optional<std::string>& placement) override;
  void SyncInterDisplayCount(std::int32_t count, std::int32_t session, std::int32_t rd, std::int32_t adInter) override;
  void SyncNativeDisplayCount(std::int32_t count, std::int32_t session, std::int32_t rd, std::int32_t adInter) override;

 private:
  enum class OpenAdState { None, Loading, Loaded };
  enum class RemoteKind { Bool, Int };

  // Per frame, before the callback queue is drained: due loads and auto-closes.
  void Tick();
  double Now() const;
  // One kept record. The calls made on every shot (torch, vibration) are kept in their plain form (a name
  // and at most one whole-number argument) in reused slots, so recording them needs no fresh memory; the
  // records are built only when someone reads them.
  struct RecordSlot {
    double time = 0.0;
    const char* kind = "";
    const char* plainName = nullptr;  // set for a plain call; `name` and `args` are unused then
    const char* plainArgKey = nullptr;
    std::int64_t plainArgValue = 0;
    std::string name;
    nlohmann::json args;
  };

  void Record(const char* kind, std::string name, nlohmann::json args);
  // A call of `method`: its arguments in the bridge table's order, named as the table names them, and its
  // answer as "result" when it gives one.
  void RecordCall(BridgeMethod method, std::initializer_list<nlohmann::json> arguments = {},
                  std::optional<nlohmann::json> result = std::nullopt);
  // A call with at most one whole-number argument, recorded without building JSON.
  void RecordPlainCall(BridgeMethod method, std::int64_t argValue = 0);
  RecordSlot& NextSlot();
  static SimulatedNativeRecord Build(const RecordSlot& slot);
  void Post(const std::string& methodName, const std::string& payload = "");
  void ShowFullScreen(SimulatedFullScreenAd ad);
  void ShowNative(bool SimulatedAdScreen::*slot, const std::string& impressionType);
  std::string ValidateOverrides(const nlohmann::json& overrides) const;
  std::string ValidateValue(const std::string& key, const nlohmann::json& value) const;
  const nlohmann::json* Lookup(const std::string& key) const;
  // Every native type is ready unless SetNativeAdReady said otherwise.
  bool NativeReady(std::int32_t adType) const;

  engine::Engine& _engine;
  SimulatedNativeOptions _options;
  double _createdAt = 0.0;

  std::map<std::string, nlohmann::json, std::less<>> _remote;
  std::map<std::string, RemoteKind, std::less<>> _remoteKinds;

  SimulatedAdScreen _screen;
  double _fullScreenShownAt = 0.0;
  bool _fullScreenNativeFollows = false;
  OpenAdState _openAd = OpenAdState::None;
  double _openAdDueAt = 0.0;
  std::map<std::int32_t, bool> _nativeReady;
  bool _interEnabled = true;
  bool _resumeAdsEnabled = false;

  std::vector<RecordSlot> _slots;  // a ring of MAX_KEPT_RECORDS once full; _nextSlot is the oldest then
  std::size_t _nextSlot = 0;
  mutable std::deque<SimulatedNativeRecord> _records;  // built from the slots when read
  mutable bool _recordsStale = false;
  std::function<void(const SimulatedNativeRecord&)> _recorder;
  std::deque<double> _torchPulses;
  std::size_t _torchPulseCount = 0;
  std::deque<SimulatedVibration> _vibrations;
};

template <typename Band>
void SimulatedNativeLibrary::ForEachBottomAd(Band&& band) const {
  if (_screen.banner) band(ScaledHeightPx(BANNER_HEIGHT_PX), "Ad · banner");
  if (_screen.rect) band(LayoutHeightOnScreenPx(2) * 0.7f, "Ad · rectangle");
  if (_screen.nativeVerySmall) band(LayoutHeightOnScreenPx(1), "Ad · native");
  if (_screen.nativeCollapsible) band(LayoutHeightOnScreenPx(3), "Ad · native (collapsible)");
  if (_screen.nativeMedium) {
    band(LayoutHeightOnScreenPx(2), _screen.freeMedium ? "Ad · native (free medium)" : "Ad · native (medium)");
  }
}

}  // namespace quelmar
