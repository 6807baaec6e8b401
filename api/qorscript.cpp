/*
 * Adapts the engine's script object, variants and exceptions to the public Session, Value and
 * Error types. Host values pass through ValueAccess on their way into the engine, and script
 * values come back the same way. A Session owns one Impl, whose script keeps host registrations,
 * compiled code, limits and error state between calls. Run-time failures pass through Guarded and
 * leave as RuntimeError, while compile() builds its CompileError from fields the engine fills in.
 * A program must be compiled before run() can execute it, but functions and variables may be
 * registered earlier.
 */
#include "qorscript/qorscript.h"

#include <new>
#include <utility>

#include "engine/backend/session_compiler.h"
#include "engine/frontend/builtin_languages.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"
#include "engine/runtime/variables.h"
#include "platform/exceptions.h"
#include "platform/variant.h"

namespace qorscript {

// Defined here so that the public header needs no engine type; Value only holds a shared pointer
// to it.
struct Value::Held {
  qor::Variant value;
};

// Between Value and the engine's Variant.
struct ValueAccess {
  static qor::Variant ToVariant(const Value& value) {
    // kind() is the index of the active alternative in data_, so the Kind enumerators and the
    // alternatives must stay in the same order. If they differ, std::get throws
    // std::bad_variant_access.
    switch (value.kind()) {
      case Value::Kind::Empty:
        return qor::Variant();
      case Value::Kind::Boolean:
        return qor::Variant(std::get<bool>(value.data_));
      case Value::Kind::Integer: {
        const std::int64_t i = std::get<std::int64_t>(value.data_);
        // An integer that fits takes the 32-bit variant form: 2147483647 goes in as int32_t,
        // 2147483648 stays 64-bit.
        if (i >= INT32_MIN && i <= INT32_MAX) return qor::Variant(static_cast<int32_t>(i));
        return qor::Variant(i);
      }
      case Value::Kind::Float:
        return qor::Variant(std::get<double>(value.data_));
      case Value::Kind::String:
        return qor::Variant(std::get<std::string>(value.data_));
      case Value::Kind::Other:
        return std::get<std::shared_ptr<const Value::Held>>(value.data_)->value;
    }
    return qor::Variant();
  }

  // An empty or null variant leaves the result at its default, Empty. A date becomes a plain
  // double, so handing it back to the script gives a float and not a date.
  static Value FromVariant(const qor::Variant& value) {
    Value result;
    switch (qor::VarClassOf(value.VType())) {
      case qor::VarClass::EmptyOrNull:
        break;
      case qor::VarClass::Boolean:
        result.data_ = value.AsBoolean();
        break;
      case qor::VarClass::Integer:
        result.data_ = value.AsInt64();
        break;
      case qor::VarClass::Float:
      case qor::VarClass::Date:
        result.data_ = value.AsDouble();
        break;
      case qor::VarClass::String:
        result.data_ = value.AsString();
        break;
      case qor::VarClass::Other:
        // Wraps the whole variant, so ToVariant can return it unchanged. Copies of the Value share
        // this one const Held.
        result.data_ = std::make_shared<const Value::Held>(Value::Held{value});
        break;
    }
    return result;
  }
};

namespace {

template <class Convert>
auto Converted(const Value& value, Convert convert) {
  // Both the conversion to a variant and the requested reading happen inside the try. Only the
  // engine's exception becomes std::invalid_argument; others pass through as they are.
  try {
    return convert(ValueAccess::ToVariant(value));
  } catch (const qor::Exception& e) {
    throw std::invalid_argument(e.Message());
  }
}

// The engine's failure as the error of the public interface.
RuntimeError ToRuntimeError(std::exception_ptr failure) {
  // Rethrowing lets the catch clauses sort the failure by type. std::bad_alloc has to come before
  // std::exception, its base, or it would lose its own class name. Something matching no clause
  // leaves here, and so leaves Guarded, with its original type.
  try {
    std::rethrow_exception(failure);
  } catch (const qor::Exception& e) {
    const qor::TSourcePosition& at = e.Position();
    return RuntimeError(e.ClassName(), e.Message(), Position{at.Line, at.Column, at.Unit});
  } catch (const std::bad_alloc&) {
    return RuntimeError("EOutOfMemory", "Out of memory", {});
  } catch (const std::exception& e) {
    return RuntimeError("Exception", e.what(), {});
  }
}

// Runs the engine code, turning what it raises into RuntimeError.
template <class Action>
auto Guarded(Action action) {
  try {
    return action();
  } catch (...) {
    throw ToRuntimeError(std::current_exception());
  }
}

}  // namespace

// Impl also gives this text to the engine as the script's SyntaxType, so changing a spelling
// changes which language is asked for. A value outside the enum falls back to PascalScript.
std::string_view LanguageName(Language language) noexcept {
  switch (language) {
    case Language::PascalScript:
      return "PascalScript";
    case Language::CppScript:
      return "C++Script";
    case Language::JScript:
      return "JScript";
    case Language::BasicScript:
      return "BasicScript";
  }
  return "PascalScript";
}

bool Value::asBool() const {
  return Converted(*this, [](const qor::Variant& v) { return v.AsBoolean(); });
}

std::int64_t Value::asInteger() const {
  return Converted(*this, [](const qor::Variant& v) { return v.AsInt64(); });
}

double Value::asFloat() const {
  return Converted(*this, [](const qor::Variant& v) { return v.AsDouble(); });
}

// Uses ToStr, not the AsString of FromVariant, because the value here can be of another kind, such
// as an integer to be written as text.
std::string Value::asString() const {
  return Converted(*this, [](const qor::Variant& v) { return v.ToStr(); });
}

Error::Error(std::string className, const std::string& message, Position position)
    : std::runtime_error(message),
      className_(std::move(className)),
      position_(std::move(position)) {}

struct Session::Impl {
  // Runs for each Session, so the two set-up calls below are repeated whenever a process makes
  // another one.
  explicit Impl(Language lang) : language(lang) {
    qor::InstallBackend();  // also where the engine is one archive, linked piece by piece
    qor::RegisterBuiltinLanguages();
    script.Parent = qor::GlobalSession();
    script.SyntaxType = std::string(LanguageName(lang));
  }

