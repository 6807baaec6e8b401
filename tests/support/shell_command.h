#pragma once
// Runs a command line through the system's command interpreter, for the tests of the
// command-line programs.

#include <string>

namespace qor::test {

struct ShellOutcome {
  int status = -1;  // the exit status; -1 when the command did not start or exit normally
  std::string out;  // what it wrote to standard output
};

// The text quoted as one word for the command interpreter.
std::string ShellQuote(const std::string& text);

// Runs the command line and waits for it to end.
ShellOutcome RunShellCommand(std::string command);

}  // namespace qor::test
