/*
 * Runs the whole generation: it loads the data, empties the output folder, makes the files in
 * parallel and ends with the manifest. Work is queued as independent steps that ParallelFor
 * spreads over threads, all adding to one shared Output. There are two rounds, because an atlas
 * can be packed only when its pictures have been drawn: the first round fills preview and
 * thumbnail slots besides writing files, the second packs them. Output::Finish comes last, once no
 * thread is running, and sorts what the steps left in arbitrary order. An exception in any step
 * ends the run before the manifest is written.
 */
#include "tools/assetgen/Generator.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/assetgen/AssetData.h"
#include "tools/assetgen/FontMaterials.h"
#include "tools/assetgen/drawing/AtlasSheet.h"
#include "tools/assetgen/drawing/ImageFile.h"
#include "tools/assetgen/pictures/BackgroundPictures.h"
#include "tools/assetgen/pictures/EffectPictures.h"
#include "tools/assetgen/pictures/ItemPictures.h"
#include "tools/assetgen/pictures/UiPictures.h"
#include "tools/assetgen/sound/SoundSynth.h"
#include "tools/assetgen/sound/WavFile.h"
#include "tools/assetgen/video/ExplosionClip.h"

namespace content::generator {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int JPEG_QUALITY = 88;

// Image and font libraries for the length of one run.
class MediaLibraries {
 public:
  MediaLibraries() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
  ~MediaLibraries() {
    // This class does not start SDL_ttf itself, so it closes it only if something during the run
    // did.
    if (TTF_WasInit() != 0) TTF_Quit();
    IMG_Quit();
  }
  // A copy would shut the libraries down twice.
  MediaLibraries(const MediaLibraries&) = delete;
  MediaLibraries& operator=(const MediaLibraries&) = delete;
};

// Runs `count` independent steps on `threads` threads; the first failure is rethrown once all stop.
void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& step) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto work = [&] {
    // Each `next++` claims one index atomically, so no step runs twice and quick threads simply
    // take more of them.
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        step(i);
      } catch (...) {
        std::lock_guard guard(failureLock);
        if (!failure) failure = std::current_exception();
        // Moving the counter to the end stops further steps from being claimed; those already
        // running on other threads still finish.
        next = count;
      }
    }
  };
  const auto workers = static_cast<std::size_t>(std::max(1, threads));
  std::vector<std::thread> pool;
  // The calling thread works too, so the pool starts at 1. With 8 threads and 5 steps, 4 are
  // started and the caller is the fifth; with no steps none is started.
  for (std::size_t t = 1; t < std::min(workers, count); ++t) pool.emplace_back(work);
  work();
  for (auto& thread : pool) thread.join();
  // Read without the lock, which is sound only because every worker has been joined. The joins
  // also keep the captured locals alive for as long as they are used.
  if (failure) std::rethrow_exception(failure);
}

// The entries and files written so far; steps on several threads add to it.
class Output {
 public:
  explicit Output(fs::path root) : _root(std::move(root)) {}

  const fs::path& Root() const { return _root; }

  // Makes the parent folder under the lock, so steps sharing a folder do not create it at the same
  // moment. It writes and counts nothing: the caller saves the file and then calls CountFile.
  fs::path PathOf(const std::string& relative) {
    const fs::path path = _root / relative;
    std::lock_guard guard(_lock);
    fs::create_directories(path.parent_path());
    return path;
  }
  void AddEntry(json entry) {
    std::lock_guard guard(_lock);
    _entries.push_back(std::move(entry));
  }
  void CountFile() { ++_files; }
  void Warn(std::string text) {
    std::lock_guard guard(_lock);
    _warnings.push_back(std::move(text));
  }

  // Call it once all steps have ended, since it reads and sorts the lists without taking the lock.
  GeneratorReport Finish() {
    // Steps finish in any order; sorting makes the manifest the same every run.
    std::sort(_entries.begin(), _entries.end(), [](const json& a, const json& b) {
      return a["address"].get<std::string>() < b["address"].get<std::string>();
    });
    for (std::size_t i = 1; i < _entries.size(); ++i) {
      // After sorting, equal addresses stand side by side, so comparing neighbours finds every
      // repeat. The throw comes before the manifest is opened.
      if (_entries[i]["address"] == _entries[i - 1]["address"]) {
        throw std::runtime_error("address made twice: " + _entries[i]["address"].get<std::string>());
      }
    }
    std::sort(_warnings.begin(), _warnings.end());
    json manifest = {{"entries", _entries}};
    std::ofstream out(_root / MANIFEST_FILE, std::ios::trunc);
    out << manifest.dump(2) << '\n';
    if (!out) throw std::runtime_error("cannot write the manifest in " + _root.string());
    GeneratorReport report;
    report.entries = _entries.size();
    // The 1 is the manifest itself; the marker file is not counted.
    report.files = _files + 1;
    report.warnings = _warnings;
    return report;
  }

