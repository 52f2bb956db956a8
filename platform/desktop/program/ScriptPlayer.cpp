#include "platform/desktop/program/ScriptPlayer.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/ui/Popup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/View.h"
#include "platform/desktop/program/AppHost.h"
#include "platform/desktop/program/PaintModule.h"
#include "platform/desktop/program/SceneObjectPath.h"
#include "platform/desktop/program/Trace.h"

namespace desktop {
namespace {

// A scripted value: JSON when it parses (true, 3, "text"), else the text itself.
nlohmann::json ScriptValue(const std::string& text) {
  // Too deep to be a value of the app's; left as text, the library refuses it by name.
  if (!engine::JsonDepthWithin(text)) return nlohmann::json(text.substr(0, 40) + "...");
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json(text) : parsed;
}

engine::Vec2 WindowPoint(const engine::SceneObject& object) {
  auto* rect = engine::RectTransform::Of(object);
  return engine::UICanvas::CanvasToScreen(rect->CanvasRect().Center());
}

// Why the object at `path` is not wholly on the screen, or empty when it is.
std::string OffscreenProblem(const std::string& path) {
  engine::SceneObject* object = SceneObjectPath::Resolve(path);
  if (object == nullptr) return "no active object at '" + path + "'";
  auto* rect = engine::RectTransform::Of(*object);
  if (rect == nullptr) return "'" + path + "' has no UI rectangle";
  const engine::Rect box = rect->CanvasRect();
  const engine::Rect screen = engine::UICanvas::CanvasRect();
  // Half a canvas unit of slack for rounding in the layout.
  constexpr float slack = 0.5f;
  if (box.x >= screen.x - slack && box.y >= screen.y - slack && box.x + box.width <= screen.x + screen.width + slack &&
      box.y + box.height <= screen.y + screen.height + slack) {
    return "";
  }
  auto text = [](const engine::Rect& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.0f, %.0f, %.0f x %.0f)", r.x, r.y, r.width, r.height);
    return std::string(buffer);
  };
  return "'" + path + "' is not wholly on the screen: it spans " + text(box) + " of the canvas " + text(screen);
}

engine::Vec2 CanvasToWindow(float x, float y) { return engine::UICanvas::CanvasToScreen({x, y}); }

}  // namespace

ScriptPlayer::ScriptPlayer(AppHost& host, std::vector<ScriptCommand> commands, double maxSeconds, Trace* trace)
    : _host(host), _commands(std::move(commands)), _maxSeconds(maxSeconds), _trace(trace) {}

double ScriptPlayer::TimeLeft() const {
  return _maxSeconds < 0 ? 1e18 : _maxSeconds - _host.Engine().GetTime().RealtimeSinceStartup();
}

ScriptPlayer::Step ScriptPlayer::Fail(const ScriptCommand& command, const std::string& reason) {
  _failure = "line " + std::to_string(command.line) + " (" + command.text + "): " + reason;
  _failed = true;
  return {Step::Kind::Failed};
}

