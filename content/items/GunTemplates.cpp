/*
 * Registers builders in the asset catalogue for the gun visuals and for the muzzle flare they
 * share. Each builder fills the root object it is given with components and wires them together
 * through weak references. The guns and the flare share one layout rule: a gun is shifted so that
 * its muzzle lands on MUZZLE_SCREEN_X, and the flare's pivot is its own muzzle point, so the flare
 * can sit on the gun's muzzle anchor.
 */
#include "content/items/GunTemplates.h"

#include <memory>

#include "app/modes/gun/GunController.h"
#include "app/modes/gun/GunRecoilController.h"
#include "app/modes/gun/GunScreenPlacement.h"
#include "app/modes/gun/MuzzleColorController.h"
#include "content/views/TemplateKit.h"
#include "engine/media/ParticleColor.h"
#include "engine/media/SkeletalAnimation.h"
#include "engine/media/SkeletonData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {
namespace {

// Drawn over the screen's background and under its controls.
constexpr int GUN_SORTING_ORDER = 1;
// Every skin files its picture under this name and the clip's first frame asks for it, so one clip
// works with all the skins.
constexpr const char* FLARE_SLOT = "flare";
// A real muzzle flash is over in a few frames.
constexpr double FLARE_SECONDS = 0.07;

// Built on the first call and then shared, read-only, by every flare.
std::shared_ptr<const engine::SkeletonData> FlareSkeleton() {
  static const std::shared_ptr<const engine::SkeletonData> data = [] {
    auto skeleton = std::make_shared<engine::SkeletonData>();
    for (int n = 1; n <= GunItems::GUN_COUNT; ++n) {
      engine::SkeletonData::Skin skin;
      skin[FLARE_SLOT] =
          engine::SkinPicture{"Assets/Sprites/Effects/Muzzle_Flare_" + std::to_string(n) + ".png", nullptr};
      // Skins are numbered from 1, matching the "skin{n}" form of GunItem::flareSkin.
      skeleton->AddSkin("skin" + std::to_string(n), std::move(skin));
    }
    // A skin the guns do not name still shows a plain flare.
    engine::SkeletonData::Skin plain;
    plain[FLARE_SLOT] = engine::SkinPicture{"Assets/Sprites/Effects/Muzzle_Flare_1.png", nullptr};
    skeleton->AddSkin(std::string(engine::SkeletalAnimation::DEFAULT_SKIN), std::move(plain));
    engine::AnimationClip clip;
    clip.frames.push_back({FLARE_SLOT, FLARE_SECONDS});
    clip.frames.push_back({"", 0.02});
    skeleton->AddAnimation("play", std::move(clip));
    return skeleton;
  }();
  return data;
}

}  // namespace

void BuildGunFlare(engine::SceneObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  // With the pivot at 0.125 of the width, 48.75 units lie left of the anchor and 341.25 right of
  // it. From a muzzle at 190 the flare reaches 531.25, just inside the 540 of half the canvas.
  rect.sizeBeyondAnchors = {FLARE_WIDTH, FLARE_HEIGHT};
  // The flare bursts out of the barrel: its left middle (the muzzle in the picture) sits on the anchor.
  rect.pivot = {FLARE_MUZZLE_X, 0.5f};
  engine::Image& image = kit::AddImage(root, "", kit::WHITE);
  image.hitTestTarget = false;
  auto& animation = root.AddComponent<engine::SkeletalAnimation>();
  animation.skeletonData = FlareSkeleton();
  animation.initialSkinName = "skin1";
  animation.animationName = "play";
  // One shot means one run of the clip, 0.09 s in all.
  animation.loop = false;
  auto& color = root.AddComponent<engine::ParticleColor>();
  color.color = kit::WHITE;
  auto& muzzle = root.AddComponent<quelmar::MuzzleColorController>();
  // The tint is applied through this ParticleColor, so it has to be added before the controller
  // can refer to it.
  muzzle.emitters.push_back(color.WeakSelf<engine::ParticleColor>());
}

