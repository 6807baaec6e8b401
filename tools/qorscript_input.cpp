#include "tools/qorscript_input.h"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <string_view>
#include <utility>

#include "engine/frontend/language_registry.h"
#include "engine/runtime/script_tools.h"
#include "platform/exceptions.h"
#include "platform/text_compare.h"
#include "platform/text_file.h"

namespace qor::tools {

namespace {

std::string LanguageOfExtension(const std::string& file) {
  const std::string extension = std::filesystem::path(file).extension().string();
  static constexpr std::pair<std::string_view, std::string_view> kExtensions[] = {
      {".pas", "PascalScript"}, {".cpp", "C++Script"}, {".js", "JScript"}, {".vb", "BasicScript"}};
  for (const auto& [ext, language] : kExtensions)
    if (AnsiSameText(extension, ext)) return std::string(language);
  return {};
}

// The short names --lang takes besides the full ones.
std::string LanguageOfShortName(const std::string& name) {
  static constexpr std::pair<std::string_view, std::string_view> kShortNames[] = {
      {"pas", "PascalScript"}, {"cpp", "C++Script"}, {"js", "JScript"}, {"vb", "BasicScript"}};
  for (const auto& [shortName, language] : kShortNames)
    if (AnsiSameText(name, shortName)) return std::string(language);
  return name;
}

bool IsRegistered(const std::string& language) {
  for (const std::string& name : RegisteredLanguages())
    if (AnsiSameText(name, language)) return true;
  return false;
}

// A relative unit name is looked for next to the script first.
std::string UnitPath(const std::filesystem::path& folder, const std::string& unit) {
  const std::filesystem::path path(unit);
  if (path.is_relative() && !folder.empty()) {
    std::error_code error;
    const std::filesystem::path beside = folder / path;
    if (std::filesystem::is_regular_file(beside, error)) return beside.string();
  }
  return unit;
}

}  // namespace

bool ChooseLanguage(const std::string& given, const std::string& file, std::string& language,
                    std::string& problem) {
  if (!given.empty()) {
    language = LanguageOfShortName(given);
    if (IsRegistered(language)) return true;
    problem = "unknown language " + language;
    return false;
  }
  language = LanguageOfExtension(file);
  if (!language.empty()) return true;
  problem = "no --lang given and no known extension: " + file;
  return false;
}

bool ReadScript(const std::string& file, std::string& source) {
  if (file == "-") {
    source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  try {
    source = LoadTextFile(file);
    return true;
  } catch (const Exception& e) {
    std::cerr << "qorscript: " << e.Message() << "\n";
    return false;
  }
}

void ReadUnitsBeside(TfsScript& session, const std::string& file) {
  std::filesystem::path folder =
      file == "-" ? std::filesystem::path() : std::filesystem::path(file).parent_path();
  session.OnGetUnit = [folder = std::move(folder)](TfsScript*, const std::string& unit,
                                                   std::string& text) {
    text = LoadTextFile(UnitPath(folder, unit));
  };
}

}  // namespace qor::tools
