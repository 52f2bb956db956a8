// Fuzzes the sound files the window's mixer decodes (WAV and the other formats it knows) from memory, as
// the window's sound backend reads a clip: a file is decoded or refused with a reason, and nothing of
// either is left behind (the leak check). The audio device is SDL's dummy one.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "platform/desktop/window/MixerSoundBackend.h"

namespace {

constexpr const char* TARGET = "fuzz_wav";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Open for the whole run, and still reachable at its end (the leak check looks).
  static desktop::MixerSoundBackend* const backend = new desktop::MixerSoundBackend();
  std::string error;
  fuzzsupport::Check(backend->Open(error), TARGET, "the dummy audio device did not open: " + error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  if (size == 0) return 0;  // SDL makes no stream of nothing
  SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
  Check(source != nullptr, TARGET, "no memory stream");
  std::string error;
  Mix_Chunk* chunk = desktop::MixerSoundBackend::Decode(source, error);
  if (chunk == nullptr) {
    Check(!error.empty(), TARGET, "a refused sound without a reason");
    return 0;
  }
  Check(chunk->abuf != nullptr || chunk->alen == 0, TARGET, "a decoded sound without its samples");
  Mix_FreeChunk(chunk);
  return 0;
}
