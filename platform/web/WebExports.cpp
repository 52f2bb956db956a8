// The page's entry points: the composition root that joins the content with the web host, and the C
// functions the page's loader (shell/quelmar.js) calls. One app a page; everything runs on the page's
// main thread.

#include <emscripten/emscripten.h>

#include <malloc.h>

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Popup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/View.h"
#include "platform/desktop/program/SceneObjectPath.h"
#include "platform/web/WebApp.h"

namespace {

std::unique_ptr<web::WebApp> g_app;
std::string g_text;
// The damaged rectangles of the last tick: a count, then x, y, width, height of each.
std::vector<std::int32_t> g_damage;
float g_rect[4];

}  // namespace

extern "C" {

// `optionsJson`: {"screenWidth", "screenHeight", "pixelRatio", "dataDir", "tracePath", "scriptPath",
// "remoteConfigPath"}. Returns the run's status: -1 while it runs, 2 when it could not start (quelmar_status_text says
// why).
EMSCRIPTEN_KEEPALIVE int quelmar_start(const char* optionsJson) {
  web::WebAppOptions options;
  auto parsed = nlohmann::json::parse(optionsJson, nullptr, false);
  if (!parsed.is_object()) return 2;
  options.content = content::ForApp();
  options.screenWidth = parsed.value("screenWidth", 1080);
  options.screenHeight = parsed.value("screenHeight", 2340);
  options.pixelRatio = parsed.value("pixelRatio", 1.0f);
  options.dataDir = parsed.value("dataDir", std::string("/data"));
  options.tracePath = parsed.value("tracePath", std::string());
  options.scriptPath = parsed.value("scriptPath", std::string());
  options.remoteConfigPath = parsed.value("remoteConfigPath", std::string());
  g_app = std::make_unique<web::WebApp>(std::move(options));
  return g_app->Status();
}

// Runs the frames due by `nowMs` (performance.now()); 1 when there is something to paint.
EMSCRIPTEN_KEEPALIVE int quelmar_tick(double nowMs) { return g_app && g_app->Tick(nowMs / 1000.0) ? 1 : 0; }

// Paints what changed since the last paint; 1 when the picture changed (quelmar_damage says where).
EMSCRIPTEN_KEEPALIVE int quelmar_paint() {
  if (!g_app) return 0;
  const bool changed = g_app->Paint();
  g_damage.clear();
  g_damage.push_back(static_cast<std::int32_t>(g_app->Damage().size()));
  for (const render::PixelRect& rect : g_app->Damage()) {
    g_damage.insert(g_damage.end(), {rect.x, rect.y, rect.width, rect.height});
  }
  return changed ? 1 : 0;
}

// Runs the frames due by `nowMs` and the next one early, right after a touch, without painting; 1 when
// one ran.
EMSCRIPTEN_KEEPALIVE int quelmar_input_frame(double nowMs) {
  return g_app && g_app->InputFrame(nowMs / 1000.0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int quelmar_status() { return g_app ? g_app->Status() : 2; }
EMSCRIPTEN_KEEPALIVE const char* quelmar_status_text() {
  g_text = g_app ? g_app->StatusText() : std::string("the app was not started");
  return g_text.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::int32_t* quelmar_damage() { return g_damage.data(); }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* quelmar_frame_pixels() { return g_app ? g_app->Frame().Row(0) : nullptr; }
EMSCRIPTEN_KEEPALIVE int quelmar_frame_width() { return g_app ? g_app->Frame().width : 0; }
EMSCRIPTEN_KEEPALIVE int quelmar_frame_height() { return g_app ? g_app->Frame().height : 0; }

// The sound the last tick mixed: quelmar_sound_frames() frames of interleaved stereo at 44.1 kHz.
EMSCRIPTEN_KEEPALIVE const float* quelmar_sound() { return g_app ? g_app->Sound().data() : nullptr; }
EMSCRIPTEN_KEEPALIVE int quelmar_sound_frames() {
  return g_app ? static_cast<int>(g_app->Sound().size() / web::WebMixer::CHANNELS) : 0;
}
// 1: the audio output paces the mixer through quelmar_mix; 0: each tick mixes on the page's clock.
EMSCRIPTEN_KEEPALIVE void quelmar_pace_sound(int byOutput) {
  if (g_app) g_app->PaceSoundByOutput(byOutput != 0);
}
// Mixes the next `frames` frames, read back through quelmar_sound().
EMSCRIPTEN_KEEPALIVE void quelmar_mix(int frames) {
  if (g_app) g_app->MixFrames(frames);
}
// 1 when a sound plays now; 1 when the last mix held any sound (0: silence).
EMSCRIPTEN_KEEPALIVE int quelmar_sound_playing() { return g_app && g_app->Mixer().VoiceCount() > 0 ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int quelmar_sound_loud() { return g_app && g_app->SoundLoud() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double quelmar_audio_peak() { return g_app ? g_app->Mixer().Peak() : 0.0; }
// Bytes the program's allocations hold now (the wasm memory is their high-water mark plus the free gaps).
EMSCRIPTEN_KEEPALIVE double quelmar_heap_in_use() { return static_cast<double>(mallinfo().uordblks); }

// What the frames since the last call asked of the device (WebHaptics::Take), or "" for nothing.
EMSCRIPTEN_KEEPALIVE const char* quelmar_device_requests() {
  g_text.clear();
  if (g_app && !g_app->Haptics().Empty()) g_text = g_app->Haptics().Take();
  return g_text.c_str();
}

// What changed for the phone layer (WebPhoneState::Take), or "" for nothing.
EMSCRIPTEN_KEEPALIVE const char* quelmar_phone_state() {
  g_text.clear();
  if (g_app && g_app->Status() == web::WebApp::RUNNING) g_text = g_app->PhoneState().Take();
  return g_text.c_str();
}

// Pointer events in screen pixels; kind 0 down, 1 move, 2 up.
EMSCRIPTEN_KEEPALIVE void quelmar_pointer(int kind, int finger, float x, float y) {
  if (!g_app) return;
  if (kind == 0) g_app->PointerDown(finger, x, y);
  if (kind == 1) g_app->PointerMove(finger, x, y);
  if (kind == 2) g_app->PointerUp(finger, x, y);
}
EMSCRIPTEN_KEEPALIVE void quelmar_back() {
  if (g_app) g_app->BackKey();
}
EMSCRIPTEN_KEEPALIVE void quelmar_shake() {
  if (g_app) g_app->Shake();
}
EMSCRIPTEN_KEEPALIVE void quelmar_hidden(int hidden) {
  if (g_app) g_app->SetHidden(hidden != 0);
}
// An asset group has arrived: sounds preloaded before it are decoded now rather than on their first play.
EMSCRIPTEN_KEEPALIVE void quelmar_assets_arrived() {
  if (g_app) g_app->Mixer().DecodeArrived();
}
EMSCRIPTEN_KEEPALIVE void quelmar_flush_trace() {
  if (g_app) g_app->FlushTrace();
}
// A line for the app's log (and so the trace) from the page: storage refused, a clip it cannot play.
EMSCRIPTEN_KEEPALIVE void quelmar_log(int level, const char* text) {
  if (level >= 2) {
    engine::EngineLog::Error(text);
  } else if (level == 1) {
    engine::EngineLog::Warning(text);
  } else {
    engine::EngineLog::Info(text);
  }
}

// For tests: the screen rectangle (x, y from the top left, width, height in screen pixels) of the active
// object a script PATH names, or null.
EMSCRIPTEN_KEEPALIVE const float* quelmar_object_rect(const char* path) {
  if (!g_app || g_app->Status() != web::WebApp::RUNNING) return nullptr;
  engine::SceneObject* object = desktop::SceneObjectPath::Resolve(path);
  auto* rect = object != nullptr ? engine::RectTransform::Of(*object) : nullptr;
  if (rect == nullptr) return nullptr;
  const engine::Rect box = rect->CanvasRect();
  const engine::Vec2 topLeft = engine::UICanvas::CanvasToScreen({box.x, box.y + box.height});
  const engine::Vec2 bottomRight = engine::UICanvas::CanvasToScreen({box.x + box.width, box.y});
  g_rect[0] = topLeft.x;
  g_rect[1] = topLeft.y;
  g_rect[2] = bottomRight.x - topLeft.x;
  g_rect[3] = bottomRight.y - topLeft.y;
  return g_rect;
}

// For tests: whether the view or popup of that name is fully visible.
EMSCRIPTEN_KEEPALIVE int quelmar_visible(const char* name) {
  if (!g_app || g_app->Status() != web::WebApp::RUNNING) return 0;
  if (engine::View* view = desktop::SceneObjectPath::FindView(name)) return view->IsVisible() ? 1 : 0;
  engine::Popup* popup = desktop::SceneObjectPath::FindPopup(name);
  return popup != nullptr && popup->IsVisible() ? 1 : 0;
}

// Whether a game view is up (the page keeps the screen awake while one is).
EMSCRIPTEN_KEEPALIVE int quelmar_game_view_shown() {
  if (!g_app || g_app->Status() != web::WebApp::RUNNING) return 0;
  for (const char* name : {"GunGameView", "TaserGameView", "HairClipperGameView", "BombGameView"}) {
    if (engine::View* view = desktop::SceneObjectPath::FindView(name); view != nullptr && view->IsVisible()) return 1;
  }
  return 0;
}

}  // extern "C"

int main() { return 0; }
