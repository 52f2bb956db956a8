/*
 * Decodes sound files into clips kept by path, plays them and video soundtracks through a fixed
 * set of voices, and sums the voices into interleaved stereo floats. Playing a file finds its clip
 * and takes a voice; Render then moves that voice on and frees it at its end. A voice with handle
 * 0 is free, and a busy one shares ownership of its samples. Time is counted in mixed frames, so a
 * delayed start follows what Render has produced and not a clock.
 */
#include "platform/web/WebMixer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace web {

// Null means the file cannot be played now. One that fails to decode is marked, so it is neither
// read nor warned about again while its entry lives; a missing or empty one stays unmarked, so the
// next call looks again.
std::shared_ptr<const DecodedSound> WebMixer::Decoded(const std::string& file) {
  Clip& clip = _clips[file];
  if (clip.sound || clip.failed) return clip.sound;
  // A file of an asset group still on its way is there but empty: it is decoded once it has arrived.
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size == 0) return nullptr;
  std::string problem;
  auto decoded = WavDecoder::DecodeFile(file, RATE, problem);
  if (!decoded) {
    clip.failed = true;
    engine::EngineLog::Warning("Cannot load the sound " + file + ": " + problem);
    return nullptr;
  }
  clip.sound = std::make_shared<const DecodedSound>(std::move(*decoded));
  return clip.sound;
}

void WebMixer::DecodeArrived() {
  for (auto& [file, clip] : _clips) {
    // The key is already in the map, so Decoded adds no entry while this loop walks it.
    if (clip.loads > 0 && !clip.sound && !clip.failed) Decoded(file);
  }
}

void WebMixer::Preload(const std::string& file) {
  Decoded(file);
  ++_clips[file].loads;
}

void WebMixer::Release(const std::string& file) {
  auto it = _clips.find(file);
  if (it == _clips.end() || it->second.loads == 0) return;
  if (--it->second.loads > 0) return;
  // Sounds of the clip stop with it, as the window's mixer stops a channel before freeing its chunk.
  for (Voice& voice : _voices) {
    if (voice.handle != 0 && voice.sound == it->second.sound) voice = {};
  }
  // This drops a failed mark too, so a later Preload tries the file again.
  _clips.erase(it);
}

void WebMixer::ForgetUnused() {
  for (auto it = _clips.begin(); it != _clips.end();) {
    const auto& sound = it->second.sound;
    const bool playing = std::any_of(_voices.begin(), _voices.end(),
                                     [&](const Voice& voice) { return voice.handle != 0 && voice.sound == sound; });
    // Failed clips stay, so that their warning is not repeated. A clip with no preload is kept
    // only while a voice plays it, and is decoded again on a later play.
    if (it->second.loads == 0 && !it->second.failed && !playing) {
      it = _clips.erase(it);
    } else {
      ++it;
    }
  }
}

WebMixer::Voice* WebMixer::FreeVoice() {
  for (Voice& voice : _voices) {
    if (voice.handle == 0) return &voice;
  }
  // Every voice busy: the oldest effect gives way.
  Voice* oldest = nullptr;
  for (Voice& voice : _voices) {
    if (voice.grouped && voice.group == engine::SoundGroup::Effects &&
        (oldest == nullptr || voice.order < oldest->order))
      oldest = &voice;
  }
  // Null when video and groups other than effects hold every voice, since those are not cut off
  // for a new sound.
  if (oldest != nullptr) *oldest = {};
  return oldest;
}

std::int64_t WebMixer::Play(const std::string& file, bool loop, float volume) {
  return PlayInGroup(file, loop, volume, engine::SoundGroup::Effects);
}

std::int64_t WebMixer::PlayInGroup(const std::string& file, bool loop, float volume, engine::SoundGroup group) {
  return StartVoice(file, loop, volume, group, 0);
}

std::int64_t WebMixer::PlayAfter(std::int64_t previous, const std::string& file, double offsetSeconds, float volume,
                                 engine::SoundGroup group) {
  if (previous <= 0 || !std::isfinite(offsetSeconds)) return 0;
  // An ended voice has been cleared, so the previous sound must still be playing or waiting to
  // start. Video voices are left out because Start gives them no start frame.
  auto before = std::find_if(_voices.begin(), _voices.end(),
                             [&](const Voice& voice) { return voice.handle == previous && !voice.video; });
  if (before == _voices.end()) return 0;
  // At 44,100 frames a second, a sound begun at frame 44,100 and an offset of 2 seconds give
  // 132,300; with 100,000 frames mixed, the new voice waits 32,300.
  const std::int64_t start = before->startFrame + std::llround(offsetSeconds * RATE);
  // A start already past plays at once.
  return StartVoice(file, false, volume, group, std::max<std::int64_t>(start - _mixed, 0));
}

