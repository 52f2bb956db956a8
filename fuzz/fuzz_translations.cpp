// Fuzzes the translations file: any text either gives a table, which the app's checks and lookups walk
// without failing, or one format error.

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/localization/Translations.h"
#include "engine/core/Log.h"
#include "engine/localization/TranslationTable.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::TranslationTable table;
  try {
    table = engine::TranslationTable::FromJsonText(text);
  } catch (const engine::TranslationFormatError&) {
    return 0;
  }
  (void)content::Translations::FindProblems(table);
  for (const std::string& term : table.Terms()) {
    fuzzsupport::Check(table.HasTerm(term), "fuzz_translations", "a listed term is not there: " + term);
    for (const auto& language : table.Languages()) {
      fuzzsupport::Check(table.FindLanguage(language.code) != nullptr, "fuzz_translations", "a language is lost");
      (void)table.Find(term, language.code);
    }
  }
  return 0;
}
