/*
 * Looks up terms in a translation table for the current language and tells subscribers when the
 * texts may have changed. The table, current code, language memory and signal live in one State
 * held by the current engine, so the calls that use them need one. SetTable,
 * SetCurrentLanguageCode and SetLanguageMemory update that state first and publish last, so
 * subscribers that translate again already get the new texts.
 */
#include "engine/localization/LocalizationManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/messaging/Signal.h"
#include "engine/storage/AppStorage.h"

namespace engine {
namespace {

constexpr std::string_view LOG_PREFIX = "[Localization] ";

struct State {
  TranslationTable table;
  std::string currentCode;
  LanguageMemory memory;
  Signal<> onLocalize;
};

State& GetState() { return Engine::Current().Subsystem<State>(); }

}  // namespace

void LocalizationManager::SetTable(TranslationTable table) {
  auto& state = GetState();
  state.table = std::move(table);
  // A code set before the first table arrives is kept, even if the table lacks it; only an empty
  // one is replaced by the first language.
  if (state.currentCode.empty() && !state.table.Languages().empty()) {
    state.currentCode = state.table.Languages().front().code;
  }
  state.onLocalize.Publish();
}

bool LocalizationManager::LoadTable(const std::filesystem::path& file) {
  try {
    // FromFile finishes before SetTable runs, so a bad file leaves table and language untouched.
    SetTable(TranslationTable::FromFile(file));
    return true;
  } catch (const TranslationFormatError& error) {
    EngineLog::Error(std::string(LOG_PREFIX) + "Cannot use the " + error.what() + "; keeping the texts in use");
    return false;
  }
}

const TranslationTable& LocalizationManager::Table() { return GetState().table; }

const std::vector<LanguageInfo>& LocalizationManager::Languages() { return GetState().table.Languages(); }

const std::string& LocalizationManager::CurrentLanguageCode() { return GetState().currentCode; }

std::string LocalizationManager::CurrentLanguage() {
  const auto& state = GetState();
  const LanguageInfo* language = state.table.FindLanguage(state.currentCode);
  return language ? language->name : std::string();
}

void LocalizationManager::SetCurrentLanguageCode(std::string_view code) {
  auto& state = GetState();
  if (code.empty()) {
    Log::Warning(std::string(LOG_PREFIX) + "An empty language code was ignored");
    return;
  }
  if (code == state.currentCode) return;
  // With no table yet there is nothing to check against, and front() below would have no element
  // to read.
  if (!state.table.Languages().empty() && state.table.FindLanguage(code) == nullptr) {
    Log::Warning(std::string(LOG_PREFIX) + "The language \"" + std::string(code) +
                 "\" has no translations; its texts come from \"" + state.table.Languages().front().code + "\"");
  }
  state.currentCode = std::string(code);
  // The save function may be unset: a default LanguageMemory holds empty functions, and calling
  // one would throw.
  if (state.memory.save) state.memory.save(state.currentCode);
  state.onLocalize.Publish();
}

std::optional<std::string> LocalizationManager::GetTranslation(std::string_view term) {
  return GetTranslation(term, GetState().currentCode);
}

std::optional<std::string> LocalizationManager::GetTranslation(std::string_view term, std::string_view languageCode) {
  const auto& table = GetState().table;
  if (const std::string* text = table.Find(term, languageCode)) return *text;
  if (table.Languages().empty()) return std::nullopt;
  // Say the table lists en then de: a term with only an en text gives that text for de, and so
  // does one whose de text is empty.
  if (const std::string* text = table.Find(term, table.Languages().front().code)) return *text;
  return std::nullopt;
}

std::string LocalizationManager::Translate(std::string_view term) {
  auto translation = GetTranslation(term);
  return translation ? std::move(*translation) : std::string(term);
}

Subscription LocalizationManager::SubscribeOnLocalize(std::function<void()> handler) {
  return GetState().onLocalize.Subscribe(std::move(handler));
}

void LocalizationManager::SetLanguageMemory(LanguageMemory memory) {
  auto& state = GetState();
  state.memory = std::move(memory);
  if (!state.memory.load) return;
  // A restored code is not saved again, as it came from the memory; with no table loaded
  // FindLanguage gives null, so the saved code is ignored.
  const std::string saved = state.memory.load();
  if (saved.empty() || saved == state.currentCode) return;
  if (state.table.FindLanguage(saved) == nullptr) {
    Log::Warning(std::string(LOG_PREFIX) + "The saved language \"" + saved + "\" is not available; keeping \"" +
                 state.currentCode + "\"");
    return;
  }
  state.currentCode = saved;
  state.onLocalize.Publish();
}

LanguageMemory LocalizationManager::AppPreferencesMemory() {
  return LanguageMemory{
      [] { return AppStorage::Preferences().GetString(LANGUAGE_PREFERENCE_KEY); },
      [](const std::string& code) {
        auto& preferences = AppStorage::Preferences();
        preferences.SetString(LANGUAGE_PREFERENCE_KEY, code);
        preferences.Save();
      },
  };
}

}  // namespace engine
