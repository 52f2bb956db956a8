#include "platform/desktop/window/DesktopWindow.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/core/Log.h"
#include "engine/device/Notifications.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/VideoAudioOutput.h"
#include "engine/ui/UICanvas.h"
#include "platform/desktop/paint/OverlayPainter.h"
#include "platform/desktop/paint/WindowFrame.h"
#include "platform/desktop/program/ScriptPlayer.h"
#include "platform/desktop/program/Trace.h"
#include "platform/desktop/window/AudioBackend.h"
#include "platform/desktop/window/DesktopNotificationScheduler.h"
#include "platform/desktop/window/SdlDevice.h"
#include "platform/desktop/window/VideoSound.h"
#include "platform/desktop/window/WindowHaptics.h"

namespace desktop {
namespace {

constexpr int WINDOW_WIDTH = 450;
constexpr int WINDOW_HEIGHT = 975;  // 1080 x 2340 at 5/12
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr double VIBRATION_AMPLITUDE = 10.0;  // canvas units

struct SdlSession {
  bool ok = false;
  SdlSession() { ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }
  ~SdlSession() {
    if (ok) SDL_Quit();
  }
};

bool Inside(const engine::Rect& rect, engine::Vec2 point) { return rect.Contains(point); }

// Rows of the frame (RGBA bytes) into the window's surface. The usual 32-bit surfaces only swap red and
// blue, four pixels at a time; SDL's general converter goes byte by byte for them.
void CopyToSurface(const std::uint8_t* from, int fromPitch, std::uint8_t* to, int toPitch, int width, int height,
                   Uint32 format) {
  const bool swapRedBlue =
      SDL_BYTEORDER == SDL_LIL_ENDIAN && (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888);
  if (!swapRedBlue) {
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, from, fromPitch, format, to, toPitch);
    return;
  }
  auto swapOne = [](const std::uint8_t* source, std::uint8_t* target) {
    std::uint32_t v;
    std::memcpy(&v, source, 4);
    v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
    std::memcpy(target, &v, 4);
  };
  for (int y = 0; y < height; ++y, from += fromPitch, to += toPitch) {
    int x = 0;
#if defined(__SSE2__)
    // Up to a 16-byte boundary of the surface pixel by pixel, then four at a time with streaming stores:
    // the surface goes to the window system next, so reading its old pixels into the cache would be waste.
    while (x < width && (reinterpret_cast<std::uintptr_t>(to + x * 4) & 15) != 0) {
      swapOne(from + x * 4, to + x * 4);
      ++x;
    }
    const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i redBlue = _mm_set1_epi32(0x00FF00FF);
    for (; x + 4 <= width; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x * 4));
      const __m128i rb = _mm_and_si128(v, redBlue);
      const __m128i swapped =
          _mm_or_si128(_mm_and_si128(v, greenAlpha), _mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16)));
      _mm_stream_si128(reinterpret_cast<__m128i*>(to + x * 4), swapped);
    }
#endif
    for (; x < width; ++x) swapOne(from + x * 4, to + x * 4);
  }
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

}  // namespace

