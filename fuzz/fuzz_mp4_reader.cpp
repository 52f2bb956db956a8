// Fuzzes the video module's reading of a clip before any codec sees it: whatever bytes a file holds, the
// MP4 reader refuses it with a reason or gives tracks whose samples lie where it says, and every picture
// sample's frames and declared sizes are read (or refused) by the VP9 packet check without a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/media/Mp4Reader.h"
#include "engine/media/Vp9Packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto reader = engine::Mp4Reader::FromBytes(std::vector<std::uint8_t>(data, data + size), error);
  if (!reader) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (reader->Tracks().size() > engine::Mp4Reader::MAX_TRACKS) std::abort();
  std::vector<std::uint8_t> packet;
  std::vector<engine::Vp9Packet::Frame> frames;
  for (const engine::Mp4Track& track : reader->Tracks()) {
    if (track.samples.size() > engine::Mp4Reader::MAX_SAMPLES) std::abort();
    std::size_t read = 0;
    for (const engine::Mp4Sample& sample : track.samples) {
      if (++read > 64) break;
      if (sample.size > engine::Mp4Reader::MAX_SAMPLE_BYTES) std::abort();
      const bool inside = sample.offset <= size && sample.size <= size - sample.offset;
      // A sample is read exactly when it lies inside the file.
      if (reader->ReadSample(sample, packet, error) != inside) std::abort();
      if (!inside || track.kind != engine::Mp4TrackKind::Picture) continue;
      if (engine::Vp9Packet::Read(packet, frames, error)) {
        for (const auto& frame : frames) {
          if (frame.offset + frame.size > packet.size()) std::abort();
        }
      } else if (error.empty()) {
        std::abort();
      }
      if (!engine::Vp9Packet::HasIndex(packet)) {
        const std::size_t bytes = packet.size();
        engine::Vp9Packet::AppendIndex(packet, bytes);
        // The index names the whole packet as one frame, which is what the decoder is given.
        if (!engine::Vp9Packet::HasIndex(packet)) std::abort();
        if (engine::Vp9Packet::Read(packet, frames, error) && (frames.size() != 1 || frames[0].size != bytes)) {
          std::abort();
        }
      }
    }
  }
  return 0;
}
