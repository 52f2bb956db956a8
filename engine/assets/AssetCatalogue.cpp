/*
 * Maps addresses to entries, filled from manifests and by registered templates, and turns an entry
 * into an asset on request. LoadAsync looks the entry up at once and hands it to RunLoad, which
 * waits some frames, builds the asset and leaves the result or the error in a state shared with
 * the handle. InstantiateAsync starts such a load for a template, and RunInstantiate then makes
 * the object from it. Failures therefore reach the caller through the state, not as exceptions
 * from the starting call.
 */
#include "engine/assets/AssetCatalogue.h"

#include <array>
#include <utility>

#include "engine/assets/AssetErrors.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/assets/FontMaterial.h"
#include "engine/assets/SoundClip.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/VideoClip.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/media/SoundManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Tasks.h"

namespace engine {
namespace {

// Serves the lookups in both directions. A new asset type needs a row here, or its name comes out
// as "unknown" and its manifest name is not recognised.
constexpr std::array<std::pair<AssetType, std::string_view>, 6> TYPE_NAMES{{
    {AssetType::Sound, "sound"},
    {AssetType::Image, "image"},
    {AssetType::SpriteAtlas, "atlas"},
    {AssetType::FontMaterial, "font"},
    {AssetType::Video, "video"},
    {AssetType::Template, "template"},
}};

// The current engine's catalogue.
struct CatalogueSlot {
  // Belongs to the engine as a subsystem, so each engine has its own. It is null until a catalogue
  // is set or first asked for.
  std::shared_ptr<AssetCatalogue> current;
};

std::shared_ptr<AssetCatalogue>& CurrentSlot() { return Engine::Current().Subsystem<CatalogueSlot>().current; }

// The last part of an address without its extension: "Assets/Sounds/Gun1.wav" -> "Gun1".
std::string NameFromAddress(const std::string& address) {
  const auto slash = address.find_last_of('/');
  std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  // A dot in first place is part of the name, so ".hidden" stays whole, while "a.b.png" loses just
  // its last part and becomes "a.b".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// Files may have gone (or been swapped for a link out of the folder) since the manifest was read.
std::filesystem::path Recheck(const detail::CatalogueEntry& entry, const detail::CatalogueFile& file) {
  std::string whyNot;
  auto located = detail::LocateInside(entry.folder, file.relative, whyNot);
  if (!located) throw AssetNotFoundError("The asset at '" + entry.address + "' cannot be loaded: " + whyNot + ".");
  return *located;
}

// The listed size counts when both sides are positive. With 256 x 0 the file is read and both
// sides are replaced; if that fails too, 256 x 0 is returned as it stands.
std::pair<int, int> SizeOf(const std::filesystem::path& file, int width, int height) {
  if (width > 0 && height > 0) return {width, height};
  if (auto size = detail::ReadPngSize(file)) return *size;
  return {width, height};
}

std::shared_ptr<Asset> BuildAsset(const std::string& address,
                                  const std::shared_ptr<const detail::CatalogueEntry>& entry,
                                  std::optional<AssetType> expected) {
  // A null entry means the address was not found when the load began. It is reported here, inside
  // the load, so that it arrives like any other failure.
  if (!entry) throw AssetNotFoundError("No asset has the address '" + address + "'.");
  if (expected && *expected != entry->type) {
    throw AssetTypeError("The asset at '" + address + "' is of type " + std::string(AssetTypeName(entry->type)) +
                         ", not " + std::string(AssetTypeName(*expected)) + ".");
  }
  const std::string name = NameFromAddress(address);
  switch (entry->type) {
    case AssetType::Template:
      // Loads of one template all share this object; the other kinds are built anew for each load.
      return entry->sceneTemplate;
    case AssetType::Sound:
      return std::make_shared<SoundClip>(address, name, Recheck(*entry, *entry->file), entry->lengthSeconds);
    case AssetType::Video:
      return std::make_shared<VideoClip>(address, name, Recheck(*entry, *entry->file), entry->lengthSeconds,
                                         entry->width, entry->height);
    case AssetType::Image: {
      auto file = Recheck(*entry, *entry->file);
      auto [width, height] = SizeOf(file, entry->width, entry->height);
      // No rectangle means the sprite is the whole picture. The path is moved away here, so its
      // size has to be read first.
      return std::make_shared<Sprite>(address, name, std::move(file), std::nullopt, width, height);
    }
    case AssetType::SpriteAtlas: {
      std::vector<std::shared_ptr<Sprite>> sprites;
      for (const auto& sprite : entry->sprites) {
        // One sprite whose file cannot be located fails the whole atlas, as the error leaves the
        // loop.
        auto file = Recheck(*entry, sprite.file);
        // A sprite cut from a sheet is described by its rectangle, so its size is passed as 0 x 0
        // and the sheet is not opened to measure it.
        auto [width, height] = sprite.rect ? std::pair<int, int>{} : SizeOf(file, sprite.width, sprite.height);
        sprites.push_back(std::make_shared<Sprite>(address, sprite.name, std::move(file), sprite.rect, width, height));
      }
      return std::make_shared<SpriteAtlas>(address, std::move(sprites));
    }
    case AssetType::FontMaterial: {
      auto material =
          std::make_shared<FontMaterial>(address, name, Recheck(*entry, *entry->file), entry->fontSize, entry->shader);
      // The properties go onto a material made for this load, so the shared entry stays unchanged.
      for (const auto& [property, value] : entry->floats) material->SetFloat(property, value);
      for (const auto& [property, value] : entry->colors) material->SetColor(property, value);
      for (const auto& keyword : entry->keywords) material->EnableKeyword(keyword);
      return material;
    }
  }
  throw AssetTypeError("The asset at '" + address + "' has a type this catalogue cannot load.");
}

// The work of one load, on the frame loop. Everything it needs is in its arguments: the catalogue may be
// replaced while it waits.
Task<void> RunLoad(std::shared_ptr<detail::LoadState> state, std::shared_ptr<const detail::CatalogueEntry> entry,
                   std::optional<AssetType> expected, int frames) {
  // The wait comes before any work, so the caller has its handle before a result or an error can
  // appear.
  co_await DelayFrames(frames);
  // Released while waiting: nothing is built, and the load is not marked done.
  if (state->released) co_return;
  try {
    state->result = BuildAsset(state->address, entry, expected);
  } catch (...) {
    // The task was started with Forget, so no caller could catch this; the state carries it
    // instead. The result stays null, which also skips the sound step below.
    state->error = std::current_exception();
  }
  // A sound is decoded with its load, not on its first play (which would delay it), and freed with it.
  if (auto clip = std::dynamic_pointer_cast<SoundClip>(state->result))
    state->onRelease = SoundManager::Instance().Preload(*clip);
  // Set last, so whoever sees it finds the result or the error, and the release hook, already in
  // place.
  state->done = true;
}

Task<void> RunInstantiate(std::shared_ptr<detail::InstanceState> state) {
  std::shared_ptr<Asset> loaded;
  try {
    loaded = co_await state->templateLoad.WaitAsync();
  } catch (...) {
    // An instantiation that was released meanwhile ends without an error, since its caller has
    // given it up.
    if (!state->released) state->error = std::current_exception();
    state->done = true;
    co_return;
  }
  // The template arrived but the instance is no longer wanted, so no object is made.
  if (state->released) co_return;
  try {
    // The load was started with Template as its expected type, and BuildAsset refuses an entry of
    // another type, so the cast fits.
    auto sceneTemplate = std::dynamic_pointer_cast<SceneTemplate>(loaded);
    SceneObject* parent = nullptr;
    // An empty weak reference alone could mean either that no parent was asked for or that it is
    // gone; the flag tells the two apart.
    if (state->hasParent) {
      auto locked = state->parent.lock();
      // A destroyed object may still be held in memory by someone, so a successful lock is not
      // enough.
      if (!locked || locked->IsDestroyed()) {
        throw InvalidOperationError("The parent of the new '" + state->address + "' was destroyed before it was made.");
      }
      parent = locked.get();
    }
    // The state refers to the new object weakly and so does not keep it alive.
    state->object = sceneTemplate->Instantiate(parent).Weak();
  } catch (...) {
    state->error = std::current_exception();
  }
  state->done = true;
}

}  // namespace

std::string_view AssetTypeName(AssetType type) {
  for (const auto& [value, name] : TYPE_NAMES) {
    if (value == type) return name;
  }
  return "unknown";
}

std::optional<AssetType> AssetTypeFromName(std::string_view name) {
  for (const auto& [value, known] : TYPE_NAMES) {
    if (known == name) return value;
  }
  return std::nullopt;
}

AssetLoadHandle AssetReference::LoadAsync(std::optional<AssetType> expectedType) const {
  return AssetCatalogue::Current().LoadAsync(AssetKey(*this), expectedType);
}

AssetCatalogue::AssetCatalogue() : _counters(std::make_shared<detail::CatalogueCounters>()) {}

AssetCatalogue::~AssetCatalogue() = default;

// The reference does not keep the catalogue alive; code that must hold on to it across SetCurrent
// needs CurrentShared.
AssetCatalogue& AssetCatalogue::Current() { return *CurrentShared(); }

std::shared_ptr<AssetCatalogue> AssetCatalogue::CurrentShared() {
  auto& current = CurrentSlot();
  if (!current) current = std::make_shared<AssetCatalogue>();
  return current;
}

// Null just empties the slot; the next CurrentShared call creates the fresh catalogue.
void AssetCatalogue::SetCurrent(std::shared_ptr<AssetCatalogue> catalogue) { CurrentSlot() = std::move(catalogue); }

ManifestReport AssetCatalogue::LoadManifest(const std::filesystem::path& assetFolder) {
  auto parsed = detail::ReadManifest(assetFolder);
  auto& report = parsed.report;
  if (!report.read) {
    EngineLog::Error("Asset catalogue: " + report.error + "; no entries were added.");
    return report;
  }
  for (std::size_t i = 0; i < parsed.entries.size(); ++i) {
    auto& entry = parsed.entries[i];
    // The first entry with an address wins. Entries are added as the loop goes, so this also
    // catches an address repeated within the same manifest.
    if (_entries.count(entry->address) != 0) {
      report.problems.push_back({parsed.indices[i], entry->address, "the address is already in the catalogue"});
      continue;
    }
    // The key is copied from the entry before the pointer moves, because a pair builds its first
    // member first.
    _entries.emplace(entry->address, std::move(entry));
    ++report.added;
  }
  for (const auto& problem : report.problems) {
    EngineLog::Error("Asset catalogue: " + problem.Describe() + "; the entry was skipped.");
  }
  return report;
}

bool AssetCatalogue::RegisterTemplate(std::string address, SceneTemplate::Builder builder,
                                      TemplateActivation activation, std::string name) {
  if (address.empty()) {
    EngineLog::Error("Asset catalogue: a template needs an address; it was not registered.");
    return false;
  }
  // Checked before anything is built, so a refusal leaves the catalogue and the earlier template
  // as they were.
  if (_entries.count(address) != 0) {
    EngineLog::Error("Asset catalogue: the address '" + address +
                     "' is already taken; the template was not registered.");
    return false;
  }
  auto entry = std::make_shared<detail::CatalogueEntry>();
  entry->address = address;
  entry->type = AssetType::Template;
  if (name.empty()) name = SceneTemplate::DefaultName(address);
  entry->sceneTemplate = std::make_shared<SceneTemplate>(address, std::move(name), std::move(builder), activation);
  // The address is moved here at the end because the entry, the default name and the template all
  // read it above.
  _entries.emplace(std::move(address), std::move(entry));
  return true;
}

bool AssetCatalogue::Contains(std::string_view address) const { return _entries.find(address) != _entries.end(); }

std::optional<AssetType> AssetCatalogue::TypeOf(std::string_view address) const {
  auto found = _entries.find(address);
  if (found == _entries.end()) return std::nullopt;
  return found->second->type;
}

std::vector<std::string> AssetCatalogue::Addresses() const {
  std::vector<std::string> addresses;
  addresses.reserve(_entries.size());
  // The map is ordered, so the addresses come out sorted.
  for (const auto& [address, entry] : _entries) addresses.push_back(address);
  return addresses;
}

AssetLoadHandle AssetCatalogue::LoadAsync(const AssetKey& key, std::optional<AssetType> expectedType) {
  auto state = std::make_shared<detail::LoadState>();
  state->address = key.Address();
  // The load shares ownership of the counters, so they remain valid for a handle that outlives the
  // catalogue.
  state->counters = _counters;
  // Counted before the lookup, so a load of a missing address counts as well.
  ++_counters->loadsStarted;
  ++_counters->liveLoads;
  auto found = _entries.find(state->address);
  // The entry is fixed now: a template registered under this address before the completion frame
  // does not rescue the load.
  auto entry = found == _entries.end() ? nullptr : found->second;
  // The latency is copied into the task, so changing it later affects new loads and not this one.
  RunLoad(state, std::move(entry), expectedType, _latencyFrames).Forget();
  return AssetLoadHandle(std::move(state));
}

InstantiationHandle AssetCatalogue::InstantiateAsync(const AssetKey& key, SceneObject* parent) {
  auto state = std::make_shared<detail::InstanceState>();
  state->address = key.Address();
  // This goes through the ordinary load, so an instantiation also shows up in the load counters.
  state->templateLoad = LoadAsync(key, AssetType::Template);
  if (parent != nullptr) {
    // A weak reference lets the parent be destroyed during the wait; RunInstantiate notices and
    // fails.
    state->parent = parent->Weak();
    state->hasParent = true;
  }
  RunInstantiate(state).Forget();
  return InstantiationHandle(std::move(state));
}

}  // namespace engine
