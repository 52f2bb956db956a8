/*
 * Turns the JSON gun data into a fixed array of ten guns, where a bad value costs only its own
 * field. Load reads the text, Parse finds the "guns" list and hands row i to ReadRow, which starts
 * from SafeItem(i) and overwrites a field once its value has been accepted. Rows are matched to
 * guns by position, not by name. A refusal goes to the log and, when the caller gave a list, to
 * `problems`. Default keeps one loaded copy for the life of the program.
 */
#include "content/items/GunItems.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/modes/gun/GunController.h"
#include "app/services/localization/HtmlColor.h"
#include "engine/core/Log.h"

namespace content {
namespace {

using nlohmann::json;

// Checks the fields of one JSON object. It keeps pointers and a reference to the caller's data, so
// it must not outlive the row or the item. The item must already hold its name and safe values,
// because a refused field is simply left as it is.
class RowReader {
 public:
  RowReader(const json* row, GunItem& item, std::vector<std::string>* problems)
      : _row(row), _item(item), _problems(problems) {}

  // Only reports; the safe value survives because the caller returns without writing. `fallback`
  // is message text and has to match what the item really holds.
  void Refuse(std::string_view field, const std::string& why, const std::string& fallback) {
    std::string line = "[GunItems] " + _item.name + ": field '" + std::string(field) + "' " + why +
                       "; using the safe value " + fallback;
    engine::Log::Error(line);
    if (_problems != nullptr) _problems->push_back(std::move(line));
  }

  // An explicit JSON null counts as absent, so `"width": null` is reported as missing, not as a
  // wrong type.
  const json* Field(std::string_view field) const {
    if (_row == nullptr || !_row->is_object()) return nullptr;
    auto found = _row->find(std::string(field));
    return found == _row->end() || found->is_null() ? nullptr : &*found;
  }

  // A number in [min, max]; a missing, non-numeric or out-of-range value keeps `target` as it is.
  template <typename T>
  void Number(std::string_view field, T& target, double min, double max, bool wholeNumber) {
    const json* value = Field(field);
    const std::string fallback = Text(target);
    if (value == nullptr) return Refuse(field, "is missing", fallback);
    if (!value->is_number()) return Refuse(field, "is not a number", fallback);
    const double number = value->get<double>();
    // Whole numbers are judged by value, not spelling: 12.0 passes for a magazine and 12.5 is
    // refused. This and the range test come before the cast, which would drop a fraction silently.
    if (!std::isfinite(number) || (wholeNumber && std::floor(number) != number)) {
      return Refuse(field, "is " + value->dump() + ", not a whole number", fallback);
    }
    if (number < min || number > max) {
      return Refuse(field, "is " + value->dump() + ", outside " + Text(min) + " to " + Text(max), fallback);
    }
    target = static_cast<T>(number);
  }

  // The parts are read into a local first, so one bad part leaves the whole safe vector in place
  // instead of a mix. `limit` bounds each part in both directions and is itself allowed: with 45,
  // -45 passes and 45.1 does not.
  void Vector(const json* parent, std::string_view field, std::string_view fullName, engine::Vec3& target,
              double limit) {
    const std::string fallback =
        std::string("[") + Text(target.x) + ", " + Text(target.y) + ", " + Text(target.z) + "]";
    if (parent == nullptr) return Refuse(fullName, "is missing", fallback);
    auto found = parent->find(std::string(field));
    if (found == parent->end()) return Refuse(fullName, "is missing", fallback);
    if (!found->is_array() || found->size() != 3) return Refuse(fullName, "is not three numbers", fallback);
    engine::Vec3 read{};
    float* parts[3] = {&read.x, &read.y, &read.z};
    for (std::size_t i = 0; i < 3; ++i) {
      const json& part = (*found)[i];
      if (!part.is_number() || !std::isfinite(part.get<double>()) || std::abs(part.get<double>()) > limit) {
        return Refuse(fullName, "has " + part.dump() + ", not a number within " + Text(limit), fallback);
      }
      *parts[i] = part.get<float>();
    }
    target = read;
  }

