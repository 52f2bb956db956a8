/*
 * Turns the box tree of an MP4 file into tracks with flat sample tables, then fetches a sample's
 * bytes on request. Loading walks the top-level boxes by their headers until it meets the movie
 * box, copies that box into memory, and hands its track boxes one by one to a reader that fills in
 * a track. Parsing works on views into that copy, which is gone once loading ends, so whatever a
 * track keeps is copied out. A failure anywhere in a track refuses the whole file. File and memory
 * sources share one bounds-checked read, so the parsing does not know which it has.
 */
#include "engine/media/Mp4Reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <system_error>

namespace engine {
namespace {

using Bytes = std::span<const std::uint8_t>;

// MP4 numbers are big-endian, so they are put together byte by byte, whatever the machine's own
// order. These helpers check no bounds: the caller must know that the bytes are there.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}
std::uint64_t U64(const std::uint8_t* p) { return static_cast<std::uint64_t>(U32(p)) << 32 | U32(p + 4); }

// The body is a view, not a copy: it is valid only as long as the buffer it was cut from. The type
// has no terminating zero, so it is compared as exactly four bytes.
struct Box {
  char type[4] = {};
  Bytes body;
  bool Is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
};

// The boxes directly inside `data`. False when one's size does not fit in what holds it.
bool Children(Bytes data, std::vector<Box>& boxes) {
  boxes.clear();
  std::size_t at = 0;
  while (at < data.size()) {
    if (data.size() - at < 8) return false;
    std::uint64_t size = U32(data.data() + at);
    std::size_t header = 8;
    // A box's size counts its own header. Size 1 means the real size follows as 64 bits, making
    // the header 16 bytes; size 0 means the box runs to the end of its container. A plain box of
    // size 24 thus has a body of 16 bytes.
    if (size == 1) {
      if (data.size() - at < 16) return false;
      size = U64(data.data() + at + 8);
      header = 16;
    } else if (size == 0) {
      size = data.size() - at;
    }
    // A size below the header's would make the body length wrap around, and a size of zero would
    // keep the loop on the same spot. Comparing with what is left, rather than adding to the
    // position, cannot overflow.
    if (size < header || size > data.size() - at) return false;
    Box box;
    std::memcpy(box.type, data.data() + at + 4, 4);
    box.body = data.subspan(at + header, static_cast<std::size_t>(size) - header);
    boxes.push_back(box);
    at += static_cast<std::size_t>(size);
  }
  return true;
}

// Gives the first match. The pointer goes into the vector, so it dies when the vector is refilled
// or destroyed.
const Box* FindBox(const std::vector<Box>& boxes, const char* type) {
  for (const Box& box : boxes) {
    if (box.Is(type)) return &box;
  }
  return nullptr;
}

// Reads a full box's entries: after its version and flags, a count and `count` entries of `entrySize`
// bytes. Nullopt when the count claims more than the box holds.
std::optional<std::uint32_t> EntryCount(const Box& box, std::size_t entrySize, std::size_t head = 8) {
  if (box.body.size() < head) return std::nullopt;
  const std::uint32_t count = U32(box.body.data() + head - 4);
  // Dividing the room avoids the overflow that multiplying the count could cause. A body of 32
  // bytes with entries of 12 has room for (32 - 8) / 12 = 2, so a count of 3 is refused.
  if ((box.body.size() - head) / entrySize < count) return std::nullopt;
  return count;
}

// Fills one track from its box, going from the outer boxes to the sample table. The error string
// must be empty at the start, since an empty one is later taken to mean that no step has given a
// reason yet. On failure the track may be left half filled.
class TrackReader {
 public:
  TrackReader(Mp4Track& track, std::uint32_t movieTimescale, std::string& error)
      : _track(track), _movieTimescale(movieTimescale), _error(error) {}

