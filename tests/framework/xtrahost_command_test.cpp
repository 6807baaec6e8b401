// The xtrahost command, run as a separate process on the test Xtra.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/framework/xtra_fixture.h"
#include "tests/support/shell_command.h"

namespace qor::test {
namespace {

using Result = ShellOutcome;

// Runs xtrahost with the arguments (a command-line text), standard error merged into the
// output.
Result Xtrahost(const std::string& arguments) {
  // Only the program's path is quoted here; callers must quote the paths they put into the
  // arguments.
  return RunShellCommand(ShellQuote(QOR_XTRAHOST) + " " + arguments + " 2>&1");
}

// Gives each test its own copy of the library and removes it afterwards, together with the text
// files the test made.
class Command : public ::testing::Test {
protected:
  void SetUp() override { library = FreshModuleCopy(); }
  void TearDown() override {
    // The error code overload keeps a file that cannot be deleted from throwing out of the
    // teardown.
    std::error_code ignored;
    std::filesystem::remove(library, ignored);
    for (const std::string& f : files) std::filesystem::remove(f, ignored);
  }
  // Names are the library's path with a running number, such as ".0.txt", so they are unique
  // within a test. Binary mode keeps line ends as given, and the temporary stream closes at the
  // end of its statement, so the text is on disk before the command reads it.
  std::string File(const std::string& text) {
    std::string path = library + "." + std::to_string(files.size()) + ".txt";
    std::ofstream(path, std::ios::binary) << text;
    files.push_back(path);
    return path;
  }
  Result Call(const std::string& method, const std::string& text) {
    return Xtrahost("--library " + ShellQuote(library) + " call " + method + " " +
                    ShellQuote(File(text)) + " result");
  }

  std::string library;
  std::vector<std::string> files;
};

// The start of the output is compared exactly, including the order of the entries. Later parts are
// only searched for, so methods can be added to the middle of the message table without changing
// this test.
TEST_F(Command, RegisterPrintsEveryEntryWithItsKeys) {
  Result run = Xtrahost("--library " + ShellQuote(library) + " register");
  EXPECT_EQ(run.status, 0) << run.out;
  std::string expectedStart =
      "entry class {6A1C0F10-3B2D-4E5F-9A01-0C0FFEE00003} interface {AC3E7803-0002-8FE5-0000-080007160DC3}\n"
      "entry class {6A1C0F10-3B2D-4E5F-9A01-0C0FFEE00001} interface {AC401FB6-0001-F9B0-0000-0800072C6326}\n"
      "  msgTable (string):\n"
      "    xtra testXtra\n"
      "    new object me\n"
      "    forget object me\n";
  EXPECT_EQ(run.out.substr(0, expectedStart.size()), expectedStart);
  EXPECT_NE(run.out.find("    leak object me\n  safeForShockwave (boolean): 0xFF\n"), std::string::npos);
  // The third class has an empty message table, which is printed as "" on the key's own line
  // instead of as an indented block.
  EXPECT_NE(run.out.find("entry class {6A1C0F10-3B2D-4E5F-9A01-0C0FFEE00002} interface "
                         "{AC401FB6-0001-F9B0-0000-0800072C6326}\n  msgTable (string): \"\"\n"),
            std::string::npos)
      << run.out;
}

TEST_F(Command, RegisterUnderAuthorware) {
  Result run = Xtrahost("--library " + ShellQuote(library) + " --product Authorware register");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("propName object me, any plist, integer index"), std::string::npos) << run.out;
}

// The text argument reaches the method as a string read from a file. Method names ignore case, as
// ECHO shows. A method without a result prints <Void>, and so does "fail", still with exit status
// 0; a code error is printed before the result line.
TEST_F(Command, CallPrintsTheResultAsLingoShowsIt) {
  struct Case {
    const char* method;
    const char* text;
    const char* output;
  } cases[] = {
      {"echo", "abc", "-- \"abc\"\n"},
      {"ECHO", "", "-- \"\"\n"},
      {"make", "float", "-- -2.75\n"},
      {"make", "true", "-- 1\n"},
      {"make", "nothing", "-- <Void>\n"},
      {"fail", "x", "-- <Void>\n"},
      {"codeError", "Unknown identifier", "CodeError(3, 5, \"Unknown identifier\")\n-- <Void>\n"},
  };
  for (const Case& c : cases) {
    Result run = Call(c.method, c.text);
    EXPECT_EQ(run.status, 0) << c.method << ": " << run.out;
    EXPECT_EQ(run.out, c.output) << c.method;
  }
}

// Exit status 3 marks a call that ran but left host values held; the value and its remaining
// references are named in the output.
TEST_F(Command, CallReportsHostValuesTheXtraKeeps) {
  Result run = Call("leak", "");
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.out.find("host value still held: value #"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("integer 99 (1 reference)"), std::string::npos) << run.out;
}

// Status 1 stands for a wrong command line: no arguments, no library, or an unknown option. Status
// 2 stands for a well-formed command that cannot be carried out, because the library, the method
// or the text file does not exist.
TEST_F(Command, UsageAndLoadingErrors) {
  EXPECT_EQ(Xtrahost("").status, 1);
  EXPECT_EQ(Xtrahost("call echo").status, 1);
  EXPECT_EQ(Xtrahost("--colour red register").status, 1);
  Result missing = Xtrahost("--library " + ShellQuote(library + ".absent") + " register");
  EXPECT_EQ(missing.status, 2);
  Result noMethod = Call("noSuchMethod", "");
  EXPECT_EQ(noMethod.status, 2);
  EXPECT_NE(noMethod.out.find("no method noSuchMethod"), std::string::npos) << noMethod.out;
  Result noFile = Xtrahost("--library " + ShellQuote(library) + " call echo " +
                           ShellQuote(library + ".none") + " r");
  EXPECT_EQ(noFile.status, 2);
}

} // namespace
} // namespace qor::test
