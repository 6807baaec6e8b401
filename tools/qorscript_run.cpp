#include "tools/qorscript_run.h"

#include <iostream>
#include <string>

#include "engine/backend/script_runner.h"
#include "engine/frontend/builtin_languages.h"
#include "engine/runtime/script.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "tools/qorscript_input.h"

namespace qor::tools {

namespace {

constexpr int kExitCompileError = 1;
constexpr int kExitRuntimeError = 2;
constexpr int kExitUsage = 64;
constexpr int kExitNoInput = 66;

constexpr std::string_view kUsage =
    "usage: qorscript [--lang NAME] [--print VAR]... [--timeout SECONDS] [--max-steps N]\n"
    "                 [--max-memory MB] FILE\n"
    "usage: qorscript --il [--lang NAME] FILE\n";

struct RunOptions {
  std::string language;
  std::vector<std::string> prints;
  std::string file;
  TfsRunLimits limits;
};

// A limit option's value into the limits; false with a message for a bad value.
bool ParseLimit(std::string_view option, std::string_view text, TfsRunLimits& limits,
                std::string& problem) {
  const bool valid = option == "--timeout"     ? SetTimeoutText(limits, text)
                     : option == "--max-steps" ? SetMaxStepsText(limits, text)
                                               : SetMaxMemoryText(limits, text);
  if (!valid)
    problem = std::string(option) + " needs a positive number, not '" + std::string(text) + "'";
  return valid;
}

bool IsLimitOption(std::string_view arg) {
  return arg == "--timeout" || arg == "--max-steps" || arg == "--max-memory";
}

int UsageError(std::string_view problem) {
  std::cerr << "qorscript: " << problem << "\n" << kUsage;
  return kExitUsage;
}

bool ParseArguments(const std::vector<std::string_view>& args, RunOptions& options,
                    std::string& problem) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (IsLimitOption(arg)) {
      if (i + 1 == args.size()) {
        problem = std::string(arg) + " needs a value";
        return false;
      }
      if (!ParseLimit(arg, args[i + 1], options.limits, problem)) return false;
      ++i;
    } else if (arg == "--lang" || arg == "--print") {
      if (i + 1 == args.size()) {
        problem = std::string(arg) + " needs a value";
        return false;
      }
      if (arg == "--lang")
        options.language = args[++i];
      else
        options.prints.emplace_back(args[++i]);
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
  if (options.file.empty()) {
    problem = "no file given";
    return false;
  }
  return true;
}

// A line is written only once its value has been read, so a failing read leaves no half line.
void PrintVariables(TfsScript& session, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const std::string text = ResultValueText(session.GetVariable(name));
    std::cout << name << " = " << text << "\n";
  }
}

}  // namespace

int RunCommand(const std::vector<std::string_view>& args) {
  RunOptions options;
  std::string problem;
  if (!ParseArguments(args, options, problem)) return UsageError(problem);
  RegisterBuiltinLanguages();

  const bool fromInput = options.file == "-";
  if (fromInput && options.language.empty())
    return UsageError("--lang is required when the script comes from standard input");
  std::string language;
  if (!ChooseLanguage(options.language, options.file, language, problem))
    return UsageError(problem);

  std::string source;
  if (!ReadScript(options.file, source)) return kExitNoInput;

  SetMessageBoxSink([](const std::string& text, const std::string&) {
    std::cout << text << "\n";
    std::cout.flush();
  });

  TfsScript session;
  session.Limits = options.limits;
  ReadUnitsBeside(session, options.file);

  TfsRunOutcome outcome;
  try {
    outcome = RunScript(session, language, source, "");
  } catch (const Exception& e) {
    std::cout.flush();
    std::cerr << options.file << ": runtime error: " << e.Message() << "\n";
    return kExitRuntimeError;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << options.file << ": runtime error: " << e.what() << "\n";
    return kExitRuntimeError;
  }

  int status = 0;
  try {
    PrintVariables(session, options.prints);
  } catch (const Exception& e) {
    std::cout.flush();
    std::cerr << options.file << ": runtime error: " << e.Message() << "\n";
    status = kExitRuntimeError;
  }
  std::cout.flush();
  // A compile error decides the status even when reading a variable failed after it.
  if (!outcome.Compiled) {
    const std::string& where = outcome.ErrorUnit.empty() ? options.file : outcome.ErrorUnit;
    std::cerr << where << ":" << outcome.ErrorLine << ":" << outcome.ErrorColumn << ": "
              << outcome.ErrorMsg << "\n";
    return kExitCompileError;
  }
  return status;
}

}  // namespace qor::tools
