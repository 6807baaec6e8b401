#pragma once
// Script items: the owned item list, the common item class and the plain item kinds
// (variables, constants, types, parameters, procedures).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/frontend/source_pos.h"
#include "engine/frontend/source_unit.h"
#include "engine/runtime/item_name.h"
#include "engine/runtime/type_name.h"
#include "platform/object.h"
#include "platform/variant.h"

namespace qor {

class TfsScript;
class TfsParamItem;
class TfsCustomVariable;

// Static type tag of items, expressions and expression nodes.
enum TfsTypeCode : uint8_t {
  tcInteger = 0,
  tcBoolean = 1,
  tcFloat = 2,
  tcChar = 3,
  tcString = 4,
  tcClass = 5,
  tcArray = 6,
  tcVariant = 7,
  tcEnum = 8,
  tcConstructor = 9,
};

// The word a type is called by in messages: the fixed word of the code, the type name for
// tcClass and tcEnum, "Variant" for every other code.
std::string TypeText(TfsTypeCode typeCode, std::string_view typeName);

// An ordered list of objects that it owns. Entries may be null. An empty list takes no more
// than a pointer, and a list of one entry keeps it in that pointer: most items and steps hold
// nothing or one object.
class TfsOwnedList {
 public:
  TfsOwnedList() = default;
  TfsOwnedList(const TfsOwnedList&) = delete;
  TfsOwnedList& operator=(const TfsOwnedList&) = delete;
  ~TfsOwnedList() { Clear(); }

  // Frees every object, first to last, and empties the list.
  void Clear();

  int Count() const noexcept {
    if (bits_ & kOneEntry) return 1;
    return bits_ != 0 ? static_cast<int>(AsBlock()->count) : 0;
  }
  TObject* Item(int index) const noexcept {
    if (bits_ & kOneEntry) return reinterpret_cast<TObject*>(bits_ & ~kOneEntry);
    return AsBlock()->Items()[index];
  }
  // The entry as a given class; the caller knows what the list holds.
  template <class T>
  T* ItemAs(int index) const noexcept {
    return static_cast<T*>(Item(index));
  }
  // Appends an object (may be null); returns its index.
  int Add(std::unique_ptr<TObject> item);
  // Takes an object out without freeing it; null when it is not in the list.
  std::unique_ptr<TObject> Remove(TObject* item);

 private:
  // The capacity and the count, followed in the same allocation by the entries (owned).
  struct alignas(TObject*) Block {
    uint32_t capacity;
    uint32_t count;
    TObject** Items() noexcept { return reinterpret_cast<TObject**>(this + 1); }
  };
  // Set in bits_ when it holds the one entry (an object's address, or null) itself.
  static constexpr uintptr_t kOneEntry = 1;

  Block* AsBlock() const noexcept { return reinterpret_cast<Block*>(bits_); }

  // 0: empty; with kOneEntry: one entry; otherwise the block (which may hold any count).
  uintptr_t bits_ = 0;
};

// An object holding an owned list.
class TfsItemList : public TObject, public TfsOwnedList {};

// How an item keeps its value, for statements that update it in place.
enum class TfsValueForm : uint8_t {
  Computed,  // GetValue and SetValue do work of their own
  Plain,     // the common GetValue and SetValue over Value
  Text,      // a string variable: its text is a String Variant (TfsStringVariable::StoredText)
};

// Whatever a value is read from and written to: a script item, or a node of a compiled
// expression's tree.
class TfsValueItem : public TObject {
 public:
  explicit TfsValueItem(TfsTypeCode typeCode) noexcept : TypeCode(typeCode) {}

  virtual void SetValue(const Variant& value) = 0;
  virtual Variant GetValue() = 0;

  // How the item keeps its value, decided by its exact class on the first request: a class
  // derived from a plain kind may override the operations.
  TfsValueForm ValueForm() const noexcept {
    if (form_ == kFormUnknown) form_ = static_cast<uint8_t>(FindValueForm());
    return static_cast<TfsValueForm>(form_);
  }
  // The item, when it is a plain one (TfsValueForm::Plain): its value is its Value. Null for
  // any other.
  TfsCustomVariable* PlainItem() noexcept;

  // First, so that they take the room left at the end of the object's fields.
  TfsTypeCode TypeCode;
  bool ReadOnly = false;   // SetValue leaves the value unchanged
  bool NeedResult = true;  // set by the access path before each read

 private:
  static constexpr uint8_t kFormUnknown = 0xff;

  TfsValueForm FindValueForm() const noexcept;

  mutable uint8_t form_ = kFormUnknown;
};

// Every named thing a script refers to. Its own item list holds its parameters
// (TfsParamItem, in declaration order); subclasses may hold other objects there instead.
class TfsCustomVariable : public TfsValueItem, public TfsOwnedList {
 public:
  TfsCustomVariable(std::string name, std::string typeName, TfsTypeCode typeCode);

