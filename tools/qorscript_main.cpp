// qorscript: the script engine on the command line.
//
//   qorscript --il [--lang NAME] FILE      (FILE "-": standard input, --lang required)
//   qorscript [--lang NAME] [--print VAR]... FILE     (runs the script: qorscript_run.h)
//
// prints the IL document the parser builds for FILE. The language is NAME, or else follows
// the extension (.pas PascalScript, .cpp C++Script, .js JScript, .vb BasicScript). Units
// named in uses clauses are read from the script's folder, or else as named. A syntax error
// prints FILE:LINE:COL: MESSAGE on standard error (FILE being the unit when the error lies
// in one) and exits with 1; a usage error exits with 64, an unreadable FILE with 66.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frontend/builtin_languages.h"
#include "engine/frontend/il_parser.h"
#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"
#include "tools/qorscript_run.h"
#include "platform/exceptions.h"
#include "platform/text_compare.h"
#include "platform/text_file.h"

namespace {

using namespace qor;

constexpr int kExitSyntaxError = 1;
constexpr int kExitUsage = 64;
constexpr int kExitNoInput = 66;

constexpr std::string_view kUsage = "usage: qorscript --il [--lang NAME] FILE\n";

struct Options {
  bool il = false;
  std::string language;
  std::string file;
};

int UsageError(std::string_view problem) {
  std::cerr << "qorscript: " << problem << "\n" << kUsage;
  return kExitUsage;
}

// False with a message for arguments that do not form a command.
bool ParseArguments(const std::vector<std::string_view>& args, Options& options,
                    std::string& problem) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--il") {
      options.il = true;
    } else if (arg == "--lang") {
      if (i + 1 == args.size()) {
        problem = "--lang needs a language name";
        return false;
      }
      options.language = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option " + std::string(arg);
      return false;
    } else if (options.file.empty()) {
      options.file = arg;
    } else {
      problem = "more than one file given";
      return false;
    }
  }
  if (!options.il) {
    problem = "no command given";
    return false;
  }
  if (options.file.empty()) {
    problem = "no file given";
    return false;
  }
  return true;
}

std::string LanguageOfExtension(const std::string& file) {
  const std::string extension = std::filesystem::path(file).extension().string();
  static constexpr std::pair<std::string_view, std::string_view> kExtensions[] = {
      {".pas", "PascalScript"}, {".cpp", "C++Script"}, {".js", "JScript"}, {".vb", "BasicScript"}};
  for (const auto& [ext, language] : kExtensions) {
    if (AnsiSameText(extension, ext)) return std::string(language);
  }
  return {};
}

bool IsRegistered(const std::string& language) {
  for (const std::string& name : RegisteredLanguages()) {
    if (AnsiSameText(name, language)) return true;
  }
  return false;
}

// A relative unit name is looked for next to the script first.
std::string UnitPath(const std::filesystem::path& scriptFolder, const std::string& unit) {
  const std::filesystem::path path(unit);
  if (path.is_relative()) {
    const std::filesystem::path beside = scriptFolder / path;
    std::error_code error;
    if (std::filesystem::is_regular_file(beside, error)) return beside.string();
  }
  return unit;
}

int PrintIL(const Options& options, const std::string& language) {
  std::string source;
  try {
    if (options.file == "-")
      source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    else
      source = LoadTextFile(options.file);
  } catch (const Exception& e) {
    std::cerr << "qorscript: " << e.Message() << "\n";
    return kExitNoInput;
  }
  TfsScript session;
  session.Lines.SetText(source);
  const std::filesystem::path folder = std::filesystem::path(options.file).parent_path();
  session.OnGetUnit = [&folder](TfsScript*, const std::string& unit, std::string& text) {
    text = LoadTextFile(UnitPath(folder, unit));
  };
  TfsILParser parser(&session);
  try {
    parser.LoadLanguage(language);
    if (!parser.ParseToIL(session.LinesText())) {
      const std::string& where = session.ErrorUnit.empty() ? options.file : session.ErrorUnit;
      if (session.ErrorMsg.empty()) {
        std::cerr << where << ": no IL document was built\n";
      } else {
        std::cerr << where << ":" << session.ErrorPos << ": " << session.ErrorMsg << "\n";
      }
      return kExitSyntaxError;
    }
  } catch (const Exception& e) {
    std::cerr << options.file << ": " << e.Message() << "\n";
    return kExitSyntaxError;
  }
  std::cout << parser.ILDocument.SaveToText() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  // Without --il the script is run (tools/qorscript_run.h).
  bool il = false;
  for (std::string_view arg : args) il = il || arg == "--il";
  if (!il) return qor::tools::RunCommand(args);
  Options options;
  std::string problem;
  if (!ParseArguments(args, options, problem)) return UsageError(problem);
  RegisterBuiltinLanguages();
  std::string language = options.language;
  if (language.empty()) {
    language = LanguageOfExtension(options.file);
    if (language.empty()) return UsageError("no --lang given and no known extension: " + options.file);
  } else if (!IsRegistered(language)) {
    return UsageError("unknown language " + language);
  }
  return PrintIL(options, language);
}
