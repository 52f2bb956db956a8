#pragma once
// What a SkeletalAnimation plays: named animations (timed frames, each naming a slot picture) and skins
// (which sprite each slot picture is in that skin). Animations are shared by every skin, so one set of
// timings serves many looks ("skin1" ... "skin10"). Built by content code; shared read-only by instances.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Sprite.h"

namespace engine {

// A sprite by name or catalogue address, or a loaded sprite (which wins when both are set).
struct SkinPicture {
  std::string sprite;
  std::shared_ptr<const Sprite> spriteAsset;
};

struct AnimationFrame {
  // The slot picture shown during this frame; empty shows nothing.
  std::string attachment;
  double durationSeconds = 0.0;
};

struct AnimationClip {
  std::vector<AnimationFrame> frames;
  double DurationSeconds() const {
    double total = 0.0;
    for (const auto& frame : frames) total += frame.durationSeconds;
    return total;
  }
};

class SkeletonData {
 public:
  using Skin = std::map<std::string, SkinPicture, std::less<>>;

  // Replaces an earlier skin or animation of the same name. Frames of zero or negative length are
  // refused (ArgumentError): an animation must take time.
  void AddSkin(std::string name, Skin skin) { _skins[std::move(name)] = std::move(skin); }
  void AddAnimation(std::string name, AnimationClip clip);

  const Skin* FindSkin(std::string_view name) const {
    auto found = _skins.find(name);
    return found == _skins.end() ? nullptr : &found->second;
  }
  const AnimationClip* FindAnimation(std::string_view name) const {
    auto found = _animations.find(name);
    return found == _animations.end() ? nullptr : &found->second;
  }
  const std::map<std::string, Skin, std::less<>>& Skins() const { return _skins; }
  const std::map<std::string, AnimationClip, std::less<>>& Animations() const { return _animations; }

 private:
  std::map<std::string, Skin, std::less<>> _skins;
  std::map<std::string, AnimationClip, std::less<>> _animations;
};

}  // namespace engine