  bool Read(const Box& trak) {
    std::vector<Box> parts;
    if (!Children(trak.body, parts)) return Fail("a track's boxes are broken");
    if (const Box* edts = FindBox(parts, "edts"); edts != nullptr && !ReadEdits(*edts)) return false;
    const Box* mdia = FindBox(parts, "mdia");
    if (mdia == nullptr) return Fail("a track has no media");
    std::vector<Box> media;
    if (!Children(mdia->body, media)) return Fail("a track's media boxes are broken");
    const Box* mdhd = FindBox(media, "mdhd");
    if (mdhd == nullptr || !ReadMediaHeader(*mdhd)) return Fail("a track has no usable media header");
    // The handler decides the track's kind, which the sample entry's layout and the reading of
    // samples depend on, so it must come before both. Without a handler the kind stays Other and
    // the track is kept with no samples.
    if (const Box* hdlr = FindBox(media, "hdlr"); hdlr != nullptr) ReadHandler(*hdlr);
    const Box* minf = FindBox(media, "minf");
    if (minf == nullptr) return Fail("a track has no media information");
    std::vector<Box> information;
    if (!Children(minf->body, information)) return Fail("a track's media information is broken");
    const Box* stbl = FindBox(information, "stbl");
    if (stbl == nullptr) return Fail("a track has no sample table");
    std::vector<Box> table;
    if (!Children(stbl->body, table)) return Fail("a track's sample table is broken");
    if (const Box* stsd = FindBox(table, "stsd"); stsd == nullptr || !ReadEntry(*stsd)) {
      // ReadEntry may fail with its own, more exact reason or with none; the general one must not
      // overwrite the former.
      return _error.empty() ? Fail("a track has no sample description") : false;
    }
    return ReadSamples(table);
  }

 private:
  bool Fail(const std::string& reason) {
    _error = reason;
    return false;
  }

  bool ReadMediaHeader(const Box& mdhd) {
    const Bytes b = mdhd.body;
    // Version 1 stores the two dates before the timescale and the duration in 64 bits, which moves
    // the timescale from byte 12 to byte 20.
    if (!b.empty() && b[0] == 1) {
      if (b.size() < 32) return false;
      _track.timescale = U32(b.data() + 20);
      _track.duration = U64(b.data() + 24);
    } else {
      if (b.size() < 20) return false;
      _track.timescale = U32(b.data() + 12);
      _track.duration = U32(b.data() + 16);
    }
    return _track.timescale > 0;
  }

  void ReadHandler(const Box& hdlr) {
    const Bytes b = hdlr.body;
    if (b.size() < 24) return;
    if (std::memcmp(b.data() + 8, "vide", 4) == 0) _track.kind = Mp4TrackKind::Picture;
    if (std::memcmp(b.data() + 8, "soun", 4) == 0) _track.kind = Mp4TrackKind::Sound;
    const Bytes name = b.subspan(24);
    const auto* text = reinterpret_cast<const char*>(name.data());
    // The name may fill the box without a terminating zero, so the search for its end stops at the
    // box's end.
    _track.handlerName.assign(text, strnlen(text, name.size()));
  }

  bool ReadEdits(const Box& edts) {
    std::vector<Box> boxes;
    if (!Children(edts.body, boxes)) return Fail("a track's edits are broken");
    const Box* elst = FindBox(boxes, "elst");
    if (elst == nullptr || elst->body.empty()) return true;
    const bool wide = elst->body[0] == 1;
    const std::size_t entrySize = wide ? 20 : 12;
    const auto count = EntryCount(*elst, entrySize);
    if (!count) return Fail("a track's edit list is broken");
    for (std::uint32_t i = 0; i < *count; ++i) {
      const std::uint8_t* entry = elst->body.data() + 8 + static_cast<std::size_t>(i) * entrySize;
      const std::uint64_t length = wide ? U64(entry) : U32(entry);
      const std::int64_t start =
          wide ? static_cast<std::int64_t>(U64(entry + 8)) : static_cast<std::int32_t>(U32(entry + 4));
      if (start == -1) continue;  // an empty edit: a pause before the media, which a clip does not need
      if (start < 0 || _movieTimescale == 0) return Fail("a track's edit list is broken");
      _track.hasEdit = true;
      _track.editStart = start;
      // The length counts in the movie's timescale, while the start counts in the track's own. A
      // length of 3000 at a movie timescale of 1000 gives 3.0 seconds.
      _track.editSeconds = static_cast<double>(length) / _movieTimescale;
      return true;
    }
    return true;
  }

