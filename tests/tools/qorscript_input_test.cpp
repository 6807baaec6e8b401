// A script file that cannot be read: both commands report the system's reason and exit 66.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "tests/tools/qorscript_process.h"

namespace {

using Result = qor::test::QorscriptOutcome;

std::filesystem::path TempPath(const std::string& stem) {
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(stamp));
}

Result RunQorscript(const std::vector<std::string>& args, const std::string& launcher = "") {
  return qor::test::RunQorscript(args, "", TempPath("qorscript_input_test_stderr") += ".txt",
                                 launcher);
}

void ExpectUnreadable(const std::string& file, const std::string& reason,
                      const std::string& launcher = "") {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{file}, std::vector<std::string>{"--il", file}}) {
    const Result r = RunQorscript(args, launcher);
    SCOPED_TRACE(args.front() + " " + file);
    EXPECT_EQ(r.status, 66);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "qorscript: " + file + ": " + reason + "\n");
  }
}

TEST(QorscriptInput, AFolderOrAMissingFileIsACleanErrorWithTheSystemsReason) {
  const std::filesystem::path folder = TempPath("qorscript_input_folder") += ".pas";
  std::filesystem::create_directory(folder);
  ExpectUnreadable(folder.string(), "Is a directory");
  ExpectUnreadable((folder / "missing.pas").string(), "No such file or directory");
  std::filesystem::remove_all(folder);
}

#if !defined(_WIN32)
// Permission bits do not stop root from reading: then the command runs as nobody, when the
// system has setpriv and nobody may run it.
TEST(QorscriptInput, AFileWithoutReadPermissionIsACleanError) {
  std::string launcher;
  if (geteuid() == 0) {
    if (!std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "root, and no setpriv";
    launcher = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups";
    if (RunQorscript({"--version"}, launcher).status != 0) GTEST_SKIP() << "nobody cannot run it";
  }
  const std::filesystem::path file = TempPath("qorscript_input_locked") += ".pas";
  { std::ofstream(file) << "begin end.\n"; }
  std::filesystem::permissions(file, std::filesystem::perms::none);
  ExpectUnreadable(file.string(), "Permission denied", launcher);
  std::filesystem::remove(file);
}
#endif

}  // namespace
