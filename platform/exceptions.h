// Exception classes of the platform layer. Every class reports its own name
// (the name scripts see in ExceptionClassName) and answers the descends-from
// test by name, case-insensitively.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace qor {

// Compares two ASCII names without regard to letter case.
bool SameClassName(std::string_view a, std::string_view b) noexcept;

// Where a script statement stands: 1-based line and column, and the unit ("" for the main
// text). Line 0: not known.
struct TSourcePosition {
  int Line = 0;
  int Column = 0;
  std::string Unit;

  bool Known() const noexcept { return Line > 0; }
};

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  ~Exception() override = default;

  const std::string& Message() const noexcept { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const char* what() const noexcept override { return message_.c_str(); }

  // The statement of a script run that raised it, set as the exception leaves that statement.
  const TSourcePosition& Position() const noexcept { return position_; }
  void SetPosition(TSourcePosition position) { position_ = std::move(position); }

  virtual const char* ClassName() const noexcept { return "Exception"; }
  // True when this object's class is className or descends from it.
  virtual bool InheritsFrom(std::string_view className) const noexcept {
    return SameClassName(className, "Exception");
  }
  // A heap copy of the same dynamic class, for code that keeps an exception.
  virtual std::unique_ptr<Exception> Clone() const { return std::make_unique<Exception>(*this); }
  // Throws a copy of the same dynamic class.
  [[noreturn]] virtual void Raise() const { throw *this; }

 private:
  std::string message_;
  TSourcePosition position_;
};

// Declares exception class Name descending from Base, with Base's constructors.
#define QOR_DECLARE_EXCEPTION(Name, Base)                                             \
  class Name : public Base {                                                          \
   public:                                                                            \
    using Base::Base;                                                                 \
    const char* ClassName() const noexcept override { return #Name; }                 \
    bool InheritsFrom(std::string_view className) const noexcept override {           \
      return ::qor::SameClassName(className, #Name) || Base::InheritsFrom(className); \
    }                                                                                 \
    std::unique_ptr<::qor::Exception> Clone() const override {                        \
      return std::make_unique<Name>(*this);                                           \
    }                                                                                 \
    [[noreturn]] void Raise() const override { throw *this; }                         \
  }

QOR_DECLARE_EXCEPTION(EAbort, Exception);
QOR_DECLARE_EXCEPTION(EConvertError, Exception);
QOR_DECLARE_EXCEPTION(EInvalidCast, Exception);
QOR_DECLARE_EXCEPTION(EAssertionFailed, Exception);
QOR_DECLARE_EXCEPTION(EInOutError, Exception);
QOR_DECLARE_EXCEPTION(EListError, Exception);
QOR_DECLARE_EXCEPTION(EStringListError, EListError);
QOR_DECLARE_EXCEPTION(EPropertyError, Exception);
QOR_DECLARE_EXCEPTION(EComponentError, Exception);
QOR_DECLARE_EXCEPTION(EClassNotFound, Exception);

QOR_DECLARE_EXCEPTION(EHeapException, Exception);
QOR_DECLARE_EXCEPTION(EOutOfMemory, EHeapException);
QOR_DECLARE_EXCEPTION(EInvalidPointer, EHeapException);

// A run ended by its time or step limit or by the host; no script handler catches it.
QOR_DECLARE_EXCEPTION(EScriptStopped, Exception);

QOR_DECLARE_EXCEPTION(EVariantError, Exception);
QOR_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError);
QOR_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError);
QOR_DECLARE_EXCEPTION(EVariantInvalidOpError, EVariantError);
QOR_DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError);
QOR_DECLARE_EXCEPTION(EVariantNotAnArrayError, EVariantError);
QOR_DECLARE_EXCEPTION(EVariantArrayCreateError, EVariantError);
QOR_DECLARE_EXCEPTION(EVariantArrayLockedError, EVariantError);

