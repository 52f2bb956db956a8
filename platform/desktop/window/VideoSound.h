#pragma once
// The sound tracks of videos in the window: plays a video's decoded samples on a free SDL2_mixer
// channel of the device the audio backend opened. Installed while the window runs.

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>

#include "engine/media/VideoAudioOutput.h"

namespace desktop {

class VideoSound final : public engine::IVideoAudioOutput {
 public:
  // Null when no audio device is open (the app then runs silent, as the audio backend logged).
  static std::shared_ptr<VideoSound> Open();
  ~VideoSound() override;

  int SampleRate() const override { return _rate; }
  int Channels() const override { return _channels; }
  std::int64_t Start(std::shared_ptr<const engine::VideoAudio> audio, float volume) override;
  void Stop(std::int64_t handle) override;

 private:
  struct Playing {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    std::shared_ptr<const engine::VideoAudio> samples;  // the chunk points into these
  };
  VideoSound(int rate, int channels) : _rate(rate), _channels(channels) {}
  void FreeFinished();

  int _rate;
  int _channels;
  std::map<std::int64_t, Playing> _playing;
  std::int64_t _nextHandle = 1;
};

}  // namespace desktop
