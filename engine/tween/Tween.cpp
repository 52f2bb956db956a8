/*
 * Creates tweens, timers and sequences and hands them to the current TweenRunner. Each factory
 * checks its arguments where needed, builds a pooled core and adds it to the runner, returning a
 * handle or sequence that refers to the same core. Value tweens go through the caller's getter and
 * setter, while object tweens reach a Transform member directly and take the object as their
 * target. Kills and queries are forwarded to the runner, so no state is kept here.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/ValueTweenCore.h"

namespace engine {
namespace {

// The isfinite test is needed for NaN as well as infinity: NaN < 0 is false, so the second test
// alone would let it through. A length of 0 is accepted.
void RequireDuration(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) {
    throw ArgumentError("A tween's length must be a finite number of seconds, 0 or more.", "seconds");
  }
}

// Checked at creation because calling an empty std::function throws std::bad_function_call, which
// would otherwise appear only when the tween first used it, away from the code that passed it.
template <typename Getter, typename Setter>
void RequireAccessors(const Getter& getter, const Setter& setter) {
  if (!getter) throw ArgumentError("A tween needs a getter to read its start value.", "getter");
  if (!setter) throw ArgumentError("A tween needs a setter to show its value.", "setter");
}

TweenHandle Start(std::shared_ptr<detail::TweenCore> core) {
  // Made before the next line moves core away; the handle and the runner then refer to the same
  // tween.
  TweenHandle handle(core);
  TweenRunner::Current().Add(std::move(core));
  return handle;
}

// The checks come before the functions are moved and before a core is taken from the pool, so a
// rejected call adds nothing to the runner.
template <typename V>
TweenHandle StartTo(std::function<V()> getter, std::function<void(V)> setter, V endValue, double seconds) {
  RequireDuration(seconds);
  RequireAccessors(getter, setter);
  return Start(detail::MakePooled<detail::ValueTweenCore<V>>(
      detail::FunctionAccess<V>{std::move(getter), std::move(setter)}, endValue, seconds));
}

// Follows StartTo with one more check: a vibrato of 0 passes and a negative one throws. The
// elasticity goes to the core as given.
template <typename V>
TweenHandle StartPunch(std::function<V()> getter, std::function<void(V)> setter, V punch, double seconds, int vibrato,
                       float elasticity) {
  RequireDuration(seconds);
  RequireAccessors(getter, setter);
  if (vibrato < 0) throw ArgumentError("A punch's vibrato must be 0 or more.", "vibrato");
  return Start(detail::MakePooled<detail::PunchTweenCore<V>>(
      detail::FunctionAccess<V>{std::move(getter), std::move(setter)}, punch, seconds, vibrato, elasticity));
}

// One part of an object's transform, reached directly rather than through std::function (which would put
// the weak reference on the heap for every tween). The object is held weakly: the tween also ends once the
// object is gone, but a sequence may still ask its steps after that.
template <Vec3 Transform::*Part>
struct TransformPartAccess {
  std::weak_ptr<SceneObject> object;
  Vec3 Get() const {
    // The lock keeps the object alive for the length of the read. Once the object is gone, the
    // result is a default Vec3 instead of a dangling access.
    auto locked = object.lock();
    return locked ? locked->GetTransform().*Part : Vec3{};
  }
  // A write to an object that is gone is dropped without an error.
  void Set(Vec3 value) const {
    if (auto locked = object.lock()) locked->GetTransform().*Part = value;
  }
};

// Part is fixed at compile time, so the accessor stores nothing but the weak reference; with
// &Transform::localScale, for example, Get and Set touch that member alone. No accessor check is
// needed, as there are no caller functions that could be empty.
template <Vec3 Transform::*Part>
TweenHandle TransformTo(SceneObject& object, Vec3 endValue, double seconds) {
  RequireDuration(seconds);
  auto core = detail::MakePooled<detail::ValueTweenCore<Vec3, TransformPartAccess<Part>>>(
      TransformPartAccess<Part>{object.Weak()}, endValue, seconds);
  // The target is set through the handle after the core has joined the runner.
  return Start(std::move(core)).SetTarget(object);
}

// Works like TransformTo, with the same vibrato rule as StartPunch; both checks run before the
// core is made.
template <Vec3 Transform::*Part>
TweenHandle TransformPunch(SceneObject& object, Vec3 punch, double seconds, int vibrato, float elasticity) {
  RequireDuration(seconds);
  if (vibrato < 0) throw ArgumentError("A punch's vibrato must be 0 or more.", "vibrato");
  auto core = detail::MakePooled<detail::PunchTweenCore<Vec3, TransformPartAccess<Part>>>(
      TransformPartAccess<Part>{object.Weak()}, punch, seconds, vibrato, elasticity);
  return Start(std::move(core)).SetTarget(object);
}

}  // namespace

// The templates are local to this .cpp, so each value type needs its own overload here: float,
// Vec2, Vec3 and Color for To, float and Vec3 for Punch.
TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                      double seconds) {
  return StartTo<float>(std::move(getter), std::move(setter), endValue, seconds);
}

TweenHandle Tween::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue, double seconds) {
  return StartTo<Vec2>(std::move(getter), std::move(setter), endValue, seconds);
}

TweenHandle Tween::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, double seconds) {
  return StartTo<Vec3>(std::move(getter), std::move(setter), endValue, seconds);
}

TweenHandle Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                      double seconds) {
  return StartTo<Color>(std::move(getter), std::move(setter), endValue, seconds);
}

TweenHandle Tween::Punch(std::function<float()> getter, std::function<void(float)> setter, float punch, double seconds,
                         int vibrato, float elasticity) {
  return StartPunch<float>(std::move(getter), std::move(setter), punch, seconds, vibrato, elasticity);
}

TweenHandle Tween::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, double seconds,
                         int vibrato, float elasticity) {
  return StartPunch<Vec3>(std::move(getter), std::move(setter), punch, seconds, vibrato, elasticity);
}

TweenHandle Tween::DelayedCall(double seconds, std::function<void()> callback) {
  RequireDuration(seconds);
  auto core = detail::MakePooled<detail::TimerCore>(seconds);
  // Set before Start, so the runner never holds the timer without its callback.
  core->onComplete = std::move(callback);
  return Start(std::move(core));
}

// The sequence joins the runner while still empty, and steps are placed afterwards through the
// returned object, which shares the core. The timeline grows to fit them: a step spanning 2 s
// placed at 1 s extends it to at least 3 s.
TweenSequence Tween::Sequence() {
  auto core = detail::MakePooled<detail::SequenceCore>();
  TweenSequence sequence(core);
  TweenRunner::Current().Add(std::move(core));
  return sequence;
}

TweenHandle Tween::Move(SceneObject& object, Vec3 endPosition, double seconds) {
  return TransformTo<&Transform::localPosition>(object, endPosition, seconds);
}

TweenHandle Tween::Rotate(SceneObject& object, Vec3 endEulerDegrees, double seconds) {
  return TransformTo<&Transform::localEulerAngles>(object, endEulerDegrees, seconds);
}

TweenHandle Tween::Scale(SceneObject& object, Vec3 endScale, double seconds) {
  return TransformTo<&Transform::localScale>(object, endScale, seconds);
}

// One factor for all three axes: 2 becomes {2, 2, 2}, which selects the Vec3 overload, where the
// length is checked.
TweenHandle Tween::Scale(SceneObject& object, float endUniformScale, double seconds) {
  return Scale(object, Vec3{endUniformScale, endUniformScale, endUniformScale}, seconds);
}

TweenHandle Tween::PunchPosition(SceneObject& object, Vec3 punch, double seconds, int vibrato, float elasticity) {
  return TransformPunch<&Transform::localPosition>(object, punch, seconds, vibrato, elasticity);
}

TweenHandle Tween::PunchRotation(SceneObject& object, Vec3 punchDegrees, double seconds, int vibrato,
                                 float elasticity) {
  return TransformPunch<&Transform::localEulerAngles>(object, punchDegrees, seconds, vibrato, elasticity);
}

TweenHandle Tween::PunchScale(SceneObject& object, Vec3 punch, double seconds, int vibrato, float elasticity) {
  return TransformPunch<&Transform::localScale>(object, punch, seconds, vibrato, elasticity);
}

// This and the calls below act on the runner that is current at the time of the call.
int Tween::Kill(TargetKey target, KillMode mode) { return TweenRunner::Current().KillTweensOf(target, mode); }

int Tween::KillAll(KillMode mode) { return TweenRunner::Current().KillAll(mode); }

bool Tween::IsTweening(TargetKey target) { return TweenRunner::Current().IsTweening(target); }

std::size_t Tween::ActiveCount() { return TweenRunner::Current().ActiveCount(); }

}  // namespace engine
