#pragma once
// Runs the built qorscript command as a process of its own.

#include <filesystem>
#include <string>
#include <vector>

namespace qor::test {

struct QorscriptOutcome {
  int status = -1;  // the exit status; -1 when the command did not exit normally
  std::string out;
  std::string err;
};

// Runs qorscript with the arguments, each quoted, capturing both output streams: standard
// error goes through errFile, removed afterwards. Standard input comes from inputFile when
// one is given. A launcher (a command line such as "setpriv ...") runs the command when one
// is given.
QorscriptOutcome RunQorscript(const std::vector<std::string>& args, const std::string& inputFile,
                              const std::filesystem::path& errFile,
                              const std::string& launcher = "");

}  // namespace qor::test
