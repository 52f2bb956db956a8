#pragma once
// The trace of a run, headless or in the window: one JSON object a line for every bridge call, every
// native callback, every analytics event (with its parameters), every log line, every sound started, every
// vibration pattern, every popup shown or hidden, and the script's marks, each with the game time it
// happened at.

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}
namespace quelmar {
class SimulatedNativeLibrary;
}

namespace desktop {

class Trace {
 public:
  // Opens `path` for writing; Error() tells why it could not.
  Trace(const std::string& path, engine::Engine& engine, quelmar::SimulatedNativeLibrary& native);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  const std::string& Error() const { return _error; }
  void Write(nlohmann::json line);

 private:
  std::FILE* _file = nullptr;
  std::string _error;
  engine::Engine& _engine;
  quelmar::SimulatedNativeLibrary& _native;
  int _logSink = 0;
  int _soundListener = 0;
  int _hapticListener = 0;
  int _popupListener = 0;
};

}  // namespace desktop
