#include "tests/tools/qorscript_process.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#if defined(_WIN32)
#define popen _popen
#define pclose _pclose
#else
#include <sys/wait.h>
#endif

namespace qor::test {

namespace {

#if defined(_WIN32)
std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}
#else
std::string Quote(const std::string& s) {
  return "'" + s + "'";
}
#endif

}  // namespace

QorscriptOutcome RunQorscript(const std::vector<std::string>& args, const std::string& inputFile,
                              const std::filesystem::path& errFile) {
  std::string command = Quote(QORSCRIPT_PATH);
  for (const std::string& arg : args) command += " " + Quote(arg);
  if (!inputFile.empty()) command += " <" + Quote(inputFile);
  command += " 2>" + Quote(errFile.string());
#if defined(_WIN32)
  command = Quote(command);  // cmd.exe takes off the first and the last quote
#endif
  QorscriptOutcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, n);
  const int status = pclose(pipe);
#if defined(_WIN32)
  outcome.status = status;
#else
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  std::ifstream err(errFile);  // text mode: Windows' CR LF line ends read as LF
  std::ostringstream text;
  text << err.rdbuf();
  outcome.err = text.str();
  err.close();
  std::error_code ignored;
  std::filesystem::remove(errFile, ignored);
  return outcome;
}

}  // namespace qor::test
