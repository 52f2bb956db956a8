#include "platform/web/WebApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/core/Log.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SoundManager.h"
#include "engine/media/VideoAudioOutput.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/UICanvas.h"
#include "platform/desktop/paint/OverlayPainter.h"
#include "platform/desktop/program/Script.h"

namespace web {
namespace {

// A frame is due a little early rather than a display refresh late: the page's animation frames jitter
// by a millisecond or so, and a 120 Hz display shows every other one.
constexpr double DUE_SLACK_SECONDS = WebApp::FRAME_SECONDS / 4;
// Sound is mixed up to the page's clock; after a long stall (a hidden tab) at most this much at once.
constexpr double MAX_MIX_SECONDS = 2.0;
// The phone layer's state (game view up, full screen, bookings) is looked at every few frames: a tenth
// of a second is soon enough for a wake lock, and the scan of the scenes stays off most frames.
constexpr int PHONE_LOOK_FRAMES = 6;

}  // namespace

WebApp::WebApp(WebAppOptions options)
    : _options(std::move(options)), _mixer(std::make_shared<WebMixer>()), _haptics(std::make_shared<WebHaptics>()) {
  // A script that does not parse stops the run before the app starts, as in the window.
  std::vector<desktop::ScriptCommand> commands;
  if (!_options.scriptPath.empty()) {
    std::string error;
    auto loaded = desktop::LoadScript(_options.scriptPath, error);
    if (!loaded) {
      Fail(2, error);
      return;
    }
    commands = std::move(*loaded);
  }
  desktop::AppHostOptions host;
  host.content = _options.content;
  // The manual clock: every frame is 1/60 s of game time whatever the display's refresh, and the page
  // paces the frames to the wall clock. A script's waits are then whole frames, as headless.
  host.headless = true;
  host.dataDir = _options.dataDir;
  host.remoteConfigPath = _options.remoteConfigPath;
  host.localTimeTicks = _options.localTimeTicks;
  host.screenWidth = _options.screenWidth;
  host.screenHeight = _options.screenHeight;
  _host = std::make_unique<desktop::AppHost>(host);
  if (!_host->Error().empty()) {
    Fail(2, _host->Error());
    _host.reset();
    return;
  }
  if (!_options.tracePath.empty()) {
    _trace = std::make_unique<desktop::Trace>(_options.tracePath, _host->Engine(), _host->Native());
    if (!_trace->Error().empty()) {
      Fail(2, _trace->Error());
      return;
    }
  }
  // Before the launch: the first launch books its reminders then.
  _phoneState = std::make_unique<WebPhoneState>();
  engine::SoundManager::Instance().SetBackend(_mixer);
  engine::HapticsPlayer::Instance().SetBackend(_haptics);
  engine::VideoAudioOutput::Install(_mixer);
  // No threads in the page: the video player reads each picture as it falls due.
  engine::VideoPlayer::SetDecodeOnFrameThread(true);
  if (!commands.empty()) {
    _script = std::make_unique<desktop::ScriptPlayer>(*_host, std::move(commands), -1, _trace.get());
  }
  _host->Launch();
  _launched = true;
  _frame.Fit(_options.screenWidth, _options.screenHeight, engine::UICanvas::CanvasRect(), _options.pixelRatio);
}

WebApp::~WebApp() {
  if (!_host) return;
  engine::VideoAudioOutput::Install(nullptr);
  engine::HapticsPlayer::Instance().SetBackend(nullptr);
  engine::SoundManager::Instance().SetBackend(nullptr);
  _script.reset();
  _trace.reset();
  _phoneState.reset();
  _host.reset();
}

void WebApp::Fail(int status, const std::string& text) {
  _status = status;
  _statusText = text;
  std::fprintf(stderr, "quelmar: %s\n", text.c_str());
}

bool WebApp::Tick(double nowSeconds) {
  _damage.clear();
  _sound.clear();
  if (_status != RUNNING || !_launched) return false;
  if (RunDueFrames(nowSeconds, DUE_SLACK_SECONDS)) _framesUnpainted = true;
  _ranEarly = false;
  if (!_soundPacedByOutput) MixUntil(nowSeconds);
  return _framesUnpainted || _needsRedraw;
}

bool WebApp::Paint() {
  _damage.clear();
  // The frames run just before the script ended are painted too.
  if (!_launched || !(_framesUnpainted || _needsRedraw)) return false;
  _damage = _frame.Paint(_host->Engine().Scenes(), _host->Native(), engine::UICanvas::CanvasRect(), _needsRedraw);
  _framesUnpainted = false;
  _needsRedraw = false;
  return !_damage.empty();
}

bool WebApp::InputFrame(double nowSeconds) {
  if (_status != RUNNING || !_launched || _ranEarly) return false;
  // The next frame runs now, however soon after an animation frame the touch came (that frame may have
  // run a little early itself); once between animation frames, so the game never runs more than a frame
  // and a bit ahead: a second touch before the next animation frame waits for it.
  const bool ran = RunDueFrames(nowSeconds, FRAME_SECONDS + DUE_SLACK_SECONDS);
  if (ran) _framesUnpainted = true;
  _ranEarly = ran;
  return ran;
}

bool WebApp::RunDueFrames(double nowSeconds, double slackSeconds) {
  engine::Engine& engine = _host->Engine();
  quelmar::SimulatedNativeLibrary& native = _host->Native();
  if (!_nextFrame || nowSeconds - *_nextFrame > MAX_CATCH_UP_SECONDS) _nextFrame = nowSeconds;
  bool ran = false;
  while (_status == RUNNING && nowSeconds + slackSeconds >= *_nextFrame) {
    *_nextFrame += FRAME_SECONDS;
    // The script's commands go in before the frame, so its input is handled in this frame's input phase.
    if (_script) {
      auto status = _script->BeforeFrame(engine.GetTime().RealtimeSinceStartup());
      if (status == desktop::ScriptPlayer::Status::Failed) {
        Fail(1, _options.scriptPath + ": " + _script->Failure());
        break;
      }
      if (status == desktop::ScriptPlayer::Status::Done) {
        _status = 0;
        break;
      }
    }
    const std::size_t torchBefore = native.TorchPulseCount();
    const double vibratedBefore = native.Vibrations().empty() ? -1.0 : native.Vibrations().back().time;
    const std::size_t vibrationsBefore = native.Vibrations().size();
    engine.RunFrame();
    ran = true;
    // What this frame asked of the device: the native library's vibrations and torch pulses.
    const auto& vibrations = native.Vibrations();
    std::size_t fresh = vibrations.size() >= vibrationsBefore ? vibrations.size() - vibrationsBefore : 0;
    if (fresh == 0 && !vibrations.empty() && vibrations.back().time != vibratedBefore) {
      // The kept list is full and dropped old ones: count by time instead.
      fresh = static_cast<std::size_t>(
          std::count_if(vibrations.begin(), vibrations.end(), [&](const auto& v) { return v.time > vibratedBefore; }));
    }
    for (std::size_t i = vibrations.size() - fresh; i < vibrations.size(); ++i) {
      _haptics->Vibrate(vibrations[i].durationMs);
    }
    for (std::size_t i = torchBefore; i < native.TorchPulseCount(); ++i) {
      _haptics->TorchPulse(quelmar::SimulatedNativeLibrary::TORCH_PULSE_SECONDS);
    }
  }
  if (ran && ++_framesSincePhoneLook >= PHONE_LOOK_FRAMES) {
    _framesSincePhoneLook = 0;
    _phoneState->Update(engine.Scenes());
  }
  return ran;
}

void WebApp::PaceSoundByOutput(bool paced) {
  if (paced == _soundPacedByOutput) return;
  _soundPacedByOutput = paced;
  // Back on the page's clock, it counts from the next tick, not from the time it last ran.
  _soundStart.reset();
  _framesMixed = 0;
}

void WebApp::MixFrames(int frames) {
  const int limit = static_cast<int>(MAX_MIX_SECONDS * WebMixer::RATE);
  frames = std::clamp(frames, 0, limit);
  _sound.resize(static_cast<std::size_t>(frames) * WebMixer::CHANNELS);
  _soundLoud = frames > 0 && _mixer->VoiceCount() > 0;
  if (frames > 0) _mixer->Render(_sound.data(), frames);
}

void WebApp::MixUntil(double nowSeconds) {
  if (!_soundStart) _soundStart = nowSeconds;
  const auto target = static_cast<std::int64_t>(std::floor((nowSeconds - *_soundStart) * WebMixer::RATE));
  std::int64_t frames = target - _framesMixed;
  if (frames <= 0) return;
  const auto limit = static_cast<std::int64_t>(MAX_MIX_SECONDS * WebMixer::RATE);
  if (frames > limit) {
    _framesMixed += frames - limit;
    frames = limit;
  }
  _sound.resize(static_cast<std::size_t>(frames) * WebMixer::CHANNELS);
  _soundLoud = _mixer->VoiceCount() > 0;
  _mixer->Render(_sound.data(), static_cast<int>(frames));
  _framesMixed += frames;
}

void WebApp::PointerDown(int finger, float x, float y) {
  if (!_launched) return;
  quelmar::SimulatedNativeLibrary& native = _host->Native();
  if (native.Screen().fullScreen != quelmar::SimulatedFullScreenAd::None) {
    // A full-screen ad takes every touch; only its close control does anything.
    const engine::Rect canvas = engine::UICanvas::CanvasRect();
    if (desktop::OverlayPainter::CloseControl(canvas).Contains(engine::UICanvas::ScreenToCanvas({x, y})))
      native.CloseAd();
    return;
  }
  _host->Input().PostPointerDown(finger, {x, y});
}

void WebApp::PointerMove(int finger, float x, float y) {
  if (_launched) _host->Input().PostPointerMove(finger, {x, y});
}

void WebApp::PointerUp(int finger, float x, float y) {
  if (_launched) _host->Input().PostPointerUp(finger, {x, y});
}

void WebApp::BackKey() {
  if (_launched) _host->Input().PostBackKey();
}

void WebApp::Shake() {
  if (_launched) _host->Native().Shake();
}

void WebApp::SetHidden(bool hidden) {
  if (!_launched) return;
  _host->Engine().SetPaused(hidden);
  // Shown again: everything is painted afresh, as the window does when it is uncovered.
  if (!hidden) _needsRedraw = true;
}

void WebApp::FlushTrace() { std::fflush(nullptr); }

}  // namespace web
