// qorscript: the script engine on the command line.
//
//   qorscript --il [--lang NAME] FILE      (FILE "-": standard input, --lang required)
//   qorscript [--lang NAME] [--print VAR]... [limits] FILE  (runs the script: qorscript_run.h)
//
// prints the IL document the parser builds for FILE. The language is NAME, or else follows
// the extension (.pas PascalScript, .cpp C++Script, .js JScript, .vb BasicScript). Units
// named in uses clauses are read from the script's folder, or else as named. A syntax error
// prints FILE:LINE:COL: MESSAGE on standard error (FILE being the unit when the error lies
// in one) and exits with 1; a usage error exits with 64, an unreadable FILE with 66.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frontend/builtin_languages.h"
#include "engine/frontend/il_parser.h"
#include "engine/runtime/script.h"
#include "tools/qorscript_input.h"
#include "tools/qorscript_run.h"
#include "platform/exceptions.h"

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

int PrintIL(const Options& options, const std::string& language) {
  std::string source;
  if (!tools::ReadScript(options.file, source)) return kExitNoInput;
  TfsScript session;
  session.Lines.SetText(source);
  tools::ReadUnitsBeside(session, options.file);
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
  std::string language;
  if (!tools::ChooseLanguage(options.language, options.file, language, problem))
    return UsageError(problem);
  return PrintIL(options, language);
}
