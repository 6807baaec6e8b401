#pragma once
// qorScript: an embeddable script engine for PascalScript, C++Script, JScript and
// BasicScript.
//
//   qorscript::Session session(qorscript::Language::PascalScript);
//   session.function("function Twice(x: Integer): Integer",
//                    [](const qorscript::Args& args) { return args[0].asInteger() * 2; });
//   session.set("Base", 20);
//   session.compile("var total: Integer; begin total := Twice(Base) end.");
//   session.run();
//   session.get("total").asInteger();  // 40
//
// A session is used from one thread at a time; interrupt() may be called from any thread.
// Errors leave as exceptions: CompileError from compile(), RuntimeError from run(), call()
// and get(), both with a class name, a message and the position in the script.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace qorscript {

enum class Language { PascalScript, CppScript, JScript, BasicScript };

// The language's name as scripts and messages give it: "PascalScript", "C++Script", ...
std::string_view LanguageName(Language language) noexcept;

// A value passed between the host and a script: empty, a Boolean, an integer (up to 64
// bits), a float, a text, or something else the script made (an array, an object) that the
// host can only hand back to it. Dates arrive as floats (days since 30 December 1899).
class Value {
 public:
  enum class Kind { Empty, Boolean, Integer, Float, String, Other };

  Value() = default;
  Value(bool b) : data_(b) {}
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  Value(T i) : data_(static_cast<std::int64_t>(i)) {}
  Value(double d) : data_(d) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(const char* s) : data_(std::string(s)) {}

  Kind kind() const noexcept { return static_cast<Kind>(data_.index()); }
  bool isEmpty() const noexcept { return kind() == Kind::Empty; }

  // Conversions as scripts make them (a text to a number, a number to a text, ...);
  // std::invalid_argument when there is none.
  bool asBool() const;
  std::int64_t asInteger() const;
  double asFloat() const;
  std::string asString() const;

  struct Held;  // what a script value of kind Other holds

 private:
  friend struct ValueAccess;
  std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<const Held>>
      data_;
};

using Args = std::vector<Value>;
// A host function: the arguments in declaration order, the result out (ignored for a
// procedure). Throwing HostError (or any std::exception) raises a script exception of class
// Exception with that message, which the script may catch.
using Function = std::function<Value(const Args& args)>;

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a statement or an error stands: 1-based line and column, and the unit (empty for
// the main text). Line 0: not known.
struct Position {
  int line = 0;
  int column = 0;
  std::string unit;
};

class Error : public std::runtime_error {
 public:
  Error(std::string className, const std::string& message, Position position);

  // The script's exception class for a run-time error ("EZeroDivide", "EScriptStopped"
  // for a run a limit or an interrupt stopped, ...); "CompileError" for a compile error.
  const std::string& className() const noexcept { return className_; }
  std::string message() const { return what(); }
  const Position& position() const noexcept { return position_; }

 private:
  std::string className_;
  Position position_;
};

class CompileError : public Error {
 public:
  using Error::Error;
};

class RuntimeError : public Error {
 public:
  using Error::Error;
};

// Limits of every run and call; 0 leaves a limit off. A time or step limit, or an
// interrupt, stops the run with RuntimeError "EScriptStopped", which scripts cannot catch;
// past the memory limit the script's allocations raise EOutOfMemory, which they can.
struct Limits {
  double timeoutSeconds = 0;
  std::int64_t maxSteps = 0;  // a step: a statement, a loop pass, a call
  std::int64_t maxMemoryBytes = 0;
};

class Session {
 public:
  explicit Session(Language language = Language::PascalScript);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Language language() const noexcept;

  // A host function under the declaration's name. The declaration is Pascal-style in every
  // language: "function Name(a: Integer; b: String = 'x'): String" or "procedure Name(v)".
  // Host functions and variables stay from one compile to the next.
  void function(std::string_view declaration, Function function);

  // Sets a variable: the script's variable of that name once compiled, else a host
  // variable that scripts see under the name.
  void set(std::string_view name, const Value& value);
  // Reads a variable (a function name calls the function); Empty for an unknown name.
  Value get(std::string_view name);

  // The text of a unit a script names in uses / #include / import / Imports. Without a
  // loader, units are read from the file of that name.
  void setUnitLoader(std::function<std::string(const std::string& name)> loader);

  // Compiles the text, replacing what the last compile built. CompileError on failure.
  void compile(std::string_view source);
  void setLimits(const Limits& limits);
  // Runs the compiled program; RuntimeError for an error the script did not catch.
  void run();
  // Calls a script routine (or a host function) by name; RuntimeError when it raises or
  // when nothing callable has the name.
  Value call(std::string_view name, const Args& args = {});
  // Safe from any thread: the run in progress stops soon, or else the next run does.
  void interrupt() noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qorscript
