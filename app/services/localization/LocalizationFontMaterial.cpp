/*
 * Keeps a label's font material in step with the current language. Enabling the component and each
 * translation by the binding lead to OnLocalize, which looks up an address by language code and
 * passes it to SetMaterial. The load finishes later, and a request number decides whether its
 * result may still be applied.
 */
#include "app/services/localization/LocalizationFontMaterial.h"

#include <array>
#include <exception>
#include <utility>

#include "app/assets/AddressableLoader.h"
#include "app/assets/AssetGroup.h"
#include "engine/assets/FontMaterial.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"

namespace quelmar {
namespace {

struct LanguageMaterial {
  std::string_view code;
  std::string_view address;
};

constexpr std::string_view LATIN_COMMON = "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Common.mat";

// Codes are compared whole, so "en" does not find the "en-US" entry. Languages written in the same
// script can share one material.
constexpr std::array<LanguageMaterial, 6> COMMON_MATERIALS = {{
    {"en-US", LATIN_COMMON},
    {"pt", LATIN_COMMON},
    {"es", LATIN_COMMON},
    {"vi", "Assets/Fonts/noto-sans-vi Material - Common.mat"},
    {"ru", "Assets/Fonts/noto-sans-ru Material - Common.mat"},
    {"hi", "Assets/Fonts/NotoSansDevanagari_Condensed-Regular SDF-hi Common.mat"},
}};

}  // namespace

std::string LocalizationFontMaterial::MaterialAddress(std::string_view languageCode, int fontMaterialType) {
  if (fontMaterialType != 0) return {};
  for (const LanguageMaterial& entry : COMMON_MATERIALS) {
    if (entry.code == languageCode) return std::string(entry.address);
  }
  return {};
}

void LocalizationFontMaterial::OnEnabled() {
  if (auto binding = textLocalize.lock()) {
    // The callback captures this, so the subscription is kept in a member and disposed in
    // OnDisabled.
    _localizeSubscription = binding->SubscribeOnLocalize([this] { OnLocalize(); });
  }
  OnLocalize();
}

void LocalizationFontMaterial::OnDisabled() { _localizeSubscription.Dispose(); }

void LocalizationFontMaterial::OnLocalize() {
  const std::string& code = engine::LocalizationManager::CurrentLanguageCode();
  const std::string address = MaterialAddress(code, fontMaterialType);
  if (address.empty()) {
    // Another kind of material is never switched; a language without a material of its own keeps the
    // label's current one.
    if (fontMaterialType == 0) {
      engine::Log::Warning("[LocalizationFontMaterial] No font material for the language '" + code + "' on " +
                           Object().Name() + "; the label keeps its material");
    }
    return;
  }
  SetMaterial(address);
}

void LocalizationFontMaterial::SetMaterial(const std::string& fontMatPath) {
  // Each call takes a new number, even one with an empty address, which makes loads still under
  // way stale. If request 1 finishes after request 2 was made, 1 no longer equals _lastRequest and
  // its material is dropped.
  const std::uint64_t request = ++_lastRequest;
  if (fontMatPath.empty()) {
    engine::Log::Warning("[LocalizationFontMaterial] No font material address; " + Object().Name() +
                         " keeps its material");
    return;
  }
  // Load reports cancellation and failure as null, so one test covers both along with stale
  // requests.
  Load(fontMatPath).Then(Scope().Token(), [this, request](std::shared_ptr<engine::FontMaterial> material) {
    // A later language may have asked for another material meanwhile.
    if (IsDestroyed() || _lastRequest != request || !material) return;
    if (auto label = text.lock(); label && !label->IsDestroyed()) label->fontMaterial = material->Address();
  });
}

// The address is taken by value so that the coroutine owns its copy; a reference could dangle once
// the caller returns while the load is suspended.
engine::Task<std::shared_ptr<engine::FontMaterial>> LocalizationFontMaterial::Load(std::string address) {
  try {
    co_return co_await AddressableLoader::LoadAssetAsync<engine::FontMaterial>(address, AssetGroup::Font);
  } catch (const engine::OperationCanceledError&) {
    // A cancelled load is not a failure, so it ends as null without a warning. This handler must
    // stay ahead of the general one, since handlers are tried in order.
    co_return nullptr;
  } catch (const std::exception& error) {
    // The loader has logged the failure; the label keeps its material.
    engine::Log::Warning("[LocalizationFontMaterial] The font material '" + address +
                         "' was not applied: " + error.what());
    co_return nullptr;
  }
}

}  // namespace quelmar
