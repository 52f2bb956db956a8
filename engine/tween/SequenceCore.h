#pragma once
// A timeline of tweens and callbacks placed at fixed times; itself a tween whose progress is a position on
// that timeline. Internal to engine/tween; built through TweenSequence.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
 public:
  SequenceCore();
  ~SequenceCore() override;

  // Places `tween` at `atSeconds` on the timeline, which grows to hold it.
  void AddTween(double atSeconds, std::shared_ptr<TweenCore> tween);
  void AddCallback(double atSeconds, std::function<void()> callback);
  void AddInterval(double seconds) { durationSeconds += seconds; }
  // Where the last placed tween or callback starts (a joined step starts there too).
  double LastStartSeconds() const { return _lastStart; }
  bool Contains(const TweenCore* tween) const;

  void NotifyEnded() override;
  bool IsSequence() const override { return true; }

 protected:
  void Apply(double eased) override;
  void Rewind() override;
  void OnEnded() override;

 private:
  struct Item {
    double startSeconds;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
  };

  // Timelines of ended sequences, kept with their capacity for the next sequence.
  static std::vector<Item> TakeSpareItems();
  static void KeepSpareItems(std::vector<Item>&& items);
  static std::vector<std::vector<Item>>& Spare();

  void MoveForward(double to);
  void MoveBackward(double to);

  std::vector<Item> _items;  // kept ordered by start time; equal starts in the order they were added
  double _time = 0;          // current position on the timeline
  bool _atLoopStart = true;  // callbacks placed exactly at _time still have to run
  double _lastStart = 0;
};

}  // namespace engine::detail
