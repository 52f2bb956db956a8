/*
 * Plays sound files on SDL_mixer channels and keeps two maps in step: decoded chunks by file and
 * started sounds by handle. Nothing is decoded or played until Open has succeeded. A play first
 * drops finished sounds and chunks nobody holds, then finds or decodes its chunk, picks a channel
 * and records the sound under a new handle. Because channels are reused, Stop, IsPlaying and the
 * group volumes ask Plays whether a channel still carries the recorded chunk before they act on
 * it.
 */
#include "platform/desktop/MixerSoundBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace desktop {
namespace {

std::size_t GroupIndex(engine::SoundGroup group) { return static_cast<std::size_t>(group); }

}  // namespace

MixerSoundBackend::~MixerSoundBackend() {
  if (!_open) return;
  // Channels are halted before their chunks are freed, since the mixer would otherwise read freed
  // memory; the device closes last.
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : _chunks) {
    if (chunk.chunk != nullptr) Mix_FreeChunk(chunk.chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerSoundBackend::Open(std::string& error) {
  if (_open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, CHANNELS, BUFFER_SAMPLES) != 0) {
    error = Mix_GetError();
    // SDL counts subsystem starts, so the one made above is given back when the mixer cannot open.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(MIXER_CHANNELS);
  _open = true;
  return true;
}

Mix_Chunk* MixerSoundBackend::Decoded(const std::string& file) {
  auto it = _chunks.find(file);
  if (it != _chunks.end()) return it->second.chunk;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (chunk == nullptr) engine::EngineLog::Warning("Cannot load the sound " + file + ": " + Mix_GetError());
  // The count starts at 0: Preload raises it right after, while a plain play leaves it there so
  // that ForgetFinished may free the chunk. A failed load is stored as null, and lookups that find
  // the entry do not read the file again.
  _chunks.emplace(file, Chunk{chunk, 0});
  return chunk;
}

void MixerSoundBackend::Preload(const std::string& file) {
  if (!_open) return;
  Decoded(file);
  ++_chunks[file].loads;
}

void MixerSoundBackend::Release(const std::string& file) {
  auto it = _chunks.find(file);
  // Releasing an unknown file, or one decoded for a play alone, does nothing, so the count cannot
  // go below 0.
  if (it == _chunks.end() || it->second.loads == 0) return;
  if (--it->second.loads == 0) FreeChunk(it);
}

void MixerSoundBackend::FreeChunk(std::map<std::string, Chunk>::iterator it) {
  Mix_Chunk* chunk = it->second.chunk;
  if (chunk != nullptr) {
    // The mixer reads a chunk while it plays: stop its sounds before freeing it.
    for (auto sound = _sounds.begin(); sound != _sounds.end();) {
      if (sound->second.chunk == chunk) {
        if (Plays(sound->second)) Mix_HaltChannel(sound->second.channel);
        sound = _sounds.erase(sound);
      } else {
        ++sound;
      }
    }
    Mix_FreeChunk(chunk);
  }
  _chunks.erase(it);
}

bool MixerSoundBackend::Plays(const Sound& sound) const {
  // A channel is reused by later sounds; it is ours only while it still plays our chunk.
  return Mix_Playing(sound.channel) != 0 && Mix_GetChunk(sound.channel) == sound.chunk;
}

void MixerSoundBackend::ForgetFinished() {
  for (auto it = _sounds.begin(); it != _sounds.end();) {
    it = Plays(it->second) ? std::next(it) : _sounds.erase(it);
  }
  // Files decoded for a play alone go once nothing plays them.
  for (auto it = _chunks.begin(); it != _chunks.end();) {
    // FreeChunk erases the entry, so the next position is taken first; erasing from a map leaves
    // other iterators valid.
    auto next = std::next(it);
    if (it->second.loads == 0) {
      Mix_Chunk* chunk = it->second.chunk;
      bool playing = std::any_of(_sounds.begin(), _sounds.end(), [&](const auto& sound) { return sound.second.chunk == chunk; });
      if (!playing) FreeChunk(it);
    }
    it = next;
  }
}

int MixerSoundBackend::FreeChannel() {
  for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
    if (Mix_Playing(channel) == 0) return channel;
  }
  // Every channel busy (a long burst of shots with long tails): the oldest effect gives way.
  for (auto it = _sounds.begin(); it != _sounds.end(); ++it) {
    // Handles only grow and the map is sorted by them, so the first match is the oldest. Sounds of
    // other groups are not displaced: when they hold all the channels, the result is -1 and the
    // new sound is dropped.
    if (it->second.group == engine::SoundGroup::Effects) {
      int channel = it->second.channel;
      Mix_HaltChannel(channel);
      _sounds.erase(it);
      return channel;
    }
  }
  return -1;
}

int MixerSoundBackend::VolumeOf(const Sound& sound) const {
  // For example, a sound at 0.5 in a group at 0.5 gives 0.25, which is 32 on the mixer's scale of
  // 128.
  float volume = sound.volume * _groupVolumes[GroupIndex(sound.group)];
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::int64_t MixerSoundBackend::Play(const std::string& file, bool loop, float volume) {
  return PlayInGroup(file, loop, volume, engine::SoundGroup::Effects);
}

std::int64_t MixerSoundBackend::PlayInGroup(const std::string& file, bool loop, float volume,
                                            engine::SoundGroup group) {
  if (!_open) return 0;
  // This must come before Decoded: a freshly decoded chunk has no load and no sound yet, and would
  // be freed here.
  ForgetFinished();
  Mix_Chunk* chunk = Decoded(file);
  if (chunk == nullptr) return 0;
  int channel = FreeChannel();
  if (channel < 0) return 0;
  Sound sound{channel, chunk, group, volume};
  // The volume is set before the start, so the first buffer already plays at it.
  Mix_Volume(channel, VolumeOf(sound));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    engine::EngineLog::Warning("Cannot play the sound " + file + ": " + Mix_GetError());
    return 0;
  }
  // Handles start at 1, so 0 can mean that nothing was started.
  std::int64_t handle = _nextHandle++;
  _sounds.emplace(handle, sound);
  return handle;
}

void MixerSoundBackend::Stop(std::int64_t handle) {
  auto it = _sounds.find(handle);
  if (it == _sounds.end()) return;
  if (Plays(it->second)) Mix_HaltChannel(it->second.channel);
  _sounds.erase(it);
}

bool MixerSoundBackend::IsPlaying(std::int64_t handle) const {
  auto it = _sounds.find(handle);
  return it != _sounds.end() && Plays(it->second);
}

void MixerSoundBackend::StopAll() {
  if (_open) Mix_HaltChannel(-1);
  _sounds.clear();
}

void MixerSoundBackend::SetMasterVolume(float volume) {
  if (_open) Mix_MasterVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerSoundBackend::SetGroupVolume(engine::SoundGroup group, float volume) {
  // The volume is kept even when nothing plays, and VolumeOf applies it to sounds started later.
  _groupVolumes[GroupIndex(group)] = std::clamp(volume, 0.0f, 1.0f);
  for (const auto& [handle, sound] : _sounds) {
    if (sound.group == group && Plays(sound)) Mix_Volume(sound.channel, VolumeOf(sound));
  }
}

int MixerSoundBackend::ChannelVolume(std::int64_t handle) const {
  auto it = _sounds.find(handle);
  if (it == _sounds.end() || !Plays(it->second)) return -1;
  // A volume of -1 makes the mixer report the current value without changing it.
  return Mix_Volume(it->second.channel, -1);
}

}  // namespace desktop
