#pragma once
// The run command of qorscript:
//
//   qorscript [--lang NAME] [--print VAR]... FILE | -e CODE
//
// runs the script through the runner's sequence, within the limits given (none by default;
// a time or step limit that is reached is a run-time error, "Script stopped: ..."). ShowMessage writes its text and a newline to
// standard output. After the run, and also after a compile error, each --print VAR writes
// "VAR = VALUE" in the order given; a value the Xtra would not hand to Lingo prints as
// <void>. Exit status: 0 after a run; 1 after a compile error (FILE:LINE:COL: MESSAGE on
// standard error, the unit in place of FILE when the error lies in one); 2 after a run-time
// error the script did not catch (FILE:LINE:COL: runtime error: MESSAGE, no --print lines).

#include <string>

#include "tools/qorscript_options.h"

namespace qor::tools {

int RunCommand(const Options& options, const std::string& language, std::string source);

}  // namespace qor::tools
