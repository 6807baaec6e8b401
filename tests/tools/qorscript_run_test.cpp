// The run command of qorscript: variables printed after the run, exit statuses and error
// lines, in the four languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "tests/tools/qorscript_process.h"

namespace {

#if !defined(_WIN32)

using Outcome = qor::test::QorscriptOutcome;

class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qorscript_run_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Runs qorscript with the arguments, optionally feeding a text to standard input.
  Outcome Run(const std::vector<std::string>& args, const std::string& input = "") {
    const std::string inputFile = input.empty() ? "" : Write("stdin.txt", input);
    return qor::test::RunQorscript(args, inputFile, dir_ / "stderr.txt");
  }

  std::filesystem::path dir_;
};

TEST_F(RunCommand, PrintsTheVariablesOfARunInEveryLanguage) {
  struct Case {
    const char* file;
    const char* code;
  };
  const Case cases[] = {
      {"a.pas",
       "var i: Integer; s: String; f: Extended; b: Boolean;\n"
       "begin i := 42; s := 'abc'; f := 3.5; b := True end."},
      {"a.cpp", "int i; string s; float f; bool b; { i = 42; s = \"abc\"; f = 3.5; b = true; }"},
      {"a.js", "i = 42; s = \"abc\"; f = 3.5; b = true;"},
      {"a.vb", "i = 42\ns = \"abc\"\nf = 3.5\nb = True\n"},
  };
  for (const Case& c : cases) {
    Outcome outcome = Run({"--print", "i", "--print", "s", "--print", "f", "--print", "b",
                           "--print", "nothing", Write(c.file, c.code)});
    EXPECT_EQ(outcome.status, 0) << c.file << outcome.err;
    EXPECT_EQ(outcome.out, "i = 42\ns = \"abc\"\nf = 3.5\nb = 1\nnothing = \"\"\n") << c.file;
    EXPECT_EQ(outcome.err, "") << c.file;
  }
}

TEST_F(RunCommand, ValueForms) {
  Outcome outcome = Run({"--print", "f", "--print", "a", "--print", "big", "--print", "True",
                         Write("v.pas",
                               "var f: Extended; a: array[2] of Integer; big: Variant;\n"
                               "begin f := 6 / 3; big := 0.1 end.")});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "f = 2.0\na = <void>\nbig = 0.1\nTrue = 1\n");
}

TEST_F(RunCommand, CompileErrorReportsPositionAndStillPrints) {
  Outcome outcome = Run({"--print", "x", Write("e.pas", "var x: Integer;\nbegin\n  x := ;\nend.")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "x = \"\"\n");  // nothing was built
  EXPECT_NE(outcome.err.find("e.pas:3:8: Expression expected\n"), std::string::npos) << outcome.err;
}

TEST_F(RunCommand, BuildErrorOfAUnitNamesTheUnit) {
  Write("u.pas", "procedure P; begin y := 1 end; begin end.");
  Outcome outcome = Run({Write("m.pas", "uses 'u.pas'; begin P end.")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "u.pas:1:21: Undeclared identifier: 'y'\n");
}

TEST_F(RunCommand, RuntimeErrorPrintsNoVariables) {
  const std::string file = Write("r.js", "x = 1; y = x % 0;");
  Outcome outcome = Run({"--print", "x", file});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, file + ": runtime error: Division by zero\n");
}

TEST_F(RunCommand, FailingReadAfterTheRunLeavesNoHalfLine) {
  // A 64-bit value has no Lingo form; the lines before it stay, its own is not begun.
  Outcome big = Run({"--print", "a", "--print", "b", "--print", "c",
                     Write("b.pas", "var a, b, c: Variant;\n"
                                    "begin a := 1; b := StrToInt64('9999999999'); c := 3 end.")});
  EXPECT_EQ(big.status, 2);
  EXPECT_EQ(big.out, "a = 1\n");
  EXPECT_NE(big.err.find("runtime error: "), std::string::npos) << big.err;
  // After a compile error the status stays that of the compile error.
  // F's body failed to build, so reading F cannot run it.
  Outcome compile = Run({"--print", "F",
                         Write("c.pas", "function F: Integer; begin Result := y end; begin end.")});
  EXPECT_EQ(compile.status, 1) << compile.err;
  EXPECT_EQ(compile.out, "");
  EXPECT_NE(compile.err.find("runtime error: "), std::string::npos) << compile.err;
  EXPECT_NE(compile.err.find("Undeclared identifier: 'y'"), std::string::npos) << compile.err;
}

TEST_F(RunCommand, StandardInputNeedsALanguage) {
  Outcome ok = Run({"--lang", "BasicScript", "--print", "x", "-"}, "x = 6 * 7\n");
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, "x = 42\n");
  EXPECT_EQ(Run({"-"}, "x = 1\n").status, 64);
}

