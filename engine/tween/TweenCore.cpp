#include "engine/tween/TweenCore.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenPool.h"

namespace engine::detail {
namespace {

// Frame times are sums of many small steps; a tween that is this close to a boundary is on it.
constexpr double TIME_EPSILON = 1e-9;

}  // namespace

TweenCore::TweenCore(double duration) : durationSeconds(duration), _status(MakePooled<TweenStatus>()) {}

double TweenCore::SpanSeconds() const {
  if (IsInfinite()) return std::numeric_limits<double>::infinity();
  return delaySeconds + durationSeconds * loops;
}

double TweenCore::EasedAt(std::int64_t loopIndex, double fraction) const {
  const bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
  return Evaluate(ease, backwards ? 1 - fraction : fraction, overshoot);
}

void TweenCore::Goto(double seconds) {
  if (Ended()) return;
  if (IsOrphaned() || cancelRequested) {
    End(false);
    return;
  }
  const double span = SpanSeconds();
  if (!(seconds > 0)) seconds = 0;
  if (seconds + TIME_EPSILON >= span) seconds = span;
  _position = seconds;

  if (seconds + TIME_EPSILON < delaySeconds) {
    // Only a sequence playing backwards brings a tween back before its start: show the start value.
    if (_begun) {
      _loopIndex = 0;
      _atEnd = false;
      Apply(EasedAt(0, 0));
    }
    return;
  }
  if (!_begun) {
    _begun = true;
    Begin();
    Invoke(onStart, "start");
    if (Ended()) return;
  }

  const double local = std::max(0.0, seconds - delaySeconds);
  std::int64_t loopIndex = 0;
  double fraction = 1;
  if (durationSeconds <= 0) {
    loopIndex = IsInfinite() ? 0 : loops - 1;
  } else if (!IsInfinite() && seconds >= span) {
    loopIndex = loops - 1;
  } else {
    const double loopsDone = local / durationSeconds;
    double whole = std::floor(loopsDone);
    fraction = loopsDone - whole;
    if ((1 - fraction) * durationSeconds < TIME_EPSILON) {
      whole += 1;
      fraction = 0;
    }
    loopIndex = static_cast<std::int64_t>(whole);
    if (!IsInfinite() && loopIndex >= loops) {
      loopIndex = loops - 1;
      fraction = 1;
    }
  }

  if (loopIndex > _loopIndex) {
    // Close the loop it was in before opening the new one. Loops skipped whole within one step (a very
    // short tween) are not played one by one.
    Apply(EasedAt(_loopIndex, 1));
    if (loopType == LoopType::Restart) Rewind();
  } else if (loopIndex < _loopIndex) {
    Apply(EasedAt(_loopIndex, 0));
  }
  _loopIndex = loopIndex;
  if (Ended()) return;
  Apply(EasedAt(loopIndex, fraction));
  Invoke(onUpdate, "update");
  if (Ended()) return;

  const bool atEnd = !IsInfinite() && seconds >= span;
  if (atEnd && !_atEnd) {
    _atEnd = true;
    Invoke(onComplete, "completion");
  } else if (!atEnd) {
    _atEnd = false;
  }
}

double TweenCore::Step(double deltaSeconds) {
  if (Ended()) return deltaSeconds;
  if (!stepped) {
    stepped = true;
    if (IsInfinite() && durationSeconds <= 0) {
      EngineLog::Error("A tween of zero length cannot loop without end; it plays once.");
      loops = 1;
    }
  }
  const double span = SpanSeconds();
  const double wanted = _position + std::max(0.0, deltaSeconds);
  const double leftover = wanted > span ? wanted - span : 0.0;
  Goto(wanted);
  if (!Ended() && !IsInfinite() && _position >= span) End(true);
  return leftover;
}

void TweenCore::Kill(KillMode mode) {
  if (Ended()) return;
  if (mode == KillMode::Complete && !IsOrphaned()) {
    if (!IsInfinite()) {
      Goto(SpanSeconds());
    } else {
      // A tween without end completes at the end of the loop it is in.
      if (!_begun) Goto(delaySeconds);
      if (Ended()) return;
      Apply(EasedAt(_loopIndex, 1));
      Invoke(onUpdate, "update");
      Invoke(onComplete, "completion");
    }
    if (Ended()) return;
    End(true);
    return;
  }
  End(false);
}

void TweenCore::End(bool completed) {
  if (Ended()) return;
  _status->ended = true;
  _status->completed = completed;
  _status->positionSeconds = _position;
  _status->durationSeconds = durationSeconds;
  OnEnded();
}

void TweenCore::NotifyEnded() {
  _notified = true;
  if (_endedSource) _endedSource->TrySetResult();
}

Task<void> TweenCore::WaitForEnd() const {
  if (!_endedSource) {
    _endedSource.emplace();
    if (_notified) _endedSource->TrySetResult();
  }
  return _endedSource->GetTask();
}

void TweenCore::Invoke(const std::function<void()>& callback, std::string_view what) {
  if (!callback) return;
  // A callback earlier in this step may have ended the owner's scope; nothing of it runs after that.
  if (!owner.IsAlive()) {
    End(false);
    return;
  }
  // A failing callback is reported and the tween goes on: one bad handler must not stop the animation or
  // the frame.
  GuardedCall([what] { return "Tween " + std::string(what) + " callback"; }, callback);
}

}  // namespace engine::detail
