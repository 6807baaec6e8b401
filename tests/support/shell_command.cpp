/*
 * Runs a command line through the platform's command interpreter and collects its standard output
 * and exit status. Callers quote single words with ShellQuote, join them, and pass the line to
 * RunShellCommand, which returns once the command has ended.
 */
#include "tests/support/shell_command.h"

#include <cstdio>

#if defined(_WIN32)
#define popen _popen
#define pclose _pclose
#else
#include <sys/wait.h>
#endif

namespace qor::test {

#if defined(_WIN32)
std::string ShellQuote(const std::string& text) { return "\"" + text + "\""; }
#else
std::string ShellQuote(const std::string& text) { return "'" + text + "'"; }
#endif

ShellOutcome RunShellCommand(std::string command) {
#if defined(_WIN32)
  command = "\"" + command + "\"";  // cmd.exe takes off the first and the last quote
#endif
  ShellOutcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, n);
  // The output is read to its end first, so the command cannot block on a full pipe while pclose
  // waits for it.
  const int status = pclose(pipe);
#if defined(_WIN32)
  outcome.status = status;
#else
  // pclose gives a wait status here, not the exit code itself; a command ended by a signal becomes
  // -1.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return outcome;
}

}  // namespace qor::test