// `index` counts from zero while the picture files count from 1, so index 0 shows Gun_1.png.
void BuildGunVisual(engine::SceneObject& root, const GunItem& item, int index) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  // The picture is laid out as a square, which is why the muzzle's height is scaled by the width
  // further down.
  rect.sizeBeyondAnchors = {item.width, item.width};
  // Every barrel ends at the same place on the screen, leaving room for its flare on the right.
  const engine::Vec2 rest{MUZZLE_SCREEN_X - (item.muzzle.x - 0.5f) * item.width, GUN_REST_Y};
  rect.anchoredPosition = rest;
  root.AddComponent<engine::Canvas>().sortingOrder = GUN_SORTING_ORDER;
  // Drawn at the size the screen shows it, not the list's small picture enlarged.
  engine::Image& picture =
      kit::AddImage(root, "Assets/Sprites/Gameplay/Gun/Gun_" + std::to_string(index + 1) + ".png", kit::WHITE, true);
  picture.hitTestTarget = false;

  // A child of the gun, so it moves and turns with the gun during recoil. It has no size and only
  // marks a point.
  auto& muzzle = engine::SceneObject::Create("flashFxPosition", &root);
  auto& muzzleRect = muzzle.AddComponent<engine::RectTransform>();
  muzzleRect.sizeBeyondAnchors = {0.0f, 0.0f};
  // Muzzle fractions count from the picture's edge and offsets from its centre, hence the 0.5.
  // With width 860 and muzzle (0.97, 0.7) the offset is (404.2, 172); the gun then rests at x =
  // -214.2, and the sum is 190 again.
  const engine::Vec2 muzzleOffset{(item.muzzle.x - 0.5f) * item.width, (item.muzzle.y - 0.5f) * item.width};
  muzzleRect.anchoredPosition = muzzleOffset;

  auto& recoil = root.AddComponent<quelmar::GunRecoilController>();
  recoil.recoilPosition = item.recoilPosition;
  recoil.recoilRotation = item.recoilRotation;
  recoil.punchVibrato = item.punchVibrato;
  recoil.punchElasticity = item.punchElasticity;

  auto& gun = root.AddComponent<quelmar::GunController>();
  // The recoil component must exist by now. The reference is weak, so the root's components do not
  // keep each other alive.
  gun.gunRecoilController = recoil.WeakSelf<quelmar::GunRecoilController>();
  gun.flashFxPosition = muzzle.Weak();
  gun.gunType = item.kind;
  gun.fireRate = item.fireRate;
  gun.maxAmmo = item.magazine;
  gun._reloadDuration = item.reloadSeconds;

  auto& placement = root.AddComponent<quelmar::GunScreenPlacement>();
  // The same values that the rects above were given; a change to one must reach the other.
  placement.restAnchoredPosition = rest;
  placement.muzzleAnchor = muzzle.Weak();
  placement.muzzleOffset = muzzleOffset;
}

std::vector<std::string> RegisterGunTemplates(engine::AssetCatalogue& catalogue) {
  std::vector<std::string> refused;
  const auto& items = GunItems::Default();
  for (int i = 0; i < GunItems::GUN_COUNT; ++i) {
    // Copied, and captured by value below, so the builder does not depend on this loop's variables
    // when the catalogue calls it later.
    const GunItem item = items[static_cast<std::size_t>(i)];
    if (!catalogue.RegisterTemplate(item.name,
                                    [item, i](engine::SceneObject& root) { BuildGunVisual(root, item, i); })) {
      // A refusal does not stop the loop; the other templates are still registered, and an empty
      // result means that all were accepted.
      refused.push_back(item.name);
    }
  }
  // The address comes from GunController itself, so the registered name and the controller's
  // constant cannot differ.
  const std::string flare(quelmar::GunController::FLARE_TEMPLATE_ADDRESS);
  if (!catalogue.RegisterTemplate(flare, BuildGunFlare)) refused.push_back(flare);
  return refused;
}

}  // namespace content
