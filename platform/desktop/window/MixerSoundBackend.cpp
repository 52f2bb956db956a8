#include "platform/desktop/window/MixerSoundBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace desktop {
namespace {

std::size_t GroupIndex(engine::SoundGroup group) { return static_cast<std::size_t>(group); }

// The backend whose device is open: the mixer's channel-finished hook carries no pointer of ours.
MixerSoundBackend* g_open = nullptr;

// The audio devices open now, by id (SDL numbers them from 1; the mixer's is one of the first few).
constexpr SDL_AudioDeviceID MAX_DEVICE_ID = 32;
std::vector<SDL_AudioDeviceID> OpenDevices() {
  std::vector<SDL_AudioDeviceID> open;
  for (SDL_AudioDeviceID id = 1; id <= MAX_DEVICE_ID; ++id) {
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) open.push_back(id);
  }
  return open;
}

}  // namespace

MixerSoundBackend::~MixerSoundBackend() {
  if (!_open) return;
  {
    DeviceLock lock(_device);
    Mix_ChannelFinished(nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    for (LeadIn& lead : _leads) lead.next = nullptr;
    if (g_open == this) g_open = nullptr;
  }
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
  const std::vector<SDL_AudioDeviceID> before = OpenDevices();
  if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, CHANNELS, BUFFER_SAMPLES) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(MIXER_CHANNELS);
  _open = true;
  // The device the mixer just opened is the one that was not open before: its lock is the mixer's.
  for (SDL_AudioDeviceID id : OpenDevices()) {
    if (std::find(before.begin(), before.end(), id) == before.end()) _device = _device == 0 ? id : 0;
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (_device != 0 && Mix_QuerySpec(&rate, &format, &channels) != 0 && rate > 0 && channels > 0) {
    _rate = rate;
    _frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    _silence.assign(static_cast<std::size_t>(SILENCE_FRAMES * _frameBytes), 0);
    DeviceLock lock(_device);
    g_open = this;
    Mix_SetPostMix(&MixerSoundBackend::CountMixed, this);
    Mix_ChannelFinished(&MixerSoundBackend::ChannelFinished);
  } else {
    _device = 0;
  }
  return true;
}

void SDLCALL MixerSoundBackend::CountMixed(void* self, Uint8* /*stream*/, int length) {
  auto* backend = static_cast<MixerSoundBackend*>(self);
  backend->_mixedFrames += length / backend->_frameBytes;
}

void SDLCALL MixerSoundBackend::ChannelFinished(int channel) {
  // Called by the mixer with its lock held: mid-buffer, where a channel's sound has run out (or as one is
  // halted, with no sound waiting any more).
  if (g_open == nullptr || channel < 0 || channel >= MIXER_CHANNELS) return;
  if (g_open->_leads[static_cast<std::size_t>(channel)].next != nullptr) g_open->ContinueLeadIn(channel);
}

void MixerSoundBackend::ContinueLeadIn(int channel) {
  LeadIn& lead = _leads[static_cast<std::size_t>(channel)];
  if (lead.framesLeft <= 0) {
    // Started from the hook, the sound goes on in the same buffer, on the sample after the silence.
    Mix_Chunk* next = lead.next;
    lead.next = nullptr;
    Mix_PlayChannel(channel, next, 0);
    return;
  }
  const std::int64_t piece = std::min<std::int64_t>(lead.framesLeft, SILENCE_FRAMES);
  lead.framesLeft -= piece;
  lead.silence.allocated = 0;
  lead.silence.abuf = _silence.data();
  lead.silence.alen = static_cast<Uint32>(piece * _frameBytes);
  lead.silence.volume = MIX_MAX_VOLUME;
  Mix_PlayChannel(channel, &lead.silence, 0);
}

std::int64_t MixerSoundBackend::MixedFrames() const {
  DeviceLock lock(_device);
  return _mixedFrames;
}

Mix_Chunk* MixerSoundBackend::Decoded(const std::string& file) {
  auto it = _chunks.find(file);
  if (it != _chunks.end()) return it->second.chunk;
  // The file is opened and closed here: given the file to close, the mixer leaks it when the data is
  // not a sound it knows.
  Mix_Chunk* chunk = nullptr;
  if (SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb")) {
    std::string error;
    chunk = Decode(source, error);
    if (chunk == nullptr) engine::EngineLog::Warning("Cannot load the sound " + file + ": " + error);
  } else {
    engine::EngineLog::Warning("Cannot load the sound " + file + ": " + SDL_GetError());
  }
  _chunks.emplace(file, Chunk{chunk, 0});
  return chunk;
}

namespace {

// The sample rates a sound file may have.
constexpr std::uint64_t MIN_RATE = 4000;
constexpr std::uint64_t MAX_RATE = 192000;

std::uint32_t LittleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Why the bytes are no WAV file whose chunks the file holds, or empty. The mixer allocates what a chunk's
// header claims before it reads: a 7 kB file claiming 4 GB of samples would cost 4 GB.
std::string WavProblem(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return "not a WAV file";
  }
  std::uint64_t channels = 0;
  std::uint64_t rate = 0;
  std::uint64_t bits = 0;
  std::uint64_t dataBytes = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
    const std::uint64_t length = LittleEndian32(bytes, at + 4);
    const std::uint64_t left = bytes.size() - (at + 8);
    if (length > left) {
      return "its \"" + id + "\" chunk claims " + std::to_string(length) + " bytes, of " + std::to_string(left) +
             " left in the file";
    }
    if (id == "fmt " && length >= 16) {
      channels = bytes[at + 10] | (bytes[at + 11] << 8);
      rate = LittleEndian32(bytes, at + 12);
      bits = bytes[at + 22] | (bytes[at + 23] << 8);
    } else if (id == "data") {
      dataBytes += length;
    }
    at += 8 + static_cast<std::size_t>(length) + static_cast<std::size_t>(length & 1);
  }
  // The mixer converts to its own rate and format: a rate of 1 Hz would make every byte 44100.
  if (channels < 1 || channels > 8 || rate < MIN_RATE || rate > MAX_RATE ||
      (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
    return "its format (" + std::to_string(channels) + " channels, " + std::to_string(rate) + " Hz, " +
           std::to_string(bits) + " bits) is not one a sound has";
  }
  const std::uint64_t frames = dataBytes / (channels * (bits / 8));
  const std::uint64_t converted = frames * MixerSoundBackend::FREQUENCY / rate * MixerSoundBackend::CHANNELS * 2;
  if (converted > MixerSoundBackend::MAX_SOUND_BYTES * 4) {
    return "its " + std::to_string(frames) + " frames at " + std::to_string(rate) + " Hz make more than a sound may be";
  }
  return {};
}

}  // namespace