 private:
  fs::path _root;
  std::mutex _lock;
  std::vector<json> _entries;
  std::vector<std::string> _warnings;
  std::atomic<std::size_t> _files{0};
};

json ImageEntry(const std::string& address, const std::string& file, const Canvas& canvas) {
  return {
      {"address", address}, {"type", "image"}, {"file", file}, {"width", canvas.Width()}, {"height", canvas.Height()}};
}

void WritePicture(Output& output, const PictureRecipe& recipe) {
  const Canvas canvas = recipe.draw();
  if (recipe.format == PictureFormat::Jpeg) {
    SaveJpeg(canvas, output.PathOf(recipe.file), JPEG_QUALITY);
  } else {
    SavePng(canvas, output.PathOf(recipe.file));
  }
  output.CountFile();
  // The size comes from the canvas really drawn. Counting and listing follow the save, so a
  // picture whose save throws is never listed.
  output.AddEntry(ImageEntry(recipe.address, recipe.file, canvas));
}

void WriteAtlas(Output& output, const std::string& address, const std::string& file,
                const std::vector<NamedPicture>& pictures) {
  const AtlasSheet atlas = PackAtlas(pictures);
  SavePng(atlas.sheet, output.PathOf(file));
  output.CountFile();
  // Started as an explicit array so that an atlas without sprites would be written as [] and not
  // as null.
  json sprites = json::array();
  for (const PackedSprite& sprite : atlas.sprites) {
    sprites.push_back({{"name", sprite.name}, {"rect", {sprite.x, sprite.y, sprite.width, sprite.height}}});
  }
  output.AddEntry({{"address", address}, {"type", "atlas"}, {"file", file}, {"sprites", sprites}});
}

void WriteSound(Output& output, const SoundRecipe& recipe) {
  const std::vector<float> samples = SynthesizeSound(recipe);
  SaveWav(samples, output.PathOf(recipe.file));
  output.CountFile();
  output.AddEntry({{"address", recipe.address},
                   {"type", "sound"},
                   {"file", recipe.file},
                   {"lengthSeconds", static_cast<double>(samples.size()) / SAMPLE_RATE}});
}

void WriteFontMaterial(Output& output, const AssetData& data, const FontMaterialRecipe& material) {
  // Several materials share a font file; one at a time, so each file is copied once.
  static std::mutex placeLock;
  std::lock_guard guard(placeLock);
  PlacedFontMaterial placed = PlaceFontMaterial(material, data.fontFolders, output.Root());
  // A font shared by several materials is counted once, by the one that caused the copy, while
  // each material still gets its own entry.
  if (placed.copiedFile) output.CountFile();
  if (placed.entry) output.AddEntry(std::move(*placed.entry));
  if (!placed.warning.empty()) output.Warn(placed.warning);
}

// The explosion clip, carrying the explosion sound (the recipe the asset data names for it) as its track.
void WriteExplosion(Output& output, const AssetData& data, int threads) {
  const auto sound = std::find_if(data.sounds.begin(), data.sounds.end(),
                                  [&](const SoundRecipe& recipe) { return recipe.address == data.videoSoundAddress; });
  // The clip needs its sound recipe to build the track, so an unknown address stops the run. The
  // same recipe is also written as a sound of its own by WriteSound.
  if (sound == data.sounds.end()) {
    throw std::runtime_error("explosionVideo: its sound '" + data.videoSoundAddress + "' is not among the sounds");
  }
  const std::string file = "video/Bomb_Explosion.mp4";
  const ExplosionClipInfo clip =
      WriteExplosionClip(output.PathOf(file), SynthesizeSound(*sound), SAMPLE_RATE, sound->address, threads);
  output.CountFile();
  output.AddEntry({{"address", data.videoAddress},
                   {"type", "video"},
                   {"file", file},
                   {"lengthSeconds", clip.lengthSeconds},
                   {"width", clip.width},
                   {"height", clip.height}});
}

// Leaves an empty folder holding just the marker. A folder that is absent, empty or marked is
// accepted; one with other contents and no marker is refused before anything is deleted.
void PrepareFolder(const fs::path& folder) {
  std::error_code error;
  if (fs::exists(folder, error)) {
    if (!fs::is_directory(folder)) throw std::runtime_error(folder.string() + " is not a folder");
    const bool empty = fs::directory_iterator(folder) == fs::directory_iterator();
    if (!empty && !fs::exists(folder / OUTPUT_MARKER)) {
      throw std::runtime_error("refusing to clear " + folder.string() + ": it holds files the generator did not make");
    }
    fs::remove_all(folder);
  }
  fs::create_directories(folder);
  // Written before any output, so a run that fails halfway leaves a folder the next run may clear.
  std::ofstream(folder / OUTPUT_MARKER) << "made by quelmar-assetgen; cleared on every run\n";
}

}  // namespace