  void SetValue(const Variant& value) override;
  Variant GetValue() override;

  int ParamCount() const noexcept { return Count(); }
  TfsParamItem* Param(int index) const noexcept { return ItemAs<TfsParamItem>(index); }
  // Appends a parameter and returns it.
  TfsParamItem* AddParam(std::unique_ptr<TfsParamItem> param);
  // Number of parameters that are not optional.
  int RequiredParamCount() const noexcept;

  // The type text of this item (TypeText of TypeCode and TypeName).
  std::string TypeText() const { return qor::TypeText(TypeCode, TypeName); }

  // Name in upper case.
  std::string UpperName() const;

  TfsItemName Name;  // as declared
  TfsTypeName TypeName;
  TfsCustomVariable* RefItem = nullptr;  // linked item; not owned
  Variant Value;                         // Null after creation
  TfsSourcePos SourcePos;                // of the declaration or expression
  TfsUnitRef Unit;                       // of the declaration
  uint8_t HostMark = 0;                  // 1: added while the session's HostMode was set
  bool IsMacro = false;                  // host function taking its arguments as source text
};

inline TfsCustomVariable* TfsValueItem::PlainItem() noexcept {
  return ValueForm() == TfsValueForm::Plain ? static_cast<TfsCustomVariable*>(this) : nullptr;
}

// A variable, or a constant (ReadOnly).
class TfsVariable : public TfsCustomVariable {
 public:
  using TfsCustomVariable::TfsCustomVariable;
};

// A type name registered with a type code.
class TfsTypeVariable : public TfsCustomVariable {
 public:
  using TfsCustomVariable::TfsCustomVariable;
};

// The run-time errors of character positions: an index outside 1..length, and an empty
// text stored into a position.
[[noreturn]] void RaiseCharIndexError(int index, int length);
[[noreturn]] void RaiseEmptyCharError();

// A Char or String variable keeping its value as a native string, so that single
// characters can be changed in place. Value is not used.
class TfsStringVariable : public TfsVariable {
 public:
  using TfsVariable::TfsVariable;

  // A string Variant of the text.
  Variant GetValue() override;
  // Stores the value converted to a string (nothing when ReadOnly).
  void SetValue(const Variant& value) override;

  const std::string& Text() const noexcept { return str_.StrRef(); }
  int Length() const noexcept { return static_cast<int>(Text().size()); }
  // Character at a 1-based index; ERangeError outside 1..Length.
  char CharAt(int index) const;
  // Replaces the character at a 1-based index in place; ERangeError outside 1..Length.
  void SetCharAt(int index, char c);
  // The text for an update in place; it must stay a String.
  Variant& StoredText() noexcept { return str_; }

 private:
  Variant str_{std::string()};  // always a String; shared with the values read from it
};

// A parameter. Value holds the argument of the current call.
class TfsParamItem : public TfsCustomVariable {
 public:
  TfsParamItem(std::string name, bool isVarParam, bool isOptional, std::string typeName,
               TfsTypeCode typeCode);

  Variant DefaultValue;  // Null after creation
  bool IsOptional;       // has a default value
  bool IsVarParam;       // passed by reference
};

// Values of a procedure's locals saved around a recursive call.
using TfsSavedLocals = std::vector<std::pair<TfsCustomVariable*, Variant>>;

// A script procedure or function. GetValue is the call: it runs the body with the
// parameters as the caller set them and yields the result (Null for a procedure).
class TfsProcVariable : public TfsCustomVariable {
 public:
  // Creates the local session (whose Parent is the declaring session) and, for a function,
  // the variable "Result" of the result type, entered there and linked as RefItem.
  TfsProcVariable(std::string name, bool isFunction, TfsScript* declaringSession,
                  std::string resultTypeName, TfsTypeCode resultTypeCode);
  ~TfsProcVariable() override;

  Variant GetValue() override;

  // The Result variable of a function; null for a procedure.
  TfsCustomVariable* ResultVariable() const noexcept { return IsFunction ? RefItem : nullptr; }

  // Recursion: the values of every TfsVariable and TfsParamItem of the local session, in
  // name-table order, and their restoration through SetValue.
  void SaveLocals(TfsSavedLocals& saved) const;
  static void RestoreLocals(const TfsSavedLocals& saved);

  bool Executing = false;  // an activation is running
  // The body is being built, or its build failed: its statements may lack parts, so the
  // routine cannot run (build-time evaluation, or reading it after a failed compile).
  bool Incomplete = false;
  bool IsFunction;
  std::unique_ptr<TfsScript> LocalSession;  // body, locals, parameters by name, Result
};

}  // namespace qor