int DesktopWindow::RunHere(const WindowOptions& windowRun, std::string& error) {
#if defined(__GLIBC__)
  // Pictures, frames and decoded text are big and come and go with the screens. Left to itself the
  // allocator raises its mapping threshold after the first such free, and from then on keeps freed pictures
  // in the heap for good; fixed, each big block is a mapping of its own, handed back when it is freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  const AppHostOptions& options = windowRun.host;
  const std::optional<double>& runForSeconds = windowRun.runForSeconds;
  // A script that does not parse stops the run before a window opens, as it does headless.
  std::vector<ScriptCommand> commands;
  if (!windowRun.scriptPath.empty()) {
    auto loaded = LoadScript(windowRun.scriptPath, error);
    if (!loaded) return 2;
    commands = std::move(*loaded);
  }
  // The frame is painted by our rasterizer, as screenshots are, and copied into the window's surface
  // (SDL's software renderer draws there too): the two pictures match, an idle window costs nothing, and
  // no GL driver is loaded (tens of megabytes). SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still
  // override this; another renderer gets the frame as one streaming texture.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SdlSession sdl;
  if (!sdl.ok) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return 1;
  }
  std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
      SDL_CreateWindow("Quelmar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.screenWidth.value_or(WINDOW_WIDTH), options.screenHeight.value_or(WINDOW_HEIGHT),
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
  // SDL's software renderer draws into the window's own surface. Then a frame that changed in places is
  // converted straight into that surface and only those rectangles go to the screen; the texture (a
  // second copy of the frame) is brought up to date only for a whole present.
  SDL_RendererInfo rendererInfo{};
  const bool directSurface = SDL_GetRendererInfo(renderer.get(), &rendererInfo) == 0 && rendererInfo.name != nullptr &&
                             std::string(rendererInfo.name) == "software";

  AppHostOptions windowOptions = options;
  windowOptions.headless = false;
  AppHost host(windowOptions);
  if (!host.Error().empty()) {
    error = host.Error();
    return 2;
  }
  AudioBackend audio;
  auto haptics =
      std::make_shared<WindowHaptics>([&host] { return host.Engine().GetTime().RealtimeSinceStartup(); }, true);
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

  const engine::Rect canvas = engine::UICanvas::CanvasRect();
  // The canvas follows the screen's shape (a --window size), so the picture fills the window unstretched.
  // Logical size: SDL maps mouse coordinates onto the canvas and letterboxes the frame.
  SDL_RenderSetLogicalSize(renderer.get(), static_cast<int>(canvas.width), static_cast<int>(canvas.height));
  // The frame buffer has the window's own pixels (the canvas scaled to fit), so copying it is 1:1.
  WindowFrame frame(true);
  std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture(nullptr, SDL_DestroyTexture);
  auto fitFrame = [&] {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer.get(), &outputWidth, &outputHeight);
    if (frame.Fit(outputWidth, outputHeight, canvas)) texture.reset();
  };
  // Made only when the renderer presents: a window presented through its surface needs no second copy
  // of the frame.
  auto ensureTexture = [&]() -> bool {
    if (texture) return true;
    texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                    frame.Frame().width, frame.Frame().height));
    if (!texture) {
      error = std::string("cannot create the frame texture: ") + SDL_GetError();
      return false;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    return true;
  };
  fitFrame();
  // SDL reports the mouse in the logical size's coordinates (the canvas, y down); the input system takes the
  // screen's pixels, which differ from canvas units on any screen not 1080 wide.
  auto logicalToScreen = [&](float x, float y) { return engine::UICanvas::CanvasToScreen({x, canvas.height - y}); };
  bool mouseDown = false;
  bool needsRedraw = true;
  bool wasVibrating = false;
  // The texture lags the frame after direct presents; the next whole present uploads all of it.
  bool textureStale = false;
  auto upload = [&](const render::PixelRect& area) {
    const render::Bitmap& pixels = frame.Frame();
    const SDL_Rect target{area.x, area.y, area.width, area.height};
    SDL_UpdateTexture(texture.get(), &target, pixels.Row(area.y) + static_cast<std::ptrdiff_t>(area.x) * 4,
                      pixels.width * 4);
  };
  // Converts the changed rectangles into the window's surface and shows just them; false when the frame
  // does not fit in the surface (the renderer then draws it). `whole`: the whole frame, moved by
  // (dx, dy) pixels (a shake), black around it.
  std::vector<SDL_Rect> shown;
  auto presentDirect = [&](const std::vector<render::PixelRect>& changed, bool whole, int dx, int dy) -> bool {
    SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
    const render::Bitmap& pixels = frame.Frame();
    if (surface == nullptr || surface->w < pixels.width || surface->h < pixels.height) return false;
    // Letterboxed as the renderer centres the logical size.
    const int left = (surface->w - pixels.width) / 2 + (whole ? dx : 0);
    const int top = (surface->h - pixels.height) / 2 + (whole ? dy : 0);
    const render::PixelRect surfaceBounds{-left, -top, surface->w, surface->h};
    shown.clear();
    if (whole) {
      // Black only where the frame does not land (the letterbox, and the strip a shake uncovers): the
      // frame's own pixels are written next anyway.
      const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
      const int right = left + pixels.width;
      const int bottom = top + pixels.height;
      const SDL_Rect margins[4] = {{0, 0, surface->w, std::max(0, top)},
                                   {0, bottom, surface->w, std::max(0, surface->h - bottom)},
                                   {0, top, std::max(0, left), pixels.height},
                                   {right, top, std::max(0, surface->w - right), pixels.height}};
      for (const SDL_Rect& margin : margins) {
        if (margin.w > 0 && margin.h > 0 && SDL_FillRect(surface, &margin, black) != 0) return false;
      }
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    auto copy = [&](const render::PixelRect& changedArea) {
      const render::PixelRect area = changedArea.Intersect(surfaceBounds);
      if (area.Empty()) return;
      auto* to = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(top + area.y) * surface->pitch +
                 static_cast<std::ptrdiff_t>(left + area.x) * surface->format->BytesPerPixel;
      CopyToSurface(pixels.Row(area.y) + static_cast<std::ptrdiff_t>(area.x) * 4, pixels.width * 4, to, surface->pitch,
                    area.width, area.height, surface->format->format);
      shown.push_back({left + area.x, top + area.y, area.width, area.height});
    };
    if (whole) {
      copy(pixels.Bounds());
    } else {
      for (const render::PixelRect& area : changed) copy(area);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole) return SDL_UpdateWindowSurface(sdlWindow) == 0;
    return SDL_UpdateWindowSurfaceRects(sdlWindow, shown.data(), static_cast<int>(shown.size())) == 0;
  };

  using Clock = std::chrono::steady_clock;
  auto nextFrame = Clock::now();
  const auto windowStart = Clock::now();
  bool firstFramePresented = false;
  auto noteFirstFrame = [&] {
    if (firstFramePresented) return;
    firstFramePresented = true;
    auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - ProcessStart()).count();
    engine::EngineLog::Info("[Window] first frame on screen " + std::to_string(static_cast<int>(elapsed)) +
                            " ms after start");
  };
  bool running = true;
  while (running) {
    // Sleep in the event wait until the next frame is due: an idle window costs almost nothing.
    auto now = Clock::now();
    // Rounded up: a wait cut to 0 ms would spin until the frame is due.
    auto remainingUs = std::chrono::duration_cast<std::chrono::microseconds>(nextFrame - now).count();
    int waitMs = remainingUs > 0 ? static_cast<int>((remainingUs + 999) / 1000) : 0;
    SDL_Event event;
    bool got = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) != 0 : SDL_PollEvent(&event) != 0;
    // A press or a release is handled on arrival: the frame runs now rather than when it is next due, so
    // a shot's sound starts up to a frame sooner.
    bool touched = false;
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
            const engine::Vec2 point{static_cast<float>(event.button.x),
                                     canvas.height - static_cast<float>(event.button.y)};
            if (Inside(OverlayPainter::CloseControl(canvas), point)) host.Native().CloseAd();
            break;
          }
          mouseDown = true;
          touched = true;
          host.Input().PostPointerDown(0, logicalToScreen(event.button.x, event.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
            host.Input().PostPointerMove(0, logicalToScreen(event.motion.x, event.motion.y));
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
          mouseDown = false;
          touched = true;
          host.Input().PostPointerUp(0, logicalToScreen(event.button.x, event.button.y));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // Touch comes normalised to the window; map it onto the canvas, then the screen's pixels.
          const engine::Vec2 point = logicalToScreen(event.tfinger.x * canvas.width, event.tfinger.y * canvas.height);
          int finger = static_cast<int>(event.tfinger.fingerId % 1000) + 1;
          touched = touched || event.type != SDL_FINGERMOTION;
          if (event.type == SDL_FINGERDOWN) {
            if (host.Native().Screen().fullScreen != quelmar::SimulatedFullScreenAd::None) {
              if (Inside(OverlayPainter::CloseControl(canvas), engine::UICanvas::ScreenToCanvas(point)))
                host.Native().CloseAd();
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
      // The wait (or poll) above has read the window system's events: take the rest from the queue
      // without asking the window system again, which would cost a round of system calls a frame.
      got = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    }
    if (!running) {
      if (script) {
        error = "the window was closed before the script " + windowRun.scriptPath + " ended";
        return 1;
      }
      break;
    }
    if (runForSeconds && std::chrono::duration<double>(Clock::now() - windowStart).count() >= *runForSeconds) break;
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FRAME_SECONDS));
    if (touched && Clock::now() < nextFrame) {
      // Early for the touch; the next frame comes a whole frame after this one.
      nextFrame = Clock::now() + frameTime;
    } else {
      if (Clock::now() < nextFrame) continue;
      nextFrame += frameTime;
      if (Clock::now() > nextFrame + std::chrono::milliseconds(100)) nextFrame = Clock::now();
    }

    // The script's commands go in before the frame, so its input is handled in this frame's input phase.
    if (script) {
      auto status = script->BeforeFrame(host.Engine().GetTime().RealtimeSinceStartup());
      if (status == ScriptPlayer::Status::Failed) {
        error = windowRun.scriptPath + ": " + script->Failure();
        return 1;
      }
      if (status == ScriptPlayer::Status::Done) break;
    }
    // What the last frame booked is written now that the frame is on screen: a first launch books its
    // reminders one by one, and the window shows itself before the file is written, once.
    if (firstFramePresented) notifications->Flush();
    host.Engine().RunFrame();
    if (trace && !trace->Error().empty()) {
      error = trace->Error();
      return 1;
    }
    if (Clock::now() >= nextNotificationPoll) {
      nextNotificationPoll = Clock::now() + std::chrono::seconds(1);
      notifications->Poll();
    }

    // Paint only what changed: a still screen costs an event wait and one engine frame, a pulsing tile its
    // own rectangle. Overlays, pictures that arrived and window events repaint everything.
    fitFrame();
    const auto& changed = frame.Paint(host.Engine().Scenes(), host.Native(), canvas, needsRedraw);
    needsRedraw = false;
    bool shaking = haptics->IsShaking();
    bool vibrating = shaking || host.Native().IsVibrating();
    // One more present after a shake puts the picture back in place.
    const bool moved = vibrating || wasVibrating;
    wasVibrating = vibrating;
    if (changed.empty() && !moved) continue;
    const bool whole = changed.size() == 1 && changed[0] == frame.Frame().Bounds();

    // A haptic pattern shakes the picture as its amplitude and frequency say, for as long as it lasts; a
    // plain vibration of the bridge shakes it a little. The frame itself stays put: only where it is
    // copied moves (canvas units).
    engine::Vec2 shift{0, 0};
    if (shaking) {
      shift = haptics->Offset();
    } else if (vibrating) {
      double t = host.Engine().GetTime().RealtimeSinceStartup();
      shift = {static_cast<float>(std::sin(t * 90.0) * VIBRATION_AMPLITUDE),
               static_cast<float>(std::cos(t * 70.0) * VIBRATION_AMPLITUDE * 0.5)};
    }
    if (directSurface) {
      const float toPixels = static_cast<float>(frame.Frame().width) / canvas.width;
      const bool presented = presentDirect(changed, moved || whole || !firstFramePresented,
                                           static_cast<int>(std::lround(shift.x * toPixels)),
                                           static_cast<int>(std::lround(shift.y * toPixels)));
      if (presented) {
        textureStale = true;
        noteFirstFrame();
        continue;
      }
    }
    if (!texture) {
      if (!ensureTexture()) return 1;
      textureStale = true;
    }
    if (textureStale) {
      upload(frame.Frame().Bounds());
      textureStale = false;
    } else {
      for (const render::PixelRect& area : changed) upload(area);
    }
    SDL_Rect viewport{static_cast<int>(std::lround(shift.x)), static_cast<int>(std::lround(shift.y)),
                      static_cast<int>(canvas.width), static_cast<int>(canvas.height)};
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderSetViewport(renderer.get(), nullptr);
    SDL_RenderClear(renderer.get());
    SDL_RenderSetViewport(renderer.get(), &viewport);
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer.get());
    noteFirstFrame();
  }
  if (trace && !trace->Flush()) {
    error = trace->Error();
    return 1;
  }
  return 0;
}

}  // namespace desktop

// The window module's entry, found by name with dlsym.
extern "C" __attribute__((visibility("default"))) int quelmar_window_run(const desktop::WindowOptions* options,
                                                                         std::string* error) {
  return desktop::DesktopWindow::RunHere(*options, *error);
}
