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

  // Why the trace could not be opened or a line could not be written; empty while all is well. After a
  // failed write nothing more is written: the run is to end with this message.
  const std::string& Error() const { return _error; }
  void Write(nlohmann::json line);
  // Hands what is buffered to the file; false (and Error()) when that fails, as on a full disk.
  bool Flush();

 private:
  void WriteFailed();

  std::FILE* _file = nullptr;
  std::string _path;
  std::string _error;
  engine::Engine& _engine;
  quelmar::SimulatedNativeLibrary& _native;
  int _logSink = 0;
  int _soundListener = 0;
  int _hapticListener = 0;
  int _popupListener = 0;
};

}  // namespace desktop
