#pragma once
// The mixer groups a sound plays in; each has its own volume under the master volume.

namespace engine {

enum class SoundGroup { Effects, Music, UI };

// "effects", "music", "ui": the names traces and logs use.
inline const char* SoundGroupName(SoundGroup group) {
  switch (group) {
    case SoundGroup::Music:
      return "music";
    case SoundGroup::UI:
      return "ui";
    case SoundGroup::Effects:
      break;
  }
  return "effects";
}

}  // namespace engine
