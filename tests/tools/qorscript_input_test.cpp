// Reading the script file: one that cannot be read is reported with the system's reason and
// exit 66 by both commands; a byte order mark before the script is skipped.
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

// A script file that starts with a UTF-8 byte order mark runs in every language.
TEST(QorscriptInput, AByteOrderMarkBeforeTheScriptIsSkipped) {
  const struct {
    const char* extension;
    const char* text;
  } cases[] = {
      {".pas", "var x: Integer;\nbegin\n  x := 5;\nend.\n"},
      {".cpp", "int x;\n{\n  x = 5;\n}\n"},
      {".js", "x = 5;\n"},
      {".vb", "x = 5\n"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path file = TempPath("qorscript_input_bom") += c.extension;
    { std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF" << c.text; }
    const Result r = RunQorscript({"--print", "x", file.string()});
    EXPECT_EQ(r.status, 0) << c.extension << ": " << r.err;
    EXPECT_EQ(r.out, "x = 5\n") << c.extension;
    std::filesystem::remove(file);
  }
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
