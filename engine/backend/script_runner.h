#pragma once
// The runner's sequence: compile a text in a session, run it when it compiled, report a
// compile error otherwise, and in both cases read back a named variable.

#include <functional>
#include <string>
#include <string_view>

#include "platform/variant.h"

namespace qor {

class TfsScript;

// How the runner reports a compile error: with its line, column and message, in that order
// (the report to the caller), and by showing the message to the user.
struct TfsRunReports {
  std::function<void(int line, int column, const std::string& message)> ReportCodeError;
  std::function<void(const std::string& message)> ShowError;
};

struct TfsRunOutcome {
  bool Compiled = false;
  int ErrorLine = 0;
  int ErrorColumn = 0;
  std::string ErrorMsg;
  std::string ErrorUnit;
  Variant Result;  // the named variable's value; Null when nothing has that name
};

// Clears the session, sets its language and text, makes the global session its parent,
// compiles, and executes when the compile succeeded, else reports the error. Then reads the
// named variable. Run-time errors the script does not catch leave as exceptions (the variable
// is not read then); every failure of the compile, an unknown language too, is reported.
TfsRunOutcome RunScript(TfsScript& session, const std::string& language, std::string_view code,
                        const std::string& variableName, const TfsRunReports& reports = {});
// The same for the text the session's Lines hold already.
TfsRunOutcome RunSessionScript(TfsScript& session, const std::string& language,
                               const std::string& variableName, const TfsRunReports& reports = {});

// The text form of the value a Lingo caller would receive for a result: a string in double
// quotes (unescaped), an integer in decimal (a Boolean as 1 or 0; "<void>" beyond 32 bits), a float
// as the shortest text that reads back to the same double, with a decimal point or an exponent; a
// date-time as its string; Empty and Null as ""; "<void>" for kinds that give no value (arrays,
// objects, ...).
std::string ResultValueText(const Variant& value);

}  // namespace qor
