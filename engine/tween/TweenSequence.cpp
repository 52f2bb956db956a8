/*
 * Lays out a sequence's timeline by turning each building call into a start time and handing the
 * item to the shared SequenceCore. Editable guards the additions, and the calls that take a tween
 * also go through Place, whose checks throw before anything is added.
 */
#include "engine/tween/TweenSequence.h"

#include <cmath>

#include "engine/core/Errors.h"

namespace engine {
namespace {

// The isfinite test is needed for NaN too, since `seconds < 0` is false for it.
void RequireTime(double seconds, const char* parameter) {
  if (!std::isfinite(seconds) || seconds < 0) {
    throw ArgumentError("A time in a sequence must be a finite number of seconds, 0 or more.", parameter);
  }
}

}  // namespace

// Returns a strong pointer, so the core stays alive while the caller works on it. A
// default-constructed sequence has nothing to lock and is reported as ended.
std::shared_ptr<detail::SequenceCore> TweenSequence::Editable() const {
  auto sequence = _sequence.lock();
  if (!sequence || sequence->Ended()) {
    throw InvalidOperationError("The sequence has ended; nothing can be added to it.");
  }
  if (sequence->nested) {
    throw InvalidOperationError("The sequence is inside another sequence; add to it before handing it over.");
  }
  if (sequence->stepped) {
    throw InvalidOperationError("The sequence is already playing; items can only be added before its first step.");
  }
  return sequence;
}

void TweenSequence::Place(double atSeconds, const TweenHandle& tween) {
  RequireTime(atSeconds, "atSeconds");
  auto sequence = Editable();
  auto core = tween.Core();
  if (!core || core->Ended()) throw ArgumentError("The tween given to the sequence has ended.", "tween");
  if (core.get() == sequence.get()) throw ArgumentError("A sequence cannot contain itself.", "tween");
  if (core->nested) throw ArgumentError("The tween already belongs to a sequence.", "tween");
  if (core->stepped) {
    throw InvalidOperationError(
        "The tween is already playing on its own; hand it to the sequence in the frame it is made.");
  }
  // An endless tween has no finite length, so nothing could be appended after it.
  if (core->IsInfinite()) {
    throw ArgumentError("A tween that loops without end cannot be placed in a sequence; loop the sequence instead.",
                        "tween");
  }
  if (auto* inner = dynamic_cast<detail::SequenceCore*>(core.get()); inner && inner->Contains(sequence.get())) {
    throw ArgumentError("A sequence cannot contain a sequence that contains it.", "tween");
  }
  sequence->AddTween(atSeconds, std::move(core));
}

// Starts at the sequence's current length: after a 2 s and a 3 s tween appended in turn, the next
// one starts at 5 s.
TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
  auto sequence = Editable();
  Place(sequence->durationSeconds, tween);
  return *this;
}

// Starts where the last placed step starts: after those same two appends, that is 2 s, not 5 s.
TweenSequence& TweenSequence::Join(const TweenHandle& tween) {
  auto sequence = Editable();
  Place(sequence->LastStartSeconds(), tween);
  return *this;
}

TweenSequence& TweenSequence::Insert(double atSeconds, const TweenHandle& tween) {
  Place(atSeconds, tween);
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(double seconds) {
  RequireTime(seconds, "seconds");
  Editable()->AddInterval(seconds);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  auto sequence = Editable();
  sequence->AddCallback(sequence->durationSeconds, std::move(callback));
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(double atSeconds, std::function<void()> callback) {
  RequireTime(atSeconds, "atSeconds");
  Editable()->AddCallback(atSeconds, std::move(callback));
  return *this;
}

}  // namespace engine
