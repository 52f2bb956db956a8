/*
 * Keeps the mixer installed in the sound manager for this object's lifetime; the destructor clears
 * the manager's backend even when the device did not open and none was installed.
 */
#include "platform/desktop/window/AudioBackend.h"

#include "engine/core/Log.h"
#include "engine/media/SoundManager.h"
#include "platform/desktop/window/MixerSoundBackend.h"

namespace desktop {

AudioBackend::AudioBackend() : _mixer(std::make_shared<MixerSoundBackend>()) {
  std::string error;
  if (_mixer->Open(error)) {
    engine::SoundManager::Instance().SetBackend(_mixer);
  } else {
    engine::EngineLog::Warning("No audio device; the app runs silent: " + error);
  }
}

AudioBackend::~AudioBackend() { engine::SoundManager::Instance().SetBackend(nullptr); }

}  // namespace desktop
