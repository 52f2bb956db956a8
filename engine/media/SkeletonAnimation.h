#pragma once
// A skeletal animation player as the app drives it: named animations set on numbered tracks, each once
// or looping. Rigs and skins belong to the renderer; this keeps what is playing on each track, so code
// and tests see the same state the renderer draws from.

#include <map>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

struct TrackEntry {
  std::string animation;
  bool loop = false;
  double startTime = 0;  // game time
};

class SkeletonAnimation : public Component {
 public:
  // Replaces whatever plays on `track`.
  const TrackEntry& SetAnimation(int track, std::string animationName, bool loop);
  // The entry on `track`, or null when nothing was set there.
  const TrackEntry* Current(int track) const;
  // How many animations were set, over every track: a renderer redraws when it changes.
  int SetCount() const { return _setCount; }

 private:
  std::map<int, TrackEntry> _tracks;
  int _setCount = 0;
};

}  // namespace engine