Mix_Chunk* MixerSoundBackend::Decode(SDL_RWops* source, std::string& error) {
  // Read whole first, within a limit, so the header's claims can be checked against what is there.
  const Sint64 size = SDL_RWsize(source);
  std::vector<std::uint8_t> bytes;
  if (size < 0) {
    error = std::string("cannot tell its size: ") + SDL_GetError();
  } else if (static_cast<std::uint64_t>(size) > MAX_SOUND_BYTES) {
    error = "it is " + std::to_string(size) + " bytes, more than a sound may be";
  } else {
    bytes.resize(static_cast<std::size_t>(size));
    if (!bytes.empty() && SDL_RWread(source, bytes.data(), 1, bytes.size()) != bytes.size()) {
      error = std::string("cannot read it: ") + SDL_GetError();
    } else {
      error = WavProblem(bytes);
    }
  }
  SDL_RWclose(source);
  if (!error.empty()) return nullptr;
  // The chunk holds its own converted copy of the samples.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (chunk == nullptr) error = Mix_GetError();
  return chunk;
}

void MixerSoundBackend::Preload(const std::string& file) {
  if (!_open) return;
  Decoded(file);
  ++_chunks[file].loads;
}

void MixerSoundBackend::Release(const std::string& file) {
  auto it = _chunks.find(file);
  if (it == _chunks.end() || it->second.loads == 0) return;
  if (--it->second.loads == 0) FreeChunk(it);
}

