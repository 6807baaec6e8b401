#include "engine/backend/script_runner.h"

#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"

namespace qor {

TfsRunOutcome RunScript(TfsScript& session, const std::string& language, std::string_view code,
                        const std::string& variableName, const TfsRunReports& reports) {
  TfsRunOutcome outcome;
  session.Clear();
  session.SyntaxType = language;
  session.Lines.SetText(code);
  session.Parent = GlobalSession();
  outcome.Compiled = session.Compile();
  if (outcome.Compiled) {
    session.Execute();
  } else {
    const TfsErrorPos pos = ParseErrorPos(session.ErrorPos);
    outcome.ErrorLine = pos.Line;
    outcome.ErrorColumn = pos.Column;
    outcome.ErrorMsg = session.ErrorMsg;
    outcome.ErrorUnit = session.ErrorUnit;
    if (reports.ReportCodeError) reports.ReportCodeError(pos.Line, pos.Column, session.ErrorMsg);
    if (reports.ShowError) reports.ShowError(session.ErrorMsg);
  }
  outcome.Result = session.GetVariable(variableName);
  return outcome;
}

}  // namespace qor
