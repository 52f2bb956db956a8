// quelmar-data-check DIR: checks that every data file the app keeps in DIR is whole. Each record and the
// preferences must parse as a JSON object, and nothing may have been set aside as damaged
// ("NAME.corrupt..."). Temp files of saves in progress (".NAME.PID-N.tmp") are not data and are skipped.
// Prints one line per problem; exit status 0 when all is whole, 1 when not, 2 for a bad argument.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quelmar-data-check DIR\n";
    return 2;
  }
  const std::filesystem::path directory(argv[1]);
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    std::cerr << "quelmar-data-check: '" << directory.string() << "' is not a directory\n";
    return 2;
  }
  int problems = 0;
  int whole = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.front() == '.') continue;
    if (name.find(".corrupt") != std::string::npos) {
      std::cout << name << ": set aside as damaged\n";
      ++problems;
      continue;
    }
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto document = engine::JsonDepthWithin(text) ? nlohmann::json::parse(text, nullptr, false)
                                                        : nlohmann::json(nlohmann::json::value_t::discarded);
    if (document.is_discarded() || !document.is_object()) {
      std::cout << name << ": torn (" << text.size() << " bytes that are not a JSON object)\n";
      ++problems;
      continue;
    }
    ++whole;
  }
  std::cout << whole << " data files whole, " << problems << " problems\n";
  return problems == 0 ? 0 : 1;
}