GeneratorReport GenerateAssets(const GeneratorOptions& options) {
  // Loaded before the folder is touched: faulty data throws here and leaves the previous output in
  // place.
  const AssetData data = LoadAssetData(options.dataFile);
  PrepareFolder(options.outputFolder);
  MediaLibraries libraries;
  Output output(options.outputFolder);
  const int threads =
      options.threads > 0 ? options.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  // Pictures that go into atlases are drawn first and kept; everything else is written as it is made.
  std::array<std::vector<NamedPicture>, 4> previews;
  for (std::size_t m = 0; m < 4; ++m) {
    for (std::size_t i = 0; i < data.items[m].size(); ++i) {
      previews[m].push_back({FillPattern(data.modes[m].spritePattern, static_cast<int>(i + 1)), Canvas(1, 1)});
    }
    previews[m].push_back({data.modes[m].tileSprite, Canvas(1, 1)});
  }
  std::vector<NamedPicture> thumbnails;
  for (std::size_t i = 0; i < data.backgrounds.size(); ++i) {
    thumbnails.push_back({FillPattern(data.thumbnailPattern, static_cast<int>(i + 1)), Canvas(1, 1)});
  }
  const auto titleFont = FindFont(data.fontFolders, data.titleFonts);
  if (!titleFont) output.Warn("title art drawn without its word mark: no font found");
  // The four recipe lists must outlive the first round, because the steps hold references to their
  // elements and not copies.
  const std::vector<PictureRecipe> ui = UiPictureRecipes(data, titleFont);
  const std::vector<PictureRecipe> effects = EffectPictureRecipes(data);
  const std::vector<PictureRecipe> taserGame = TaserGamePictureRecipes(data.items[0]);
  const std::vector<PictureRecipe> gunGame = GunGamePictureRecipes(data.items[1]);

  std::vector<std::function<void()>> steps;
  // The slowest steps (the full-screen backgrounds) first, so no thread is left with one at the end.
  for (std::size_t i = 0; i < data.backgrounds.size(); ++i) {
    // The index is captured by value since the loop variable is gone when the step runs; the rest
    // is captured by reference and lives until the function returns.
    steps.push_back([&, i] {
      const int number = static_cast<int>(i + 1);
      const Canvas background = DrawGunBackground(data.backgrounds[i], 900 + i);
      const std::string file = "backgrounds/Other_Gameplay_Gun_Background" + std::to_string(number) + ".jpg";
      SaveJpeg(background, output.PathOf(file), JPEG_QUALITY);
      output.CountFile();
      output.AddEntry(ImageEntry(FillPattern(data.backgroundPattern, number), file, background));
      // Made from the background while it is at hand, so the full-size canvas can be freed when
      // the step ends.
      thumbnails[i].picture = DrawThumbnail(background);
    });
  }
  for (std::size_t m = 0; m < 4; ++m) {
    for (std::size_t i = 0; i < data.items[m].size(); ++i) {
      steps.push_back([&, m, i] { previews[m][i].picture = DrawItem(static_cast<int>(m), data.items[m][i]); });
    }
    steps.push_back([&, m] { previews[m].back().picture = DrawPreviewTile(data.modes[m]); });
  }
  for (const PictureRecipe& recipe : ui) steps.push_back([&] { WritePicture(output, recipe); });
  for (const PictureRecipe& recipe : effects) steps.push_back([&] { WritePicture(output, recipe); });
  for (const PictureRecipe& recipe : taserGame) steps.push_back([&] { WritePicture(output, recipe); });
  for (const PictureRecipe& recipe : gunGame) steps.push_back([&] { WritePicture(output, recipe); });
  // The clip draws its frames on threads of its own; it goes first, as the longest step.
  steps.insert(steps.begin(), [&] { WriteExplosion(output, data, std::max(1, threads / 2)); });
  for (const SoundRecipe& sound : data.sounds) steps.push_back([&] { WriteSound(output, sound); });
  for (const FontMaterialRecipe& material : data.fontMaterials) {
    steps.push_back([&] { WriteFontMaterial(output, data, material); });
  }
  // Returns only when every step is done, so the previews and thumbnails are complete before the
  // atlases read them.
  ParallelFor(steps.size(), threads, [&](std::size_t i) { steps[i](); });

  std::vector<std::function<void()>> atlases;
  for (std::size_t m = 0; m < 4; ++m) {
    atlases.push_back([&, m] { WriteAtlas(output, data.modes[m].atlasAddress, data.modes[m].atlasFile, previews[m]); });
  }
  atlases.push_back([&] { WriteAtlas(output, data.backgroundAtlasAddress, data.backgroundAtlasFile, thumbnails); });
  ParallelFor(atlases.size(), threads, [&](std::size_t i) { atlases[i](); });
  return output.Finish();
}

}  // namespace content::generator
