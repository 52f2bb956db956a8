#pragma once
// The translations of every term into every language, as read from a translations file.
//
// File format (UTF-8 JSON):
//   {
//     "version": 1,
//     "languages": [ { "code": "<language code>", "name": "<display name>" }, ... ],
//     "terms": { "<term>": { "<language code>": "<translation>", ... }, ... }
//   }
// Language codes are non-empty, unique and compared exactly. The first language is the fallback of the
// others. A term may leave a language out (or give it the empty text): that language then falls back.
// Anything else that breaks this (a wrong type, an unknown language code in a term, an empty term, a key
// given twice in one object) makes the whole file malformed.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One language of the table: the code that selects it and the name it is shown under.
struct LanguageInfo {
  std::string code;
  std::string name;

  bool operator==(const LanguageInfo&) const = default;
};

// A translations file or text that cannot be used; the message says where and why.
class TranslationFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TranslationTable {
 public:
  static constexpr int FORMAT_VERSION = 1;

  TranslationTable() = default;

  // Throw TranslationFormatError; FromFile names the file in the message, also when it is missing.
  static TranslationTable FromJsonText(std::string_view text);
  static TranslationTable FromFile(const std::filesystem::path& file);

  // Throws ArgumentError for an empty or already present code.
  void AddLanguage(std::string code, std::string name);
  // Throws ArgumentError for an empty term or a code that is not one of the languages.
  void SetTranslation(std::string_view term, std::string_view languageCode, std::string text);

  const std::vector<LanguageInfo>& Languages() const { return _languages; }
  // Null when the code is not one of the languages.
  const LanguageInfo* FindLanguage(std::string_view code) const;
  bool IsEmpty() const { return _languages.empty() && _terms.empty(); }

  bool HasTerm(std::string_view term) const;
  // The term's own text in that language; null when the term, the language or the text is missing or
  // the text is empty. No fallback: that is the manager's rule.
  const std::string* Find(std::string_view term, std::string_view languageCode) const;
  // Every term, in sorted order.
  std::vector<std::string> Terms() const;
  std::size_t TermCount() const { return _terms.size(); }

 private:
  int LanguageIndex(std::string_view code) const;

  std::vector<LanguageInfo> _languages;
  // Per term, the texts by language index; a missing or empty entry means "not translated".
  std::map<std::string, std::vector<std::string>, std::less<>> _terms;
};

}  // namespace engine