  bool ReadEntry(const Box& stsd) {
    // Sample entries are boxes of varying size, so an entry size of 1 is only a rough test of the
    // count; Children checks their real sizes.
    const auto count = EntryCount(stsd, 1);
    if (!count || *count == 0) return false;
    std::vector<Box> entries;
    if (!Children(stsd.body.subspan(8), entries) || entries.empty())
      return Fail("a track's sample description is broken");
    const Box& entry = entries.front();
    _track.codec.assign(entry.type, 4);
    std::size_t head = 0;
    // The codec's boxes come after a block of fixed fields whose length depends on the kind: 78
    // bytes for a picture, 28 for sound.
    if (_track.kind == Mp4TrackKind::Picture) {
      head = 78;
      if (entry.body.size() < head) return Fail("a picture track's description is broken");
      _track.width = U16(entry.body.data() + 24);
      _track.height = U16(entry.body.data() + 26);
    } else if (_track.kind == Mp4TrackKind::Sound) {
      head = 28;
      if (entry.body.size() < head) return Fail("a sound track's description is broken");
      const std::uint16_t version = U16(entry.body.data() + 8);
      _track.channels = U16(entry.body.data() + 16);
      // The rate is 16.16 fixed point, so the upper half holds the whole hertz: 0xBB800000 gives
      // 48000.
      _track.sampleRate = static_cast<int>(U32(entry.body.data() + 24) >> 16);
      // Later versions of the sound entry put more fixed fields before the boxes. The size is
      // checked again afterwards, because the subspan below must not start past the end of the
      // body.
      if (version == 1) head += 16;
      if (version == 2) head += 36;
      if (entry.body.size() < head) return Fail("a sound track's description is broken");
    } else {
      return true;  // neither picture nor sound: its samples are never read
    }
    std::vector<Box> boxes;
    if (!Children(entry.body.subspan(head), boxes)) return Fail("a track's codec set-up is broken");
    for (const Box& box : boxes) {
      if (box.body.size() > Mp4Reader::MAX_ENTRY_BOX_BYTES) return Fail("a track's codec set-up is too large");
      _track.entryBoxes.push_back({std::string(box.type, 4), {box.body.begin(), box.body.end()}});
    }
    return true;
  }

