#pragma once
// Collects the log lines written while it lives, so a test can check what was reported.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class LogCapture {
 public:
  LogCapture() {
    _sinkId = Log::AddSink([this](const LogRecord& record) { _records.push_back(record); });
  }
  ~LogCapture() { Log::RemoveSink(_sinkId); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogRecord>& Records() const { return _records; }

  std::size_t Count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(_records.begin(), _records.end(), [level](const LogRecord& r) { return r.level == level; }));
  }

  // The text of the only line written, or a marker that says how many there were.
  std::string OnlyLine() const {
    if (_records.size() != 1) {
      std::string marker(1, '<');
      marker += std::to_string(_records.size());
      marker += " lines>";
      return marker;
    }
    return _records.front().text;
  }

 private:
  int _sinkId = 0;
  std::vector<LogRecord> _records;
};

}  // namespace engine
