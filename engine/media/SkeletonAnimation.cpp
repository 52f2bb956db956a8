/*
 * Keeps the animation last set on each track with its game-time start; entries are replaced but
 * never removed.
 */
#include "engine/media/SkeletonAnimation.h"

#include <utility>

#include "engine/loop/Engine.h"

namespace engine {

const TrackEntry& SkeletonAnimation::SetAnimation(int track, std::string animationName, bool loop) {
  // Counts repeats too, so setting the same animation again shows as a change.
  ++_setCount;
  TrackEntry& entry = _tracks[track];
  entry.animation = std::move(animationName);
  entry.loop = loop;
  entry.startTime = GetEngine().GetTime().TimeSinceStart();
  return entry;
}

const TrackEntry* SkeletonAnimation::Current(int track) const {
  auto found = _tracks.find(track);
  return found == _tracks.end() ? nullptr : &found->second;
}

}  // namespace engine
