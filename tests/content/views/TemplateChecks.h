/*
 * These helpers walk a built view tree and report each object that breaks a rule, naming it by its
 * path from the root. A test builds the tree first and then passes its root to the Expect
 * functions, which rely on Visit for the walk. ExpectInside and Overlap compare just two objects,
 * for rules that hold between particular parts of a view.
 */
#pragma once
// Checks every launch-screen template must pass: translated labels use known terms and follow the
// language's font, pictures and fonts are in the generated catalogue, and everything lies on the
// 1080 x 2340 reference canvas.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/localization/LocalizationFontMaterial.h"
#include "content/ContentRegistry.h"
#include "content/localization/TermKeys.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/localization/Localize.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace templatetest {

// Goes depth first, calling visit on a parent before its children. A child marked destroyed is
// skipped together with everything below it, but the object passed in is visited without that
// test.
inline void Visit(engine::SceneObject& object, const std::function<void(engine::SceneObject&)>& visit) {
  visit(object);
  for (const auto& child : object.Children()) {
    if (!child->IsDestroyed()) Visit(*child, visit);
  }
}

// Climbs from the object to its topmost parent, putting each name in front: c inside b inside a
// gives "a/b/c".
inline std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.Name();
  for (const engine::SceneObject* node = object.Parent(); node != nullptr; node = node->Parent()) {
    path = node->Name() + "/" + path;
  }
  return path;
}

// The generated asset folder's catalogue, read once.
inline const engine::AssetCatalogue& GeneratedCatalogue() {
  static const std::shared_ptr<engine::AssetCatalogue> catalogue = [] {
    auto loaded = std::make_shared<engine::AssetCatalogue>();
    const auto folder = content::DefaultAssetFolder();
    // With no asset folder the catalogue stays empty, which the picture and font check turns into
    // a skip.
    if (!folder.empty()) loaded->LoadManifest(folder);
    return loaded;
  }();
  return *catalogue;
}

inline bool IsKnownTerm(const std::string& term) {
  const auto& terms = content::TermKeys::FIXED_TERMS;
  return std::find(terms.begin(), terms.end(), term) != terms.end();
}

inline void ExpectTranslatedLabelsFollowTheLanguage(engine::SceneObject& root) {
  Visit(root, [](engine::SceneObject& object) {
    auto* binding = object.GetComponent<engine::Localize>();
    if (binding == nullptr) return;
    // A binding may have no term, in which case only its font component is checked.
    if (!binding->Term().empty()) {
      EXPECT_TRUE(IsKnownTerm(binding->Term())) << PathOf(object) << ": " << binding->Term();
    }
    auto* font = object.GetComponent<quelmar::LocalizationFontMaterial>();
    // The assertion returns from the lambda alone, so the walk goes on and later objects are still
    // checked.
    ASSERT_NE(font, nullptr) << PathOf(object) << " has no font that follows the language";
    EXPECT_EQ(font->textLocalize.lock().get(), binding) << PathOf(object);
    EXPECT_EQ(font->text.lock().get(), object.GetComponent<engine::Label>()) << PathOf(object);
  });
}

inline void ExpectPicturesAndFontsInTheCatalogue(engine::SceneObject& root) {
  const auto& catalogue = GeneratedCatalogue();
  // The skip returns from this helper only and marks the calling test as skipped, so callers run
  // this check last, after those that need no assets.
  if (catalogue.Addresses().empty()) GTEST_SKIP() << "no generated asset folder";
  Visit(root, [&](engine::SceneObject& object) {
    // An image without a sprite passes, whereas a label's font material is looked up whatever it
    // holds.
    if (auto* image = object.GetComponent<engine::Image>(); image != nullptr && !image->sprite.empty()) {
      EXPECT_TRUE(catalogue.Contains(image->sprite)) << PathOf(object) << ": " << image->sprite;
    }
    if (auto* label = object.GetComponent<engine::Label>()) {
      EXPECT_TRUE(catalogue.Contains(label->fontMaterial)) << PathOf(object) << ": " << label->fontMaterial;
    }
  });
}

inline void ExpectOnTheCanvas(engine::SceneObject& root) {
  Visit(root, [](engine::SceneObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    // An object without a rectangle is passed over, but its children are still visited.
    if (rect == nullptr) return;
    const engine::Rect area = rect->CanvasRect();
    // Half a pixel of slack absorbs rounding in the layout: a right edge at 1080.3 passes and one
    // at 1081 fails.
    EXPECT_GE(area.x, -0.5f) << PathOf(object);
    EXPECT_GE(area.y, -0.5f) << PathOf(object);
    EXPECT_LE(area.XMax(), 1080.5f) << PathOf(object);
    EXPECT_LE(area.YMax(), 2340.5f) << PathOf(object);
    EXPECT_GT(area.width, 0.0f) << PathOf(object);
    EXPECT_GT(area.height, 0.0f) << PathOf(object);
  });
}

// `inner` lies inside `outer`, both on the canvas.
inline void ExpectInside(engine::SceneObject& inner, engine::SceneObject& outer) {
  const engine::Rect a = engine::RectTransform::Of(inner)->CanvasRect();
  const engine::Rect b = engine::RectTransform::Of(outer)->CanvasRect();
  EXPECT_TRUE(a.x >= b.x - 0.5f && a.y >= b.y - 0.5f && a.XMax() <= b.XMax() + 0.5f && a.YMax() <= b.YMax() + 0.5f)
      << PathOf(inner) << " is not inside " << PathOf(outer);
}

inline bool Overlap(engine::SceneObject& first, engine::SceneObject& second) {
  const engine::Rect a = engine::RectTransform::Of(first)->CanvasRect();
  const engine::Rect b = engine::RectTransform::Of(second)->CanvasRect();
  // The comparisons are strict, so areas that merely touch do not overlap: 0 to 100 beside 100 to
  // 200 gives false.
  return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

}  // namespace templatetest
