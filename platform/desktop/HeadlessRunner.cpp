/*
 * Drives the app without a window, by a parsed script or for a fixed time, and reports the outcome
 * as an exit status. Run loads the script, builds the host, attaches the trace, launches and then
 * passes the commands to Execute. Execute finds objects by path, posts input or changes the
 * simulated device, and checks what the scene shows. Most commands that act run one engine frame
 * afterwards, so the next command sees the result; the first failure ends the script.
 */
#include "platform/desktop/HeadlessRunner.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/core/ServiceLocator.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "app/views/SimpleViewController.h"
#include "engine/core/JsonDepth.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/View.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/Trace.h"

namespace desktop {
namespace {

engine::View* FindView(const std::string& name) {
  auto& services = quelmar::ServiceLocator::Instance();
  // Asked first so that a script naming a view before the controller is registered gets null,
  // which the callers handle, instead of a Resolve with nothing behind it.
  if (!services.IsRegistered<quelmar::SimpleViewController>()) return nullptr;
  return services.Resolve<quelmar::SimpleViewController>().GetView(name);
}

// The newest live popup instance made under `name`.
engine::Popup* FindPopup(const std::string& name) {
  engine::Popup* found = nullptr;
  for (engine::Popup* popup : engine::Engine::Current().Scenes().FindObjectsOfType<engine::Popup>(true)) {
    if (popup->PopupName() == name && !popup->IsDestroyed()) found = popup;
  }
  return found;
}

// A scripted value: JSON when it parses (true, 3, "text"), else the text itself.
nlohmann::json ScriptValue(const std::string& text) {
  // Too deep to be a value of the app's; left as text, the library refuses it by name.
  if (!engine::JsonDepthWithin(text)) return nlohmann::json(text.substr(0, 40) + "...");
  // With exceptions turned off, text that is not JSON comes back as a discarded value. So 3
  // becomes a number, while hello becomes the string "hello".
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json(text) : parsed;
}

// The centre of the object's rectangle, in the screen coordinates that posted input uses. The
// object must have a RectTransform, as it is dereferenced unchecked; Execute tests for one before
// calling.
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
  // On a canvas from 0 to 1080 wide, a box at x 1000 with width 80.4 ends at 1080.4 and passes,
  // since the limit is 1080.5; with width 81 it fails.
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

// The first segment picks the root: a live popup of that name wins over a view, and a view over
// any other scene object. Each later segment is then searched for below the object found so far.
// Null means that the path did not split or that some segment was not found.
engine::SceneObject* SceneObjectPath::Resolve(const std::string& path, bool includeInactive) {
  auto segments = SplitPath(path);
  if (!segments) return nullptr;
  engine::SceneObject* current = nullptr;
  const std::string& first = (*segments)[0];
  if (auto* popup = FindPopup(first)) {
    current = &popup->Object();
  } else if (auto* view = FindView(first)) {
    current = &view->Object();
  } else {
    current = engine::Engine::Current().Scenes().FindByName(first);
  }
  // A segment that is not found sets current to null, which ends the loop and becomes the result.
  for (std::size_t i = 1; current != nullptr && i < segments->size(); ++i) {
    current = current->FindDescendantOrLinked((*segments)[i], includeInactive);
  }
  return current;
}

// Shown means that neither the object nor an ancestor is destroyed, that it is active in the
// hierarchy and that its effective alpha is above 0. Its position is not looked at;
// OffscreenProblem covers that.
bool SceneObjectPath::IsShown(const engine::SceneObject& object) {
  for (const engine::SceneObject* node = &object; node != nullptr; node = node->Parent()) {
    if (node->IsDestroyed()) return false;
  }
  return object.ActiveInHierarchy() && engine::CanvasGroup::EffectiveAlpha(object) > 0.0f;
}

std::optional<std::string> SceneObjectPath::ShownText(const engine::SceneObject& object) {
  const engine::Label* label = object.GetComponent<engine::Label>();
  // The object's own label takes precedence over one further down. No label at all gives nullopt,
  // which is distinct from a label whose text is empty.
  if (label == nullptr) label = object.GetComponentInChildren<engine::Label>(true);
  if (label == nullptr) return std::nullopt;
  return label->text;
}

// Runs the commands in order and returns false at the first that fails, with its line, text and
// reason in `failure`. Reaching the end, a Quit or the time limit all return true, so a script cut
// short by the limit counts as passed. `trace` may be null.
bool HeadlessRunner::Execute(AppHost& host, const std::vector<ScriptCommand>& commands, std::string& failure,
                             double maxSeconds, Trace* trace) {
  engine::Engine& engine = host.Engine();
  auto fail = [&](const ScriptCommand& command, const std::string& reason) {
    failure = "line " + std::to_string(command.line) + " (" + command.text + "): " + reason;
    return false;
  };
  // A negative limit means none. Otherwise the limit counts from engine startup, not from the
  // first command, so time spent before the script is included.
  auto timeLeft = [&] { return maxSeconds < 0 ? 1e18 : maxSeconds - engine.GetTime().RealtimeSinceStartup(); };
  // Input posted by a command is dispatched in the next frame's input phase; run that frame so the next
  // command sees its effect.
  auto settle = [&] { engine.RunFrame(); };

  for (const auto& command : commands) {
    if (timeLeft() <= 0) return true;
    switch (command.kind) {
      case ScriptCommandKind::Wait:
        // Cut to the time left: with a limit of 5 seconds and 3 already gone, a wait of 10 runs
        // for 2, and the check before the next command ends the script.
        engine.RunFor(std::min(command.seconds, timeLeft()));
        break;
      case ScriptCommandKind::Tap:
      case ScriptCommandKind::Press:
      case ScriptCommandKind::Release: {
        engine::SceneObject* object = SceneObjectPath::Resolve(command.argument);
        if (object == nullptr) return fail(command, "no active object at '" + command.argument + "'");
        if (engine::RectTransform::Of(*object) == nullptr) {
          return fail(command, "'" + command.argument + "' has no UI rectangle to touch");
        }
        engine::Vec2 point = WindowPoint(*object);
        // A tap posts both down and up, and one frame handles the pair. A press posts only the
        // down, so pointer 0 stays held until a later release, tap or swipe posts the up.
        if (command.kind != ScriptCommandKind::Release) host.Input().PostPointerDown(0, point);
        if (command.kind != ScriptCommandKind::Press) host.Input().PostPointerUp(0, point);
        settle();
        break;
      }
      case ScriptCommandKind::Swipe:
        host.Input().PostPointerDown(0, CanvasToWindow(command.x1, command.y1));
        // The whole gesture is queued before a single frame runs. The halfway move gives the drag
        // an intermediate point: from (100, 200) to (300, 200) it passes (200, 200).
        host.Input().PostPointerMove(0, CanvasToWindow((command.x1 + command.x2) / 2, (command.y1 + command.y2) / 2));
        host.Input().PostPointerMove(0, CanvasToWindow(command.x2, command.y2));
        host.Input().PostPointerUp(0, CanvasToWindow(command.x2, command.y2));
        settle();
        break;
      case ScriptCommandKind::Shake:
        host.Native().Shake();
        settle();
        break;
      case ScriptCommandKind::Back:
        host.Input().PostBackKey();
        settle();
        break;
      case ScriptCommandKind::Remote:
        // No frame is run after the value is set; only a refusal, given as a non-empty problem
        // text, fails the command.
        if (auto problem = host.Native().SetRemoteValue(command.argument, ScriptValue(command.value)); !problem.empty()) {
          return fail(command, problem);
        }
        break;
      case ScriptCommandKind::Network:
        host.Native().SetOnline(command.on);
        settle();
        break;
      case ScriptCommandKind::Pause:
        // Pause and resume only switch the engine's state; the next frame comes from a later
        // command.
        engine.SetPaused(true);
        break;
      case ScriptCommandKind::Resume:
        engine.SetPaused(false);
        break;
      case ScriptCommandKind::CloseAd:
        if (!host.Native().CloseAd()) return fail(command, "no ad is on screen to close");
        settle();
        break;
      case ScriptCommandKind::ExpectView: {
        engine::View* view = FindView(command.argument);
        if (view == nullptr) return fail(command, "no view '" + command.argument + "' is registered");
        if (!view->IsVisible()) return fail(command, "view '" + command.argument + "' is not visible");
        break;
      }
      case ScriptCommandKind::ExpectPopup: {
        engine::Popup* popup = FindPopup(command.argument);
        // A popup that exists but is hidden fails just like one that was never made.
        if (popup == nullptr || !popup->IsVisible()) {
          return fail(command, "popup '" + command.argument + "' is not on screen");
        }
        break;
      }
      case ScriptCommandKind::Mark:
        // Without a trace a mark does nothing, so the same script runs with or without one.
        if (trace != nullptr) {
          trace->Write({{"time", engine.GetTime().TimeSinceStart()}, {"type", "mark"}, {"text", command.value}});
        }
        break;
      case ScriptCommandKind::ExpectText: {
        // Inactive objects are included, so the text of a hidden label can be checked too.
        engine::SceneObject* object = SceneObjectPath::Resolve(command.argument, true);
        if (object == nullptr) return fail(command, "no object at '" + command.argument + "'");
        auto shown = SceneObjectPath::ShownText(*object);
        if (!shown) return fail(command, "'" + command.argument + "' has no label");
        if (*shown != command.value) {
          return fail(command, "'" + command.argument + "' shows \"" + *shown + "\", not \"" + command.value + "\"");
        }
        break;
      }
      case ScriptCommandKind::ExpectActive:
      case ScriptCommandKind::ExpectInactive: {
        engine::SceneObject* object = SceneObjectPath::Resolve(command.argument, true);
        // A path that finds nothing fails for both kinds: expecting an object to be inactive still
        // requires it to exist, so a mistyped path cannot pass.
        if (object == nullptr) return fail(command, "no object at '" + command.argument + "'");
        bool wanted = command.kind == ScriptCommandKind::ExpectActive;
        if (SceneObjectPath::IsShown(*object) != wanted) {
          return fail(command, "'" + command.argument + "' is " + (wanted ? "not on screen" : "on screen"));
        }
        break;
      }
      case ScriptCommandKind::Screenshot:
        if (auto problem = Screenshot::Save(host, command.argument); !problem.empty()) return fail(command, problem);
        break;
      case ScriptCommandKind::Quit:
        return true;
      case ScriptCommandKind::ExpectOnscreen:
        if (auto problem = OffscreenProblem(command.argument); !problem.empty()) return fail(command, problem);
        break;
    }
  }
  return true;
}

// Returns 0 on success, 1 when a command fails, and 2 when the script, the host or the trace
// cannot be set up. The script is read and parsed before the host is built, so a bad one stops the
// run early.
int HeadlessRunner::Run(const HeadlessOptions& options) {
  std::vector<ScriptCommand> commands;
  if (!options.scriptPath.empty()) {
    std::string error;
    auto text = ReadFile(options.scriptPath, error);
    if (!text) {
      std::fprintf(stderr, "quelmar: --script: %s\n", error.c_str());
      return 2;
    }
    auto parsed = ParseScript(*text);
    if (!parsed.error.empty()) {
      // Bad input, like a bad argument; status 1 is kept for a script that runs and fails.
      std::fprintf(stderr, "quelmar: %s: %s\n", options.scriptPath.c_str(), parsed.error.c_str());
      return 2;
    }
    commands = std::move(parsed.commands);
  }

  AppHost host(options.host);
  if (!host.Error().empty()) {
    std::fprintf(stderr, "quelmar: %s\n", host.Error().c_str());
    return 2;
  }
  // Declared after the host, so it is destroyed first, while the engine and native library it was
  // given still exist. It is also made before Launch, so a trace error ends the run before the app
  // starts.
  std::unique_ptr<Trace> trace;
  if (!options.tracePath.empty()) {
    trace = std::make_unique<Trace>(options.tracePath, host.Engine(), host.Native());
    if (!trace->Error().empty()) {
      std::fprintf(stderr, "quelmar: %s\n", trace->Error().c_str());
      return 2;
    }
  }
  host.Launch();

  double maxSeconds = options.runForSeconds.value_or(-1);
  // Also taken when a script file holds no commands. The run then lasts the requested time, or 10
  // seconds by default; with commands, no requested time means no limit.
  if (commands.empty()) {
    host.Engine().RunFor(options.runForSeconds.value_or(10.0));
    return 0;
  }
  std::string failure;
  if (!Execute(host, commands, failure, maxSeconds, trace.get())) {
    std::fprintf(stderr, "quelmar: %s: %s\n", options.scriptPath.c_str(), failure.c_str());
    return 1;
  }
  return 0;
}

}  // namespace desktop
