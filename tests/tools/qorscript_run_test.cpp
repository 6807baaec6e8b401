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

// Gives each test a folder of its own for its scripts, its standard input and the captured error
// text. The folder goes away with all its content afterwards, so tests need not remove what they
// write.
class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep apart the folders of tests that run side by
    // side.
    dir_ = std::filesystem::temp_directory_path() /
           ("qorscript_run_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Returns the full path, which is also how qorscript names the main file in its error lines.
  // Writing the same name again replaces the earlier text.
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_ / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before qorscript can be started on it.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Runs qorscript with the arguments, optionally feeding a text to standard input.
  Outcome Run(const std::vector<std::string>& args, const std::string& input = "") {
    // An empty text means no redirection at all; a test cannot supply an empty standard input this
    // way.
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
    // Lines follow the order of the --print options. True shows as 1, and a name that the script
    // never uses shows as an empty string, without making the run fail.
    EXPECT_EQ(outcome.out, "i = 42\ns = \"abc\"\nf = 3.5\nb = 1\nnothing = \"\"\n") << c.file;
    EXPECT_EQ(outcome.err, "") << c.file;
  }
}

// A value Lingo would not receive (an array, an integer beyond 32 bits) prints as <void>;
// the run succeeded, so its status stays 0 and the lines after it are printed.
TEST_F(RunCommand, ValueForms) {
  // 6 / 3 gives a floating-point value and so prints as 2.0, not 2. True can be printed although
  // the script does not declare it.
  Outcome outcome = Run({"--print", "f", "--print", "a", "--print", "big", "--print", "wide",
                         "--print", "True",
                         Write("v.pas",
                               "var f: Extended; a: array[2] of Integer; big, wide: Variant;\n"
                               "begin f := 6 / 3; big := 0.1;\n"
                               "  wide := StrToInt64('9999999999') end.")});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "f = 2.0\na = <void>\nbig = 0.1\nwide = <void>\nTrue = 1\n");
  EXPECT_EQ(outcome.err, "");
}

