// The public interface on its own: only qorscript/qorscript.h is included.
#include <gtest/gtest.h>
#include <qorscript/qorscript.h>

#include <map>
#include <string>

namespace {

using qorscript::Args;
using qorscript::CompileError;
using qorscript::Language;
using qorscript::RuntimeError;
using qorscript::Session;
using qorscript::Value;

// Joins unit, line and column with colons so that one string comparison checks all three. Code
// passed straight to compile() has an empty unit name here, so its positions start with a colon,
// as in ":4:3".
std::string Where(const qorscript::Error& e) {
  return e.position().unit + ":" + std::to_string(e.position().line) + ":" +
         std::to_string(e.position().column);
}

TEST(Session, EveryLanguageRunsWithAHostFunctionAndVariable) {
  struct Case {
    Language language;
    const char* code;
  } cases[] = {
      {Language::PascalScript, "var r: Integer; begin r := Twice(Base) + 1 end."},
      {Language::CppScript, "int r; { r = Twice(Base) + 1; }"},
      {Language::JScript, "var r = Twice(Base) + 1;"},
      {Language::BasicScript, "Dim r\nr = Twice(Base) + 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qorscript::LanguageName(c.language));
    Session session(c.language);
    EXPECT_EQ(session.language(), c.language);
    // The declaration keeps its Pascal form whichever language the session runs.
    session.function("function Twice(x: Integer): Integer",
                     [](const Args& args) { return args[0].asInteger() * 2; });
    session.set("Base", 20);
    session.compile(c.code);
    session.run();
    // Base is 20, so Twice gives 40 and adding 1 makes 41 in all four languages.
    EXPECT_EQ(session.get("r").asInteger(), 41);
  }
}

TEST(Session, ValuesCrossInBothDirections) {
  Session session;
  // See's callable captures this map by reference and fills it during run(), so it must be alive
  // whenever the script calls See.
  std::map<std::string, Value::Kind> seen;
  session.function("procedure See(Name: String; V: Variant)", [&](const Args& args) {
    seen[args[0].asString()] = args[1].kind();
    return Value();
  });
  session.function("function Echo(V: Variant): Variant", [](const Args& args) { return args[0]; });
  // The order of statements matters: e is still unassigned when See('empty', e) runs and only
  // receives the echoed array on the last line.
  session.compile(
      "var a: array[2] of Integer; big: Variant; e: Variant;\n"
      "begin\n"
      "  See('int', 1); See('big', 5000000000); See('float', 1.5); See('text', 'x');\n"
      "  See('bool', True); See('empty', e); See('array', a);\n"
      "  a[1] := 7; e := Echo(a); big := e[1] + Echo(5000000000)\n"
      "end.");
  session.run();
  // Comparing whole maps also catches a missing or extra call. 5000000000 does not fit 32 bits yet
  // still counts as Integer, and an array has no kind of its own, so it arrives as Other.
  EXPECT_EQ(seen, (std::map<std::string, Value::Kind>{{"int", Value::Kind::Integer},
                                                      {"big", Value::Kind::Integer},
                                                      {"float", Value::Kind::Float},
                                                      {"text", Value::Kind::String},
                                                      {"bool", Value::Kind::Boolean},
                                                      {"empty", Value::Kind::Empty},
                                                      {"array", Value::Kind::Other}}));
  // An array handed back to the script is the script's array again.
  EXPECT_EQ(session.get("big").asInteger(), 5000000007);
  // Reading a name that nobody declared gives an empty value instead of throwing.
  EXPECT_EQ(session.get("nothing").kind(), Value::Kind::Empty);
  EXPECT_EQ(Value("12").asInteger(), 12);
  // True converts to -1, not 1.
  EXPECT_EQ(Value(true).asInteger(), -1);
  EXPECT_EQ(Value(int64_t{5000000000}).asString(), "5000000000");
  EXPECT_THROW(Value("twelve").asInteger(), std::invalid_argument);
}

// The same host error is met twice: the script's own except block handles Check(-1), while
// Check(-2) stands outside any try and leaves run() as a RuntimeError.
TEST(Session, HostErrorsAreScriptExceptions) {
  Session session;
  session.function("function Check(n: Integer): Integer", [](const Args& args) -> Value {
    if (args[0].asInteger() < 0) throw qorscript::HostError("negative: " + args[0].asString());
    return args[0];
  });
  session.compile(
      "var caught: String;\n"
      "begin\n"
      "  try Check(-1) except caught := ExceptionClassName + ' ' + ExceptionMessage end;\n"
      "  Check(-2)\n"
      "end.");
  try {
    session.run();
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.className(), "Exception");
    EXPECT_EQ(e.message(), "negative: -2");
    // Check(-2) is on the script's fourth line, after two spaces, so the position is that of the
    // call.
    EXPECT_EQ(Where(e), ":4:3");
  }
  // Variables stay readable after a run that failed, with the values they had by then.
  EXPECT_EQ(session.get("caught").asString(), "Exception negative: -1");
}

TEST(Session, CompileErrorsCarryMessageAndPosition) {
  Session session;
  // Supplies the source of u.pas and an empty text for any other name. Only the last case has a
  // uses clause.
  session.setUnitLoader([](const std::string& name) {
    return name == "u.pas" ? "procedure P;\nbegin\n  x := 1\nend;\nbegin end." : "";
  });
  struct Case {
    const char* code;
    const char* message;
    // For an undeclared name the column is the one just after it: y stands in column 3 and the
    // error is expected at 4. The unit's own error counts lines within u.pas.
    const char* where;
  } cases[] = {
      {"begin\n  x := ;\nend.", "Expression expected", ":2:8"},
      {"var x: Integer;\nbegin\n  y := 1\nend.", "Undeclared identifier: 'y'", ":3:4"},
      {"uses 'u.pas';\nbegin P end.", "Undeclared identifier: 'x'", "u.pas:3:4"},
  };
  // One session serves all cases, so a failed compile must not disturb the next one.
  for (const Case& c : cases) {
    try {
      session.compile(c.code);
      ADD_FAILURE() << "compiled: " << c.code;
    } catch (const CompileError& e) {
      EXPECT_EQ(e.className(), "CompileError");
      EXPECT_EQ(e.message(), c.message) << c.code;
      EXPECT_EQ(Where(e), c.where) << c.code;
    }
  }
}

TEST(Session, HostItemsStayAcrossCompilesAndScriptItemsGo) {
  Session session(Language::JScript);
  session.set("Host", 1);
  // mine becomes 1 + 1 = 2 before the script overwrites Host with 5.
  session.compile("var mine = Host + 1; Host = 5;");
  session.run();
  EXPECT_EQ(session.get("mine").asInteger(), 2);
  session.compile("var other = Host;");
  session.run();
  // The second compile keeps Host with the value the first script gave it, not the 1 set by the
  // host.
  EXPECT_EQ(session.get("other").asInteger(), 5);
  EXPECT_TRUE(session.get("mine").isEmpty());
  session.set("other", "set after the compile");
  EXPECT_EQ(session.get("other").asString(), "set after the compile");
}

TEST(Session, RoutinesAreCalledByName) {
  Session session;
  session.function("function Host(a: Integer): Integer", [](const Args& a) { return a[0]; });
  session.compile(
      "var calls: Integer;\n"
      "function Join(a: String; b: String = '!'): String;\n"
      "begin calls := calls + 1; Result := a + b end;\n"
      "procedure Fail; begin calls := 1 div 0 end;\n"
      "begin end.");
  // No run() comes first: compiling is enough for call() to reach a routine.
  EXPECT_EQ(session.call("Join", {"a", "b"}).asString(), "ab");
  EXPECT_EQ(session.call("Join", {"a"}).asString(), "a!");
  EXPECT_EQ(session.call("Host", {9}).asInteger(), 9);
  // Both Join calls added 1 to the same script variable, so its value lasts from one call to the
  // next.
  EXPECT_EQ(session.get("calls").asInteger(), 2);
  // A variable's name is refused like an unknown one, and Join accepts one or two arguments. Fail
  // shows that an error inside the body arrives as the same exception type.
  struct Case {
    const char* name;
    Args args;
    const char* message;
  } cases[] = {
      {"Nope", {}, "Undeclared identifier: 'Nope'"},
      {"calls", {}, "Undeclared identifier: 'calls'"},
      {"Join", {}, "Not enough actual parameters"},
      {"Join", {"a", "b", "c"}, "Too many actual parameters"},
      {"Fail", {}, "Division by zero"},
  };
  for (const Case& c : cases) {
    try {
      session.call(c.name, c.args);
      ADD_FAILURE() << "no error: " << c.name;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.message(), c.message) << c.name;
    }
  }
  // The defaults of a host function's parameters reach its callable.
  session.function("function Greet(Name: String; Times: Integer = 2): String", [](const Args& a) {
    std::string text;
    // The script passes only 'Ada', so a[1] holds the declared default 2 and the greeting is
    // repeated twice.
    for (int i = 0; i < a[1].asInteger(); ++i) text += "Hi " + a[0].asString() + "! ";
    return Value(text);
  });
  session.compile("var g: String; begin g := Greet('Ada') end.");
  session.run();
  EXPECT_EQ(session.get("g").asString(), "Hi Ada! Hi Ada! ");
}

TEST(Session, LimitsAndInterruptStopRunsAndCalls) {
  Session session;
  // Both loops are endless, so only a limit or an interrupt can end them.
  session.compile(
      "procedure Spin; begin while True do ; end;\n"
      "var n: Integer;\nbegin\n  while True do n := n + 1\nend.");
  session.setLimits({.maxSteps = 1000});
  try {
    session.run();
    ADD_FAILURE() << "not stopped";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.className(), "EScriptStopped");
    // Column 17 is the loop's body, n := n + 1, not the while.
    EXPECT_EQ(Where(e), ":4:17");
  }
  // The limit set before run() also applies to call().
  EXPECT_THROW(session.call("Spin"), RuntimeError);
  // Lifts the 1000-step cap before the interrupt is tried. Both stops report EScriptStopped, so a
  // cap left in place could pass for the interrupt.
  session.setLimits({});
  // A host function that interrupts: the run stops at its next check.
  session.function("procedure Stop", [&session](const Args&) {
    session.interrupt();
    return Value();
  });
  session.compile("var n: Integer;\nbegin\n  Stop;\n  while True do n := n + 1\nend.");
  try {
    session.run();
    ADD_FAILURE() << "not interrupted";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.className(), "EScriptStopped");
  }
}

}  // namespace
