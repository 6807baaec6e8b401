/*
 * Reads run limits from an INI-style text. LoadRunSettings fetches the file and ParseRunSettings
 * walks its lines, applying the known keys of one section. Whatever is absent keeps the default of
 * TfsRunLimits, and a missing file gives plain defaults.
 */
#include "xtra/run_settings.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text_compare.h"

namespace qor {

namespace {

// A settings file is small; a longer one is read no further.
constexpr std::streamsize kMaxSettingsBytes = 64 * 1024;

constexpr const char* kSectionName = "qorScript";

// Removing '\r' lets files with CRLF line ends parse like those with LF.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The value of "key = value", without a trailing "; comment".
std::string_view ValueText(std::string_view text) {
  // Without a ';' the position is npos and substr keeps the whole text. " 30 ; note" gives "30".
  const size_t comment = text.find(';');
  return Trimmed(text.substr(0, comment));
}

void ApplySetting(std::string_view key, std::string_view value, TfsRunLimits& limits) {
  // Keys match in any letter case, and an unknown key is ignored.
  if (AnsiSameText(key, "Timeout"))
    SetTimeoutText(limits, value);
  else if (AnsiSameText(key, "MaxSteps"))
    SetMaxStepsText(limits, value);
  else if (AnsiSameText(key, "MaxMemoryMB"))
    SetMaxMemoryText(limits, value);
}

}  // namespace

TfsRunLimits ParseRunSettings(std::string_view text) {
  TfsRunLimits limits;
  bool inSection = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // The last line may lack a newline; the text then becomes empty and the loop ends.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      // For "[abc]" close is 4, so the name is the 3 characters from index 1. A header without ']'
      // ends the section.
      inSection = close != std::string_view::npos &&
                  AnsiSameText(Trimmed(line.substr(1, close - 1)), kSectionName);
      continue;
    }
    const size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    ApplySetting(Trimmed(line.substr(0, equals)), ValueText(line.substr(equals + 1)), limits);
  }
  return limits;
}

TfsRunLimits LoadRunSettings(const std::string& path) {
  std::error_code error;
  // The error_code form reports failure as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::string text(static_cast<size_t>(kMaxSettingsBytes), '\0');
  file.read(text.data(), kMaxSettingsBytes);
  // Cuts the buffer to the bytes really read: 200 for a 200-byte file, 65536 for a 70000-byte one.
  text.resize(static_cast<size_t>(file.gcount()));
  return ParseRunSettings(text);
}

}  // namespace qor