TEST_F(RunCommand, CompileErrorReportsPositionAndStillPrints) {
  // In the third line, x is at column 3 and := at 5, so column 8 is the semicolon found in place
  // of an expression.
  Outcome outcome = Run({"--print", "x", Write("e.pas", "var x: Integer;\nbegin\n  x := ;\nend.")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "x = \"\"\n");  // nothing was built
  EXPECT_NE(outcome.err.find("e.pas:3:8: Expression expected\n"), std::string::npos) << outcome.err;
}

TEST_F(RunCommand, BuildErrorOfAUnitNamesTheUnit) {
  // The unit is found by its bare name, and the error line shows it by that name, without the
  // folder. The identifier y stands at column 20; the reported column 21 is the one right after
  // it.
  Write("u.pas", "procedure P; begin y := 1 end; begin end.");
  Outcome outcome = Run({Write("m.pas", "uses 'u.pas'; begin P end.")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "u.pas:1:21: Undeclared identifier: 'y'\n");
}

TEST_F(RunCommand, RuntimeErrorNamesTheStatementThatRaised) {
  Write("u.pas",
        "procedure Crash;\nvar z: Integer;\nbegin\n  z := 0;\n  z := 1 div z\nend;\nbegin end.");
  // The first statement ends at column 6, so 1:8 is the start of the second one, not the place of
  // the % operator.
  const std::string js = Write("r.js", "x = 1; y = x % 0;");
  const std::string pas =
      Write("m.pas", "uses 'u.pas';\nbegin\n  if True then\n  begin\n    Crash\n  end\nend.");
  const std::string nested = Write("n.pas",
                                   "var i, k: Integer;\nbegin\n  for i := 1 to 3 do\n"
                                   "    if i = 2 then\n      k := 10 div (i - 2);\nend.");
  struct Case {
    std::string file;
    std::string err;
  } cases[] = {
      {js, js + ":1:8: runtime error: Division by zero\n"},
      {pas, "u.pas:5:3: runtime error: Division by zero\n"},  // the statement in the unit
      {nested, nested + ":5:7: runtime error: Division by zero\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run({"--print", "x", c.file});
    // Status 2 stands for a script that was built but failed while running; a script that does not
    // compile gives 1.
    EXPECT_EQ(outcome.status, 2) << c.file;
    EXPECT_EQ(outcome.out, "") << c.file;  // no --print lines after a failed run
    EXPECT_EQ(outcome.err, c.err) << c.file;
  }
}

TEST_F(RunCommand, FailingReadAfterTheRunLeavesNoHalfLine) {
  // After a compile error the status stays that of the compile error.
  // F's body failed to build, so reading F cannot run it; the names after it still print.
  Outcome compile = Run(
      {"--print", "F", "--print", "n",
       Write("c.pas", "var n: Integer; function F: Integer; begin Result := y end; begin end.")});
  EXPECT_EQ(compile.status, 1) << compile.err;
  // Not even the "F = " of the failed read may reach standard output, so the text starts with the
  // line for n.
  EXPECT_EQ(compile.out, "n = 0\n");
  // Standard error holds two messages: the compile error about y and the runtime error from the
  // attempt to read F.
  EXPECT_NE(compile.err.find("runtime error: "), std::string::npos) << compile.err;
  EXPECT_NE(compile.err.find("Undeclared identifier: 'y'"), std::string::npos) << compile.err;
}

TEST_F(RunCommand, InlineCodeRunsInTheGivenLanguageOrPascalScript) {
  // Options may stand before or after the code, their values may follow as the next word or after
  // an equals sign, and language names ignore case. The first row has no --lang and is read as
  // PascalScript.
  struct Case {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"-e", "var x: Integer; begin x := 6 * 7 end.", "--print", "x"}, "x = 42\n"},
      {{"--lang", "js", "-e", "x = \"a\" + \"b\";", "--print", "x"}, "x = \"ab\"\n"},
      {{"--lang=vb", "--print=x", "-e", "x = 2 * 4"}, "x = 8\n"},
      {{"--lang", "CPP", "--print", "x", "-e", "int x; { x = 7 % 4; }"}, "x = 3\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, 0) << c.args[1] << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << c.args[1];
  }
  // Inline code has no path, so "(command line)" takes its place. Column 23 is where the
  // assignment to x starts, after the 15 characters of the declaration, a space, begin and another
  // space.
  const Outcome error = Run({"-e", "var x: Integer; begin x := 1 div 0 end."});
  EXPECT_EQ(error.status, 2);
  EXPECT_EQ(error.err, "(command line):1:23: runtime error: Division by zero\n");
  // The parser meets the word end at column 12, where the expression should start.
  const Outcome syntax = Run({"-e", "begin x := end."});
  EXPECT_EQ(syntax.status, 1);
  EXPECT_EQ(syntax.err, "(command line):1:12: Expression expected\n");
}

TEST_F(RunCommand, ShortLanguageNamesAndValuesAfterEquals) {
  // The ending .txt names no language, so only the --lang option makes this file runnable;
  // UsageErrors runs such a file without it.
  const std::string file = Write("a.txt", "x = 6 * 7;");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--lang", "js", "--print", "x", file},
        {"--lang=JScript", "--print=x", file},
        {"--lang=JS", "--print", "x", file}}) {
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.status, 0) << args[0] << outcome.err;
    EXPECT_EQ(outcome.out, "x = 42\n") << args[0];
  }
}

TEST_F(RunCommand, StandardInputNeedsALanguage) {
  // The argument "-" stands for standard input, which has no file ending to choose a language by.
  Outcome ok = Run({"--lang", "BasicScript", "--print", "x", "-"}, "x = 6 * 7\n");
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, "x = 42\n");
  // The input is there, but without --lang the command refuses it as a usage error.
  EXPECT_EQ(Run({"-"}, "x = 1\n").status, 64);
}

