#pragma once
// A fresh engine on the manual clock for each test, with log lines captured instead of printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"

namespace testsupport {

// Collects every log line written while it lives.
class LogCapture {
 public:
  LogCapture() {
    _sink = engine::Log::AddSink([this](const engine::LogRecord& record) { _lines.push_back(record); });
  }
  ~LogCapture() { engine::Log::RemoveSink(_sink); }
  // The sink holds this object's address, and a copy would remove the same sink a second time.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<engine::LogRecord>& Records() const { return _lines; }
  std::vector<std::string> Lines() const {
    std::vector<std::string> texts;
    for (const auto& record : _lines) texts.push_back(record.text);
    return texts;
  }
  bool Contains(const std::string& text) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const auto& record) { return record.text == text; });
  }
  bool ContainsSubstring(const std::string& text) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const auto& record) { return record.text.find(text) != std::string::npos; });
  }
  std::size_t Count(const std::string& text) const {
    return static_cast<std::size_t>(
        std::count_if(_lines.begin(), _lines.end(), [&](const auto& record) { return record.text == text; }));
  }
  void Clear() { _lines.clear(); }

 private:
  int _sink;
  std::vector<engine::LogRecord> _lines;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    engine::Log::SetConsoleOutput(false);
    _engine = std::make_unique<engine::Engine>();
    _engine->Scenes().RegisterScene("Test", [] {});
    _engine->Scenes().LoadScene("Test");
  }
  // The engine goes before the derived fixture's members: components may still write to them while they
  // are destroyed.
  void TearDown() override { _engine.reset(); }
  ~EngineTest() override {
    _engine.reset();
    engine::Log::SetConsoleOutput(true);
  }

  // Valid only until TearDown, which empties the pointer.
  engine::Engine& Eng() { return *_engine; }
  void RunFrames(int frames) { _engine->RunFrames(frames); }
  void RunFor(double seconds) { _engine->RunFor(seconds); }
  double Now() const { return _engine->GetTime().TimeSinceStart(); }

  // Built before the constructor body runs, so it also holds lines logged while the engine starts.
  LogCapture log;

 private:
  std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testsupport
