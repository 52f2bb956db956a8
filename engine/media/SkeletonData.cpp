/*
 * Checks every frame before storing a clip, so a refused one leaves an earlier animation of that
 * name intact.
 */
#include "engine/media/SkeletonData.h"

#include "engine/core/Errors.h"

namespace engine {

void SkeletonData::AddAnimation(std::string name, AnimationClip clip) {
  for (const auto& frame : clip.frames) {
    // Negated so that NaN is refused too.
    if (!(frame.durationSeconds > 0.0)) {
      throw ArgumentError("SkeletonData: a frame of animation '" + name + "' has no length", "clip");
    }
  }
  _animations[std::move(name)] = std::move(clip);
}

}  // namespace engine
