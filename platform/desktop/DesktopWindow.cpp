#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/core/Log.h"
#include "engine/device/Notifications.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/VideoAudioOutput.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIDrawList.h"
#include "platform/desktop/AssetResolvers.h"
#include "platform/desktop/AudioBackend.h"
#include "platform/desktop/DesktopNotificationScheduler.h"
#include "platform/desktop/OverlayPainter.h"
#include "platform/desktop/ScriptPlayer.h"
#include "platform/desktop/SdlDevice.h"
#include "platform/desktop/Trace.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/desktop/WindowHaptics.h"
#include "platform/desktop/VideoSound.h"

namespace desktop {
namespace {

constexpr int WINDOW_WIDTH = 450;
constexpr int WINDOW_HEIGHT = 975;  // 1080 x 2340 at 5/12
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr double VIBRATION_AMPLITUDE = 10.0;  // canvas units

// Taken during static initialisation, before main: "process start" for the first-frame report.
const auto g_processStart = std::chrono::steady_clock::now();

struct SdlSession {
  bool ok = false;
  SdlSession() {
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (ok) {
      IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
      TTF_Init();
    }
  }
  ~SdlSession() {
    if (!ok) return;
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
};

bool Inside(const engine::Rect& rect, engine::Vec2 point) { return rect.Contains(point); }

}  // namespace

bool DesktopWindow::DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && *driver != '\0') return true;
  // Only the environment is asked: starting SDL's video here and again for the window would cost the
  // launch tens of milliseconds. A display that is named but unreachable fails the window with SDL's reason.
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

int DesktopWindow::Run(const WindowOptions& windowRun, std::string& error) {
  const AppHostOptions& options = windowRun.host;
  const std::optional<double>& runForSeconds = windowRun.runForSeconds;
  // A script that does not parse stops the run before a window opens, as it does headless.
  std::vector<ScriptCommand> commands;
  if (!windowRun.scriptPath.empty()) {
    auto loaded = LoadScript(windowRun.scriptPath, error);
    if (!loaded) return 2;
    commands = std::move(*loaded);
  }
  // The window draws with SDL's software renderer onto the window surface, as screenshots do: the two
  // pictures match, an idle window costs nothing, and no GL driver is loaded (tens of megabytes). The
  // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION environment variables still override this.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SdlSession sdl;
  if (!sdl.ok) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return 1;
  }
  std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
      SDL_CreateWindow("Quelmar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.screenWidth.value_or(WINDOW_WIDTH),
                       options.screenHeight.value_or(WINDOW_HEIGHT),
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI),
      SDL_DestroyWindow);
  if (!window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return 1;
  }
  SDL_Renderer* rawRenderer = SDL_CreateRenderer(window.get(), -1, 0);
  if (rawRenderer == nullptr) rawRenderer = SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE);
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(rawRenderer, SDL_DestroyRenderer);
  if (!renderer) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

  AppHostOptions windowOptions = options;
  windowOptions.headless = false;
  AppHost host(windowOptions);
  if (!host.Error().empty()) {
    error = host.Error();
    return 2;
  }
  AudioBackend audio;
  auto haptics = std::make_shared<WindowHaptics>([&host] { return host.Engine().GetTime().RealtimeSinceStartup(); }, true);
  engine::HapticsPlayer::Instance().SetBackend(haptics);
  struct HapticsGuard {
    ~HapticsGuard() { engine::HapticsPlayer::Instance().SetBackend(nullptr); }
  } hapticsGuard;
  // Video sound tracks play on the same device; let go before the device closes.
  engine::VideoAudioOutput::Install(VideoSound::Open());
  struct VideoSoundGuard {
    ~VideoSoundGuard() { engine::VideoAudioOutput::Install(nullptr); }
  } videoSoundGuard;
  SdlDevice::Install();
  struct DeviceGuard {
    ~DeviceGuard() { SdlDevice::Uninstall(); }
  } deviceGuard;
  // Before the launch: the reminders are booked while the services are composed.
  SDL_Window* sdlWindow = window.get();
  auto notifications = std::make_shared<DesktopNotificationScheduler>(
      DesktopNotificationScheduler::ShowWithLibnotify,
      [sdlWindow] { return (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_INPUT_FOCUS) != 0; },
      DesktopNotificationScheduler::ShowOn::Worker);
  engine::Notifications::SetScheduler(notifications);
  struct NotificationsGuard {
    ~NotificationsGuard() { engine::Notifications::SetScheduler(nullptr); }
  } notificationsGuard;
  auto nextNotificationPoll = std::chrono::steady_clock::now();
  std::unique_ptr<Trace> trace;
  if (!windowRun.tracePath.empty()) {
    trace = std::make_unique<Trace>(windowRun.tracePath, host.Engine(), host.Native());
    if (!trace->Error().empty()) {
      error = trace->Error();
      return 2;
    }
  }
  std::unique_ptr<ScriptPlayer> script;
  if (!windowRun.scriptPath.empty()) {
    script = std::make_unique<ScriptPlayer>(host, std::move(commands), runForSeconds.value_or(-1), trace.get());
  }
  host.Launch();

  UiRenderer painter(renderer.get(), AssetResolvers::Sprites(), AssetResolvers::Fonts());
  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  // The canvas follows the screen's shape (a --window size), so the picture fills the window unstretched.
  SDL_RenderSetLogicalSize(renderer.get(), static_cast<int>(canvas.width), static_cast<int>(canvas.height));
  auto windowToCanvas = [&](float x, float y) { return engine::UICanvas::ScreenToCanvas({x, y}); };
  bool mouseDown = false;
  bool needsRedraw = true;
  std::uint64_t lastOverlays = 0;
  engine::UIDrawList drawList;
  std::array<SDL_Rect, engine::UIDrawList::MAX_DAMAGE_RECTS> windowRects{};
  // Only the software renderer draws into the window's own surface, which keeps what is not repainted;
  // any other renderer's back buffer is undefined after a present and is drawn whole.
  SDL_RendererInfo rendererInfo{};
  SDL_GetRendererInfo(renderer.get(), &rendererInfo);
  const bool partialUpdates = rendererInfo.name != nullptr && std::string(rendererInfo.name) == "software";

  using Clock = std::chrono::steady_clock;
  auto nextFrame = Clock::now();
  const auto windowStart = Clock::now();
  bool firstFramePresented = false;
  bool running = true;
  while (running) {
    // Sleep in the event wait until the next frame is due: an idle window costs almost nothing.
    auto now = Clock::now();
    // Rounded up: a wait cut to 0 ms would spin until the frame is due.
    auto remainingUs = std::chrono::duration_cast<std::chrono::microseconds>(nextFrame - now).count();
    int waitMs = remainingUs > 0 ? static_cast<int>((remainingUs + 999) / 1000) : 0;
    SDL_Event event;
    bool got = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) != 0 : SDL_PollEvent(&event) != 0;
    while (got) {
      switch (event.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_KEYDOWN:
          if (event.key.repeat != 0) break;
          if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
              event.key.keysym.sym == SDLK_AC_BACK) {
            host.Input().PostBackKey();
          } else if (event.key.keysym.sym == SDLK_s) {
            host.Native().Shake();
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
          if (host.Native().Screen().fullScreen != quelmar::SimulatedFullScreenAd::None) {
            // A full-screen ad takes every tap; only its close control does anything.
            auto point = windowToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (Inside(OverlayPainter::CloseControl(canvas), point)) host.Native().CloseAd();
            break;
          }
          mouseDown = true;
          host.Input().PostPointerDown(0, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
          break;
        case SDL_MOUSEMOTION:
          if (mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
            host.Input().PostPointerMove(0, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
          mouseDown = false;
          host.Input().PostPointerUp(0, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // Touch comes normalised to the window; map it onto the canvas's pixel frame.
          engine::Vec2 point{event.tfinger.x * canvas.width, event.tfinger.y * canvas.height};
          int finger = static_cast<int>(event.tfinger.fingerId % 1000) + 1;
          if (event.type == SDL_FINGERDOWN) {
            if (host.Native().Screen().fullScreen != quelmar::SimulatedFullScreenAd::None) {
              if (Inside(OverlayPainter::CloseControl(canvas), windowToCanvas(point.x, point.y))) host.Native().CloseAd();
              break;
            }
            host.Input().PostPointerDown(finger, point);
          } else if (event.type == SDL_FINGERMOTION) {
            host.Input().PostPointerMove(finger, point);
          } else {
            host.Input().PostPointerUp(finger, point);
          }
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
          haptics->HandleEvent(event);
          break;
        case SDL_WINDOWEVENT:
          needsRedraw = true;
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) host.Engine().SetPaused(true);
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) host.Engine().SetPaused(false);
          break;
        default:
          break;
      }
      got = SDL_PollEvent(&event) != 0;
    }
    if (!running) {
      if (script) {
        error = "the window was closed before the script " + windowRun.scriptPath + " ended";
        return 1;
      }
      break;
    }
    if (runForSeconds && std::chrono::duration<double>(Clock::now() - windowStart).count() >= *runForSeconds) break;
    if (Clock::now() < nextFrame) continue;
    nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FRAME_SECONDS));
    if (Clock::now() > nextFrame + std::chrono::milliseconds(100)) nextFrame = Clock::now();

    // The script's commands go in before the frame, so its input is handled in this frame's input phase.
    if (script) {
      auto status = script->BeforeFrame(host.Engine().GetTime().RealtimeSinceStartup());
      if (status == ScriptPlayer::Status::Failed) {
        error = windowRun.scriptPath + ": " + script->Failure();
        return 1;
      }
      if (status == ScriptPlayer::Status::Done) break;
    }
    host.Engine().RunFrame();
    if (Clock::now() >= nextNotificationPoll) {
      nextNotificationPoll = Clock::now() + std::chrono::seconds(1);
      notifications->Poll();
    }

    // Draw only what changed: a still screen costs an event wait and one engine frame, a pulsing tile its
    // own rectangle. Overlays, shakes and window events repaint everything.
    const auto& elements = drawList.Update(host.Engine().Scenes());
    const auto& ads = host.Native().Screen();
    std::uint64_t overlays = (static_cast<std::uint64_t>(ads.fullScreen) << 1) ^ (ads.banner ? 1u << 8 : 0) ^
                             (ads.rect ? 1u << 9 : 0) ^ (ads.nativeVerySmall ? 1u << 10 : 0) ^
                             (ads.nativeMedium ? 1u << 11 : 0) ^ (ads.nativeCollapsible ? 1u << 12 : 0) ^
                             (host.Native().IsTorchLit() ? 1u << 13 : 0);
    bool shaking = haptics->IsShaking();
    bool vibrating = shaking || host.Native().IsVibrating();
    bool full = needsRedraw || vibrating || overlays != lastOverlays || drawList.FullDamage() || !partialUpdates;
    if (!full && drawList.Damage().empty()) continue;
    needsRedraw = vibrating;  // one more frame after a shake puts the picture back in place
    lastOverlays = overlays;

    // A haptic pattern shakes the picture as its amplitude and frequency say, for as long as it lasts; a
    // plain vibration of the bridge shakes it a little.
    SDL_Rect viewport{0, 0, static_cast<int>(canvas.width), static_cast<int>(canvas.height)};
    if (shaking) {
      engine::Vec2 offset = haptics->Offset();
      viewport.x = static_cast<int>(std::lround(offset.x));
      viewport.y = static_cast<int>(std::lround(offset.y));
    } else if (vibrating) {
      double t = host.Engine().GetTime().RealtimeSinceStartup();
      viewport.x = static_cast<int>(std::lround(std::sin(t * 90.0) * VIBRATION_AMPLITUDE));
      viewport.y = static_cast<int>(std::lround(std::cos(t * 70.0) * VIBRATION_AMPLITUDE * 0.5));
    }
    SDL_RenderSetViewport(renderer.get(), &viewport);
    if (full) {
      painter.DrawScene(elements, canvas.width, canvas.height);
      OverlayPainter::Paint(painter, host.Native(), canvas);
      SDL_RenderPresent(renderer.get());
    } else {
      // The software renderer draws straight into the window's surface: repaint the damaged rectangles
      // and send only those to the display.
      float scaleX = 1.0f;
      float scaleY = 1.0f;
      SDL_RenderGetScale(renderer.get(), &scaleX, &scaleY);
      SDL_Rect logicalViewport{};
      SDL_RenderGetViewport(renderer.get(), &logicalViewport);
      // The display refuses rectangles that leave the window.
      int windowWidth = 0;
      int windowHeight = 0;
      SDL_GetRendererOutputSize(renderer.get(), &windowWidth, &windowHeight);
      int windowRectCount = 0;
      for (const engine::Rect& region : drawList.Damage()) {
        painter.DrawRegion(elements, region, canvas.width, canvas.height);
        OverlayPainter::Paint(painter, host.Native(), canvas);
        painter.EndRegion();
        SDL_Rect pixels = painter.ToPixels(region);
        int left = std::max(0, static_cast<int>(std::floor((logicalViewport.x + pixels.x) * scaleX)) - 1);
        int top = std::max(0, static_cast<int>(std::floor((logicalViewport.y + pixels.y) * scaleY)) - 1);
        int right = std::min(windowWidth, static_cast<int>(std::ceil((logicalViewport.x + pixels.x + pixels.w) * scaleX)) + 1);
        int bottom = std::min(windowHeight, static_cast<int>(std::ceil((logicalViewport.y + pixels.y + pixels.h) * scaleY)) + 1);
        if (right > left && bottom > top) windowRects[windowRectCount++] = SDL_Rect{left, top, right - left, bottom - top};
      }
      SDL_RenderFlush(renderer.get());
      if (windowRectCount > 0) SDL_UpdateWindowSurfaceRects(window.get(), windowRects.data(), windowRectCount);
    }
    if (!firstFramePresented) {
      firstFramePresented = true;
      auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - g_processStart).count();
      engine::EngineLog::Info("[Window] first frame on screen " + std::to_string(static_cast<int>(elapsed)) +
                              " ms after start");
    }
  }
  return 0;
}

}  // namespace desktop
