#pragma once
// The tween engine's front door: start tweens, punches, delayed calls and sequences on the current engine,
// and kill the tweens of a target.
//
// Time: a tween takes its first step in the frame after the one that made it, then one step per frame in
// the Tweens phase, by the frame's scaled delta (or unscaled, with SetUpdate(TweenUpdate::Unscaled)). A
// 0.5 s tween made between frames is therefore done after exactly 30 frames at 60 fps.
//
// Targets: the scene-object tweens below target their object and end quietly once it is gone. A tween
// made from a getter and a setter knows nothing of what they touch; when they reach into an object that
// can go away, give the tween that object as its target (SetTarget), or capture it weakly in the setter.

#include <cstddef>
#include <functional>

#include "engine/scene/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class SceneObject;

class Tween {
 public:
  // Moves a value from what `getter` says when the tween starts to `endValue` over `seconds`. The default
  // ease is OutQuad.
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                        double seconds);
  static TweenHandle To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue, double seconds);
  static TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, double seconds);
  static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                        double seconds);

  // Swings a value out by `punch` and back, `vibrato` times, with the backswings scaled by `elasticity`
  // (clamped to 0..1); ends exactly on the value it started from. Linear by default.
  static TweenHandle Punch(std::function<float()> getter, std::function<void(float)> setter, float punch,
                           double seconds, int vibrato = 10, float elasticity = 1);
  static TweenHandle Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, double seconds,
                           int vibrato = 10, float elasticity = 1);

  // Runs `callback` after `seconds` (a tween with nothing to move: SetUpdate, Kill and WaitForCompletion
  // apply).
  static TweenHandle DelayedCall(double seconds, std::function<void()> callback);

  static TweenSequence Sequence();

  // The local placement of a scene object; each targets the object.
  static TweenHandle Move(SceneObject& object, Vec3 endPosition, double seconds);
  static TweenHandle Rotate(SceneObject& object, Vec3 endEulerDegrees, double seconds);  // angles blend as given
  static TweenHandle Scale(SceneObject& object, Vec3 endScale, double seconds);
  static TweenHandle Scale(SceneObject& object, float endUniformScale, double seconds);
  static TweenHandle PunchPosition(SceneObject& object, Vec3 punch, double seconds, int vibrato = 10,
                                   float elasticity = 1);
  static TweenHandle PunchRotation(SceneObject& object, Vec3 punchDegrees, double seconds, int vibrato = 10,
                                   float elasticity = 1);
  static TweenHandle PunchScale(SceneObject& object, Vec3 punch, double seconds, int vibrato = 10,
                                float elasticity = 1);

  // Ends every running tween whose target is `target` (an object's address: Tween::Kill(&object)).
  // Returns how many were ended.
  static int Kill(TargetKey target, KillMode mode = KillMode::Stop);
  static int KillAll(KillMode mode = KillMode::Stop);
  static bool IsTweening(TargetKey target);
  // Tweens of the current engine that have not ended (sequences count once).
  static std::size_t ActiveCount();
};

}  // namespace engine
