/*
 * Plays 16-bit samples straight from the engine's memory on a mixer channel, without copying or
 * converting them. Each started sound is kept under its handle with its channel, its chunk and a
 * share in the samples, which must outlive the chunk. Finished sounds are collected at the next
 * Start, not as they end.
 */
#include "platform/desktop/window/VideoSound.h"

#include "engine/core/Log.h"

namespace desktop {

std::shared_ptr<VideoSound> VideoSound::Open() {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) return nullptr;
  if (format != AUDIO_S16SYS) {
    engine::EngineLog::Warning("Video sound is off: the audio device does not take 16-bit samples");
    return nullptr;
  }
  return std::shared_ptr<VideoSound>(new VideoSound(rate, channels));
}

VideoSound::~VideoSound() {
  for (auto& [handle, playing] : _playing) {
    // The channel may have passed to another sound since; halting it without comparing chunks
    // would cut that one off.
    if (Mix_GetChunk(playing.channel) == playing.chunk) Mix_HaltChannel(playing.channel);
    Mix_FreeChunk(playing.chunk);
  }
}

void VideoSound::FreeFinished() {
  for (auto it = _playing.begin(); it != _playing.end();) {
    const Playing& playing = it->second;
    if (Mix_Playing(playing.channel) == 0 || Mix_GetChunk(playing.channel) != playing.chunk) {
      Mix_FreeChunk(playing.chunk);
      it = _playing.erase(it);
    } else {
      ++it;
    }
  }
}

std::int64_t VideoSound::Start(std::shared_ptr<const engine::VideoAudio> audio, float volume) {
  FreeFinished();
  // Raw samples are played as they are, so another rate or channel count would sound at the wrong
  // speed or pitch. 0 means nothing was started; handles count from 1.
  if (!audio || audio->samples.empty() || audio->sampleRate != _rate || audio->channels != _channels) return 0;
  auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(audio->samples.data()));
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(audio->samples.size() * sizeof(std::int16_t)));
  if (chunk == nullptr) return 0;
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    Mix_FreeChunk(chunk);
    return 0;
  }
  Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
  const std::int64_t handle = _nextHandle++;
  // Moving the shared pointer leaves the samples where they are, so the chunk's pointer into them
  // stays valid.
  _playing[handle] = {channel, chunk, std::move(audio)};
  return handle;
}

void VideoSound::Stop(std::int64_t handle) {
  auto it = _playing.find(handle);
  if (it == _playing.end()) return;
  if (Mix_GetChunk(it->second.channel) == it->second.chunk) Mix_HaltChannel(it->second.channel);
  Mix_FreeChunk(it->second.chunk);
  _playing.erase(it);
}

}  // namespace desktop
