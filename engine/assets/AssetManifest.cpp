/*
 * Turns an asset folder's manifest into checked entries plus a report of what was refused.
 * ReadManifest resolves the folder, checks the nesting depth, parses the JSON and hands each
 * object with a new address to ReadEntry, which fills in the fields its type needs. File names go
 * through RequireFile to LocateInside, which tries one kernel lookup before full path resolution.
 * The field readers signal a bad value by throwing EntryProblem; ReadManifest catches it per
 * entry, so the rest still load, whereas a folder or document failure ends the read with
 * report.error set.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/assets/AssetManifest.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/core/JsonDepth.h"

#if defined(__linux__) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

namespace engine {

std::string ManifestProblem::Describe() const {
  std::string text = "entry " + std::to_string(index);
  if (!address.empty()) text += " ('" + address + "')";
  return text + ": " + reason;
}

namespace detail {
namespace {

using nlohmann::json;

constexpr std::string_view MANIFEST_FILE = "catalogue.json";

// A problem with one entry; the entry is skipped.
class EntryProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Compares whole path components rather than characters, so "/data/assets2/x" is not inside
// "/data/assets". The folder itself does not count as inside, since the candidate must have at
// least one component left over. Both paths must already be resolved, because ".." and links are
// not interpreted here.
bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& candidate) {
  auto [folderEnd, candidateAt] = std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end());
  return folderEnd == folder.end() && candidateAt != candidate.end();
}

// Keeps the manifest's spelling next to the resolved path. `what` opens the message when the name
// is absent or empty; once there is a name, the reason comes from LocateInside. A null value is
// accepted as input and reported as a missing file, which lets callers pass a defaulted lookup.
CatalogueFile RequireFile(const std::filesystem::path& folder, const json& value, const char* what) {
  if (!value.is_string() || value.get<std::string>().empty()) {
    throw EntryProblem(std::string(what) + " has no \"file\"");
  }
  const auto relative = value.get<std::string>();
  std::string whyNot;
  auto located = LocateInside(folder, relative, whyNot);
  if (!located) throw EntryProblem(whyNot);
  return {relative, *located};
}

std::optional<double> OptionalLength(const json& entry) {
  if (!entry.contains("lengthSeconds")) return std::nullopt;
  const auto& length = entry["lengthSeconds"];
  // The type test must come first: get<double>() throws on a value that is not a number.
  if (!length.is_number() || length.get<double>() < 0)
    throw EntryProblem("\"lengthSeconds\" must be a number, 0 or more");
  return length.get<double>();
}

int OptionalSize(const json& object, const char* name) {
  if (!object.contains(name)) return 0;
  const auto& size = object[name];
  // The value is read as long long so that the range is tested before it is narrowed to int. A
  // fractional literal such as 12.0 is refused too, since the JSON library stores it as a float.
  if (!size.is_number_integer() || size.get<long long>() < 0 || size.get<long long>() > 1'000'000) {
    throw EntryProblem(std::string("\"") + name + "\" must be a whole number of pixels, 0 or more");
  }
  return size.get<int>();
}

PixelRect ReadRect(const json& value, const std::string& spriteName) {
  if (!value.is_array() || value.size() != 4) {
    throw EntryProblem("sprite '" + spriteName + "' has a \"rect\" that is not [x, y, width, height]");
  }
  std::array<int, 4> parts{};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& part = value[i];
    if (!part.is_number_integer() || part.get<long long>() < 0 || part.get<long long>() > 1'000'000) {
      throw EntryProblem("sprite '" + spriteName + "' has a \"rect\" with a part that is not a pixel count");
    }
    parts[i] = part.get<int>();
  }
  // x and y may be 0, but a rectangle without width or height shows nothing and is refused.
  if (parts[2] == 0 || parts[3] == 0) throw EntryProblem("sprite '" + spriteName + "' has an empty \"rect\"");
  return {parts[0], parts[1], parts[2], parts[3]};
}

void ReadAtlas(const json& entry, CatalogueEntry& out) {
  // The sheet is read before the sprites because they fall back to out.file below. It is optional:
  // an atlas whose sprites each name their own file needs none.
  if (entry.contains("file")) out.file = RequireFile(out.folder, entry["file"], "the atlas sheet");
  if (!entry.contains("sprites") || !entry["sprites"].is_array() || entry["sprites"].empty()) {
    throw EntryProblem("an atlas needs a non-empty \"sprites\" list");
  }
  // Names only have to be unique within this atlas, so the set lives for one call.
  std::set<std::string> names;
  for (const auto& sprite : entry["sprites"]) {
    if (!sprite.is_object()) throw EntryProblem("a sprite is not an object");
    if (!sprite.contains("name") || !sprite["name"].is_string() || sprite["name"].get<std::string>().empty()) {
      throw EntryProblem("a sprite has no \"name\"");
    }
    CatalogueSprite parsed;
    parsed.name = sprite["name"].get<std::string>();
    if (!names.insert(parsed.name).second) throw EntryProblem("sprite '" + parsed.name + "' is listed twice");
    if (sprite.contains("rect")) parsed.rect = ReadRect(sprite["rect"], parsed.name);
    // The sprite's own file wins over the sheet, and a rect read above then applies to that file.
    // Without a file, both a sheet and a rect are needed: { "name": "B", "rect": [0, 0, 256, 256]
    // } takes the sheet's path, while the same sprite without its rect is refused.
    if (sprite.contains("file")) {
      // The temporary string lives until the end of the full expression, so the pointer stays
      // valid throughout the call.
      parsed.file = RequireFile(out.folder, sprite["file"], ("sprite '" + parsed.name + "'").c_str());
    } else if (out.file && parsed.rect) {
      parsed.file = *out.file;
    } else {
      throw EntryProblem("sprite '" + parsed.name + "' has neither a \"file\" nor a \"rect\" of the atlas's \"file\"");
    }
    parsed.width = OptionalSize(sprite, "width");
    parsed.height = OptionalSize(sprite, "height");
    out.sprites.push_back(std::move(parsed));
  }
}

void ReadFont(const json& entry, CatalogueEntry& out) {
  // An absent "file" becomes a null value here, which RequireFile reports as missing. Indexing the
  // const object with an absent key would be undefined behaviour.
  out.file = RequireFile(out.folder, entry.value("file", json()), "the font");
  if (entry.contains("size")) {
    const auto& size = entry["size"];
    if (!size.is_number_integer() || size.get<long long>() <= 0 || size.get<long long>() > 10'000) {
      throw EntryProblem("\"size\" must be a whole number of points above 0");
    }
    out.fontSize = size.get<int>();
  }
  out.shader = "Distance Field";
  if (entry.contains("shader")) {
    if (!entry["shader"].is_string()) throw EntryProblem("\"shader\" must be a name");
    out.shader = entry["shader"].get<std::string>();
  }
  if (entry.contains("properties")) {
    const auto& properties = entry["properties"];
    if (!properties.is_object()) throw EntryProblem("\"properties\" must be an object");
    for (const auto& [name, value] : properties.items()) {
      // The JSON type decides where a property goes: 0.2 lands in floats, "#0E0045FF" in colors. A
      // string that does not parse as a colour refuses the whole font, not just that property.
      if (value.is_number()) {
        out.floats[name] = value.get<float>();
      } else if (auto color = value.is_string() ? ParseHexColor(value.get<std::string>()) : std::nullopt) {
        out.colors[name] = *color;
      } else {
        throw EntryProblem("property '" + name + "' is neither a number nor a colour \"#RRGGBB\" / \"#RRGGBBAA\"");
      }
    }
  }
  if (entry.contains("keywords")) {
    const auto& keywords = entry["keywords"];
    if (!keywords.is_array()) throw EntryProblem("\"keywords\" must be a list of names");
    for (const auto& keyword : keywords) {
      if (!keyword.is_string()) throw EntryProblem("\"keywords\" must be a list of names");
      out.keywords.push_back(keyword.get<std::string>());
    }
  }
}

// Expects an object whose "address" is already known to be a non-empty string, and a canonical
// folder; ReadManifest ensures both before calling. It either returns a complete entry or throws.
CatalogueEntry ReadEntry(const std::filesystem::path& folder, const json& entry) {
  CatalogueEntry out;
  out.folder = folder;
  out.address = entry["address"].get<std::string>();
  if (!entry.contains("type") || !entry["type"].is_string()) throw EntryProblem("it has no \"type\"");
  const auto typeName = entry["type"].get<std::string>();
  auto type = AssetTypeFromName(typeName);
  // Templates have a type of their own but are registered in code, so a manifest that asks for one
  // gets the same answer as an unknown name.
  if (!type || *type == AssetType::Template) {
    throw EntryProblem("unknown type '" + typeName + "' (sound, image, atlas, font or video)");
  }
  out.type = *type;
  switch (out.type) {
    case AssetType::Sound:
      out.file = RequireFile(folder, entry.value("file", json()), "the sound");
      out.lengthSeconds = OptionalLength(entry);
      break;
    case AssetType::Image:
      out.file = RequireFile(folder, entry.value("file", json()), "the image");
      out.width = OptionalSize(entry, "width");
      out.height = OptionalSize(entry, "height");
      break;
    case AssetType::Video:
      out.file = RequireFile(folder, entry.value("file", json()), "the video");
      out.lengthSeconds = OptionalLength(entry);
      out.width = OptionalSize(entry, "width");
      out.height = OptionalSize(entry, "height");
      break;
    case AssetType::SpriteAtlas:
      ReadAtlas(entry, out);
      break;
    case AssetType::FontMaterial:
      ReadFont(entry, out);
      break;
    // Refused above; the case is there so that the switch names this type as well.
    case AssetType::Template:
      break;
  }
  return out;
}

// The common case in one lookup: `file` names a regular file below `folder` through no link, so its
// canonical path is the lexical one. Resolving with libstdc++ asks every component whether it is a link
// (hundreds of failing calls for a catalogue); anything else (a link, a missing file, a kernel without the
// call) gets nullopt and the full resolution decides.
std::optional<std::filesystem::path> LocatePlainInside(const std::filesystem::path& folder,
                                                       const std::filesystem::path& relative) {
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
  // O_PATH gives a descriptor that only marks a location, which is enough for the lookup and for
  // fstat and needs no read permission on the file.
  const int root = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) return std::nullopt;
  // Zeroed because openat2 rejects a call with a non-zero mode when no file is being created.
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC;
  // The kernel fails the lookup if it would leave `root` or meet a link. That is what makes the
  // purely lexical path returned below equal to the canonical one.
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = ::syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how);
  ::close(root);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // The result is stored so that the descriptor can be closed before either return. Directories
  // and devices open fine with O_PATH, hence the regular-file test.
  const bool regular = ::fstat(static_cast<int>(fd), &info) == 0 && S_ISREG(info.st_mode);
  ::close(static_cast<int>(fd));
  if (!regular) return std::nullopt;
  return (folder / relative).lexically_normal();
#else
  (void)folder;
  (void)relative;
  return std::nullopt;
#endif
}

}  // namespace

// `folder` must be canonical, since the resolved path is compared with it component by component.
// `whyNot` is written only when nothing is returned.
std::optional<std::filesystem::path> LocateInside(const std::filesystem::path& folder, const std::string& file,
                                                  std::string& whyNot) {
  const std::filesystem::path relative(file);
  // Checked before joining, because operator/ drops the left side when the right side is absolute:
  // "/assets" / "/etc/x" is "/etc/x".
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
    whyNot = "file '" + file + "' is not a path inside the asset folder";
    return std::nullopt;
  }
  if (auto plain = LocatePlainInside(folder, relative)) return plain;
  std::error_code error;
  // Resolving links as well as "..": a link that points out of the folder is as much outside as "../x".
  auto resolved = std::filesystem::weakly_canonical(folder / relative, error);
  if (error || !IsInside(folder, resolved)) {
    whyNot = "file '" + file + "' lies outside the asset folder";
    return std::nullopt;
  }
  // weakly_canonical accepts paths whose last parts do not exist, so existence needs its own test.
  // A directory also ends up here and is reported as not existing.
  if (!std::filesystem::is_regular_file(resolved, error)) {
    whyNot = "file '" + file + "' does not exist";
    return std::nullopt;
  }
  return resolved;
}

std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk type "IHDR",
  // then 4 each for width and height. A shorter file fails the read and yields nothing.
  std::array<unsigned char, 24> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  constexpr std::array<unsigned char, 8> SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(SIGNATURE.begin(), SIGNATURE.end(), header.begin())) return std::nullopt;
  if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R') return std::nullopt;
  // PNG stores numbers with the highest byte first: 00 00 04 38 is 4 * 256 + 56 = 1080. The top
  // byte is widened before its shift, as a value of 0x80 or more would not fit a 32-bit int.
  auto readBigEndian = [&](std::size_t at) {
    return (static_cast<long long>(header[at]) << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  const long long width = readBigEndian(16);
  const long long height = readBigEndian(20);
  // The same upper limit as for sizes given in the manifest; it also guarantees that the casts to
  // int below lose nothing.
  if (width <= 0 || height <= 0 || width > 1'000'000 || height > 1'000'000) return std::nullopt;
  return std::pair<int, int>{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<Color> ParseHexColor(const std::string& text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  // Alpha starts at 1, so the seven-character form comes out opaque.
  std::array<float, 4> channels{1, 1, 1, 1};
  // `i` steps over digit pairs, with the digits at i + 1 and i + 2 to skip the '#'. For
  // "#0E0045FF" it takes 0, 2, 4 and 6; the first pair gives 0 * 16 + 14 = 14, stored as 14 / 255,
  // about 0.055.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    int value = 0;
    for (std::size_t j = i + 1; j <= i + 2; ++j) {
      const char c = text[j];
      int digit = 0;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        return std::nullopt;
      }
      value = value * 16 + digit;
    }
    channels[i / 2] = static_cast<float>(value) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

ParsedManifest ReadManifest(const std::filesystem::path& folder) {
  ParsedManifest parsed;
  std::error_code error;
  // Everything below works from this resolved root, which the containment check in LocateInside
  // relies on. Messages keep the folder as the caller wrote it.
  const auto root = std::filesystem::canonical(folder, error);
  if (error || !std::filesystem::is_directory(root)) {
    parsed.report.error = "the asset folder '" + folder.string() + "' does not exist";
    return parsed;
  }
  std::ifstream in(root / MANIFEST_FILE, std::ios::binary);
  if (!in) {
    parsed.report.error = "the asset folder '" + folder.string() + "' has no " + std::string(MANIFEST_FILE);
    return parsed;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  // Runs on the raw text, so input nested too deeply is turned away before a document is built
  // from it.
  if (!JsonDepthWithin(content)) {
    parsed.report.error = std::string(MANIFEST_FILE) + " is " + JsonTooDeepText();
    return parsed;
  }
  json document;
  try {
    document = json::parse(content);
  } catch (const json::exception& parseError) {
    parsed.report.error = std::string(MANIFEST_FILE) + " is not valid JSON: " + parseError.what();
    return parsed;
  }
  if (!document.is_object() || !document.contains("entries") || !document["entries"].is_array()) {
    parsed.report.error = std::string(MANIFEST_FILE) + " has no \"entries\" list";
    return parsed;
  }
  // From here on the manifest counts as read, even if every entry turns out bad; those faults go
  // to report.problems. report.added is left at 0 here.
  parsed.report.read = true;

  std::set<std::string> seen;
  const auto& entries = document["entries"];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& entry = entries[i];
    ManifestProblem problem{i, {}, {}};
    if (!entry.is_object()) {
      problem.reason = "it is not an object";
      parsed.report.problems.push_back(problem);
      continue;
    }
    if (!entry.contains("address") || !entry["address"].is_string() || entry["address"].get<std::string>().empty()) {
      problem.reason = "it has no \"address\"";
      parsed.report.problems.push_back(problem);
      continue;
    }
    problem.address = entry["address"].get<std::string>();
    // The address is claimed before the entry is checked. If the first entry with an address is
    // refused, a later one with the same address is still reported as a duplicate and does not
    // take its place.
    if (!seen.insert(problem.address).second) {
      problem.reason = "the address is listed twice; only its first entry counts";
      parsed.report.problems.push_back(problem);
      continue;
    }
    try {
      // ReadEntry throws before anything is appended, so entries and indices stay in step. With
      // three entries of which the second is bad, indices holds 0 and 2.
      parsed.entries.push_back(std::make_shared<const CatalogueEntry>(ReadEntry(root, entry)));
      parsed.indices.push_back(i);
    } catch (const EntryProblem& entryProblem) {
      problem.reason = entryProblem.what();
      parsed.report.problems.push_back(problem);
    } catch (const json::exception& jsonError) {
      // Errors raised by the JSON library itself while an entry is read cost only that entry as
      // well.
      problem.reason = jsonError.what();
      parsed.report.problems.push_back(problem);
    }
  }
  return parsed;
}

}  // namespace detail
}  // namespace engine
