#pragma once
// Plays the named frame animations of a SkeletonData on game time, through the skin that says which
// sprite each frame shows. It draws through the Image on its object (added when missing), so the UI draw
// list draws it like any picture; the object needs a RectTransform to be placed on screen.
//
// Each time the component is enabled it takes `initialSkinName` (when set) and starts `animationName`
// (when set) from its first frame with `loop`, so a pooled effect replays as it comes back. A played
// animation that reaches its end tells the on-complete handlers its name (a looping one at every turn)
// and, unless it loops, stops on its last frame. An unknown skin falls back to the skin "default" when
// there is one, else shows nothing; an unknown animation is refused; both with a warning, never a crash.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media/SkeletonData.h"
#include "engine/messaging/Signal.h"
#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"

namespace engine {

class Image;

class SkeletalAnimation : public Component {
 public:
  static constexpr std::string_view DEFAULT_SKIN = "default";

  std::shared_ptr<const SkeletonData> skeletonData;
  std::string initialSkinName;
  std::string animationName;
  bool loop = false;
  // Multiplies game time; 0 holds the animation where it is.
  float timeScale = 1.0f;

  // False (and a warning) when the skin is not in the data; the fallback is then shown.
  bool SetSkin(std::string_view name);
  const std::string& SkinName() const { return _skinName; }

  // Starts `name` from its first frame. False (and a warning) when there is no such animation; whatever
  // played before goes on.
  bool Play(std::string_view name, bool loopAnimation);
  // Stops where it is; the frame shown stays. No completion is told.
  void Stop();
  bool IsPlaying() const { return _playing; }
  const std::string& CurrentAnimation() const { return _animation; }
  // Seconds into the current animation (within one turn for a looping one).
  double TrackTime() const { return _trackTime; }
  // The picture shown now, or null when none is.
  const SkinPicture* CurrentPicture() const { return _shownPicture; }

  // `handler` gets the animation's name each time one reaches its end.
  Subscription OnComplete(std::function<void(const std::string&)> handler) {
    return _complete.Subscribe(std::move(handler));
  }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;

 private:
  void ShowFrame();
  void ShowPicture(const SkinPicture* picture);
  const SkeletonData::Skin* ResolveSkin() const;

  std::weak_ptr<Image> _image;
  // The data the current animation came from, kept so that its clip outlives a change of skeletonData.
  std::shared_ptr<const SkeletonData> _playingData;
  const AnimationClip* _clip = nullptr;
  std::string _animation;
  std::string _skinName;
  bool _playing = false;
  bool _loop = false;
  double _trackTime = 0.0;
  const SkinPicture* _shownPicture = nullptr;
  bool _pictureShownOnce = false;
  Signal<const std::string&> _complete;
};

}  // namespace engine