  // Items registered here are the host's: they stay through the next compile's Clear.
  template <class Action>
  void AsHost(Action action) {
    // The flag must drop on both ways out. Left at 1 after a throw, later registrations would
    // count as the host's and outlive Clear.
    script.HostMode = 1;
    try {
      action();
    } catch (...) {
      script.HostMode = 0;
      throw;
    }
    script.HostMode = 0;
  }

  Language language;
  qor::TfsScript script;
};

Session::Session(Language language) : impl_(std::make_unique<Impl>(language)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Session::~Session() = default;

Language Session::language() const noexcept {
  return impl_->language;
}

void Session::function(std::string_view declaration, Function function) {
  // The engine calls this wrapper, which owns the host function. It copies the parameters into
  // Args in declaration order and puts the converted return value into result.
  auto call = [function = std::move(function)](qor::TObject*, const qor::TClassInfo*,
                                               qor::Variant& result, qor::TfsMethodHelper* caller,
                                               const std::string&) {
    Args args;
    args.reserve(caller->ParamCount());
    for (int i = 0; i < caller->ParamCount(); ++i)
      args.push_back(ValueAccess::FromVariant(caller->GetParam(i)));
    try {
      result = ValueAccess::ToVariant(function(args));
    } catch (const qor::Exception&) {
      // Engine exceptions and std::bad_alloc keep their type. Other standard exceptions, such as
      // HostError or the std::invalid_argument of a failed asInteger(), become an engine exception
      // carrying only the message.
      throw;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      throw qor::Exception(e.what());
    }
  };
  impl_->AsHost([&] { impl_->script.RegisterFunction(declaration, "ctHost", "", call); });
}

void Session::set(std::string_view name, const Value& value) {
  const qor::Variant variant = ValueAccess::ToVariant(value);
  // An existing variable is assigned, under Guarded since the assignment can raise. Otherwise a
  // host variable is registered with type Variant, so that it isn't tied to the kind of its first
  // value.
  if (qor::TfsCustomVariable* item = impl_->script.Find(name)) {
    Guarded([&] { item->SetValue(variant); });
    return;
  }
  impl_->AsHost([&] { impl_->script.RegisterVariable(std::string(name), "Variant", variant); });
}

Value Session::get(std::string_view name) {
  // Reading a function's name calls it, so script code may run and fail here; hence the guard.
  return Guarded([&] { return ValueAccess::FromVariant(impl_->script.GetVariable(name)); });
}

void Session::setUnitLoader(std::function<std::string(const std::string& name)> loader) {
  impl_->script.OnGetUnit = [loader = std::move(loader)](qor::TfsScript*, const std::string& name,
                                                         std::string& text) {
    // The engine takes the unit's text from this reference parameter, not from a return value.
    text = loader(name);
  };
}

void Session::compile(std::string_view source) {
  qor::TfsScript& script = impl_->script;
  // Clears the previous build first; items registered through AsHost survive this.
  script.Clear();
  script.Lines.SetText(source);
  // Compile reports failure by returning false and leaving message, position and unit in the
  // script, which are copied into the exception.
  if (script.Compile()) return;
  const qor::TfsSourcePos& pos = script.ErrorAt;
  throw CompileError("CompileError", script.ErrorMsg,
                     Position{pos.Line, pos.Column, script.ErrorUnit});
}

void Session::setLimits(const Limits& limits) {
  // Replaces all three limits at once: setting only maxSteps in a fresh Limits turns an earlier
  // timeout off, because its field is 0.
  impl_->script.Limits.TimeoutSeconds = limits.timeoutSeconds;
  impl_->script.Limits.MaxSteps = limits.maxSteps;
  impl_->script.Limits.MaxMemoryBytes = limits.maxMemoryBytes;
}

void Session::run() {
  Guarded([&] { impl_->script.Execute(); });
}

Value Session::call(std::string_view name, const Args& args) {
  std::vector<qor::Variant> values;
  values.reserve(args.size());
  for (const Value& arg : args) values.push_back(ValueAccess::ToVariant(arg));
  // The result is converted inside the guard too, so an engine exception from either step becomes
  // RuntimeError.
  return Guarded([&] { return ValueAccess::FromVariant(impl_->script.CallRoutine(name, values)); });
}

void Session::interrupt() noexcept {
  // May run while another thread is inside run(), so it must touch no other session state.
  impl_->script.Interrupt();
}

}  // namespace qorscript
