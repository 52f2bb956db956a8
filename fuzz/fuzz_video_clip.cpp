// Fuzzes the explosion clip's road from the asset folder to the screen: whatever bytes the clip's file
// holds, the catalogue hands out its video entry, the decoder reads (or refuses) its picture and sound,
// and the video player prepares, plays and stops it on the manual clock without crashing or hanging.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/CatalogueFolder.h"
#include "engine/assets/VideoClip.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr const char* ADDRESS = "Assets/Art_Video/BombExplosion/Bomb_Explosion.mp4";
constexpr const char* FILE_NAME = "video/Bomb_Explosion.mp4";

struct World {
  engine::CatalogueFolder folder = engine::CatalogueFolder::Temporary("quelmar-fuzz-video");
  std::shared_ptr<engine::AssetCatalogue> catalogue;
  engine::Engine engine;

  World() {
    engine::Log::SetConsoleOutput(false);
    folder.WriteFile(FILE_NAME, "seed");
    folder.AddVideo(ADDRESS, FILE_NAME, 2.5);
    catalogue = folder.Open();
    engine.Scenes().RegisterScene("Fuzz", [] {});
    engine.Scenes().LoadScene("Fuzz");
  }
};

World& TheWorld() {
  static World* world = new World();  // kept to the end: the fuzzer exits without unwinding
  return *world;
}

// The clip as the app gets it: through the catalogue, by its address.
std::shared_ptr<engine::VideoClip> LoadClip(World& world) {
  engine::AssetLoadHandle load =
      world.catalogue->LoadAsync(engine::AssetKey(std::string(ADDRESS)), engine::AssetType::Video);
  for (int frame = 0; frame < 10 && !load.IsDone(); ++frame) world.engine.RunFrame();
  auto clip = load.ResultAs<engine::VideoClip>();
  world.catalogue->Release(load);
  return clip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& world = TheWorld();
  world.folder.WriteFile(FILE_NAME, std::string_view(reinterpret_cast<const char*>(data), size));
  std::shared_ptr<engine::VideoClip> clip = LoadClip(world);
  if (!clip) std::abort();  // the entry is in the manifest: the catalogue must hand it out

  std::string error;
  bool opened = false;
  if (auto decoder = engine::VideoDecoder::Open(clip->FilePath(), error)) {
    opened = true;
    engine::VideoFrame frame;
    for (int i = 0; i < 8 && decoder->DecodeNext() == engine::DecodeStatus::Frame; ++i) decoder->Convert(48, 32, frame);
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  engine::VideoAudio audio;
  engine::VideoDecoder::ReadAudio(clip->FilePath(), 22050, 1, audio, error);

  // The player (a thread, and the file opened twice more) costs more than the rest: it plays one in four
  // of the clips the decoder reads and one in eight of the others (which it must refuse the same way).
  if (size % (opened ? 4 : 8) != 0) return 0;
  auto& object = engine::SceneObject::Create("player");
  auto& player = object.AddComponent<engine::VideoPlayer>();
  player.targetTexture = std::make_shared<engine::VideoTexture>();
  player.targetTexture->SetDisplaySize(40, 40);
  player.clip = clip;
  player.Play();
  world.engine.RunFrames(12);
  player.Stop();
  object.Destroy();
  world.engine.RunFrame();
  return 0;
}
