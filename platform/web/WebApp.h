#pragma once
// The app in a page: the desktop's host (engine, input, simulated native library, content) on the manual
// clock, stepped at 60 frames a second of the wall clock by the page's animation frames, painted by the window's frame
// buffer (only damaged rectangles are handed to the canvas), with sound from our own mixer, a trace that
// the page can read at any time, and a script played at real speed through the same player as the
// window's. The page (platform/web/shell) calls it through WebExports.cpp.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/AppContent.h"
#include "platform/desktop/paint/WindowFrame.h"
#include "platform/desktop/program/AppHost.h"
#include "platform/desktop/program/ScriptPlayer.h"
#include "platform/desktop/program/Trace.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebMixer.h"
#include "platform/web/WebPhoneState.h"

namespace web {

struct WebAppOptions {
  quelmar::AppContent content;
  int screenWidth = 1080;
  int screenHeight = 2340;
  float pixelRatio = 1.0f;  // screen pixels a CSS pixel (devicePixelRatio)
  std::string dataDir;
  std::string tracePath;
  std::string scriptPath;        // empty: the user plays
  std::string remoteConfigPath;  // empty: the defaults alone
  std::optional<std::int64_t> localTimeTicks;
};

class WebApp {
 public:
  static constexpr double FRAME_SECONDS = 1.0 / 60.0;
  // Behind by more than this (a hidden tab, a long pause): the frames are not made up.
  static constexpr double MAX_CATCH_UP_SECONDS = 0.1;
  // While the run goes on.
  static constexpr int RUNNING = -1;

  // Starts the app; Status() is 2 when it could not (the reason is logged, and in the trace when there is
  // one).
  explicit WebApp(WebAppOptions options);
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // Runs the frames due by `nowSeconds` (the page's clock); true when there is something to paint. Mixes
  // the sound up to that time too, unless the output paces it.
  bool Tick(double nowSeconds);
  // Paints what the frames since the last paint changed; true when the picture changed (Damage() says
  // where). Apart from Tick, so the page can send the sound of those frames before it paints.
  bool Paint();
  // Runs the frames due by `nowSeconds` and the next one early (once between Ticks), without painting:
  // input given just before is handled now, so a touch's sound and vibration need not wait for the next
  // animation frame.
  bool InputFrame(double nowSeconds);
  // Paced by the output, the sound is mixed only when MixFrames asks for it (as the speaker takes it),
  // so what is queued stays small; otherwise Tick mixes on the page's clock.
  void PaceSoundByOutput(bool paced);
  // Mixes the next `frames` frames into Sound(), replacing what was there.
  void MixFrames(int frames);
  // RUNNING, else the run's exit status: 0 the script ended, 1 it failed, 2 bad input.
  int Status() const { return _status; }
  const std::string& StatusText() const { return _statusText; }

  // Input, in screen pixels (origin top-left).
  void PointerDown(int finger, float x, float y);
  void PointerMove(int finger, float x, float y);
  void PointerUp(int finger, float x, float y);
  void BackKey();
  void Shake();
  void SetHidden(bool hidden);

  const render::Bitmap& Frame() const { return _frame.Frame(); }
  const std::vector<render::PixelRect>& Damage() const { return _damage; }
  // Sound mixed by the last Tick or MixFrames, interleaved stereo.
  const std::vector<float>& Sound() const { return _sound; }
  // Whether any sound played in what was last mixed (false: it is all silence).
  bool SoundLoud() const { return _soundLoud; }
  WebMixer& Mixer() { return *_mixer; }
  WebHaptics& Haptics() { return *_haptics; }
  WebPhoneState& PhoneState() { return *_phoneState; }
  // Writes out what the trace holds, so the page can read the whole file.
  void FlushTrace();

 private:
  void Fail(int status, const std::string& text);
  void MixUntil(double nowSeconds);
  bool RunDueFrames(double nowSeconds, double slackSeconds);

  WebAppOptions _options;
  std::shared_ptr<WebMixer> _mixer;
  std::shared_ptr<WebHaptics> _haptics;
  std::unique_ptr<desktop::AppHost> _host;
  // Uses the host's engine: made after it, gone before it.
  std::unique_ptr<WebPhoneState> _phoneState;
  std::unique_ptr<desktop::Trace> _trace;
  std::unique_ptr<desktop::ScriptPlayer> _script;
  desktop::WindowFrame _frame{false};
  std::vector<render::PixelRect> _damage;
  std::vector<float> _sound;
  std::optional<double> _nextFrame;
  std::optional<double> _soundStart;
  std::int64_t _framesMixed = 0;
  bool _soundPacedByOutput = false;
  int _framesSincePhoneLook = 0;
  bool _needsRedraw = true;
  bool _framesUnpainted = false;  // frames ran since the last paint
  bool _ranEarly = false;         // an input frame ran since the last Tick
  bool _soundLoud = false;
  bool _launched = false;
  int _status = RUNNING;
  std::string _statusText;
};

}  // namespace web