TEST_F(RunCommand, UsageErrors) {
  const std::string file = Write("a.pas", "begin end.");
  EXPECT_EQ(Run({}).status, 64);
  EXPECT_EQ(Run({"--print"}).status, 64);
  EXPECT_EQ(Run({"--bogus", file}).status, 64);
  EXPECT_EQ(Run({"--lang", "Cobol", file}).status, 64);
  EXPECT_EQ(Run({Write("a.txt", "x")}).status, 64);
  EXPECT_EQ(Run({file, file}).status, 64);
}

TEST_F(RunCommand, LimitsStopEndlessLoopsWithStatusTwo) {
  const struct {
    const char* file;
    const char* code;
  } loops[] = {
      {"l.pas", "begin while True do ; end."},
      {"l.cpp", "{ while (1) ; }"},
      {"l.js", "while (true) { }"},
      {"l.vb", "Do\nLoop While True\n"},
  };
  const struct {
    std::vector<std::string> options;
    const char* message;
  } limits[] = {
      {{"--max-steps", "100000"}, "Script stopped: step limit of 100000 steps reached"},
      {{"--timeout", "0.05"}, "Script stopped: time limit of 0.05 s reached"},
      {{"--timeout", "2", "--max-steps", "5000", "--max-memory", "64"},
       "Script stopped: step limit of 5000 steps reached"},
  };
  for (const auto& loop : loops) {
    const std::string file = Write(loop.file, loop.code);
    for (const auto& limit : limits) {
      std::vector<std::string> args = limit.options;
      args.insert(args.end(), {"--print", "x", file});
      const Outcome outcome = Run(args);
      EXPECT_EQ(outcome.status, 2) << loop.file;
      EXPECT_EQ(outcome.out, "") << loop.file;
      EXPECT_EQ(outcome.err, file + ": runtime error: " + limit.message + "\n");
    }
  }
}

TEST_F(RunCommand, AScriptCatchesTheMemoryLimit) {
  const std::string file =
      Write("m.pas",
            "var s, caught: String;\n"
            "begin s := 'x'; try while True do s := s + s; except caught := ExceptionClassName; end; end.");
  const Outcome outcome = Run({"--max-memory", "4", "--print", "caught", file});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "caught = \"EOutOfMemory\"\n");
}

TEST_F(RunCommand, LimitsNeedPositiveNumbers) {
  const std::string file = Write("a.pas", "begin end.");
  for (const char* option : {"--timeout", "--max-steps", "--max-memory"}) {
    for (const char* value : {"0", "-1", "x", "1.5.2"}) {
      const Outcome outcome = Run({option, value, file});
      EXPECT_EQ(outcome.status, 64) << option << " " << value;
      EXPECT_NE(outcome.err.find(std::string(option) + " needs a positive number"),
                std::string::npos)
          << outcome.err;
    }
    EXPECT_EQ(Run({file, option}).status, 64) << option;
  }
  EXPECT_EQ(Run({"--timeout", "0.5", "--max-steps", "10", "--max-memory", "1.5", file}).status, 0);
}

#endif

}  // namespace