  bool ReadSamples(const std::vector<Box>& table) {
    if (_track.kind == Mp4TrackKind::Other) return true;
    const Box* stsz = FindBox(table, "stsz");
    const Box* stts = FindBox(table, "stts");
    const Box* stsc = FindBox(table, "stsc");
    const Box* stco = FindBox(table, "stco");
    const Box* co64 = FindBox(table, "co64");
    if (stsz == nullptr || stts == nullptr || stsc == nullptr || (stco == nullptr && co64 == nullptr)) {
      return Fail("a track's sample table is incomplete");
    }
    // Sizes.
    if (stsz->body.size() < 12) return Fail("a track's sample sizes are broken");
    const std::uint32_t fixedSize = U32(stsz->body.data() + 4);
    const std::uint32_t count = U32(stsz->body.data() + 8);
    // With a fixed size no table follows, so the box's length says nothing about the count. This
    // limit is then all that bounds the allocation below.
    if (count > Mp4Reader::MAX_SAMPLES) return Fail("a track has too many samples");
    if (fixedSize == 0 && (stsz->body.size() - 12) / 4 < count) return Fail("a track's sample sizes are broken");
    std::vector<Mp4Sample>& samples = _track.samples;
    samples.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t size = fixedSize != 0 ? fixedSize : U32(stsz->body.data() + 12 + 4 * std::size_t{i});
      if (size > Mp4Reader::MAX_SAMPLE_BYTES) return Fail("a sample is larger than a clip's may be");
      samples[i].size = size;
    }
    // Times: decode deltas, then composition offsets.
    const auto deltas = EntryCount(*stts, 8);
    if (!deltas) return Fail("a track's sample times are broken");
    // At most MAX_SAMPLES deltas of 32 bits: the times stay far inside 64 bits.
    static_assert(Mp4Reader::MAX_SAMPLES <= (std::size_t{1} << 20));
    std::size_t next = 0;
    std::int64_t time = 0;
    // Each entry is a run of samples with the same duration. Entries (3, 100) and (1, 50) give the
    // times 0, 100, 200 and 300. Both loops also stop at the sample count, so a huge run costs no
    // more than the samples there are.
    for (std::uint32_t i = 0; i < *deltas && next < count; ++i) {
      const std::uint8_t* entry = stts->body.data() + 8 + 8 * std::size_t{i};
      const std::uint32_t run = U32(entry);
      const std::uint32_t delta = U32(entry + 4);
      for (std::uint32_t k = 0; k < run && next < count; ++k, ++next) {
        samples[next].time = time;
        samples[next].duration = delta;
        time += delta;
      }
    }
    if (next < count) return Fail("a track's sample times do not cover its samples");
    if (const Box* ctts = FindBox(table, "ctts")) {
      // Version 1 offsets are signed: 0xFFFFFF9C is then -100, where version 0 reads 4294967196.
      const bool signedOffsets = !ctts->body.empty() && ctts->body[0] == 1;
      const auto offsets = EntryCount(*ctts, 8);
      if (!offsets) return Fail("a track's composition offsets are broken");
      next = 0;
      for (std::uint32_t i = 0; i < *offsets && next < count; ++i) {
        const std::uint8_t* entry = ctts->body.data() + 8 + 8 * std::size_t{i};
        const std::uint32_t run = U32(entry);
        const std::uint32_t raw = U32(entry + 4);
        const std::int64_t offset = signedOffsets ? std::int64_t{static_cast<std::int32_t>(raw)} : std::int64_t{raw};
        // Samples that the offsets do not reach keep their decode time. The vector stays in decode
        // order, so the times in it need not rise after this step.
        for (std::uint32_t k = 0; k < run && next < count; ++k, ++next) samples[next].time += offset;
      }
    }
    // Offsets: chunks, and which samples each chunk holds.
    const bool wide = co64 != nullptr;
    const Box& offsetsBox = wide ? *co64 : *stco;
    const auto chunks = EntryCount(offsetsBox, wide ? 8 : 4);
    const auto runs = EntryCount(*stsc, 12);
    if (!chunks || !runs) return Fail("a track's chunk table is broken");
    // Takes a chunk index from zero, whereas the file numbers chunks from one; the index must be
    // below the chunk count.
    auto chunkOffset = [&](std::uint32_t chunk) {
      const std::uint8_t* at = offsetsBox.body.data() + 8 + std::size_t{chunk} * (wide ? 8 : 4);
      return wide ? U64(at) : U32(at);
    };
    next = 0;
    for (std::uint32_t i = 0; i < *runs && next < count; ++i) {
      const std::uint8_t* entry = stsc->body.data() + 8 + 12 * std::size_t{i};
      const std::uint32_t firstChunk = U32(entry);
      const std::uint32_t perChunk = U32(entry + 4);
      // The run lasts up to the next run's first chunk, or to the last chunk.
      const std::uint32_t endChunk = i + 1 < *runs ? U32(entry + 12) : *chunks + 1;
      // First chunks must rise strictly and stay within the table, which keeps every index passed
      // to chunkOffset in range.
      if (firstChunk == 0 || endChunk <= firstChunk || endChunk > *chunks + 1) {
        return Fail("a track's chunk table is broken");
      }
      for (std::uint32_t chunk = firstChunk; chunk < endChunk && next < count; ++chunk) {
        std::uint64_t offset = chunkOffset(chunk - 1);
        // Samples lie back to back in a chunk, so the sizes must already be filled in. A chunk at
        // 1000 with sizes 10, 20 and 30 puts its samples at 1000, 1010 and 1030.
        for (std::uint32_t k = 0; k < perChunk && next < count; ++k, ++next) {
          samples[next].offset = offset;
          offset += samples[next].size;
        }
      }
    }
    if (next < count) return Fail("a track's chunk table does not cover its samples");
    return true;
  }

  Mp4Track& _track;
  std::uint32_t _movieTimescale;
  std::string& _error;
};

}  // namespace

// The pointer stays valid while the track's entry boxes are unchanged.
const Mp4EntryBox* Mp4Track::EntryBox(std::string_view type) const {
  for (const Mp4EntryBox& box : entryBoxes) {
    if (box.type == type) return &box;
  }
  return nullptr;
}

std::unique_ptr<Mp4Reader> Mp4Reader::Open(const std::filesystem::path& file, std::string& error) {
  std::error_code fsError;
  if (!std::filesystem::is_regular_file(file, fsError)) {
    error = "no such file";
    return nullptr;
  }
  std::unique_ptr<Mp4Reader> reader(new Mp4Reader());
  reader->_file = std::fopen(file.c_str(), "rb");
  // The reader already owns the open file here, so each failed return below closes it through the
  // destructor.
  const auto size = std::filesystem::file_size(file, fsError);
  if (reader->_file == nullptr || fsError) {
    error = "cannot read the file";
    return nullptr;
  }
  reader->_fileSize = size;
  if (!reader->Load(error)) return nullptr;
  return reader;
}

// The file handle stays null, which is what tells ReadAt to copy from memory.
std::unique_ptr<Mp4Reader> Mp4Reader::FromBytes(std::vector<std::uint8_t> bytes, std::string& error) {
  std::unique_ptr<Mp4Reader> reader(new Mp4Reader());
  reader->_memory = std::move(bytes);
  reader->_fileSize = reader->_memory.size();
  if (!reader->Load(error)) return nullptr;
  return reader;
}