TEST_F(RunCommand, UsageErrors) {
  const std::string file = Write("a.pas", "begin end.");
  // Each row is a complete argument list. Among them are a missing script, options without their
  // value, unknown names, two sources at once, --print together with --il, and a wrong option
  // after --help, which the help request does not excuse.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--print"},
      {"--bogus", file},
      {"--lang", "Cobol", file},
      {"--lang=", file},
      {Write("a.txt", "x")},
      {file, file},
      {"-e"},
      {"-e", "begin end.", file},
      {"--help=yes"},
      {"--il", "--print", "x", file},
      {"--help", "--bogus"},
  };
  for (const auto& args : cases) {
    // The arguments joined in one line tell which row failed.
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.status, 64) << joined;
    EXPECT_EQ(outcome.out, "") << joined;
    EXPECT_NE(outcome.err.find("Try 'qorscript --help'"), std::string::npos) << joined;
  }
}

TEST_F(RunCommand, HelpAndVersion) {
  const Outcome help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  // The pieces are compared with their column spacing, so a new layout of the help table fails
  // here as well as a missing entry.
  for (const char* part :
       {"PascalScript   pas   .pas", "C++Script      cpp   .cpp", "JScript        js    .js",
        "BasicScript    vb    .vb", "-e CODE", "--print VAR", "--lang NAME", "--il", "--version",
        "Exit status:", "  66   "})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  const Outcome version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // A reverse search from position 0 can match only at the very start, so this checks the prefix.
  EXPECT_EQ(version.out.rfind("qorscript ", 0), 0u) << version.out;
  EXPECT_EQ(version.out.find("unknown"), std::string::npos) << version.out;
}

TEST_F(RunCommand, LimitsStopEndlessLoopsWithStatusTwo) {
  // Each pos is the place of the loop's first keyword: in l.pas, begin and a space fill columns 1
  // to 6, which puts while at 7.
  const struct {
    const char* file;
    const char* code;
    const char* pos;  // of the loop
  } loops[] = {
      {"l.pas", "begin while True do ; end.", "1:7"},
      {"l.cpp", "{ while (1) ; }", "1:3"},
      {"l.js", "while (true) { }", "1:1"},
      {"l.vb", "Do\nLoop While True\n", "1:1"},
  };
  // The message repeats the limit that was reached. The last row sets three limits at once, and
  // the 5000 steps run out well before the 2 seconds do.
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
      // The --print option is there to show that a stopped run, like other failed runs, prints no
      // variables.
      args.insert(args.end(), {"--print", "x", file});
      const Outcome outcome = Run(args);
      EXPECT_EQ(outcome.status, 2) << loop.file;
      EXPECT_EQ(outcome.out, "") << loop.file;
      EXPECT_EQ(outcome.err,
                file + ":" + loop.pos + ": runtime error: " + limit.message + "\n");
    }
  }
}

TEST_F(RunCommand, AScriptCatchesTheMemoryLimit) {
  // The string doubles on each round and has 1048576 characters after 20 of them, so the limit is
  // met quickly. It reaches the script as an exception; the handler stores the class name, the run
  // ends normally and the status is 0.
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
    // Zero, a negative number, a word and a number with a tail are all refused with the same
    // message.
    for (const char* value : {"0", "-1", "x", "1.5.2"}) {
      const Outcome outcome = Run({option, value, file});
      EXPECT_EQ(outcome.status, 64) << option << " " << value;
      EXPECT_NE(outcome.err.find(std::string(option) + " needs a positive number"),
                std::string::npos)
          << outcome.err;
    }
    // As the last argument the option has no value left to take, which is a usage error too.
    EXPECT_EQ(Run({file, option}).status, 64) << option;
  }
  // Fractions are accepted for time and memory, and ten steps are enough for an empty script.
  EXPECT_EQ(Run({"--timeout", "0.5", "--max-steps", "10", "--max-memory", "1.5", file}).status, 0);
}

#endif

}  // namespace
