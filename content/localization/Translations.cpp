/*
 * Finds the translations file, loads it into the localization manager and checks a table for gaps.
 * Install wraps Load and adds the memory of the user's language. FindProblems only reads the table
 * it is given, using Placeholders to compare each translation with the first language's text.
 */
#include "content/localization/Translations.h"

#include <cstdlib>

#include "engine/localization/LocalizationManager.h"

namespace content {
namespace {

std::string Join(const std::set<int>& indices) {
  std::string text = "{";
  for (int index : indices) text += (text.size() > 1 ? ", " : "") + std::to_string(index);
  return text + "}";
}

}  // namespace

std::filesystem::path Translations::DefaultFilePath() {
  // An empty variable counts as unset. The temporary string gives getenv the terminated name it
  // needs.
  if (const char* contentDir = std::getenv(std::string(CONTENT_DIR_VARIABLE).c_str());
      contentDir != nullptr && *contentDir != '\0') {
    return std::filesystem::path(contentDir) / "localization" / FILE_NAME;
  }
  // The build gives the source folder of the content, so no install step is needed.
  return (std::filesystem::path(QUELMAR_CONTENT_SOURCE_DIR) / "localization") / FILE_NAME;
}

bool Translations::Load(const std::filesystem::path& file) { return engine::LocalizationManager::LoadTable(file); }

bool Translations::Install(const std::filesystem::path& file) {
  // The language memory is set even when the load fails; the result reports the load alone.
  const bool loaded = Load(file);
  engine::LocalizationManager::SetLanguageMemory(engine::LocalizationManager::AppPreferencesMemory());
  return loaded;
}

std::vector<std::string> Translations::FindProblems(const engine::TranslationTable& table) {
  std::vector<std::string> problems;
  const auto& languages = table.Languages();
  if (languages.size() != LANGUAGE_CODES.size()) {
    problems.push_back("expected " + std::to_string(LANGUAGE_CODES.size()) + " languages, found " +
                       std::to_string(languages.size()));
  }
  // Codes are compared by position, so two swapped languages give two lines, and a short table
  // gives one for each absent entry besides the count above.
  for (std::size_t index = 0; index < LANGUAGE_CODES.size(); ++index) {
    const std::string expected(LANGUAGE_CODES[index]);
    if (index >= languages.size() || languages[index].code != expected) {
      problems.push_back("language " + std::to_string(index) + " should be \"" + expected + "\"");
    } else if (languages[index].name.empty()) {
      problems.push_back("the language \"" + expected + "\" has no display name");
    }
  }

  for (const std::string& term : table.Terms()) {
    // Without a reference text the placeholder comparison is skipped for this term, and the gap is
    // reported under the first language.
    const std::string* reference = table.Find(term, LANGUAGE_CODES.front());
    const std::set<int> expectedPlaceholders = reference ? Placeholders(*reference) : std::set<int>{};
    for (std::string_view code : LANGUAGE_CODES) {
      const std::string* text = table.Find(term, code);
      if (text == nullptr) {
        problems.push_back("\"" + term + "\" has no text in \"" + std::string(code) + "\"");
        continue;
      }
      // Sets ignore order and repeats: "{0} {1}" matches "{1} {0} {0}".
      if (reference != nullptr && Placeholders(*text) != expectedPlaceholders) {
        problems.push_back("\"" + term + "\" in \"" + std::string(code) + "\" has the placeholders " +
                           Join(Placeholders(*text)) + " instead of " + Join(expectedPlaceholders));
      }
    }
  }
  return problems;
}

std::set<int> Translations::Placeholders(std::string_view text) {
  std::set<int> indices;
  for (std::size_t position = 0; position < text.size(); ++position) {
    if (text[position] != '{') continue;
    // Stepping over both braces makes "{{0}}" yield nothing.
    if (position + 1 < text.size() && text[position + 1] == '{') {
      ++position;
      continue;
    }
    std::size_t end = position + 1;
    int index = 0;
    // The cap stops the number before an int can overflow. After six digits, as in "{1234567}",
    // the 7 is left unread, so no closing brace is found there and nothing is counted.
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && index < 100000) {
      index = index * 10 + (text[end] - '0');
      ++end;
    }
    if (end == position + 1 || end >= text.size()) continue;
    if (text[end] == '}' || (text[end] == ':' && text.find('}', end) != std::string_view::npos)) {
      indices.insert(index);
    }
  }
  return indices;
}

}  // namespace content
