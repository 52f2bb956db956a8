#pragma once
// The manifest of an asset folder: the file "catalogue.json" at its top, listing every file entry of the
// catalogue. Templates are not listed; they are registered in code (AssetCatalogue::RegisterTemplate).
//
//   {
//     "entries": [
//       { "address": "Assets/Sounds/Gun1.wav", "type": "sound", "file": "sounds/gun1.wav",
//         "lengthSeconds": 0.4 },
//       { "address": "Assets/Sprites/Background1.jpg", "type": "image", "file": "backgrounds/1.png",
//         "width": 1080, "height": 2340 },
//       { "address": "Assets/Sprites/SpriteAtlas/GunPreviews.spriteatlas", "type": "atlas",
//         "file": "atlases/gun-sheet.png",
//         "sprites": [ { "name": "Other_Gameplay_Gun1", "file": "atlases/gun/1.png" },
//                      { "name": "Button_Select_Gun", "rect": [0, 0, 256, 256] } ] },
//       { "address": "Assets/Fonts/Common.mat", "type": "font", "file": "fonts/NotoSans-Regular.ttf",
//         "size": 64, "shader": "Distance Field",
//         "properties": { "_OutlineWidth": 0.2, "_OutlineColor": "#0E0045FF" }, "keywords": ["OUTLINE_ON"] },
//       { "address": "Assets/Video/Bomb.mp4", "type": "video", "file": "video/bomb.mp4", "lengthSeconds": 2.5 }
//     ]
//   }
//
// - "address" is the exact key callers load by; "type" is one of sound, image, atlas, font, video.
// - "file" is a path relative to the asset folder. Absolute paths, and paths that resolve outside the
//   folder (through "..", or a symbolic link), are refused, as are files that do not exist.
// - An atlas sprite is its own image ("file"), or a rectangle [x, y, width, height] of the atlas's sheet
//   (the atlas's "file"); a sprite with both a file and a rect is a rectangle of its own file. Sprite names
//   are unique within their atlas.
// - Sizes ("width", "height") and lengths are optional; 0 or absent means not known. For PNG files the
//   size is read from the file's header when the manifest does not give it.
// - Font properties are numbers or colours "#RRGGBB" / "#RRGGBBAA".
// A bad entry (unknown type, missing file, duplicate address...) is reported with its address and
// skipped; the other entries still load.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct ManifestProblem {
  std::size_t index = 0;  // position in "entries"
  std::string address;    // empty when the entry has none
  std::string reason;
  // "entry 3 ('Assets/x.wav'): reason"
  std::string Describe() const;
};

struct ManifestReport {
  bool read = false;  // the manifest was found and parsed
  std::string error;  // why it could not be, when it could not
  std::size_t added = 0;
  std::vector<ManifestProblem> problems;
  bool Clean() const { return read && problems.empty(); }
};

}  // namespace engine