Mp4Reader::~Mp4Reader() {
  if (_file != nullptr) std::fclose(_file);
}

bool Mp4Reader::ReadAt(std::uint64_t offset, std::size_t size, std::uint8_t* out) {
  // The sum of offset and size could wrap around, so the size is compared with what is left: at
  // offset 90 of 100 bytes, 20 do not fit in the remaining 10.
  if (offset > _fileSize || size > _fileSize - offset) return false;
  if (_file == nullptr) {
    std::memcpy(out, _memory.data() + offset, size);
    return true;
  }
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
  // Seeking moves the one file position the reader has, so reads on the same reader must not
  // overlap.
  return fseeko(_file, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(out, 1, size, _file) == size;
}

bool Mp4Reader::Load(std::string& error) {
  // The top-level boxes, for the movie box; the media data is left where it is.
  std::uint64_t at = 0;
  std::vector<std::uint8_t> movie;
  bool found = false;
  // Boxes can be as small as 8 bytes and each costs a read, so their number is capped. A broken
  // header, a short read or reaching the cap all end the loop with no movie found.
  for (int boxes = 0; at < _fileSize && boxes < 4096; ++boxes) {
    std::uint8_t header[16];
    if (!ReadAt(at, 8, header)) break;
    std::uint64_t size = U32(header);
    std::uint64_t headerSize = 8;
    if (size == 1) {
      // The second half of the header is read only for a long size, since a short last box may
      // have no such bytes.
      if (!ReadAt(at + 8, 8, header + 8)) break;
      size = U64(header + 8);
      headerSize = 16;
    } else if (size == 0) {
      size = _fileSize - at;
    }
    if (size < headerSize || size > _fileSize - at) break;
    if (std::memcmp(header + 4, "moov", 4) == 0) {
      if (size - headerSize > MAX_MOVIE_BYTES) {
        error = "not a video file we can read (its movie box is too large)";
        return false;
      }
      movie.resize(static_cast<std::size_t>(size - headerSize));
      if (!ReadAt(at + headerSize, movie.size(), movie.data())) break;
      found = true;
      break;
    }
    at += size;
  }
  if (!found) {
    error = "not a video file we can read (no movie box)";
    return false;
  }
  std::vector<Box> parts;
  // The parts are views into the movie buffer, which therefore has to stay alive and unresized
  // until the tracks are read.
  if (!Children(movie, parts)) {
    error = "not a video file we can read (its movie box is broken)";
    return false;
  }
  std::uint32_t movieTimescale = 0;
  if (const Box* mvhd = FindBox(parts, "mvhd"); mvhd != nullptr && !mvhd->body.empty()) {
    // The timescale sits where it does in a media header. If it is missing it stays 0, which
    // refuses only a track with an edit that shows media.
    const std::size_t at = mvhd->body[0] == 1 ? 20 : 12;
    if (mvhd->body.size() >= at + 4) movieTimescale = U32(mvhd->body.data() + at);
  }
  for (const Box& box : parts) {
    if (!box.Is("trak")) continue;
    if (_tracks.size() == MAX_TRACKS) {
      error = "not a video file we can read (too many tracks)";
      return false;
    }
    Mp4Track& track = _tracks.emplace_back();
    // Fresh for each track, as TrackReader needs it empty.
    std::string reason;
    if (!TrackReader(track, movieTimescale, reason).Read(box)) {
      error = "not a video file we can read (" + reason + ")";
      return false;
    }
  }
  return true;
}

// Tracks are searched in file order. The pointer is good for the reader's lifetime, as the tracks
// do not change after loading.
const Mp4Track* Mp4Reader::Find(Mp4TrackKind kind) const {
  for (const Mp4Track& track : _tracks) {
    if (track.kind == kind) return &track;
  }
  return nullptr;
}

bool Mp4Reader::ReadSample(const Mp4Sample& sample, std::vector<std::uint8_t>& out, std::string& error) {
  // Loading held the size of each sample to MAX_SAMPLE_BYTES, which bounds this buffer. After a
  // failure the buffer has the sample's size, but its contents mean nothing.
  out.resize(sample.size);
  if (!ReadAt(sample.offset, sample.size, out.data())) {
    error = "the file breaks off";
    return false;
  }
  return true;
}

}  // namespace engine
