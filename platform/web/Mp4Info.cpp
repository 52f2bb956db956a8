/*
 * Walks the nested boxes of an MP4 held in memory and gathers the few header fields that describe
 * the clip. Read finds the movie box, ReadTrack digests each track inside it, and the first video
 * and first sound track fill the result. Boxes are views into the caller's bytes, so those bytes
 * must stay alive and unchanged throughout. Missing timing fields fall back to defaults, while a
 * missing or unusable picture size is an error.
 */
#include "platform/web/Mp4Info.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace web {
namespace {

// MP4 numbers are big-endian. The caller must have checked that four bytes are there.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}
std::uint64_t U64(const std::uint8_t* p) { return static_cast<std::uint64_t>(U32(p)) << 32 | U32(p + 4); }

// One box: its type and its payload.
struct Box {
  // Four characters plus a zero that the copy in Children never overwrites.
  char type[5] = {};
  std::span<const std::uint8_t> body;
};

// The boxes directly inside `data`; stops at the first one whose size does not fit.
std::vector<Box> Children(std::span<const std::uint8_t> data) {
  std::vector<Box> boxes;
  std::size_t at = 0;
  while (at + 8 <= data.size()) {
    // The size counts the header too. A size of 1 means that a 64-bit size follows the type, and 0
    // means that the box runs to the end of the data.
    std::uint64_t size = U32(data.data() + at);
    std::size_t header = 8;
    if (size == 1) {
      if (at + 16 > data.size()) break;
      size = U64(data.data() + at + 8);
      header = 16;
    } else if (size == 0) {
      size = data.size() - at;
    }
    // The lower bound makes each step advance by at least 8 bytes, so the loop ends; the upper
    // bound keeps the body inside `data`. A box claiming 100 bytes with 60 left ends the walk, and
    // the boxes before it are kept.
    if (size < header || size > data.size() - at) break;
    Box box;
    std::memcpy(box.type, data.data() + at + 4, 4);
    box.body = data.subspan(at + header, static_cast<std::size_t>(size) - header);
    boxes.push_back(box);
    at += static_cast<std::size_t>(size);
  }
  return boxes;
}

const Box* Find(const std::vector<Box>& boxes, const char* type) {
  for (const Box& box : boxes) {
    if (std::memcmp(box.type, type, 4) == 0) return &box;
  }
  return nullptr;
}

// Zero or empty fields mean that the track did not supply them; Read tests for that before
// dividing.
struct Track {
  std::string handler;  // "vide", "soun", ...
  std::string name;     // the handler's name
  std::uint32_t timescale = 0;
  std::uint64_t duration = 0;
  std::uint32_t firstDelta = 0;  // of the sample table: one frame, in the timescale
  double width = 0;
  double height = 0;
};

// A track without a media box is dropped. Other missing or short boxes just leave their fields at
// the defaults.
std::optional<Track> ReadTrack(const Box& trak) {
  Track track;
  const auto parts = Children(trak.body);
  if (const Box* tkhd = Find(parts, "tkhd"); tkhd != nullptr && tkhd->body.size() >= 84) {
    // Width and height are the last eight bytes in both versions of this box, so reading from the
    // end avoids telling them apart. They are 16.16 fixed point: 0x05000000 is 1280.
    const std::uint8_t* end = tkhd->body.data() + tkhd->body.size();
    track.width = U32(end - 8) / 65536.0;
    track.height = U32(end - 4) / 65536.0;
  }
  const Box* mdia = Find(parts, "mdia");
  if (mdia == nullptr) return std::nullopt;
  const auto media = Children(mdia->body);
  if (const Box* mdhd = Find(media, "mdhd")) {
    const auto& b = mdhd->body;
    // Version 1 has 64-bit creation and modification times, which push the timescale from offset
    // 12 to 20 and widen the duration to 64 bits.
    if (!b.empty() && b[0] == 1 && b.size() >= 32) {
      track.timescale = U32(b.data() + 20);
      track.duration = U64(b.data() + 24);
    } else if (b.size() >= 20) {
      track.timescale = U32(b.data() + 12);
      track.duration = U32(b.data() + 16);
    }
  }
  if (const Box* hdlr = Find(media, "hdlr"); hdlr != nullptr && hdlr->body.size() >= 24) {
    track.handler.assign(reinterpret_cast<const char*>(hdlr->body.data() + 8), 4);
    const auto name = hdlr->body.subspan(24);
    const auto* text = reinterpret_cast<const char*>(name.data());
    // The name may lack its closing zero, so the search for it stops at the end of the box.
    track.name.assign(text, strnlen(text, name.size()));
  }
  // Find returns a pointer into the list it is given, so each list is kept while its boxes are read.
  if (const Box* minf = Find(media, "minf")) {
    const auto information = Children(minf->body);
    if (const Box* stbl = Find(information, "stbl")) {
      const auto table = Children(stbl->body);
      if (const Box* stts = Find(table, "stts"); stts != nullptr && stts->body.size() >= 16) {
        // The table holds pairs of sample count and duration after its entry count; offset 12 is
        // the first pair's duration.
        if (U32(stts->body.data() + 4) > 0) track.firstDelta = U32(stts->body.data() + 12);
      }
    }
  }
  return track;
}

}  // namespace

std::optional<engine::VideoStreamInfo> Mp4Info::Read(std::span<const std::uint8_t> bytes, std::string& error) {
  const auto top = Children(bytes);
  const Box* moov = Find(top, "moov");
  if (moov == nullptr) {
    error = "not a video file (no movie box)";
    return std::nullopt;
  }
  engine::VideoStreamInfo info;
  bool picture = false;
  for (const Box& box : Children(moov->body)) {
    if (std::memcmp(box.type, "trak", 4) != 0) continue;
    auto track = ReadTrack(box);
    if (!track) continue;
    // The first video track decides the picture, and later ones are ignored. Its size is checked
    // after the loop.
    if (track->handler == "vide" && !picture) {
      picture = true;
      info.width = static_cast<int>(track->width + 0.5);
      info.height = static_cast<int>(track->height + 0.5);
      if (track->timescale > 0) {
        // For example, a duration of 450000 at timescale 90000 is 5 seconds, and a first delta of
        // 3000 gives 30 frames per second.
        info.durationSeconds = static_cast<double>(track->duration) / track->timescale;
        if (track->firstDelta > 0) info.framesPerSecond = static_cast<double>(track->timescale) / track->firstDelta;
      }
    } else if (track->handler == "soun" && !info.hasAudio) {
      info.hasAudio = true;
      info.audioTitle = track->name;
    }
  }
  if (!picture || info.width <= 0 || info.height <= 0 || info.width > engine::VideoDecoder::MAX_SIDE ||
      info.height > engine::VideoDecoder::MAX_SIDE) {
    error = "the file has no picture we can show";
    return std::nullopt;
  }
  if (info.framesPerSecond <= 0) info.framesPerSecond = 30.0;
  return info;
}

std::optional<engine::VideoStreamInfo> Mp4Info::ReadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "no such file";
    return std::nullopt;
  }
  // The extra parentheses keep this from being parsed as a function declaration. The bytes live
  // until Read has returned, as its views require.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Read(bytes, error);
}

}  // namespace web
