/*
 * Turns the argument list into an Options value in one pass from left to right. ParseOptions
 * splits each argument into a name and perhaps a value, asks kOptions whether that name takes one,
 * and has Apply store it. CheckCommand runs last, so conflicts are found whatever order the
 * options came in. The first failure stops the pass with a problem text and leaves Options partly
 * filled.
 */
#include "tools/qorscript_options.h"

#include <optional>

namespace qor::tools {

namespace {

constexpr std::string_view kUsage =
    "usage: qorscript [--lang NAME] [--print VAR]... [LIMIT]... FILE\n"
    "usage: qorscript [--lang NAME] [--print VAR]... [LIMIT]... -e CODE\n"
    "usage: qorscript --il [--lang NAME] FILE\n"
    "Try 'qorscript --help' for more.\n";

// The language names, extensions and exit codes here repeat those in the input tables and in main,
// so a change there needs one here too.
constexpr std::string_view kHelp =
    "qorscript: runs a script, or prints the IL document its parser builds.\n"
    "\n"
    "usage: qorscript [OPTION]... FILE      run FILE (\"-\": standard input, needs --lang)\n"
    "       qorscript [OPTION]... -e CODE   run the text CODE\n"
    "       qorscript --il [--lang NAME] FILE\n"
    "\n"
    "Languages: --lang takes the name or the short name; without it the file's extension\n"
    "decides, and -e code is PascalScript.\n"
    "  PascalScript   pas   .pas\n"
    "  C++Script      cpp   .cpp\n"
    "  JScript        js    .js\n"
    "  BasicScript    vb    .vb\n"
    "\n"
    "Options (a value follows as the next argument or after '=': --lang=js):\n"
    "  -e CODE        run CODE instead of a file\n"
    "  --lang NAME    the script's language\n"
    "  --print VAR    after the run, print VAR = VALUE as the Xtra would hand it to Lingo\n"
    "                 (<void> for a value Lingo would not receive); may be repeated\n"
    "  --il           print the IL document of the script instead of running it\n"
    "  --timeout S    stop the run once it has lasted S seconds (fractions allowed)\n"
    "  --max-steps N  stop the run before its step N + 1 (a statement, a loop pass, a call)\n"
    "  --max-memory M let the script's strings, arrays and objects take M megabytes; past\n"
    "                 that they raise EOutOfMemory, which the script can catch\n"
    "                 (a run that a time or step limit stops ends as a run-time error)\n"
    "  --help         print this text\n"
    "  --version      print the version\n"
    "\n"
    "Units named in uses clauses are read from the script's folder, or else as named.\n"
    "\n"
    "Exit status:\n"
    "  0    the script ran\n"
    "  1    compile error: FILE:LINE:COL: MESSAGE\n"
    "  2    run-time error the script did not catch: FILE:LINE:COL: runtime error: MESSAGE\n"
    "  64   wrong usage\n"
    "  66   the script file cannot be read\n"
    "(FILE is the unit's name when the error lies in a unit.)\n";

enum class Takes { Nothing, Value };

struct OptionSpec {
  std::string_view name;
  Takes takes;
};

// Each name here needs a branch in Apply as well: one without it would be accepted and have no
// effect. The match is exact, so a shortened name such as "--lan" is unknown.
constexpr OptionSpec kOptions[] = {
    {"--help", Takes::Nothing}, {"-h", Takes::Nothing},   {"--version", Takes::Nothing},
    {"--il", Takes::Nothing},   {"--lang", Takes::Value}, {"--print", Takes::Value},
    {"-e", Takes::Value},       {"--timeout", Takes::Value}, {"--max-steps", Takes::Value},
    {"--max-memory", Takes::Value},
};

std::optional<OptionSpec> FindOption(std::string_view name) {
  for (const OptionSpec& spec : kOptions)
    if (spec.name == name) return spec;
  return std::nullopt;
}

// Stores an option; false with a problem for a value it cannot take.
bool Apply(std::string_view name, std::string_view value, Options& options,
           std::string& problem) {
  // Only the three limit setters can turn this false; the other branches store what they get, and
  // the language name is checked later by ChooseLanguage.
  bool valid = true;
  if (name == "--timeout") {
    valid = SetTimeoutText(options.limits, value);
  } else if (name == "--max-steps") {
    valid = SetMaxStepsText(options.limits, value);
  } else if (name == "--max-memory") {
    valid = SetMaxMemoryText(options.limits, value);
  } else if (name == "--help" || name == "-h") {
    options.help = true;
  } else if (name == "--version") {
    options.version = true;
  } else if (name == "--il") {
    options.il = true;
  } else if (name == "--lang") {
    // A repeated --lang replaces the earlier one, while each --print adds to the list in the order
    // given.
    options.language = value;
  } else if (name == "--print") {
    options.prints.emplace_back(value);
  } else if (name == "-e") {
    // The flag is kept apart from the text because the code may be empty: -e "" is still a command
    // with inline code.
    options.inlineCode = true;
    options.code = value;
  }
  if (!valid)
    problem = std::string(name) + " needs a positive number, not '" + std::string(value) + "'";
  return valid;
}

// Checks what the options ask for as a whole.
bool CheckCommand(const Options& options, std::string& problem) {
  // Help and version need no script, so they pass before the file checks; a bad argument elsewhere
  // on the line has already failed in ParseOptions.
  if (options.help || options.version) return true;
  if (options.inlineCode && !options.file.empty()) {
    problem = "both -e and a file given";
    return false;
  }
  if (!options.inlineCode && options.file.empty()) {
    problem = "no file given";
    return false;
  }
  if (options.il && !options.prints.empty()) {
    problem = "--print has no use with --il";
    return false;
  }
  return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string_view>& args, Options& options,
                  std::string& problem) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-" is shorter than two characters and so counts as a file, which stands for standard
    // input. Words without a leading dash are files too.
    if (arg.size() < 2 || arg[0] != '-') {
      if (!options.file.empty()) {
        problem = "more than one file given";
        return false;
      }
      options.file = arg;
      continue;
    }
    // Only names with two dashes are split at the first '='. "--lang=js" has it at 6, giving the
    // name "--lang" and, from 7 on, the value "js"; "-e=x" stays whole and is unknown.
    const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    const std::optional<OptionSpec> spec = FindOption(name);
    if (!spec) {
      problem = "unknown option " + std::string(arg);
      return false;
    }
    if (spec->takes == Takes::Nothing) {
      if (equals != std::string_view::npos) {
        problem = std::string(name) + " takes no value";
        return false;
      }
      // The result can be ignored, as the options without a value have no branch in Apply that
      // fails.
      Apply(name, {}, options, problem);
    } else {
      const bool follows = equals == std::string_view::npos;
      // This check must come before the ++i below, which would otherwise read past the last
      // argument.
      if (follows && i + 1 == args.size()) {
        problem = std::string(name) + " needs a value";
        return false;
      }
      // Advancing i consumes the value, so the loop doesn't treat it as an argument of its own. It
      // is taken even when it starts with a dash: "--print --il" prints a variable named "--il".
      const std::string_view value = follows ? args[++i] : arg.substr(equals + 1);
      if (value.empty() && name != "-e") {
        problem = std::string(name) + " needs a value";
        return false;
      }
      if (!Apply(name, value, options, problem)) return false;
    }
  }
  return CheckCommand(options, problem);
}

std::string ScriptName(const Options& options) {
  // Standard input keeps the name "-" in messages.
  return options.inlineCode ? "(command line)" : options.file;
}

std::string HelpText() {
  return std::string(kHelp);
}

std::string_view UsageText() {
  // The view refers to a string literal, so it stays valid for the whole run.
  return kUsage;
}

}  // namespace qor::tools
