#pragma once
// A sequence: tweens, pauses and callbacks laid out on one timeline and played as one tween (looped,
// eased, killed and awaited like any other). Tweens handed to a sequence are played by it from then on;
// give them over in the frame they are made, before they take a step of their own. Items can only be
// added before the sequence's first step.

#include <functional>
#include <memory>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class TweenSequence : public TweenHandle {
 public:
  TweenSequence() = default;
  explicit TweenSequence(const std::shared_ptr<detail::SequenceCore>& core) : TweenHandle(core), _sequence(core) {}

  // After everything placed so far.
  TweenSequence& Append(const TweenHandle& tween);
  // At the same time as the step placed last.
  TweenSequence& Join(const TweenHandle& tween);
  // At `atSeconds` from the sequence's start, whatever else is there.
  TweenSequence& Insert(double atSeconds, const TweenHandle& tween);
  TweenSequence& AppendInterval(double seconds);
  TweenSequence& AppendCallback(std::function<void()> callback);
  TweenSequence& InsertCallback(double atSeconds, std::function<void()> callback);

  // The common settings, returning the sequence so building can go on.
  TweenSequence& SetEase(Ease ease) { return Self(TweenHandle::SetEase(ease)); }
  TweenSequence& SetDelay(double seconds) { return Self(TweenHandle::SetDelay(seconds)); }
  TweenSequence& SetLoops(int count, LoopType type = LoopType::Restart) {
    return Self(TweenHandle::SetLoops(count, type));
  }
  TweenSequence& SetUpdate(TweenUpdate update) { return Self(TweenHandle::SetUpdate(update)); }
  template <typename T>
  TweenSequence& SetTarget(T&& target) {
    return Self(TweenHandle::SetTarget(std::forward<T>(target)));
  }
  TweenSequence& BindTo(OwnerToken owner) { return Self(TweenHandle::BindTo(std::move(owner))); }
  template <typename T>
  TweenSequence& Owned(T& owner) {
    return Self(TweenHandle::Owned(owner));
  }
  TweenSequence& OnStart(std::function<void()> callback) { return Self(TweenHandle::OnStart(std::move(callback))); }
  TweenSequence& OnUpdate(std::function<void()> callback) { return Self(TweenHandle::OnUpdate(std::move(callback))); }
  TweenSequence& OnComplete(std::function<void()> callback) {
    return Self(TweenHandle::OnComplete(std::move(callback)));
  }

 private:
  TweenSequence& Self(TweenHandle&) { return *this; }
  std::shared_ptr<detail::SequenceCore> Editable() const;
  void Place(double atSeconds, const TweenHandle& tween);

  std::weak_ptr<detail::SequenceCore> _sequence;
};

}  // namespace engine
