#include "engine/backend/script_runner.h"

#include <charconv>

#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"
#include "platform/date_time.h"
#include "platform/exceptions.h"

namespace qor {

TfsRunOutcome RunScript(TfsScript& session, const std::string& language, std::string_view code,
                        const std::string& variableName, const TfsRunReports& reports) {
  session.Lines.SetText(code);
  return RunSessionScript(session, language, variableName, reports);
}

TfsRunOutcome RunSessionScript(TfsScript& session, const std::string& language,
                               const std::string& variableName, const TfsRunReports& reports) {
  TfsRunOutcome outcome;
  session.Clear();
  session.SyntaxType = language;
  session.Parent = GlobalSession();
  outcome.Compiled = session.Compile();
  if (outcome.Compiled) {
    session.Execute();
  } else {
    const TfsSourcePos& pos = session.ErrorAt;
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

namespace {

// Lingo integers have 32 bits: a value beyond them gives no value.
std::string IntegerText(const Variant& value) {
  try {
    return std::to_string(value.AsInteger());
  } catch (const Exception&) {
    return "<void>";
  }
}

}  // namespace

std::string ResultValueText(const Variant& value) {
  auto quoted = [](std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result.push_back('"');
    result.append(text);
    result.push_back('"');
    return result;
  };
  switch (VarClassOf(value.VType())) {
    case VarClass::EmptyOrNull:
      return "\"\"";
    case VarClass::String:
      return quoted(value.StrRef());
    case VarClass::Integer:
      return IntegerText(value);
    case VarClass::Boolean:
      return value.AsBoolean() ? "1" : "0";
    case VarClass::Float: {
      char buffer[64];
      const double d = value.AsDouble();
      auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
      std::string text(buffer, result.ptr);
      if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
      return text;
    }
    case VarClass::Date:
      return quoted(DateTimeToStr(value.AsDouble()));
    case VarClass::Other:
      break;
  }
  return "<void>";
}

}  // namespace qor
