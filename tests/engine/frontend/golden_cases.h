#pragma once
// The golden parse cases under tests/engine/frontend/golden/<grammar file stem>/:
// NAME.src is a script, NAME.il the IL document it parses into, NAME.err the
// error it fails with. See golden/README.md.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qor::test {

// Element names of the IL document: node elements and value elements.
inline const std::set<std::string>& ILNodeNames() {
  static const std::set<std::string> kNames = {
      "uses",        "const",      "var",        "array",      "dim",          "init",
      "expr",        "set",        "dsgn",       "new",        "assignstmt",   "callstmt",
      "compoundstmt", "ifstmt",    "thenstmt",   "elsestmt",   "casestmt",     "caseselector",
      "repeatstmt",  "whilestmt",  "forstmt",    "cppforstmt", "vbforstmt",    "trystmt",
      "finallystmt", "exceptstmt", "with",       "procedure",  "function",     "parameters",
      "varparams",   "break",      "continue",   "exit",       "return",       "delete",
      "empty"};
  return kNames;
}

inline const std::set<std::string>& ILValueNames() {
  static const std::set<std::string> kNames = {
      "ident", "type",   "name",        "node",    "number",   "string", "op",
      "addr",  "range",  "downto",      "modificator", "inverse", "varparam", "file"};
  return kNames;
}

struct GoldenCase {
  std::string language;     // registered language name, e.g. "PascalScript"
  std::string name;         // "<stem>/<NAME>", for messages
  std::filesystem::path sourceFile;  // NAME.src
  std::string source;       // the text as a session hands it to the parser
  bool parses = false;      // true: NAME.il; false: NAME.err
  std::string expectedIL;   // NAME.il, compacted as the XML writer writes it
  std::string expectedError;  // NAME.err: "LINE:COL: MESSAGE", empty for no message
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Splits the text into lines at CR LF, LF or CR and joins them with CR LF after
// each line, as a session does with its Lines.
inline std::string SessionText(std::string_view text) {
  std::string result;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    result.append(text.substr(i, end - i)).append("\r\n");
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    i = end + 1;
  }
  return result;
}

// Removes the white space between tags and at both ends, turning an indented
// XML text into the one-line form the XML writer produces. Attribute values
// never hold a raw '<', '>' or line end, so only layout is removed.
inline std::string CompactXML(std::string_view text) {
  std::string result;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '<') {
      size_t end = text.find('>', i);
      if (end == std::string_view::npos) end = text.size() - 1;
      result.append(text.substr(i, end - i + 1));
      i = end + 1;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else {
      result += c;  // stray content is kept, so that a comparison shows it
      ++i;
    }
  }
  return result;
}

// The layout .il files are stored in: one tag per line, indented by two spaces per level,
// a line end after each. IndentXML(CompactXML(t)) == t for every stored file.
inline std::string IndentXML(std::string_view compact) {
  std::string result;
  int depth = 0;
  size_t i = 0;
  while (i < compact.size()) {
    size_t end = compact.find('>', i);
    if (end == std::string_view::npos) end = compact.size() - 1;
    const std::string_view tag = compact.substr(i, end - i + 1);
    const bool closing = tag.starts_with("</");
    const bool opening = !closing && !tag.ends_with("/>") && !tag.starts_with("<?");
    if (closing) --depth;
    result.append(2 * std::max(depth, 0), ' ').append(tag).append("\n");
    if (opening) ++depth;
    i = end + 1;
  }
  return result;
}

// The session's error fields in the form of an .err file.
inline std::string FormatParseError(std::string_view errorPos, std::string_view errorMsg) {
  if (errorPos.empty() && errorMsg.empty()) return "";
  return std::string(errorPos) + ": " + std::string(errorMsg);
}

inline std::string GoldenLanguageName(std::string_view stem) {
  if (stem == "pascalscript") return "PascalScript";
  if (stem == "cppscript") return "C++Script";
  if (stem == "jscript") return "JScript";
  if (stem == "basicscript") return "BasicScript";
  return "";
}

inline std::string TrimLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// All cases, sorted by name. A case without exactly one expectation file gets
// an empty language, which a runner reports as a broken fixture.
inline std::vector<GoldenCase> LoadGoldenCases(const std::filesystem::path& goldenDir) {
  namespace fs = std::filesystem;
  std::vector<GoldenCase> cases;
  for (const fs::directory_entry& dir : fs::directory_iterator(goldenDir)) {
    if (!dir.is_directory()) continue;
    const std::string stem = dir.path().filename().string();
    for (const fs::directory_entry& file : fs::directory_iterator(dir.path())) {
      if (file.path().extension() != ".src") continue;
      GoldenCase c;
      c.name = stem + "/" + file.path().stem().string();
      c.language = GoldenLanguageName(stem);
      c.sourceFile = file.path();
      c.source = SessionText(ReadWholeFile(file.path()));
      fs::path il = file.path(), err = file.path();
      il.replace_extension(".il");
      err.replace_extension(".err");
      const bool hasIL = fs::exists(il), hasErr = fs::exists(err);
      if (hasIL == hasErr) c.language.clear();
      c.parses = hasIL;
      if (hasIL) c.expectedIL = CompactXML(ReadWholeFile(il));
      if (hasErr) c.expectedError = TrimLineEnd(ReadWholeFile(err));
      cases.push_back(std::move(c));
    }
  }
  std::sort(cases.begin(), cases.end(),
            [](const GoldenCase& a, const GoldenCase& b) { return a.name < b.name; });
  return cases;
}

}  // namespace qor::test
