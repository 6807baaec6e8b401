// A C++ host embedding the script engine: a session with a host function, a constant, a
// variable and an object of a host class; a unit supplied from memory; a statement counter;
// compile errors read from the session and run-time errors caught as exceptions.
//
// Prints what the scripts computed and exits with 1 when a result is not the one expected.

#include <cstdio>
#include <map>
#include <string>

#include "engine/frontend/builtin_languages.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"
#include "platform/class_builder.h"
#include "platform/exceptions.h"

namespace qor::example {

// A host class: scripts reach its published properties by name.
class TThermostat : public TComponent {
  QOR_CLASS(TThermostat, TComponent)
 public:
  explicit TThermostat(TComponent* owner = nullptr) : TComponent(owner) {}

  int32_t Target = 20;
  std::string Room;
  bool Heating = false;
};
QOR_IMPLEMENT_CLASS(TThermostat, .IntegerProp("Target", &TThermostat::Target)
                                     .StringProp("Room", &TThermostat::Room)
                                     .BooleanProp("Heating", &TThermostat::Heating));

int failures = 0;

void Expect(const char* what, const std::string& actual, const std::string& expected) {
  std::printf("%-22s %s\n", what, actual.c_str());
  if (actual != expected) {
    std::printf("  expected %s\n", expected.c_str());
    ++failures;
  }
}

// Registers the host's items into a session. HostMode 1 marks them as the host's: Clear
// keeps them from one compile to the next.
void RegisterHostItems(TfsScript& session, TThermostat& thermostat) {
  session.HostMode = 1;

  session.RegisterFunction(
      "function Greet(Name: String; Times: Integer = 1): String", "ctHost", "Greets someone",
      [](TObject*, const TClassInfo*, Variant& result, TfsMethodHelper* caller,
         const std::string&) {
        std::string text;
        for (int i = 0; i < caller->GetParam(1).AsInteger(); ++i)
          text += "Hello, " + caller->GetParam(0).AsString() + "! ";
        result = Variant(text);
      });
  // A var parameter is written back through the helper.
  session.RegisterFunction(
      "procedure Split(Text: String; var Head, Tail: String)", "ctHost", "",
      [](TObject*, const TClassInfo*, Variant&, TfsMethodHelper* caller, const std::string&) {
        const std::string text = caller->GetParam(0).AsString();
        const size_t blank = text.find(' ');
        caller->SetParam(1, Variant(text.substr(0, blank)));
        caller->SetParam(2, Variant(blank == std::string::npos ? "" : text.substr(blank + 1)));
      });

  session.RegisterConstant("MaxTarget", "Integer", Variant(int32_t{28}));
  session.RegisterVariable("Outside", "Extended", Variant(4.5));

  // The class with its published properties, one method, and an object of it.
  TfsClassVariable* cls = session.RegisterHostClass(TThermostat::StaticClassInfo(), "TComponent");
  auto raise = std::make_unique<TfsMethodHelper>("procedure Raise(By: Integer)", &session);
  raise->ClassRef = TThermostat::StaticClassInfo();
  raise->OnCall = [](TObject* instance, const TClassInfo*, Variant&, TfsMethodHelper* caller,
                     const std::string&) {
    static_cast<TThermostat*>(instance)->Target += caller->GetParam(0).AsInteger();
  };
  cls->AddMember(std::move(raise));
  session.RegisterObject("Hall", &thermostat);

  session.HostMode = 0;
}

// Compiles the session's Lines in its SyntaxType and runs them. False after a compile error
// (reported with its position) or a run-time error.
bool CompileAndRun(TfsScript& session) {
  if (!session.Compile()) {
    const TfsSourcePos& pos = session.ErrorAt;
    std::printf("compile error in %s at line %d, column %d: %s\n",
                session.ErrorUnit.empty() ? "the script" : session.ErrorUnit.c_str(), pos.Line,
                pos.Column, session.ErrorMsg.c_str());
    return false;
  }
  try {
    session.Execute();
  } catch (const Exception& e) {
    std::printf("run-time error %s: %s\n", e.ClassName(), e.Message().c_str());
    return false;
  }
  return true;
}

int Run() {
  RegisterBuiltinLanguages();

  TThermostat thermostat;
  thermostat.Room = "hall";

  TfsScript session;
  session.Parent = GlobalSession();  // the system library, and the type names declarations use
  RegisterHostItems(session, thermostat);

  const std::map<std::string, std::string> units = {
      {"rules.pas",
       "function Clamp(v, lo, hi: Integer): Integer;\n"
       "begin\n"
       "  if v < lo then Result := lo else if v > hi then Result := hi else Result := v\n"
       "end;\n"
       "begin end.\n"}};
  session.OnGetUnit = [&units](TfsScript*, const std::string& unitName, std::string& unitText) {
    const auto unit = units.find(unitName);
    if (unit != units.end()) unitText = unit->second;
  };
  int statements = 0;
  std::string lastPos;
  session.OnRunLine = [&](TfsScript*, const std::string&, const std::string& sourcePos) {
    ++statements;
    lastPos = sourcePos;
  };

  // 1. PascalScript using every host item and the unit.
  session.SyntaxType = "PascalScript";
  session.Lines.SetText(
      "uses 'rules.pas';\n"
      "var greeting, head, tail: String;\n"
      "begin\n"
      "  greeting := Greet(Hall.Room, 2);\n"
      "  Split('warm and dry', head, tail);\n"
      "  Hall.Raise(3);\n"
      "  Hall.Target := Clamp(Hall.Target + Round(Outside) * 2, 16, MaxTarget);\n"
      "  Hall.Heating := Hall.Target > Outside;\n"
      "  Outside := Outside + 1\n"
      "end.\n");
  if (!CompileAndRun(session)) return 1;
  Expect("greeting", session.GetVariable("greeting").AsString(), "Hello, hall! Hello, hall! ");
  Expect("head / tail",
         session.GetVariable("head").AsString() + " / " + session.GetVariable("tail").AsString(),
         "warm / and dry");
  Expect("Hall.Target", std::to_string(thermostat.Target), "28");  // 20 + 3 + 8, clamped
  Expect("Hall.Heating", thermostat.Heating ? "true" : "false", "true");
  // Numbers convert to text in the user's locale; compare the number itself.
  Expect("Outside", session.GetVariable("Outside").AsDouble() == 5.5 ? "5.5" : "changed", "5.5");
  Expect("statements run", std::to_string(statements), "9");  // 6 here, 3 in Clamp
  Expect("last statement at", lastPos, "9:3");

  // 2. The same session, another language: Clear drops the script's items, the host's stay.
  session.Clear();
  session.SyntaxType = "JScript";
  session.Lines.SetText("var total = 0;\nfor (var i = 1; i <= 4; i++) total += i * MaxTarget;\n");
  if (!CompileAndRun(session)) return 1;
  Expect("total", session.GetVariable("total").AsString(), "280");
  Expect("greeting after Clear", session.GetVariable("greeting").IsNull() ? "Null" : "kept",
         "Null");

  // 3. A compile error: message and position come from the session.
  session.Clear();
  session.SyntaxType = "BasicScript";
  session.Lines.SetText("x = 1\nIf x = 1 Then\n  y = \nEnd If\n");
  Expect("compiles", CompileAndRun(session) ? "yes" : "no", "no");
  Expect("ErrorMsg", session.ErrorMsg, "Expression expected");
  Expect("ErrorPos", session.ErrorPos, "3:7");

  // 4. A run-time error leaves Execute as an exception unless the script catches it.
  session.Clear();
  session.SyntaxType = "C++Script";
  session.Lines.SetText("float q; int d; { d = 0; q = 10 / d; }");
  Expect("runs", CompileAndRun(session) ? "yes" : "no", "no");
  session.Clear();
  session.Lines.SetText(
      "float q; int d; string why;\n"
      "{ d = 0; try { q = 10 / d; } except { why = ExceptionMessage; } }");
  if (!CompileAndRun(session)) return 1;
  Expect("caught", session.GetVariable("why").AsString(), "Floating point division by zero");

  // 5. The host stops a run from OnRunLine. A script's try catches the engine's exceptions
  // (and std::exception), so the host throws something else.
  struct StopRun {};
  session.Clear();
  session.SyntaxType = "PascalScript";
  session.Lines.SetText(
      "var n: Integer;\nbegin\n  try\n    while True do n := n + 1\n  except\n  end\nend.\n");
  statements = 0;
  session.OnRunLine = [&](TfsScript*, const std::string&, const std::string&) {
    if (++statements > 1000) throw StopRun();
  };
  if (!session.Compile()) return 1;
  bool stopped = false;
  try {
    session.Execute();
  } catch (const StopRun&) {
    stopped = true;
  }
  Expect("stopped by the host", stopped ? "yes" : "no", "yes");
  Expect("n", session.GetVariable("n").AsString(), "998");  // after try, while and 998 passes

  return failures == 0 ? 0 : 1;
}

}  // namespace qor::example

int main() { return qor::example::Run(); }
