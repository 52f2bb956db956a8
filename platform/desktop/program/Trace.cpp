/*
 * Turns reports from the engine, the simulated native library and the sound, haptic, video and
 * popup code into JSON lines in one file. The constructor opens the file and then registers a
 * callback with each source; the callbacks build a line and pass it to Write. The first failure is
 * kept in _error and turns later writes into no-ops, so the run has to look at Error() or Flush()
 * to learn of it. The callbacks hold this object's address, so the destructor takes them out
 * before it closes the file.
 */
#include "platform/desktop/program/Trace.h"

#include <cerrno>
#include <cstring>

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/LocalClock.h"
#include "engine/device/Notifications.h"
#include "engine/loop/Engine.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SoundManager.h"
#include "engine/media/VideoAudioOutput.h"
#include "engine/ui/Popup.h"

namespace desktop {

// The engine and the native library are kept by reference and must outlive the trace: callbacks
// read the engine's clock, and the destructor calls back into the native library.
Trace::Trace(const std::string& path, engine::Engine& engine, quelmar::SimulatedNativeLibrary& native)
    : _path(path), _engine(engine), _native(native) {
  _file = std::fopen(path.c_str(), "w");
  // Returns before anything is registered, so a trace that did not open receives no reports and
  // its destructor has nothing to undo.
  if (_file == nullptr) {
    _error = "cannot write the trace '" + path + "': " + std::strerror(errno);
    return;
  }
  _native.SetRecorder([this](const quelmar::SimulatedNativeRecord& record) {
    Write({{"time", record.time}, {"type", record.kind}, {"name", record.name}, {"args", record.args}});
    // Analytics events reach the native library as LogEvent calls; list them as events of their own too.
    if (record.kind == "call" && record.name == "LogEvent") {
      // One LogEvent call gives two lines with the same time, the call first and then the event. A
      // key absent from the arguments becomes null; the arguments must be a JSON object, as
      // value() throws on other types.
      Write({{"time", record.time},
             {"type", "event"},
             {"name", record.args.value("eventName", nlohmann::json())},
             {"params", record.args.value("eventData", nlohmann::json())}});
    }
  });
  engine::Device::SetRecorder([this](const engine::DeviceRecord& record) {
    nlohmann::json line{{"time", _engine.GetTime().TimeSinceStart()},
                        {"type", "device"},
                        {"name", record.operation},
                        {"args", record.args}};
    if (!record.error.empty()) line["error"] = record.error;
    Write(std::move(line));
  });
  engine::Notifications::SetRecorder([this](const engine::NotificationRecord& record) {
    nlohmann::json line{
        {"time", _engine.GetTime().TimeSinceStart()}, {"type", "notification"}, {"op", record.operation}};
    // The fields depend on the operation: a cancel carries an id but no channel, a channel
    // registration a channel but no id, and a send both, plus its time and texts.
    if (record.operation != "channel") line["id"] = record.id;
    if (record.operation != "cancel") line["channel"] = record.channel;
    if (record.operation == "send") {
      line["fireTime"] = engine::LocalClock::Format(record.fireTimeTicks);
      line["title"] = record.title;
      line["text"] = record.text;
    }
    Write(std::move(line));
  });
  _logSink = engine::Log::AddSink([this](const engine::LogRecord& record) {
    // Indexed by the level's numeric value, so the names must stay in the enum's order, and a
    // level added there needs a name here.
    static const char* levels[] = {"info", "warning", "error"};
    Write({{"time", _engine.GetTime().TimeSinceStart()},
           {"type", "log"},
           {"level", levels[static_cast<int>(record.level)]},
           {"text", record.text}});
  });
  _soundListener = engine::SoundManager::Instance().AddListener([this](const engine::PlayedSound& sound) {
    // Stamped with the start time the sound itself reports, not with the clock at the moment of
    // the callback as log lines are.
    Write({{"time", sound.startTime},
           {"type", "sound"},
           {"clip", sound.address},
           {"loop", sound.loop},
           {"group", engine::SoundGroupName(sound.group)}});
  });
  _hapticListener = engine::HapticsPlayer::Instance().AddListener([this](const engine::HapticPattern& pattern) {
    Write({{"time", pattern.startTime},
           {"type", "haptic"},
           {"amplitude", pattern.amplitude},
           {"frequency", pattern.frequency},
           {"duration", pattern.durationSeconds}});
  });
  // A video's sound track is a sound like any other: its clip is the sound the track carries (its title),
  // the group says it came with a video.
  engine::VideoAudioOutput::SetRecorder([this](const engine::VideoAudioRecord& record) {
    Write({{"time", _engine.GetTime().TimeSinceStart()},
           {"type", "sound"},
           {"clip", record.audioTitle.empty() ? record.clipAddress : record.audioTitle},
           {"loop", false},
           {"group", "Video"},
           {"video", record.clipAddress}});
  });
  _popupListener = engine::Popup::AddShowHideListener([this](const engine::Popup& popup, bool shown) {
    Write({{"time", _engine.GetTime().TimeSinceStart()},
           {"type", "popup"},
           {"op", shown ? "show" : "hide"},
           {"name", popup.DisplayName()}});
  });
}

Trace::~Trace() {
  if (_file == nullptr) return;
  engine::Log::RemoveSink(_logSink);
  engine::SoundManager::Instance().RemoveListener(_soundListener);
  engine::HapticsPlayer::Instance().RemoveListener(_hapticListener);
  engine::Popup::RemoveShowHideListener(_popupListener);
  engine::VideoAudioOutput::SetRecorder(nullptr);
  engine::Device::SetRecorder(nullptr);
  engine::Notifications::SetRecorder(nullptr);
  _native.SetRecorder(nullptr);
  std::fclose(_file);
}

void Trace::Write(nlohmann::json line) {
  // After a failure lines are dropped silently, which also keeps the first error message from
  // being overwritten.
  if (_file == nullptr || !_error.empty()) return;
  // Replace invalid UTF-8 rather than throw: a bad text in a line must never stop the run.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // An indent of -1 keeps the object on one line and line breaks inside strings are escaped, so
  // this is the only newline a record contains.
  text.push_back('\n');
  // This mostly fills the stdio buffer, so a full disk may show up only at a later write or flush.
  if (std::fwrite(text.data(), 1, text.size(), _file) != text.size()) {
    WriteFailed();
    return;
  }
  // A mark is on disk at once, so whoever follows the trace while the run goes on sees it when it happens.
  if (line.value("type", "") == "mark" && std::fflush(_file) != 0) WriteFailed();
}

bool Trace::Flush() {
  // A file that never opened has its reason in _error, so this gives false for it too.
  if (_file == nullptr || !_error.empty()) return _error.empty();
  if (std::fflush(_file) != 0) WriteFailed();
  return _error.empty();
}

// Reads errno, so it has to be called right after the failing call, before another library call
// can change it.
void Trace::WriteFailed() { _error = "cannot write the trace '" + _path + "': " + std::strerror(errno); }

}  // namespace desktop
