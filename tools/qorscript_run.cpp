#include "tools/qorscript_run.h"

#include <iostream>
#include <string>
#include <utility>

#include "engine/backend/script_runner.h"
#include "engine/frontend/builtin_languages.h"
#include "engine/runtime/script.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "tools/qorscript_input.h"

namespace qor::tools {

namespace {

// FILE:LINE:COL: runtime error: MESSAGE, the unit in place of FILE for a statement in a unit;
// FILE: runtime error: MESSAGE when no statement is known.
void ReportRuntimeError(const std::string& scriptName, const Exception& error) {
  std::cout.flush();
  const TSourcePosition& pos = error.Position();
  if (pos.Known())
    std::cerr << (pos.Unit.empty() ? scriptName : pos.Unit) << ":" << pos.Line << ":" << pos.Column;
  else
    std::cerr << scriptName;
  std::cerr << ": runtime error: " << error.Message() << "\n";
}

constexpr int kExitCompileError = 1;
constexpr int kExitRuntimeError = 2;

// A line is written only once its value has been read, so a failing read leaves no half line;
// the names after it are still printed. False when a read failed.
bool PrintVariables(TfsScript& session, const std::vector<std::string>& names,
                    const std::string& scriptName) {
  bool allRead = true;
  for (const std::string& name : names) {
    try {
      const std::string text = ResultValueText(session.GetVariable(name));
      std::cout << name << " = " << text << "\n";
    } catch (const Exception& e) {
      ReportRuntimeError(scriptName, e);
      allRead = false;
    }
  }
  return allRead;
}

}  // namespace

int RunCommand(const Options& options, const std::string& language, std::string source) {
  const std::string name = ScriptName(options);
  SetMessageBoxSink([](const std::string& text, const std::string&) {
    std::cout << text << "\n";
    std::cout.flush();
  });

  TfsScript session;
  session.Limits = options.limits;
  ReadUnitsBeside(session, options.inlineCode ? "-" : options.file);

  session.Lines.AdoptText(std::move(source));
  TfsRunOutcome outcome;
  try {
    outcome = RunSessionScript(session, language, "");
  } catch (const Exception& e) {
    ReportRuntimeError(name, e);
    return kExitRuntimeError;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << name << ": runtime error: " << e.what() << "\n";
    return kExitRuntimeError;
  }

  const int status = PrintVariables(session, options.prints, name) ? 0 : kExitRuntimeError;
  std::cout.flush();
  // A compile error decides the status even when reading a variable failed after it.
  if (!outcome.Compiled) {
    const std::string& where = outcome.ErrorUnit.empty() ? name : outcome.ErrorUnit;
    std::cerr << where << ":" << outcome.ErrorLine << ":" << outcome.ErrorColumn << ": "
              << outcome.ErrorMsg << "\n";
    return kExitCompileError;
  }
  return status;
}

}  // namespace qor::tools
