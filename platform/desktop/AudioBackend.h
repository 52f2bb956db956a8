#pragma once
// The window's sound: SDL2_mixer behind the engine's sound manager. Opens the audio device when it is
// made and hands itself to the sound manager; without a device the app goes on silent, with one log line.

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/media/ISoundBackend.h"

namespace desktop {

class AudioBackend {
 public:
  AudioBackend();
  ~AudioBackend();
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

 private:
  class Mixer;
  std::shared_ptr<Mixer> _mixer;
};

}  // namespace desktop