void MixerSoundBackend::FreeChunk(std::map<std::string, Chunk>::iterator it) {
  Mix_Chunk* chunk = it->second.chunk;
  if (chunk != nullptr) {
    // The mixer reads a chunk while it plays: stop its sounds before freeing it.
    for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
      if (_slots[channel].chunk == chunk) Halt(channel);
    }
    Mix_FreeChunk(chunk);
  }
  _chunks.erase(it);
}

bool MixerSoundBackend::Plays(int channel) const {
  // A channel is reused by later sounds; it is ours only while it still plays our chunk, or the silence
  // before it. Under the lock: a queued sound's channel changes chunks in the audio thread.
  const Sound& sound = _slots[channel];
  if (sound.handle == 0) return false;
  DeviceLock lock(_device);
  const Mix_Chunk* playing = Mix_Playing(channel) != 0 ? Mix_GetChunk(channel) : nullptr;
  return playing != nullptr &&
         (playing == sound.chunk || playing == &_leads[static_cast<std::size_t>(channel)].silence);
}

const MixerSoundBackend::Sound* MixerSoundBackend::Find(std::int64_t handle) const {
  if (handle <= 0) return nullptr;
  int channel = static_cast<int>(handle & 0xFF);
  if (channel >= MIXER_CHANNELS || _slots[channel].handle != handle || !Plays(channel)) return nullptr;
  return &_slots[channel];
}

void MixerSoundBackend::Halt(int channel) {
  DeviceLock lock(_device);
  // Nothing waits on the channel any more, so halting it starts nothing.
  _leads[static_cast<std::size_t>(channel)].next = nullptr;
  if (Plays(channel)) Mix_HaltChannel(channel);
  _slots[channel] = {};
}

void MixerSoundBackend::ForgetFinished() {
  for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
    if (_slots[channel].handle != 0 && !Plays(channel)) _slots[channel] = {};
  }
  // Files decoded for a play alone go once nothing plays them; a file that failed stays, so it is not
  // tried (and logged) again on every play.
  for (auto it = _chunks.begin(); it != _chunks.end();) {
    auto next = std::next(it);
    Mix_Chunk* chunk = it->second.chunk;
    if (it->second.loads == 0 && chunk != nullptr &&
        std::none_of(_slots.begin(), _slots.end(), [&](const Sound& sound) { return sound.chunk == chunk; })) {
      FreeChunk(it);
    }
    it = next;
  }
}

int MixerSoundBackend::FreeChannel() {
  for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
    if (Mix_Playing(channel) == 0) return channel;
  }
  // Every channel busy (a long burst of shots with long tails): the oldest effect gives way.
  int oldest = -1;
  for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
    const Sound& sound = _slots[channel];
    if (sound.handle != 0 && sound.group == engine::SoundGroup::Effects &&
        (oldest < 0 || sound.order < _slots[oldest].order)) {
      oldest = channel;
    }
  }
  if (oldest >= 0) Halt(oldest);
  return oldest;
}