std::int64_t WebMixer::StartVoice(const std::string& file, bool loop, float volume, engine::SoundGroup group,
                                  std::int64_t wait) {
  ForgetUnused();
  auto sound = Decoded(file);
  if (!sound) {
    // Decoded has already reported a failed clip, so only one that is not there yet is reported
    // here.
    if (!_clips[file].failed) engine::EngineLog::Warning("Cannot play the sound " + file + ": it has not arrived yet");
    return 0;
  }
  if (sound->Frames() == 0) return 0;
  // Taken only once there is something to play, because FreeVoice may cut off a running effect.
  Voice* voice = FreeVoice();
  if (voice == nullptr) return 0;
  *voice = {};
  voice->sound = std::move(sound);
  voice->loop = loop;
  voice->volume = std::clamp(volume, 0.0f, 1.0f);
  voice->group = group;
  // One counter gives both age and handle, for files and video alike, so a smaller order means an
  // earlier start.
  voice->order = ++_started;
  voice->handle = static_cast<std::int64_t>(_started);
  voice->startFrame = _mixed + wait;
  voice->wait = wait;
  return voice->handle;
}

std::int64_t WebMixer::Start(std::shared_ptr<const engine::VideoAudio> audio, float volume) {
  if (!audio || audio->samples.empty() || audio->sampleRate != RATE || audio->channels != CHANNELS) return 0;
  Voice* voice = FreeVoice();
  if (voice == nullptr) return 0;
  *voice = {};
  voice->video = std::move(audio);
  voice->volume = std::clamp(volume, 0.0f, 1.0f);
  voice->grouped = false;
  voice->order = ++_started;
  voice->handle = static_cast<std::int64_t>(_started);
  return voice->handle;
}

void WebMixer::Stop(std::int64_t handle) {
  if (handle <= 0) return;
  for (Voice& voice : _voices) {
    if (voice.handle == handle) voice = {};
  }
}

bool WebMixer::IsPlaying(std::int64_t handle) const {
  // Free voices carry handle 0, so without this test the 0 from a refused play would count as
  // playing.
  if (handle <= 0) return false;
  return std::any_of(_voices.begin(), _voices.end(), [&](const Voice& voice) { return voice.handle == handle; });
}

void WebMixer::StopAll() { _voices.fill({}); }

void WebMixer::SetMasterVolume(float volume) { _master = std::clamp(volume, 0.0f, 1.0f); }

void WebMixer::SetGroupVolume(engine::SoundGroup group, float volume) {
  _groupVolumes[static_cast<std::size_t>(group)] = std::clamp(volume, 0.0f, 1.0f);
}

std::size_t WebMixer::VoiceCount() const {
  return static_cast<std::size_t>(
      std::count_if(_voices.begin(), _voices.end(), [](const Voice& voice) { return voice.handle != 0; }));
}

void WebMixer::Render(float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * CHANNELS, 0.0f);
  for (Voice& voice : _voices) {
    if (voice.handle == 0) continue;
    const float gain =
        voice.volume * _master * (voice.grouped ? _groupVolumes[static_cast<std::size_t>(voice.group)] : 1.0f);
    int written = 0;
    // With 300 frames to wait and 128 asked for each time, three calls skip 128, 128 and 44, and
    // the sound begins at frame 44 of the third.
    if (voice.wait > 0) {
      const std::int64_t skip = std::min<std::int64_t>(voice.wait, frames);
      voice.wait -= skip;
      written = static_cast<int>(skip);
    }
    // Goes round again so that a short loop fills the buffer without a gap: 100 frames into 256
    // are written as 100, 100 and 56.
    while (written < frames && voice.handle != 0) {
      std::size_t length = 0;
      if (voice.video) {
        length = voice.video->samples.size() / CHANNELS;
        const std::size_t count =
            std::min<std::size_t>(length - voice.position, static_cast<std::size_t>(frames - written));
        const std::int16_t* from = voice.video->samples.data() + voice.position * CHANNELS;
        float* to = out + static_cast<std::ptrdiff_t>(written) * CHANNELS;
        for (std::size_t i = 0; i < count * CHANNELS; ++i) to[i] += gain * (static_cast<float>(from[i]) / 32768.0f);
        voice.position += count;
        written += static_cast<int>(count);
      } else {
        const DecodedSound& sound = *voice.sound;
        length = sound.Frames();
        const std::size_t count =
            std::min<std::size_t>(length - voice.position, static_cast<std::size_t>(frames - written));
        float* to = out + static_cast<std::ptrdiff_t>(written) * CHANNELS;
        if (sound.channels == 1) {
          const float* from = sound.samples.data() + voice.position;
          for (std::size_t i = 0; i < count; ++i) {
            to[2 * i] += gain * from[i];
            to[2 * i + 1] += gain * from[i];
          }
        } else {
          const float* from = sound.samples.data() + voice.position * 2;
          for (std::size_t i = 0; i < count * 2; ++i) to[i] += gain * from[i];
        }
        voice.position += count;
        written += static_cast<int>(count);
      }
      if (voice.position >= length) {
        if (voice.loop && length > 0) {
          voice.position = 0;
        } else {
          voice = {};
        }
      }
    }
  }
  // Limited only after all voices are summed: two at 0.7 make 1.4, which goes out as 1.0.
  for (int i = 0; i < frames * CHANNELS; ++i) {
    const float level = std::fabs(out[i]);
    if (level > _peak) _peak = std::min(level, 1.0f);
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  _mixed += frames;
}

}  // namespace web
