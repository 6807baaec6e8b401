// The seven usual tasks of a host: register a function, set a variable, compile, run, read a
// variable back, call a script routine by name, and catch a compile error with its position.
#include <qorscript/qorscript.h>

#include <cstdio>

int main() {
  qorscript::Session session(qorscript::Language::PascalScript);
  session.function("function Twice(x: Integer): Integer",
                   [](const qorscript::Args& args) { return args[0].asInteger() * 2; });
  session.set("Base", 20);
  try {
    session.compile(
        "var total: Integer;\n"
        "function Add(a, b: Integer): Integer; begin Result := a + b end;\n"
        "begin total := Twice(Base) + 2 end.");
    session.run();
    std::printf("total = %lld\n", static_cast<long long>(session.get("total").asInteger()));
    std::printf("Add(3, 4) = %s\n", session.call("Add", {3, 4}).asString().c_str());
    session.compile("begin\n  total := ;\nend.");
  } catch (const qorscript::Error& e) {
    std::printf("%s at %d:%d: %s\n", e.className().c_str(), e.position().line, e.position().column,
                e.message().c_str());
  }
}
