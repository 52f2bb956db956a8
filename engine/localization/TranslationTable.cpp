/*
 * Holds the texts of each term per language and reads them strictly from JSON. A language's
 * position in _languages is also the slot of its text in each term's list, so languages must be
 * added before their translations and their order matters. FromFile reads the file and passes it
 * to FromJsonText, which checks the structure and fills a local table through AddLanguage and
 * SetTranslation; a failed check throws, so a half-filled table is not returned. Lookups go
 * through LanguageIndex and treat an empty text as missing.
 */
#include "engine/localization/TranslationTable.h"

#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/JsonDepth.h"

namespace engine {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& reason) { throw TranslationFormatError(reason); }

// The parser keeps only the last of two equal keys in one object; for a translations file that would
// silently drop a term or a translation, so a repeated key is refused instead.
Json ParseRefusingRepeatedKeys(std::string_view text) {
  // One set of keys per object still open, so a key counts as repeated only within its own object:
  // {"a": {"x": 1}, "x": 2} passes, {"x": 1, "x": 2} does not.
  std::vector<std::set<std::string>> openObjects;
  std::string repeatedKey;
  auto watch = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        openObjects.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!openObjects.empty()) openObjects.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!openObjects.empty() && !openObjects.back().insert(parsed.get<std::string>()).second &&
            repeatedKey.empty()) {
          // The first repeat is only noted here and reported after parsing, so a syntax error
          // further on is reported instead.
          repeatedKey = parsed.get<std::string>();
        }
        break;
      default:
        break;
    }
    // True keeps the value; false would drop it from the document.
    return true;
  };
  // Depth is checked on the raw text, before the parser builds anything.
  if (!JsonDepthWithin(text)) Fail(JsonTooDeepText());
  Json document;
  try {
    document = Json::parse(text.begin(), text.end(), watch);
  } catch (const Json::exception& error) {
    Fail(std::string("not valid JSON: ") + error.what());
  }
  if (!repeatedKey.empty()) Fail("the key \"" + repeatedKey + "\" is given twice in one object");
  return document;
}

// The reference points into the JSON value, so it is valid only while the document is.
const std::string& RequireText(const Json& value, const std::string& where) {
  if (!value.is_string()) Fail(where + " must be a text");
  return value.get_ref<const std::string&>();
}

}  // namespace

TranslationTable TranslationTable::FromJsonText(std::string_view text) {
  const Json document = ParseRefusingRepeatedKeys(text);
  if (!document.is_object()) Fail("the document must be a JSON object");

  const auto version = document.find("version");
  // A version written with a decimal point, such as 1.0, is refused, since the parser stores it as
  // a float.
  if (version == document.end() || !version->is_number_integer() || version->get<long long>() != FORMAT_VERSION) {
    Fail("\"version\" must be " + std::to_string(FORMAT_VERSION));
  }
  for (const auto& [key, value] : document.items()) {
    if (key != "version" && key != "languages" && key != "terms") Fail("unknown top-level key \"" + key + "\"");
  }

  TranslationTable table;
  const auto languages = document.find("languages");
  if (languages == document.end() || !languages->is_array() || languages->empty()) {
    Fail("\"languages\" must be a non-empty array");
  }
  for (std::size_t index = 0; index < languages->size(); ++index) {
    const Json& entry = (*languages)[index];
    const std::string where = "languages[" + std::to_string(index) + "]";
    if (!entry.is_object()) Fail(where + " must be an object");
    for (const auto& [key, value] : entry.items()) {
      if (key != "code" && key != "name") Fail(where + " has an unknown key \"" + key + "\"");
    }
    // Checked before the reads below, because operator[] on a const JSON object requires the key
    // to exist.
    if (!entry.contains("code") || !entry.contains("name")) Fail(where + " needs a \"code\" and a \"name\"");
    const std::string& code = RequireText(entry["code"], where + ".code");
    const std::string& name = RequireText(entry["name"], where + ".name");
    if (code.empty()) Fail(where + ".code is empty");
    // Caught here so the error is a TranslationFormatError, the type LoadTable handles;
    // AddLanguage would throw ArgumentError.
    if (table.FindLanguage(code) != nullptr) Fail("the language code \"" + code + "\" is listed twice");
    table.AddLanguage(code, name);
  }

  const auto terms = document.find("terms");
  if (terms == document.end() || !terms->is_object()) Fail("\"terms\" must be an object");
  for (const auto& [term, translations] : terms->items()) {
    if (term.empty()) Fail("a term is empty");
    const std::string where = "the term \"" + term + "\"";
    if (!translations.is_object()) Fail(where + " must map language codes to texts");
    // A term with no translations is still entered, so HasTerm finds it while Find gives null.
    table._terms.try_emplace(term);
    for (const auto& [code, text] : translations.items()) {
      if (table.FindLanguage(code) == nullptr) Fail(where + " names the unknown language \"" + code + "\"");
      table.SetTranslation(term, code, RequireText(text, where + " in \"" + code + "\""));
    }
  }
  return table;
}