  // Two numbers in 0..1: a place on the gun's picture.
  void Point(std::string_view field, engine::Vec2& target) {
    const std::string fallback = std::string("[") + Text(target.x) + ", " + Text(target.y) + "]";
    const json* value = Field(field);
    if (value == nullptr) return Refuse(field, "is missing", fallback);
    if (!value->is_array() || value->size() != 2) return Refuse(field, "is not two numbers", fallback);
    engine::Vec2 read{};
    float* parts[2] = {&read.x, &read.y};
    for (std::size_t i = 0; i < 2; ++i) {
      const json& part = (*value)[i];
      // Written as a negated in-range test so that NaN, which fails both comparisons, is refused
      // too.
      if (!part.is_number() || !(part.get<double>() >= 0.0 && part.get<double>() <= 1.0)) {
        return Refuse(field, "has " + part.dump() + ", not a number from 0 to 1", fallback);
      }
      *parts[i] = part.get<float>();
    }
    target = read;
  }

  // The stream's default of six significant digits hides float noise: 0.1f widened to double still
  // prints as 0.1.
  static std::string Text(double number) {
    std::ostringstream out;
    out << number;
    return out.str();
  }

 private:
  const json* _row;
  GunItem& _item;
  std::vector<std::string>* _problems;
};

std::optional<quelmar::GunType> KindOf(const std::string& text) {
  if (text == "PISTOL") return quelmar::GunType::PISTOL;
  if (text == "SHOTGUN") return quelmar::GunType::SHOTGUN;
  if (text == "RIFLE") return quelmar::GunType::RIFLE;
  if (text == "MACHINEGUN") return quelmar::GunType::MACHINEGUN;
  if (text == "SNIPER") return quelmar::GunType::SNIPER;
  return std::nullopt;
}

// The order of reads matters: kind and fireRate must be settled before the magazine, whose ceiling
// is worked out from them. The name comes from the index and is not replaced by the data.
GunItem ReadRow(const json* row, int index, std::vector<std::string>* problems) {
  GunItem item = GunItems::SafeItem(index);
  RowReader reader(row, item, problems);
  if (row == nullptr || !row->is_object()) {
    std::string line = "[GunItems] " + item.name + ": no data row; every field takes its safe value";
    engine::Log::Error(line);
    if (problems != nullptr) problems->push_back(std::move(line));
    return item;
  }
  // Only a string that differs from the expected name is reported, and the rest of the row is
  // still used. A row without a name passes silently.
  if (const json* name = reader.Field("name");
      name != nullptr && name->is_string() && name->get<std::string>() != item.name) {
    reader.Refuse("name", "is " + name->dump() + " in the row of " + item.name, "\"" + item.name + "\"");
  }
  if (const json* title = reader.Field("title"); title != nullptr && title->is_string())
    item.title = title->get<std::string>();

  // The word PISTOL in these messages repeats the default kind in GunItem, so the two must change
  // together; "orange" for muzzleColor below has the same tie.
  if (const json* kind = reader.Field("kind"); kind == nullptr) {
    reader.Refuse("kind", "is missing", "PISTOL");
  } else if (auto parsed = kind->is_string() ? KindOf(kind->get<std::string>()) : std::nullopt) {
    item.kind = *parsed;
  } else {
    reader.Refuse("kind", "is " + kind->dump() + ", not PISTOL, SHOTGUN, RIFLE, MACHINEGUN or SNIPER", "PISTOL");
  }
  reader.Number("fireRate", item.fireRate, 1, 30, true);

  // The magazine must be emptied by an Auto hold of at most 30 s at this gun's interval.
  const float interval = GunItems::AutoFireIntervalOf(item.kind, item.fireRate);
  // An interval of 0.5 s allows 30 / 0.5 = 60 rounds. The 1e-4 keeps a quotient that rounding left
  // just under a whole number from losing a round.
  const auto maxMagazine =
      static_cast<std::int32_t>(std::floor(GunItemLimits::MAX_AUTO_EMPTY_SECONDS / interval + 1e-4));
  // The safe magazine of 12 must obey the ceiling as well: at an interval of 3 s the ceiling is
  // 10, and a refused value then falls back to 10.
  item.magazine = std::min(item.magazine, maxMagazine);
  reader.Number("magazine", item.magazine, GunItemLimits::MIN_MAGAZINE, maxMagazine, true);
  reader.Number("reloadSeconds", item.reloadSeconds, GunItemLimits::MIN_RELOAD_SECONDS,
                GunItemLimits::MAX_RELOAD_SECONDS, false);

  // A `recoil` that is not an object is treated as missing, so both vectors are refused. Vibrato
  // and elasticity are optional: when absent they keep their defaults without a log line.
  const json* recoil = reader.Field("recoil");
  if (recoil != nullptr && !recoil->is_object()) recoil = nullptr;
  reader.Vector(recoil, "position", "recoil.position", item.recoilPosition, 1.0);
  reader.Vector(recoil, "rotation", "recoil.rotation", item.recoilRotation, 45.0);
  if (recoil != nullptr) {
    RowReader recoilReader(recoil, item, problems);
    if (recoil->contains("vibrato")) recoilReader.Number("vibrato", item.punchVibrato, 1, 40, true);
    if (recoil->contains("elasticity")) recoilReader.Number("elasticity", item.punchElasticity, 0, 1, false);
  }

  if (const json* skin = reader.Field("flareSkin");
      skin != nullptr && skin->is_string() && !skin->get<std::string>().empty()) {
    item.flareSkin = skin->get<std::string>();
  } else {
    reader.Refuse("flareSkin", "is missing or empty", "\"" + item.flareSkin + "\"");
  }
  const json* color = reader.Field("muzzleColor");
  std::optional<engine::Color> parsedColor =
      color != nullptr && color->is_string() ? quelmar::ParseHtmlColor(color->get<std::string>()) : std::nullopt;
  if (parsedColor) {
    item.muzzleColor = *parsedColor;
  } else {
    reader.Refuse("muzzleColor", color == nullptr ? "is missing" : "is " + color->dump() + ", not a colour", "orange");
  }
  reader.Number("width", item.width, 300, 1080, false);
  reader.Point("muzzle", item.muzzle);
  return item;
}

}  // namespace

GunItem GunItems::SafeItem(int index) {
  GunItem item;
  item.name = "Gun " + std::to_string(index + 1);
  item.flareSkin = "skin" + std::to_string(index + 1);
  return item;
}

float GunItems::AutoFireIntervalOf(quelmar::GunType kind, std::int32_t fireRate) {
  return quelmar::GunController::AutoFireIntervalOf(kind, fireRate);
}

std::array<GunItem, GunItems::GUN_COUNT> GunItems::Parse(std::string_view text, std::vector<std::string>* problems) {
  std::array<GunItem, GUN_COUNT> items;
  // With exceptions switched off, malformed text comes back as a discarded value. `rows` points
  // into this document, which has to live until the last row is read.
  json document = json::parse(text, nullptr, false);
  const json* rows = nullptr;
  if (document.is_discarded()) {
    std::string line = "[GunItems] The gun data is not valid JSON; every gun takes its safe values";
    engine::Log::Error(line);
    if (problems != nullptr) problems->push_back(std::move(line));
  } else if (auto found = document.find("guns"); found != document.end() && found->is_array()) {
    rows = &*found;
  } else {
    std::string line = "[GunItems] The gun data has no \"guns\" list; every gun takes its safe values";
    engine::Log::Error(line);
    if (problems != nullptr) problems->push_back(std::move(line));
  }
  // Rows past the tenth are ignored, and a short or absent list gives null rows. Invalid JSON
  // therefore leaves eleven lines in `problems`: one for the text and one for each gun.
  for (int i = 0; i < GUN_COUNT; ++i) {
    const json* row =
        rows != nullptr && static_cast<std::size_t>(i) < rows->size() ? &(*rows)[static_cast<std::size_t>(i)] : nullptr;
    items[static_cast<std::size_t>(i)] = ReadRow(row, i, problems);
  }
  return items;
}

std::array<GunItem, GunItems::GUN_COUNT> GunItems::Load(const std::string& path, std::vector<std::string>* problems) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::string line = "[GunItems] Cannot read " + path + "; every gun takes its safe values";
    engine::Log::Error(line);
    if (problems != nullptr) problems->push_back(std::move(line));
    // An empty list yields ten safe guns by the usual path. Passing no `problems` keeps their "no
    // data row" lines out of the caller's list, which already names the cause.
    return Parse("{\"guns\": []}", nullptr);
  }
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), problems);
}

std::string GunItems::DefaultPath() {
  // The build names the content folder, so the data file is found without any install step.
  return (std::filesystem::path(QUELMAR_CONTENT_SOURCE_DIR) / "items" / "guns.json").string();
}

// Loaded on the first call, once even with several threads. Later edits to the file are not seen,
// and problems go only to the log.
const std::array<GunItem, GunItems::GUN_COUNT>& GunItems::Default() {
  static const std::array<GunItem, GUN_COUNT> items = Load(DefaultPath());
  return items;
}

}  // namespace content