// Processor-level faults.
QOR_DECLARE_EXCEPTION(EExternal, Exception);
QOR_DECLARE_EXCEPTION(EAccessViolation, EExternal);
QOR_DECLARE_EXCEPTION(EIntError, EExternal);
QOR_DECLARE_EXCEPTION(EDivByZero, EIntError);
QOR_DECLARE_EXCEPTION(ERangeError, EIntError);
QOR_DECLARE_EXCEPTION(EIntOverflow, EIntError);
QOR_DECLARE_EXCEPTION(EMathError, EExternal);
QOR_DECLARE_EXCEPTION(EZeroDivide, EMathError);
QOR_DECLARE_EXCEPTION(EInvalidOp, EMathError);
QOR_DECLARE_EXCEPTION(EOverflow, EMathError);
QOR_DECLARE_EXCEPTION(EUnderflow, EMathError);

// Automation errors.
QOR_DECLARE_EXCEPTION(EOleError, Exception);

class EOleSysError : public EOleError {
 public:
  EOleSysError(std::string message, int32_t errorCode)
      : EOleError(std::move(message)), errorCode_(errorCode) {}
  int32_t ErrorCode() const noexcept { return errorCode_; }

  const char* ClassName() const noexcept override { return "EOleSysError"; }
  bool InheritsFrom(std::string_view className) const noexcept override {
    return SameClassName(className, "EOleSysError") || EOleError::InheritsFrom(className);
  }
  std::unique_ptr<Exception> Clone() const override {
    return std::make_unique<EOleSysError>(*this);
  }
  [[noreturn]] void Raise() const override { throw *this; }

 private:
  int32_t errorCode_;
};

// An error reported by an automation server through its exception record.
class EOleException : public EOleSysError {
 public:
  EOleException(std::string message, int32_t errorCode, std::string source, std::string helpFile,
                int32_t helpContext)
      : EOleSysError(std::move(message), errorCode),
        source_(std::move(source)),
        helpFile_(std::move(helpFile)),
        helpContext_(helpContext) {}
  const std::string& Source() const noexcept { return source_; }
  const std::string& HelpFile() const noexcept { return helpFile_; }
  int32_t HelpContext() const noexcept { return helpContext_; }

  const char* ClassName() const noexcept override { return "EOleException"; }
  bool InheritsFrom(std::string_view className) const noexcept override {
    return SameClassName(className, "EOleException") || EOleSysError::InheritsFrom(className);
  }
  std::unique_ptr<Exception> Clone() const override {
    return std::make_unique<EOleException>(*this);
  }
  [[noreturn]] void Raise() const override { throw *this; }

 private:
  std::string source_;
  std::string helpFile_;
  int32_t helpContext_;
};

// Standard messages.
inline constexpr const char* kMsgDivByZero = "Division by zero";
inline constexpr const char* kMsgZeroDivide = "Floating point division by zero";
inline constexpr const char* kMsgInvalidOp = "Invalid floating point operation";
inline constexpr const char* kMsgOverflow = "Floating point overflow";
inline constexpr const char* kMsgUnderflow = "Floating point underflow";
inline constexpr const char* kMsgIntOverflow = "Integer overflow";
inline constexpr const char* kMsgRangeError = "Range check error";
inline constexpr const char* kMsgVarInvalidOp = "Invalid variant operation";
inline constexpr const char* kMsgVarBadIndex = "Variant or safe array index out of bounds";
inline constexpr const char* kMsgVarNotArray = "Variant is not an array";
inline constexpr const char* kMsgVarArrayCreate = "Error creating variant or safe array";
inline constexpr const char* kMsgOutOfMemory = "Out of memory";

// The message that reports a caught exception: an Exception's message (its class name when
// the message is empty), kMsgOutOfMemory for std::bad_alloc, what() of another standard
// exception ("Exception" when empty). Anything else is thrown again.
std::string FailureMessage(const std::exception_ptr& error);

}  // namespace qor
