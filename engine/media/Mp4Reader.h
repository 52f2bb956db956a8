#pragma once
// Reads the MP4 files our clips come in: the tracks of the movie box, each with its codec, the boxes of
// its sample entry (the codec's set-up), its first edit and its table of samples, and a sample's bytes
// from the file when asked. Only what a clip needs: one movie box, no fragments, no encryption.
//
// A file is hostile until proven otherwise: every size, count and offset it gives is checked against the
// box it sits in and against the limits below before anything is allocated for it, so a bad file is
// refused with a reason and never costs more than those limits. A sample that lies past the end of the
// file is only found out when it is read: a clip cut short plays up to where it breaks off.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Mp4Sample {
  std::uint64_t offset = 0;
  std::uint32_t size = 0;
  // When the sample is shown (decode time plus composition offset) and for how long, in the track's timescale.
  std::int64_t time = 0;
  std::uint32_t duration = 0;
};

enum class Mp4TrackKind { Picture, Sound, Other };

// One box inside a sample entry (a codec's set-up, such as "vpcC" or "dOps"), without its header.
struct Mp4EntryBox {
  std::string type;
  std::vector<std::uint8_t> body;
};

struct Mp4Track {
  Mp4TrackKind kind = Mp4TrackKind::Other;
  // The handler's name (our clips name their sound track's sound in it); empty when it has none.
  std::string handlerName;
  // The sample entry's four characters: "vp09", "Opus", ...
  std::string codec;
  std::vector<Mp4EntryBox> entryBoxes;
  std::uint32_t timescale = 0;
  std::uint64_t duration = 0;  // in the timescale; 0 when the file does not say
  int width = 0;               // of a picture track's sample entry
  int height = 0;
  int channels = 0;  // of a sound track's sample entry
  int sampleRate = 0;
  // The first edit that shows media: where it starts in the media (the timescale) and how long it lasts
  // (seconds). hasEdit is false when the track has no such edit: the media plays from its start whole.
  bool hasEdit = false;
  std::int64_t editStart = 0;
  double editSeconds = 0.0;
  std::vector<Mp4Sample> samples;

  // The entry box of `type`, or null.
  const Mp4EntryBox* EntryBox(std::string_view type) const;
};

class Mp4Reader {
 public:
  static constexpr std::size_t MAX_TRACKS = 16;
  static constexpr std::uint64_t MAX_MOVIE_BYTES = 16u << 20;  // the movie box is read whole
  static constexpr std::size_t MAX_SAMPLES = 1u << 18;         // of one track: over two hours at 30 a second
  static constexpr std::uint32_t MAX_SAMPLE_BYTES = 8u << 20;  // one compressed picture or sound packet
  static constexpr std::size_t MAX_ENTRY_BOX_BYTES = 64u << 10;

  // Null with `error` set when the file is missing, is no MP4 or its tables are broken.
  static std::unique_ptr<Mp4Reader> Open(const std::filesystem::path& file, std::string& error);
  // Reads the movie from bytes held in memory (the tests' hand-made files).
  static std::unique_ptr<Mp4Reader> FromBytes(std::vector<std::uint8_t> bytes, std::string& error);
  ~Mp4Reader();
  Mp4Reader(const Mp4Reader&) = delete;
  Mp4Reader& operator=(const Mp4Reader&) = delete;

  const std::vector<Mp4Track>& Tracks() const { return _tracks; }
  // The first track of `kind`, or null.
  const Mp4Track* Find(Mp4TrackKind kind) const;
  // The sample's bytes into `out` (reusing its buffer); false with `error` when the file ends before them.
  bool ReadSample(const Mp4Sample& sample, std::vector<std::uint8_t>& out, std::string& error);

 private:
  Mp4Reader() = default;
  bool Load(std::string& error);
  bool ReadAt(std::uint64_t offset, std::size_t size, std::uint8_t* out);

  std::FILE* _file = nullptr;
  std::vector<std::uint8_t> _memory;  // the whole file, when read from bytes
  std::uint64_t _fileSize = 0;
  std::vector<Mp4Track> _tracks;
};

}  // namespace engine
