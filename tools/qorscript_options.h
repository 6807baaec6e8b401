#pragma once
// The command line of qorscript: what to do, on which text, in which language.

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/run_budget.h"

namespace qor::tools {

struct Options {
  bool help = false;
  bool version = false;
  bool il = false;  // print the IL document instead of running
  std::string language;
  std::vector<std::string> prints;
  std::string file;  // "-": standard input
  bool inlineCode = false;
  std::string code;  // the text of -e
  TfsRunLimits limits;  // --timeout, --max-steps, --max-memory
};

// False with a problem for arguments that do not form a command. An option's value follows
// it as the next argument or after '=' (--lang=js).
bool ParseOptions(const std::vector<std::string_view>& args, Options& options,
                  std::string& problem);

// The name messages give the script: its file, or "(command line)" for -e.
std::string ScriptName(const Options& options);

// The text of --help.
std::string HelpText();

// The short usage lines printed after a usage error.
std::string_view UsageText();

}  // namespace qor::tools