TranslationTable TranslationTable::FromFile(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code overload reports failure as false instead of throwing; a directory is refused
  // here too.
  if (!std::filesystem::is_regular_file(file, error)) {
    throw TranslationFormatError("translations file " + file.string() + ": not found");
  }
  std::ifstream in(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad() || !in.is_open())
    throw TranslationFormatError("translations file " + file.string() + ": cannot be read");
  try {
    return FromJsonText(text);
  } catch (const TranslationFormatError& malformed) {
    // Rethrown with the path in front, since FromJsonText knows only the text.
    throw TranslationFormatError("translations file " + file.string() + ": " + malformed.what());
  }
}

void TranslationTable::AddLanguage(std::string code, std::string name) {
  if (code.empty()) throw ArgumentError("TranslationTable::AddLanguage: the language code is empty", "code");
  if (FindLanguage(code) != nullptr) {
    throw ArgumentError("TranslationTable::AddLanguage: the language \"" + code + "\" is already present", "code");
  }
  _languages.push_back(LanguageInfo{std::move(code), std::move(name)});
}

void TranslationTable::SetTranslation(std::string_view term, std::string_view languageCode, std::string text) {
  if (term.empty()) throw ArgumentError("TranslationTable::SetTranslation: the term is empty", "term");
  const int index = LanguageIndex(languageCode);
  if (index < 0) {
    throw ArgumentError(
        "TranslationTable::SetTranslation: \"" + std::string(languageCode) + "\" is not a language of the table",
        "languageCode");
  }
  auto entry = _terms.find(term);
  if (entry == _terms.end()) entry = _terms.emplace(std::string(term), std::vector<std::string>{}).first;
  auto& texts = entry->second;
  // Lists grow only as far as needed: with en, de and fr, setting fr first uses index 2, so the
  // list grows to 3 and the en and de slots stay empty, which Find reads as missing.
  if (texts.size() <= static_cast<std::size_t>(index)) texts.resize(static_cast<std::size_t>(index) + 1);
  texts[static_cast<std::size_t>(index)] = std::move(text);
}

const LanguageInfo* TranslationTable::FindLanguage(std::string_view code) const {
  const int index = LanguageIndex(code);
  // Points into _languages, so a later AddLanguage may invalidate it.
  return index < 0 ? nullptr : &_languages[static_cast<std::size_t>(index)];
}

bool TranslationTable::HasTerm(std::string_view term) const { return _terms.find(term) != _terms.end(); }

const std::string* TranslationTable::Find(std::string_view term, std::string_view languageCode) const {
  const auto entry = _terms.find(term);
  if (entry == _terms.end()) return nullptr;
  const int index = LanguageIndex(languageCode);
  // A list can be shorter than the language count when later languages have no text for the term.
  if (index < 0 || static_cast<std::size_t>(index) >= entry->second.size()) return nullptr;
  const std::string& text = entry->second[static_cast<std::size_t>(index)];
  return text.empty() ? nullptr : &text;
}

std::vector<std::string> TranslationTable::Terms() const {
  std::vector<std::string> terms;
  terms.reserve(_terms.size());
  for (const auto& [term, texts] : _terms) terms.push_back(term);
  return terms;
}

int TranslationTable::LanguageIndex(std::string_view code) const {
  // An empty code, as before a language is chosen, matches nothing; other codes must match
  // exactly, including case.
  if (code.empty()) return -1;
  for (std::size_t index = 0; index < _languages.size(); ++index) {
    if (_languages[index].code == code) return static_cast<int>(index);
  }
  return -1;
}

}  // namespace engine
