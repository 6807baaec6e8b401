// Runs the qorscript command on the fixtures in tests/tools/qorscript and checks its output
// streams and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include "tests/tools/qorscript_process.h"

namespace {

using Result = qor::test::QorscriptOutcome;

// The path is passed to qorscript in this form, so tests also use it as the start of the error
// line they expect.
std::string Fixture(const std::string& name) {
  return std::string(QOR_TEST_DATA) + "/qorscript/" + name;
}

// Runs qorscript with the arguments; standard input comes from inputFile when one is given.
Result RunQorscript(const std::vector<std::string>& args, const std::string& inputFile = "") {
  // The process id separates test programs that run side by side. Within one program a single name
  // is enough, since runs follow one another and each removes its file.
  const std::filesystem::path errFile =
      std::filesystem::temp_directory_path() /
      ("qorscript_test_stderr_" + std::to_string(getpid()) + ".txt");
  return qor::test::RunQorscript(args, inputFile, errFile);
}

constexpr const char* kILStart = "<?xml version=\"1.0\"?><program>";

TEST(QorscriptIL, PrintsTheILOfEachLanguage) {
  // The field contains holds a fragment that the output must have somewhere after the common
  // start. The plain.txt rows need --lang, and show that it may stand before or after --il and in
  // either letter case. The last row shows a unit's own program nested inside the uses element.
  struct Case {
    std::vector<std::string> args;
    const char* contains;
  } cases[] = {
      {{"--il", Fixture("hello.pas")}, "<string text=\"' world'\""},
      {{"--il", Fixture("hello.cpp")}, "<type text=\"string\""},
      {{"--il", Fixture("hello.js")}, "<var pos=\"1:5\">"},
      {{"--il", Fixture("hello.vb")}, "<op text=\"strcat\""},
      {{"--lang", "JScript", "--il", Fixture("plain.txt")}, "<assignstmt pos=\"1:1\">"},
      {{"--il", "--lang", "jscript", Fixture("plain.txt")}, "<assignstmt pos=\"1:1\">"},
      {{"--il", Fixture("uses_unit.pas")}, "<uses unit=\"unit_ok.pas\"><program><procedure"},
  };
  for (const Case& c : cases) {
    const Result r = RunQorscript(c.args);
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind(kILStart, 0), 0u) << r.out;
    EXPECT_NE(r.out.find(c.contains), std::string::npos) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);  // the document is one line
  }
}

TEST(QorscriptIL, SyntaxErrorsGoToStandardErrorWithTheirPosition) {
  // The main file is reported under the path from the command line, a broken unit under its bare
  // file name.
  struct Case {
    std::string file;
    std::string err;
  } cases[] = {
      {Fixture("syntax_error.pas"), Fixture("syntax_error.pas") + ":2:8: Expression expected\n"},
      {Fixture("uses_broken_unit.pas"), "unit_broken.pas:3:6: Expression expected\n"},
  };
  for (const Case& c : cases) {
    const Result r = RunQorscript({"--il", c.file});
    EXPECT_EQ(r.status, 1) << c.file;
    // No partial IL may appear on standard output when the compile fails.
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_EQ(r.err, c.err) << c.file;
  }
}

TEST(QorscriptIL, ErrorsRaisedByTheCompileExitWithOne) {
  // The unknown language is named by a directive inside the script, so this is a compile error
  // with a position and status 1. The same name after --lang is a usage error with status 64.
  const Result r = RunQorscript({"--il", Fixture("unknown_directive.pas")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, Fixture("unknown_directive.pas") + ":1:11: Language 'Klingon' not found\n");
}

TEST(QorscriptIL, UsageErrorsExitWith64) {
  // The last row shows that a wrong --lang is refused even though the ending .pas would have named
  // a language.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--il"},
      {"--il", "--lang"},
      {"--il", "--frobnicate", Fixture("hello.pas")},
      {"--il", Fixture("hello.pas"), Fixture("hello.js")},
      {"--il", Fixture("plain.txt")},
      {"--il", "--lang", "Klingon", Fixture("hello.pas")},
  };
  for (const auto& args : cases) {
    const Result r = RunQorscript(args);
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_EQ(r.status, 64) << joined;
    EXPECT_EQ(r.out, "") << joined;
    EXPECT_NE(r.err.find("usage: qorscript --il [--lang NAME] FILE"), std::string::npos) << joined;
  }
}

TEST(QorscriptIL, DashReadsStandardInputInTheGivenLanguage) {
  // The output for the file serves as the expected text: the same script through standard input
  // has to give identical IL.
  const Result fromFile = RunQorscript({"--il", Fixture("hello.pas")});
  const Result fromInput = RunQorscript({"--il", "--lang", "PascalScript", "-"}, Fixture("hello.pas"));
  EXPECT_EQ(fromInput.status, 0) << fromInput.err;
  EXPECT_EQ(fromInput.out, fromFile.out);
  // Without --lang nothing tells the language of standard input, so the command stops with a usage
  // error.
  const Result noLanguage = RunQorscript({"--il", "-"}, Fixture("hello.pas"));
  EXPECT_EQ(noLanguage.status, 64);
}

TEST(QorscriptIL, UnreadableFileExitsWith66) {
  const Result r = RunQorscript({"--il", Fixture("no_such_file.pas")});
  // Status 66 sets a file that cannot be read apart from wrong usage (64) and from a script that
  // does not compile (1).
  EXPECT_EQ(r.status, 66);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("no_such_file.pas"), std::string::npos);
}

}  // namespace