ScriptPlayer::Step ScriptPlayer::Next() {
  using Kind = Step::Kind;
  if (_failed) return {Kind::Failed};
  engine::Engine& engine = _host.Engine();
  while (!_done && _next < _commands.size()) {
    if (TimeLeft() <= 0) break;
    const ScriptCommand& command = _commands[_next++];
    switch (command.kind) {
      case ScriptCommandKind::Wait: {
        const double left = TimeLeft();
        // The time limit falls inside this wait: it is the run's last step. Asking the clock again after the
        // wait could find a hair of time left (frames of 1/60 s do not add up exactly) and play one more line.
        if (command.seconds >= left) _done = true;
        return {Kind::Wait, std::min(command.seconds, left)};
      }
      case ScriptCommandKind::Tap:
      case ScriptCommandKind::Press:
      case ScriptCommandKind::Release: {
        // A finger held on a control that has since gone (an emptied taser's trigger) still lifts there.
        const bool release = command.kind == ScriptCommandKind::Release;
        engine::SceneObject* object = SceneObjectPath::Resolve(command.argument, release);
        if (object == nullptr) {
          return Fail(command,
                      std::string(release ? "no object at '" : "no active object at '") + command.argument + "'");
        }
        if (engine::RectTransform::Of(*object) == nullptr) {
          return Fail(command, "'" + command.argument + "' has no UI rectangle to touch");
        }
        engine::Vec2 point = WindowPoint(*object);
        if (command.kind != ScriptCommandKind::Release && _host.Input().IsCovered(point)) {
          // As a finger there would: the ad takes it. Said, as the run would otherwise go on without a word.
          engine::Log::Warning("[Script] line " + std::to_string(command.line) + ": the centre of '" +
                               command.argument + "' lies under an ad, which takes the touch");
        }
        if (command.kind != ScriptCommandKind::Release) _host.Input().PostPointerDown(0, point);
        if (command.kind != ScriptCommandKind::Press) _host.Input().PostPointerUp(0, point);
        return {Kind::Frame};
      }
      case ScriptCommandKind::Swipe:
        _host.Input().PostPointerDown(0, CanvasToWindow(command.x1, command.y1));
        _host.Input().PostPointerMove(0, CanvasToWindow((command.x1 + command.x2) / 2, (command.y1 + command.y2) / 2));
        _host.Input().PostPointerMove(0, CanvasToWindow(command.x2, command.y2));
        _host.Input().PostPointerUp(0, CanvasToWindow(command.x2, command.y2));
        return {Kind::Frame};
      case ScriptCommandKind::Shake:
        _host.Native().Shake();
        return {Kind::Frame};
      case ScriptCommandKind::Back:
        _host.Input().PostBackKey();
        return {Kind::Frame};
      case ScriptCommandKind::Remote:
        if (auto problem = _host.Native().SetRemoteValue(command.argument, ScriptValue(command.value));
            !problem.empty()) {
          return Fail(command, problem);
        }
        break;
      case ScriptCommandKind::Network:
        _host.Native().SetOnline(command.on);
        return {Kind::Frame};
      case ScriptCommandKind::Pause:
        engine.SetPaused(true);
        break;
      case ScriptCommandKind::Resume:
        engine.SetPaused(false);
        break;
      case ScriptCommandKind::CloseAd:
        if (!_host.Native().CloseAd()) return Fail(command, "no ad is on screen to close");
        return {Kind::Frame};
      case ScriptCommandKind::ExpectView: {
        engine::View* view = SceneObjectPath::FindView(command.argument);
        if (view == nullptr) return Fail(command, "no view '" + command.argument + "' is registered");
        if (!view->IsVisible()) return Fail(command, "view '" + command.argument + "' is not visible");
        break;
      }
      case ScriptCommandKind::ExpectPopup: {
        engine::Popup* popup = SceneObjectPath::FindPopup(command.argument);
        if (popup == nullptr || !popup->IsVisible()) {
          return Fail(command, "popup '" + command.argument + "' is not on screen");
        }
        break;
      }
      case ScriptCommandKind::Mark:
        if (_trace != nullptr) {
          _trace->Write({{"time", engine.GetTime().TimeSinceStart()}, {"type", "mark"}, {"text", command.value}});
        }
        break;
      case ScriptCommandKind::ExpectText: {
        engine::SceneObject* object = SceneObjectPath::Resolve(command.argument, true);
        if (object == nullptr) return Fail(command, "no object at '" + command.argument + "'");
        auto shown = SceneObjectPath::ShownText(*object);
        if (!shown) return Fail(command, "'" + command.argument + "' has no label");
        if (*shown != command.value) {
          return Fail(command, "'" + command.argument + "' shows \"" + *shown + "\", not \"" + command.value + "\"");
        }
        break;
      }
      case ScriptCommandKind::ExpectActive:
      case ScriptCommandKind::ExpectInactive: {
        engine::SceneObject* object = SceneObjectPath::Resolve(command.argument, true);
        if (object == nullptr) return Fail(command, "no object at '" + command.argument + "'");
        bool wanted = command.kind == ScriptCommandKind::ExpectActive;
        if (SceneObjectPath::IsShown(*object) != wanted) {
          return Fail(command, "'" + command.argument + "' is " + (wanted ? "not on screen" : "on screen"));
        }
        break;
      }
      case ScriptCommandKind::Screenshot:
        if (auto problem = PaintModule::SaveScreenshot(_host, command.argument); !problem.empty())
          return Fail(command, problem);
        break;
      case ScriptCommandKind::Quit:
        _done = true;
        break;
      case ScriptCommandKind::ExpectOnscreen:
        if (auto problem = OffscreenProblem(command.argument); !problem.empty()) return Fail(command, problem);
        break;
    }
  }
  _done = true;
  return {Kind::Done};
}

ScriptPlayer::Status ScriptPlayer::BeforeFrame(double now) {
  if (_failed) return Status::Failed;
  // A microsecond of slack: a clock stepped in frames adds up 1/60 s with rounding errors, and a wait of
  // whole frames must end on its last frame, as it does headless, not one frame later.
  if (now + 1e-6 < _resumeAt) return Status::Running;
  for (;;) {
    Step step = Next();
    switch (step.kind) {
      case Step::Kind::Frame:
        // The frame about to run handles the input; the next call plays on.
        _resumeAt = now;
        return Status::Running;
      case Step::Kind::Wait:
        if (step.seconds <= 0) continue;
        _resumeAt = now + step.seconds;
        return Status::Running;
      case Step::Kind::Done:
        return Status::Done;
      case Step::Kind::Failed:
        return Status::Failed;
    }
  }
}

}  // namespace desktop
