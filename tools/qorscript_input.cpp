/*
 * Turns the language option and file name into what a run needs: a language name, the script's
 * text and a source of units. ChooseLanguage looks the name up in one of two tables, by short name
 * or by extension, and checks only a given name against the registry. ReadScript fills the text
 * from standard input or through ReadWholeFile. ReadUnitsBeside installs a callback on the
 * session, so it has to run before a parse that needs units.
 */
#include "tools/qorscript_input.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
  // The extension keeps its dot and is only the last one: "a.b.js" gives ".js" and so "JScript",
  // while "-" has none and gives an empty result.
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
  // A name not in the table passes through unchanged, so full names reach the registry check and
  // an unknown one appears in the problem text as typed.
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
    // With the error code passed in, a missing file or failed lookup gives false instead of
    // throwing, and the unit is then tried as named.
    if (std::filesystem::is_regular_file(beside, error)) return beside.string();
  }
  return unit;
}

// The bytes of the file; false with the system's error number when it cannot be read. A
// folder is refused before it is opened, as some systems open one for reading.
bool ReadWholeFile(const std::string& file, std::string& text, int& error) {
  std::error_code status;
  if (std::filesystem::is_directory(file, status)) {
    error = EISDIR;
    return false;
  }
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (!stream) {
    error = errno;
    return false;
  }
  text.clear();
  // Room for the size the file has now; a file without one (a pipe) grows the text as read.
  std::error_code sizeStatus;
  const std::uintmax_t size = std::filesystem::file_size(file, sizeStatus);
  // Only capacity is set here; the loop below decides the length, so a file that grows or shrinks
  // meanwhile is still read to its end.
  if (!sizeStatus && size < text.max_size()) text.reserve(static_cast<size_t>(size));
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(stream) != 0;
  // fread returns 0 both at the end and on failure, so ferror tells them apart; errno is saved
  // before fclose can change it.
  error = failed ? errno : 0;
  std::fclose(stream);
  return !failed;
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
    // Stream buffer iterators keep whitespace and line breaks, which formatted reading would skip.
    source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  int error = 0;
  if (!ReadWholeFile(file, source, error)) {
    std::cerr << "qorscript: " << file << ": " << std::strerror(error) << "\n";
    return false;
  }
  return true;
}

void ReadUnitsBeside(TfsScript& session, const std::string& file) {
  std::filesystem::path folder =
      file == "-" ? std::filesystem::path() : std::filesystem::path(file).parent_path();
  // The callback owns its copy of the folder, so it stays usable after this function returns. An
  // empty folder, as for "-" or a bare file name, makes UnitPath return the name as is.
  session.OnGetUnit = [folder = std::move(folder)](TfsScript*, const std::string& unit,
                                                   std::string& text) {
    text = LoadUnitFile(UnitPath(folder, unit));
  };
}

}  // namespace qor::tools
