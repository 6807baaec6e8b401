// qorscript: the script engine on the command line (qorscript --help lists the options).
//
//   qorscript [--lang NAME] [--print VAR]... [LIMIT]... FILE | -e CODE   (runs the script: qorscript_run.h)
//   qorscript --il [--lang NAME] FILE                                    (FILE "-": standard input)
//
// --il prints the IL document the parser builds for FILE. The language is NAME (a full or a
// short name), or else follows the extension (.pas PascalScript, .cpp C++Script, .js JScript,
// .vb BasicScript); -e code is PascalScript without --lang. Units named in uses clauses are
// read from the script's folder, or else as named. A syntax error prints FILE:LINE:COL:
// MESSAGE on standard error (FILE being the unit when the error lies in one) and exits with
// 1; a usage error exits with 64, an unreadable FILE with 66.

#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/frontend/il_parser.h"
#include "engine/runtime/script.h"
#include "platform/exceptions.h"
#include "tools/qorscript_heap.h"
#include "tools/qorscript_input.h"
#include "tools/qorscript_options.h"
#include "tools/qorscript_run.h"

#ifndef QOR_VERSION
#define QOR_VERSION "unknown"
#endif

namespace {

using namespace qor;

constexpr int kExitSyntaxError = 1;
constexpr int kExitUsage = 64;
constexpr int kExitNoInput = 66;

int UsageError(std::string_view problem) {
  std::cerr << "qorscript: " << problem << "\n" << tools::UsageText();
  return kExitUsage;
}

int PrintIL(const tools::Options& options, const std::string& language, const std::string& source) {
  const std::string name = tools::ScriptName(options);
  TfsScript session;
  session.Lines.SetText(source);
  tools::ReadUnitsBeside(session, options.inlineCode ? "-" : options.file);
  TfsILParser parser(&session);
  try {
    parser.LoadLanguage(language);
    if (!parser.ParseToIL(session.LinesText())) {
      const std::string& where = session.ErrorUnit.empty() ? name : session.ErrorUnit;
      if (session.ErrorMsg.empty()) {
        std::cerr << where << ": no IL document was built\n";
      } else {
        std::cerr << where << ":" << session.ErrorPos << ": " << session.ErrorMsg << "\n";
      }
      return kExitSyntaxError;
    }
  } catch (const Exception& e) {
    std::cerr << name << ": " << e.Message() << "\n";
    return kExitSyntaxError;
  }
  std::cout << parser.ILDocument.SaveToText() << "\n";
  return 0;
}

// The script's text: the -e code, standard input or the file.
bool ReadSource(const tools::Options& options, std::string& source) {
  if (options.inlineCode) {
    source = options.code;
    return true;
  }
  return tools::ReadScript(options.file, source);
}

}  // namespace

int main(int argc, char** argv) {
  tools::PrepareHeap();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  tools::Options options;
  std::string problem;
  if (!tools::ParseOptions(args, options, problem)) return UsageError(problem);
  if (options.help) {
    std::cout << tools::HelpText();
    return 0;
  }
  if (options.version) {
    std::cout << "qorscript " << QOR_VERSION << "\n";
    return 0;
  }
  if (options.file == "-" && options.language.empty())
    return UsageError("--lang is required when the script comes from standard input");
  const std::string given =
      options.language.empty() && options.inlineCode ? "PascalScript" : options.language;
  std::string language;
  if (!tools::ChooseLanguage(given, options.file, language, problem)) return UsageError(problem);
  std::string source;
  if (!ReadSource(options, source)) return kExitNoInput;
  if (options.il) return PrintIL(options, language, source);
  return tools::RunCommand(options, language, std::move(source));
}
