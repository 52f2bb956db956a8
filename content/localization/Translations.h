#pragma once
// The app's translations: where translations.json lives, loading it into the localization manager, and
// the checks the data must pass (all six languages, every text present, the same placeholders).

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localization/TranslationTable.h"

namespace content {

class Translations {
 public:
  Translations() = delete;

  static constexpr std::string_view FILE_NAME = "translations.json";
  // Names a content folder to use instead of the one in the source tree (an installed build).
  static constexpr std::string_view CONTENT_DIR_VARIABLE = "QUELMAR_CONTENT_DIR";
  // The app's languages, in the order the language popup lists them; the first is the fallback.
  static constexpr std::array<std::string_view, 6> LANGUAGE_CODES = {"en-US", "pt", "es", "vi", "ru", "hi"};

  // $QUELMAR_CONTENT_DIR/localization/translations.json when the variable is set, else the file beside
  // this source in the source tree (where the headless runner and the tests find it).
  static std::filesystem::path DefaultFilePath();

  // Loads the file into the localization manager; false (and an error naming the file in the log) when
  // it is missing or malformed, in which case the labels show their terms.
  static bool Load(const std::filesystem::path& file = DefaultFilePath());
  // Load, then keep the user's language choice in the app's preferences and restore the saved one.
  static bool Install(const std::filesystem::path& file = DefaultFilePath());

  // What is wrong with a table as the app's data, one readable line per fault; empty when it is fine.
  static std::vector<std::string> FindProblems(const engine::TranslationTable& table);
  // The indices of the "{0}"-style placeholders of a text ("{1:D2}" counts as 1; "{{" is a brace).
  static std::set<int> Placeholders(std::string_view text);
};

}  // namespace content
