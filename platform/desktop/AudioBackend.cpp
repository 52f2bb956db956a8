/*
 * Plays sound files through SDL_mixer for the engine's SoundManager. Play loads a file once,
 * starts it on a free channel and returns a handle; Stop and IsPlaying look that handle up and
 * check that its channel still holds the same chunk. The mixer reaches the manager only if the
 * device opened, and is withdrawn on destruction.
 */
#include "platform/desktop/AudioBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/media/SoundManager.h"

namespace desktop {

class AudioBackend::Mixer final : public engine::ISoundBackend {
 public:
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      engine::EngineLog::Warning(std::string("No audio device; the app runs silent: ") + Mix_GetError());
      return false;
    }
    Mix_AllocateChannels(32);
    _open = true;
    return true;
  }

  ~Mixer() override {
    if (!_open) return;
    // Halted first: a chunk must not be freed while a channel is playing it.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : _chunks) {
      if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::int64_t Play(const std::string& file, bool loop, float volume) override {
    Mix_Chunk* chunk = Chunk(file);
    // 0 means that nothing plays. Handles start at 1, so it matches no entry in _channels; a
    // failed load and a lack of free channels both end this way.
    if (chunk == nullptr) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;
    // A volume of 0.5 becomes 64 on SDL_mixer's scale of 0 to 128.
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    std::int64_t handle = _nextHandle++;
    _channels[handle] = {channel, chunk};
    return handle;
  }

  void Stop(std::int64_t handle) override {
    auto it = _channels.find(handle);
    if (it == _channels.end()) return;
    // The channel may have been reused by a later sound; stop it only if it still plays ours.
    if (Mix_GetChunk(it->second.channel) == it->second.chunk) Mix_HaltChannel(it->second.channel);
    _channels.erase(it);
  }

  bool IsPlaying(std::int64_t handle) const override {
    auto it = _channels.find(handle);
    return it != _channels.end() && Mix_Playing(it->second.channel) != 0 &&
           Mix_GetChunk(it->second.channel) == it->second.chunk;
  }

  void StopAll() override {
    Mix_HaltChannel(-1);
    _channels.clear();
  }

  void SetMasterVolume(float volume) override { Mix_MasterVolume(static_cast<int>(volume * MIX_MAX_VOLUME)); }

 private:
  struct Channel {
    int channel;
    Mix_Chunk* chunk;
  };

  Mix_Chunk* Chunk(const std::string& file) {
    auto it = _chunks.find(file);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) engine::EngineLog::Warning("Cannot load the sound " + file + ": " + Mix_GetError());
    // A failed load is stored as null too, so a missing file is tried and logged once; the
    // destructor skips these nulls.
    _chunks.emplace(file, chunk);
    return chunk;
  }

  bool _open = false;
  std::map<std::string, Mix_Chunk*> _chunks;
  std::map<std::int64_t, Channel> _channels;
  std::int64_t _nextHandle = 1;
};

AudioBackend::AudioBackend() : _mixer(std::make_shared<Mixer>()) {
  if (_mixer->Open()) engine::SoundManager::Instance().SetBackend(_mixer);
}

AudioBackend::~AudioBackend() { engine::SoundManager::Instance().SetBackend(nullptr); }

}  // namespace desktop
