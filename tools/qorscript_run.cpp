#include "tools/qorscript_run.h"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/backend/script_runner.h"
#include "engine/frontend/builtin_languages.h"
#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "platform/text_compare.h"
#include "platform/text_file.h"

namespace qor::tools {

namespace {

constexpr int kExitCompileError = 1;
constexpr int kExitRuntimeError = 2;
constexpr int kExitUsage = 64;
constexpr int kExitNoInput = 66;

constexpr std::string_view kUsage =
    "usage: qorscript [--lang NAME] [--print VAR]... FILE\n"
    "usage: qorscript --il [--lang NAME] FILE\n";

struct RunOptions {
  std::string language;
  std::vector<std::string> prints;
  std::string file;
};

int UsageError(std::string_view problem) {
  std::cerr << "qorscript: " << problem << "\n" << kUsage;
  return kExitUsage;
}

bool ParseArguments(const std::vector<std::string_view>& args, RunOptions& options,
                    std::string& problem) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--lang" || arg == "--print") {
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

std::string LanguageOfExtension(const std::string& file) {
  const std::string extension = std::filesystem::path(file).extension().string();
  static constexpr std::pair<std::string_view, std::string_view> kExtensions[] = {
      {".pas", "PascalScript"}, {".cpp", "C++Script"}, {".js", "JScript"}, {".vb", "BasicScript"}};
  for (const auto& [ext, language] : kExtensions)
    if (AnsiSameText(extension, ext)) return std::string(language);
  return {};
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
  std::string language = options.language;
  if (language.empty()) {
    if (fromInput) return UsageError("--lang is required when the script comes from standard input");
    language = LanguageOfExtension(options.file);
    if (language.empty())
      return UsageError("no --lang given and no known extension: " + options.file);
  } else if (!IsRegistered(language)) {
    return UsageError("unknown language " + language);
  }

  std::string source;
  if (fromInput) {
    source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    try {
      source = LoadTextFile(options.file);
    } catch (const Exception& e) {
      std::cerr << "qorscript: " << e.Message() << "\n";
      return kExitNoInput;
    }
  }

  SetMessageBoxSink([](const std::string& text, const std::string&) {
    std::cout << text << "\n";
    std::cout.flush();
  });

  TfsScript session;
  const std::filesystem::path folder =
      fromInput ? std::filesystem::path() : std::filesystem::path(options.file).parent_path();
  session.OnGetUnit = [&folder](TfsScript*, const std::string& unit, std::string& text) {
    text = LoadTextFile(UnitPath(folder, unit));
  };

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