int MixerSoundBackend::VolumeOf(const Sound& sound) const {
  float volume = sound.volume * _groupVolumes[GroupIndex(sound.group)];
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

MixerSoundBackend::Sound& MixerSoundBackend::Claim(int channel, Mix_Chunk* chunk, engine::SoundGroup group,
                                                   float volume, std::int64_t startFrame) {
  Sound& sound = _slots[channel];
  sound = {};
  sound.chunk = chunk;
  sound.group = group;
  sound.volume = volume;
  sound.order = ++_started;
  sound.startFrame = startFrame;
  // The volume is set before the start, so the first buffer already plays at it.
  Mix_Volume(channel, VolumeOf(sound));
  return sound;
}

std::int64_t MixerSoundBackend::Play(const std::string& file, bool loop, float volume) {
  return PlayInGroup(file, loop, volume, engine::SoundGroup::Effects);
}

std::int64_t MixerSoundBackend::PlayInGroup(const std::string& file, bool loop, float volume,
                                            engine::SoundGroup group) {
  if (!_open) return 0;
  ForgetFinished();
  Mix_Chunk* chunk = Decoded(file);
  if (chunk == nullptr) return 0;
  // Under the lock from the choice of channel to the start: the frame the start is counted from is the
  // first of the next buffer.
  DeviceLock lock(_device);
  int channel = FreeChannel();
  if (channel < 0) return 0;
  Sound& sound = Claim(channel, chunk, group, volume, _mixedFrames);
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    engine::EngineLog::Warning("Cannot play the sound " + file + ": " + Mix_GetError());
    sound = {};
    return 0;
  }
  sound.handle = static_cast<std::int64_t>(_started << 8) | channel;
  return sound.handle;
}

std::int64_t MixerSoundBackend::PlayAfter(std::int64_t previous, const std::string& file, double offsetSeconds,
                                          float volume, engine::SoundGroup group) {
  if (!_open || _device == 0 || !std::isfinite(offsetSeconds)) return 0;
  ForgetFinished();
  const Sound* before = Find(previous);
  if (before == nullptr) return 0;
  const std::int64_t start = before->startFrame + std::llround(offsetSeconds * _rate);
  Mix_Chunk* chunk = Decoded(file);
  if (chunk == nullptr) return 0;
  DeviceLock lock(_device);
  int channel = FreeChannel();
  if (channel < 0) return 0;
  // A start already past plays at once, from the next buffer.
  Sound& sound = Claim(channel, chunk, group, volume, std::max(start, _mixedFrames));
  LeadIn& lead = _leads[static_cast<std::size_t>(channel)];
  lead.next = chunk;
  lead.framesLeft = sound.startFrame - _mixedFrames;
  ContinueLeadIn(channel);
  if (Mix_Playing(channel) == 0) {
    engine::EngineLog::Warning("Cannot play the sound " + file + ": " + Mix_GetError());
    lead.next = nullptr;
    sound = {};
    return 0;
  }
  sound.handle = static_cast<std::int64_t>(_started << 8) | channel;
  return sound.handle;
}

void MixerSoundBackend::Stop(std::int64_t handle) {
  if (const Sound* sound = Find(handle)) Halt(static_cast<int>(sound - _slots.data()));
}

bool MixerSoundBackend::IsPlaying(std::int64_t handle) const { return Find(handle) != nullptr; }

void MixerSoundBackend::StopAll() {
  if (_open) {
    DeviceLock lock(_device);
    for (LeadIn& lead : _leads) lead.next = nullptr;
    Mix_HaltChannel(-1);
  }
  _slots.fill({});
}

void MixerSoundBackend::SetMasterVolume(float volume) {
  if (_open) Mix_MasterVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerSoundBackend::SetGroupVolume(engine::SoundGroup group, float volume) {
  _groupVolumes[GroupIndex(group)] = std::clamp(volume, 0.0f, 1.0f);
  for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
    if (_slots[channel].group == group && Plays(channel)) Mix_Volume(channel, VolumeOf(_slots[channel]));
  }
}

std::size_t MixerSoundBackend::TrackedCount() const {
  std::size_t count = 0;
  for (int channel = 0; channel < MIXER_CHANNELS; ++channel) count += _slots[channel].handle != 0 ? 1 : 0;
  return count;
}

int MixerSoundBackend::ChannelVolume(std::int64_t handle) const {
  const Sound* sound = Find(handle);
  return sound != nullptr ? Mix_Volume(static_cast<int>(sound - _slots.data()), -1) : -1;
}

}  // namespace desktop
