#pragma once
// The app's localization service (kept by the current engine): the translation table, the current language, term
// translation and the on-localize event that every translated label follows. Main thread only.
//
// Translation rule: a term is looked up in the current language; if that language has no text for it
// (or the current code is not one of the table's languages), in the first language of the table. When
// neither has a text, GetTranslation gives nothing and Translate gives the term itself, so a missing
// table or term shows its key rather than an empty label.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localization/TranslationTable.h"
#include "engine/messaging/Subscription.h"

namespace engine {

// Where the user's language choice is kept between launches.
struct LanguageMemory {
  // The code saved earlier, or empty.
  std::function<std::string()> load;
  std::function<void(const std::string&)> save;
};

class LocalizationManager {
 public:
  LocalizationManager() = delete;

  // The preferences key under which AppPreferencesMemory keeps the chosen code.
  static constexpr std::string_view LANGUAGE_PREFERENCE_KEY = "localization_language_code";

  // Replaces the table. If there is no current language yet, the table's first one becomes current.
  // Raises the on-localize event, since every translated text may have changed.
  static void SetTable(TranslationTable table);
  // Reads a translations file into the table. A missing or malformed file is logged as an error naming
  // the file and returns false; the table in use (none at start, so labels show their terms) is kept.
  static bool LoadTable(const std::filesystem::path& file);
  static const TranslationTable& Table();
  static const std::vector<LanguageInfo>& Languages();

  // Empty only while no table with languages was loaded and no code was set.
  static const std::string& CurrentLanguageCode();
  // The display name of the current language, or empty when the current code is not in the table.
  static std::string CurrentLanguage();

  // Makes `code` current and, when it differs from the current one, saves the choice and raises the
  // on-localize event once. An empty code is refused with a warning. A code that is not in the table is
  // accepted with a warning: its texts come from the first language.
  static void SetCurrentLanguageCode(std::string_view code);

  static std::optional<std::string> GetTranslation(std::string_view term);
  // The same rule for a given language instead of the current one.
  static std::optional<std::string> GetTranslation(std::string_view term, std::string_view languageCode);
  static std::string Translate(std::string_view term);

  // Called after every language change and table replacement, once per change.
  static Subscription SubscribeOnLocalize(std::function<void()> handler);

  // Remembers the choice through `memory` from now on, and makes the saved code current at once when it
  // is one of the table's languages (a stale code is ignored with a warning). Load the table first.
  static void SetLanguageMemory(LanguageMemory memory);
  // A memory in the app's preferences store (engine/storage AppStorage), saved at every change. The
  // store is looked up at each use, so configuring the storage later is safe.
  static LanguageMemory AppPreferencesMemory();
};

}  // namespace engine
