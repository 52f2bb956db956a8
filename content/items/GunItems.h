#pragma once
// The numbers of the ten guns (content/items/guns.json): kind, magazine, reload time, fire rate, recoil,
// flare skin and colour, and how the gun sits on the screen. Every row is checked when it is read; a value
// that is missing or out of range is refused with a log line naming the gun and the field, and that
// field takes the safe number below.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/modes/gun/GunType.h"
#include "engine/scene/Math.h"

namespace content {

struct GunItem {
  std::string name;   // "Gun 3": the template address
  std::string title;  // what the gun is, for people reading the data
  quelmar::GunType kind = quelmar::GunType::PISTOL;
  std::int32_t magazine = 12;
  float reloadSeconds = 1.5f;
  std::int32_t fireRate = 3;
  engine::Vec3 recoilPosition{-0.1f, 0.05f, 0.0f};
  engine::Vec3 recoilRotation{0.0f, 0.0f, 12.0f};
  std::int32_t punchVibrato = 10;
  float punchElasticity = 0.5f;
  std::string flareSkin;  // "skin{n}"
  engine::Color muzzleColor{1.0f, 0.71f, 0.19f, 1.0f};
  float width = 860.0f;
  engine::Vec2 muzzle{0.97f, 0.7f};
};

struct GunItemLimits {
  static constexpr std::int32_t MIN_MAGAZINE = 5;
  // An Auto hold empties the magazine within this time.
  static constexpr float MAX_AUTO_EMPTY_SECONDS = 30.0f;
  static constexpr float MIN_RELOAD_SECONDS = 0.8f;
  static constexpr float MAX_RELOAD_SECONDS = 3.0f;
};

class GunItems {
 public:
  static constexpr int GUN_COUNT = 10;

  // The safe numbers of gun `index` (zero-based), used for every refused field.
  static GunItem SafeItem(int index);
  // The automatic-fire interval of a kind (the gun controller's table).
  static float AutoFireIntervalOf(quelmar::GunType kind, std::int32_t fireRate);

  // Always ten guns. Problems are logged and returned in `problems` (one line each) when given.
  static std::array<GunItem, GUN_COUNT> Parse(std::string_view json, std::vector<std::string>* problems = nullptr);
  static std::array<GunItem, GUN_COUNT> Load(const std::string& path, std::vector<std::string>* problems = nullptr);
  // content/items/guns.json, read once.
  static const std::array<GunItem, GUN_COUNT>& Default();
  static std::string DefaultPath();
};

}  // namespace content
