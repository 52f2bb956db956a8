#pragma once
// The headless clipboard: text kept in memory, with the history of what was written to it.

#include <optional>
#include <string>
#include <vector>

#include "engine/device/IClipboard.h"

namespace engine {

class RecordingClipboard final : public IClipboard {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() override { return _text; }

  // Nothing: writes are taken; a reason: every write fails with DeviceError(reason).
  void SetFailureReason(std::optional<std::string> reason) { _failureReason = std::move(reason); }

  // Every text written, oldest first.
  const std::vector<std::string>& Writes() const { return _writes; }

 private:
  std::optional<std::string> _failureReason;
  std::string _text;
  std::vector<std::string> _writes;
};

}  // namespace engine
