#pragma once
// MP4 movies made by hand for tests: one box at a time, or a whole movie of tracks described by their
// sample tables, each field as the file will hold it (so a test can make any one of them wrong).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Big-endian fields and boxes, to build movies by hand.
inline std::string U16(std::uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
inline std::string U32(std::uint32_t v) { return U16(v >> 16) + U16(v & 0xffff); }
inline std::string U64(std::uint64_t v) {
  return U32(static_cast<std::uint32_t>(v >> 32)) + U32(static_cast<std::uint32_t>(v));
}
inline std::string Box(const std::string& type, const std::string& body) {
  return U32(static_cast<std::uint32_t>(body.size() + 8)) + type + body;
}
inline std::string Full(const std::string& type, int version, const std::string& body) {
  return Box(type, std::string(1, static_cast<char>(version)) + std::string(3, '\0') + body);
}

// One track of a hand-made movie; each field is the table as the file will hold it.
struct TrackSpec {
  std::string handler = "vide";
  std::string codec = "vp09";
  std::string handlerName = "VideoHandler";
  int width = 320;  // of a picture track's sample entry
  int height = 240;
  std::uint32_t timescale = 90000;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> stts{{5, 3000}};
  std::optional<std::uint32_t> timeEntries;  // the count stts claims, when not the table's
  std::optional<std::vector<std::pair<std::uint32_t, std::int32_t>>> ctts;
  std::vector<std::array<std::uint32_t, 3>> stsc{{1, 5, 1}};  // first chunk, samples per chunk, description
  std::vector<std::uint64_t> chunks{0};                       // offsets into the media data
  bool wideOffsets = false;
  std::uint32_t fixedSize = 0;
  std::optional<std::uint32_t> sizeCount;  // the count stsz claims, when not the table's
  std::vector<std::uint32_t> sizes{10, 20, 30, 40, 50};
  std::string entryBoxes = Box("vpcC", std::string(12, '\1'));
  std::string edits;
};

// `mediaAt`: where the media data starts in the file, which the chunk offsets count from.
inline std::string Track(const TrackSpec& t, std::uint64_t mediaAt) {
  const bool picture = t.handler == "vide";
  std::string entry = std::string(6, '\0') + U16(1);
  if (picture) {
    entry += std::string(16, '\0') + U16(static_cast<std::uint32_t>(t.width)) +
             U16(static_cast<std::uint32_t>(t.height)) + U32(0x480000) + U32(0x480000) + U32(0) + U16(1) +
             std::string(32, '\0') + U16(24) + U16(0xffff);
  } else {
    entry += std::string(8, '\0') + U16(1) + U16(16) + U32(0) + U32(48000u << 16);
  }
  entry += t.entryBoxes;
  std::string stts = U32(t.timeEntries.value_or(static_cast<std::uint32_t>(t.stts.size())));
  for (auto [count, delta] : t.stts) stts += U32(count) + U32(delta);
  std::string stsc = U32(static_cast<std::uint32_t>(t.stsc.size()));
  for (auto run : t.stsc) stsc += U32(run[0]) + U32(run[1]) + U32(run[2]);
  std::string stsz = U32(t.fixedSize) + U32(t.sizeCount.value_or(static_cast<std::uint32_t>(t.sizes.size())));
  if (t.fixedSize == 0) {
    for (std::uint32_t size : t.sizes) stsz += U32(size);
  }
  std::string offsets = U32(static_cast<std::uint32_t>(t.chunks.size()));
  for (std::uint64_t chunk : t.chunks) {
    offsets += t.wideOffsets ? U64(mediaAt + chunk) : U32(static_cast<std::uint32_t>(mediaAt + chunk));
  }
  std::string table = Full("stsd", 0, U32(1) + Box(t.codec, entry)) + Full("stts", 0, stts) + Full("stsc", 0, stsc) +
                      Full("stsz", 0, stsz) + Full(t.wideOffsets ? "co64" : "stco", 0, offsets);
  if (t.ctts) {
    std::string ctts = U32(static_cast<std::uint32_t>(t.ctts->size()));
    for (auto [count, offset] : *t.ctts) ctts += U32(count) + U32(static_cast<std::uint32_t>(offset));
    table += Full("ctts", 1, ctts);
  }
  const std::string mdhd = Full("mdhd", 0, U32(0) + U32(0) + U32(t.timescale) + U32(15000) + U16(0) + U16(0));
  const std::string hdlr = Full("hdlr", 0, U32(0) + t.handler + std::string(12, '\0') + t.handlerName + '\0');
  return Box("trak", Full("tkhd", 0, std::string(80, '\0')) + t.edits +
                         Box("mdia", mdhd + hdlr + Box("minf", Box("stbl", table))));
}

// The file: its type, the movie, then the media data (so a sample can run past the end of the file).
inline std::vector<std::uint8_t> Movie(const std::vector<TrackSpec>& tracks,
                                       const std::string& media = std::string(400, 'm')) {
  const std::string type = Box("ftyp", "isom" + U32(0) + "isom");
  auto movie = [&](std::uint64_t mediaAt) {
    std::string moov = Full("mvhd", 0, U32(0) + U32(0) + U32(1000) + U32(500) + std::string(80, '\0'));
    for (const TrackSpec& track : tracks) moov += Track(track, mediaAt);
    return Box("moov", moov);
  };
  // The movie's size does not depend on the offsets it holds.
  const std::string file = type + movie(type.size() + movie(0).size() + 8) + Box("mdat", media);
  return {file.begin(), file.end()};
}

// Where the media data starts in a file Movie made with `mediaBytes` of it.
inline std::uint64_t MediaStart(const std::vector<std::uint8_t>& file, std::size_t mediaBytes = 400) {
  return file.size() - mediaBytes;
}

}  // namespace testsupport
