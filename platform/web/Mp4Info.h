#pragma once
// What the page needs to know of an MP4 clip before the browser plays it, read from the file's boxes:
// the picture's size, frame rate and length, and whether it has a sound track and what that track is
// called (our clips name the sound they carry in its handler). The pictures themselves are the
// browser's to decode.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/media/VideoDecoder.h"

namespace web {

class Mp4Info {
 public:
  // nullopt with `error` set when the bytes hold no movie with a picture track.
  static std::optional<engine::VideoStreamInfo> Read(std::span<const std::uint8_t> bytes, std::string& error);
  static std::optional<engine::VideoStreamInfo> ReadFile(const std::string& path, std::string& error);
};

}  // namespace web
