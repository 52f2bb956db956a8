#include "engine/media/SkeletalAnimation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace engine {

void SkeletalAnimation::OnCreated() {
  if (auto* image = GetComponent<Image>()) {
    _image = image->WeakSelf<Image>();
    return;
  }
  auto& image = Object().AddComponent<Image>();
  // An effect shows over the screen; it must not take the taps meant for what lies under it.
  image.hitTestTarget = false;
  _image = image.WeakSelf<Image>();
  ShowPicture(nullptr);
}

void SkeletalAnimation::OnEnabled() {
  if (!initialSkinName.empty()) SetSkin(initialSkinName);
  if (!animationName.empty()) Play(animationName, loop);
}

const SkeletonData::Skin* SkeletalAnimation::ResolveSkin() const {
  // The data of the animation that plays: its pictures stay alive while it is shown.
  const SkeletonData* data = _playingData ? _playingData.get() : skeletonData.get();
  if (data == nullptr) return nullptr;
  if (const auto* skin = data->FindSkin(_skinName)) return skin;
  return data->FindSkin(DEFAULT_SKIN);
}

bool SkeletalAnimation::SetSkin(std::string_view name) {
  _skinName = std::string(name);
  const bool known = skeletonData && skeletonData->FindSkin(name) != nullptr;
  if (!known) {
    Log::Warning("SkeletalAnimation on '" + Object().Name() + "': no skin '" + _skinName + "'");
  }
  if (_clip != nullptr) ShowFrame();
  return known;
}

bool SkeletalAnimation::Play(std::string_view name, bool loopAnimation) {
  const AnimationClip* clip = skeletonData ? skeletonData->FindAnimation(name) : nullptr;
  if (clip == nullptr) {
    Log::Warning("SkeletalAnimation on '" + Object().Name() + "': no animation '" + std::string(name) + "'");
    return false;
  }
  _playingData = skeletonData;
  _clip = clip;
  if (_animation != name) _animation = std::string(name);
  _loop = loopAnimation;
  _trackTime = 0.0;
  _playing = true;
  ShowFrame();
  return true;
}

void SkeletalAnimation::Stop() { _playing = false; }

void SkeletalAnimation::OnFrame() {
  if (!_playing || _clip == nullptr) return;
  _trackTime += GetEngine().GetTime().DeltaTime() * static_cast<double>(timeScale);
  const double duration = _clip->DurationSeconds();
  if (_trackTime < duration) {
    ShowFrame();
    return;
  }
  // A loop of no length would complete every frame without showing anything: it ends like a single play.
  if (_loop && duration > 0.0) {
    _trackTime = std::fmod(_trackTime, duration);
  } else {
    _trackTime = duration;
    _playing = false;
  }
  ShowFrame();
  // Handlers may play again, change skin or destroy the object: nothing of this call runs after them.
  _complete.Publish(_animation);
}

void SkeletalAnimation::ShowFrame() {
  if (_clip == nullptr || _clip->frames.empty()) {
    ShowPicture(nullptr);
    return;
  }
  // The frame under the track time; the end of the animation shows its last frame.
  const AnimationFrame* shown = &_clip->frames.back();
  double start = 0.0;
  for (const auto& frame : _clip->frames) {
    if (_trackTime < start + frame.durationSeconds) {
      shown = &frame;
      break;
    }
    start += frame.durationSeconds;
  }
  const SkinPicture* picture = nullptr;
  if (const auto* skin = ResolveSkin(); skin != nullptr && !shown->attachment.empty()) {
    auto found = skin->find(shown->attachment);
    if (found != skin->end()) picture = &found->second;
  }
  ShowPicture(picture);
}

void SkeletalAnimation::ShowPicture(const SkinPicture* picture) {
  if (picture == _shownPicture && _pictureShownOnce) return;
  _shownPicture = picture;
  _pictureShownOnce = true;
  auto image = _image.lock();
  if (!image) return;
  if (picture == nullptr) {
    image->SetEnabled(false);
    return;
  }
  if (picture->spriteAsset) {
    image->SetSprite(picture->spriteAsset, image->preserveAspect);
  } else {
    image->SetSprite(picture->sprite, image->preserveAspect);
  }
  image->SetEnabled(true);
}

}  // namespace engine
