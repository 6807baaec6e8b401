#pragma once
// The run command of qorscript:
//
//   qorscript [--lang NAME] [--print VAR]... [--timeout SECONDS] [--max-steps N]
//             [--max-memory MB] FILE
//
// runs FILE (or standard input for "-", which needs --lang) through the runner's sequence,
// within the limits given (none by default; a time or step limit that is reached is a
// run-time error, "Script stopped: ...").
// ShowMessage writes its text and a newline to standard output. After the run, and also after
// a compile error, each --print VAR writes "VAR = VALUE" in the order given. Exit status: 0
// after a run; 1 after a compile error (FILE:LINE:COL: MESSAGE on standard error, the unit in
// place of FILE when the error lies in one); 2 after a run-time error the script did not catch
// (FILE: runtime error: MESSAGE, no --print lines); 64 for a usage error; 66 for an unreadable
// FILE.

#include <string_view>
#include <vector>

namespace qor::tools {

int RunCommand(const std::vector<std::string_view>& args);

}  // namespace qor::tools
