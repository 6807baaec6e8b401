/*
 * Builds a shell command line for qorscript, runs it and gathers the exit status and both output
 * streams. Standard output comes back through the pipe, while standard error goes to a file that
 * is read after the command has ended.
 */
#include "tests/tools/qorscript_process.h"

#include <fstream>
#include <sstream>

#include "tests/support/shell_command.h"

namespace qor::test {

QorscriptOutcome RunQorscript(const std::vector<std::string>& args, const std::string& inputFile,
                              const std::filesystem::path& errFile, const std::string& launcher) {
  // The launcher stays unquoted, so the shell splits it into a program and its arguments.
  std::string command = launcher.empty() ? std::string() : launcher + " ";
  command += ShellQuote(QORSCRIPT_PATH);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  if (!inputFile.empty()) command += " <" + ShellQuote(inputFile);
  command += " 2>" + ShellQuote(errFile.string());
  ShellOutcome run = RunShellCommand(std::move(command));
  QorscriptOutcome outcome;
  outcome.status = run.status;
  outcome.out = std::move(run.out);
  std::ifstream err(errFile);  // text mode: Windows' CR LF line ends read as LF
  std::ostringstream text;
  text << err.rdbuf();
  outcome.err = text.str();
  // Windows does not delete a file that is still open here.
  err.close();
  std::error_code ignored;
  std::filesystem::remove(errFile, ignored);
  return outcome;
}

}  // namespace qor::test
