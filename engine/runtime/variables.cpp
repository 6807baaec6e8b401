/*
 * Implements the values a script works with: owned child lists, variables, string variables,
 * parameters and callable routines. Reading an item goes through GetValue and writing through
 * SetValue, while ValueForm tells callers when they may touch the stored Value directly instead.
 * For a routine, reading is the call: it runs the body in the routine's local session and hands
 * back what the Result variable holds. One local session serves all activations of a routine, so a
 * recursive call needs SaveLocals before it and RestoreLocals after it.
 */
#include "engine/runtime/variables.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <typeinfo>

#include "engine/runtime/run_context.h"
#include "engine/runtime/script.h"
#include "engine/runtime/statements.h"
#include "platform/exceptions.h"
#include "platform/object_scope.h"
#include "platform/text_compare.h"

namespace qor {

std::string TypeText(TfsTypeCode typeCode, std::string_view typeName) {
  switch (typeCode) {
    case tcInteger:
      return "Integer";
    case tcBoolean:
      return "Boolean";
    case tcFloat:
      return "Extended";
    case tcChar:
      return "Char";
    case tcString:
      return "String";
    case tcClass:
    case tcEnum:
      return std::string(typeName);
    case tcArray:
      return "Array";
    default:
      return "Variant";
  }
}

// --- TfsItemList ---------------------------------------------------------------------------

void TfsOwnedList::Clear() {
  // Taken out first, so that no destructor sees a half-emptied list.
  const uintptr_t bits = std::exchange(bits_, 0);
  // A null single entry is stored as the bare flag, value 1; masking it gives a null pointer,
  // which delete accepts.
  if (bits & kOneEntry) {
    delete reinterpret_cast<TObject*>(bits & ~kOneEntry);
    return;
  }
  auto* block = reinterpret_cast<Block*>(bits);
  if (block == nullptr) return;
  const uint32_t count = block->count;
  for (uint32_t i = 0; i < count; ++i) {
    delete block->Items()[i];
    block->Items()[i] = nullptr;
  }
  ::operator delete(block);
}

// Most lists hold one item or two: the first is kept in place, and room for two is made
// with the second.
int TfsOwnedList::Add(std::unique_ptr<TObject> item) {
  if (bits_ == 0) {
    // The lowest bit of a TObject address is free because of its alignment, so it can carry the
    // flag. A null item still makes the word nonzero, and the list then counts one entry.
    bits_ = reinterpret_cast<uintptr_t>(item.release()) | kOneEntry;
    return 0;
  }
  TObject* const first = (bits_ & kOneEntry) ? Item(0) : nullptr;
  Block* block = (bits_ & kOneEntry) ? nullptr : AsBlock();
  const uint32_t count = block != nullptr ? block->count : 1;
  if (block == nullptr || count == block->capacity) {
    // Capacity goes 2, 4, 8 and so on. A count below 2 occurs here only when the in-place entry
    // moves to a block: adding a second item allocates room for two, and adding a third finds
    // count 2 equal to capacity 2 and allocates four.
    const uint32_t capacity = count < 2 ? 2 : count * 2;
    auto* grown = static_cast<Block*>(::operator new(sizeof(Block) + sizeof(TObject*) * capacity));
    grown->capacity = capacity;
    grown->count = count;
    if (block != nullptr) {
      std::memcpy(grown->Items(), block->Items(), sizeof(TObject*) * count);
      ::operator delete(block);
    } else {
      grown->Items()[0] = first;
    }
    block = grown;
    bits_ = reinterpret_cast<uintptr_t>(grown);
  }
  // Ownership is given up only after any allocation has succeeded. If operator new throws, the
  // list is unchanged and the unique_ptr still frees the item.
  block->Items()[count] = item.release();
  block->count = count + 1;
  return static_cast<int>(count);
}

std::unique_ptr<TObject> TfsOwnedList::Remove(TObject* item) {
  if (item == nullptr || bits_ == 0) return nullptr;
  if (bits_ & kOneEntry) {
    if (Item(0) != item) return nullptr;
    bits_ = 0;
    return std::unique_ptr<TObject>(item);
  }
  Block* block = AsBlock();
  TObject** items = block->Items();
  const uint32_t count = block->count;
  for (uint32_t i = 0; i < count; ++i) {
    if (items[i] != item) continue;
    // Closes the gap and keeps the order: removing index 1 of 4 moves two pointers down, removing
    // the last moves none. The block is kept even when its count reaches 0, so nonzero bits_ does
    // not mean that the list has entries.
    std::memmove(items + i, items + i + 1, sizeof(TObject*) * (count - i - 1));
    block->count = count - 1;
    return std::unique_ptr<TObject>(item);
  }
  return nullptr;
}

// --- TfsCustomVariable ---------------------------------------------------------------------

namespace {

std::string UpperCaseName(std::string_view name) {
  std::string result(name);
  // The cast makes bytes above 127 arrive as 128 to 255 instead of negative numbers where char is
  // signed.
  for (char& c : result) c = static_cast<char>(AnsiFoldUpper(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

TfsCustomVariable::TfsCustomVariable(std::string name, std::string typeName, TfsTypeCode typeCode)
    : TfsValueItem(typeCode), Name(std::move(name)), TypeName(typeName), Value(Variant::Null()) {}

std::string TfsCustomVariable::UpperName() const {
  return UpperCaseName(Name);
}

void TfsCustomVariable::SetValue(const Variant& value) {
  // Writing to a read-only item is ignored silently; no exception tells the caller.
  if (!ReadOnly) Value = value;
}

Variant TfsCustomVariable::GetValue() { return Value; }

TfsValueForm TfsValueItem::FindValueForm() const noexcept {
  // Compares the exact class, so a subclass with its own GetValue or SetValue falls through to
  // Computed. ValueForm caches the answer, so it must not be asked for from a constructor: typeid
  // would still report the base class and that form would stick.
  const std::type_info& type = typeid(*this);
  if (type == typeid(TfsCustomVariable) || type == typeid(TfsVariable) ||
      type == typeid(TfsTypeVariable) || type == typeid(TfsParamItem))
    return TfsValueForm::Plain;
  if (type == typeid(TfsStringVariable)) return TfsValueForm::Text;
  return TfsValueForm::Computed;
}

TfsParamItem* TfsCustomVariable::AddParam(std::unique_ptr<TfsParamItem> param) {
  // The raw pointer is read before the move empties param; it stays valid as long as the list
  // holds the parameter.
  TfsParamItem* result = param.get();
  Add(std::move(param));
  return result;
}

int TfsCustomVariable::RequiredParamCount() const noexcept {
  int count = 0;
  // Every entry is examined, so optional parameters need not come last. Each entry is used as a
  // non-null TfsParamItem, so this suits only items whose list holds parameters.
  for (int i = 0; i < ParamCount(); ++i) {
    if (!Param(i)->IsOptional) ++count;
  }
  return count;
}

// --- TfsStringVariable ---------------------------------------------------------------------

Variant TfsStringVariable::GetValue() { return str_; }

void TfsStringVariable::SetValue(const Variant& value) {
  if (ReadOnly) return;
  // Anything that is not already a string is converted, which keeps str_ a String at all times;
  // Text relies on that when it takes a reference to the stored string.
  if (value.VType() == varString)
    str_ = value;
  else
    str_ = Variant(value.AsString());
}

void RaiseCharIndexError(int index, int length) {
  throw ERangeError("Character index " + std::to_string(index) + " out of range 1.." +
                    std::to_string(length));
}

void RaiseEmptyCharError() {
  throw ERangeError("Cannot store an empty string into a character position");
}

char TfsStringVariable::CharAt(int index) const {
  const std::string& text = Text();
  // For "abc" the valid indexes are 1 to 3, and index 3 reads text[2]. An empty text rejects every
  // index.
  if (index < 1 || index > static_cast<int>(text.size()))
    RaiseCharIndexError(index, static_cast<int>(text.size()));
  return text[static_cast<size_t>(index - 1)];
}

void TfsStringVariable::SetCharAt(int index, char c) {
  if (index < 1 || index > Length()) RaiseCharIndexError(index, Length());
  str_.MutableStr()[static_cast<size_t>(index - 1)] = c;
}

// --- TfsParamItem --------------------------------------------------------------------------

TfsParamItem::TfsParamItem(std::string name, bool isVarParam, bool isOptional,
                           std::string typeName, TfsTypeCode typeCode)
    : TfsCustomVariable(std::move(name), std::move(typeName), typeCode),
      DefaultValue(Variant::Null()),
      IsOptional(isOptional),
      IsVarParam(isVarParam) {}

// --- TfsProcVariable -----------------------------------------------------------------------

TfsProcVariable::TfsProcVariable(std::string name, bool isFunction, TfsScript* declaringSession,
                                 std::string resultTypeName, TfsTypeCode resultTypeCode)
    : TfsCustomVariable(std::move(name), std::move(resultTypeName), resultTypeCode),
      IsFunction(isFunction),
      LocalSession(std::make_unique<TfsScript>()) {
  // Makes the inherited SetValue ignore assignments to the routine itself; a function's result
  // goes into its Result variable.
  ReadOnly = true;
  LocalSession->Parent = declaringSession;
  // Without a declaring session the routine stands alone: no parent scope for objects and no
  // shared budget.
  if (declaringSession != nullptr) LocalSession->Objects().Parent = &declaringSession->Objects();
  if (declaringSession != nullptr) LocalSession->ShareBudget(*declaringSession);
  if (IsFunction) {
    // The local session owns Result; RefItem is only a pointer to it and must not be used once the
    // session is gone.
    RefItem = LocalSession->AddItem(
        "Result", std::make_unique<TfsVariable>("Result", TypeName, TypeCode));
  }
}

TfsProcVariable::~TfsProcVariable() {
  // Parameters belong to this item; their entries in the local session are references.
  for (int i = 0; i < ParamCount(); ++i) {
    // RemoveItem returns an owning pointer. Letting it delete the parameter would leave Clear
    // below to free the same object again.
    std::unique_ptr<TObject> owned = LocalSession->RemoveItem(Param(i));
    owned.release();  // NOLINT: an entry never owns a parameter; Params does
  }
  // The session goes first, while the parameters still exist, so nothing torn down with the body
  // can meet a freed parameter.
  LocalSession.reset();
  Clear();
}

namespace {

// Clears the run flags and the recursion marker however the body ends.
class ActivationGuard {
 public:
  // The earlier Executing value is remembered because activations nest: when an inner recursive
  // call ends, the flag returns to true for the outer one and becomes false only when the
  // outermost ends.
  explicit ActivationGuard(TfsProcVariable& proc) : proc_(proc), wasExecuting_(proc.Executing) {
    proc_.Executing = true;
    ClearFlags();
  }
  ~ActivationGuard() {
    // The flags live in the session that all activations share. An Exit in an inner call must be
    // cleared here, or the outer body would stop too.
    ClearFlags();
    proc_.Executing = wasExecuting_;
  }
  ActivationGuard(const ActivationGuard&) = delete;
  ActivationGuard& operator=(const ActivationGuard&) = delete;

 private:
  void ClearFlags() noexcept {
    TfsScript& session = *proc_.LocalSession;
    session.BreakFlag = false;
    session.ContinueFlag = false;
    session.ExitFlag = false;
  }

  TfsProcVariable& proc_;
  bool wasExecuting_;
};

}  // namespace

Variant TfsProcVariable::GetValue() {
  if (Incomplete) throw Exception("Cannot call '" + Name.str() + "' before its body is built");
  TfsRunContext* run = CurrentRun();
  if (run == nullptr) {
    // Called from outside a run (a host reading a function's value): a run of its own.
    Variant value;
    // Enters this method again, now inside a run; the captured variable brings the result out,
    // since the callable returns nothing.
    auto call = [this, &value] { value = GetValue(); };
    RunOnEngineStack(0, call);
    return value;
  }
  CheckCallStack(*run);
  TfsCustomVariable* result = ResultVariable();
  const bool plainResult = result != nullptr && result->ValueForm() == TfsValueForm::Plain;
  LocalSession->Budget().Step(*LocalSession);
  {
    // Called by the host outside a run, the body still reaches only the session's objects.
    std::optional<TObjectScopeUse> objects;
    if (CurrentObjectScope() == nullptr) objects.emplace(&LocalSession->Objects());
    ActivationGuard guard(*this);
    // Result keeps its value between calls, so it is emptied first. Otherwise a function that
    // assigns Result only for positive input, called with 5 and then with -1, would return 5
    // again.
    if (plainResult) {
      if (!result->ReadOnly) result->Value.Clear();  // as its SetValue would
    } else if (result != nullptr) {
      result->SetValue(Variant());
    }
    LocalSession->ProgramStatement->Execute();
  }
  if (result == nullptr) return Variant::Null();
  // Returned by value, so the caller's copy survives a later RestoreLocals, which puts the outer
  // activation's Result back.
  return plainResult ? result->Value : result->GetValue();
}

// Plain items (TfsValueForm::Plain) are read and written here as their GetValue and SetValue
// would, without the calls.

void TfsProcVariable::SaveLocals(TfsSavedLocals& saved) const {
  // In a recursive factorial, the call for 2 overwrites the same n that holds 3 for the outer
  // call; the pair saved here brings the 3 back afterwards.
  saved.clear();
  const TfsScript& session = *LocalSession;
  const int count = session.ItemCount();
  for (int i = 0; i < count; ++i) {
    if (!session.ItemHoldsValue(i)) continue;
    TfsCustomVariable* item = session.ItemVariable(i);
    if (item->ValueForm() == TfsValueForm::Plain)
      saved.emplace_back(item, item->Value);
    else
      saved.emplace_back(item, item->GetValue());
  }
}

void TfsProcVariable::RestoreLocals(const TfsSavedLocals& saved) {
  // The pairs hold plain pointers, so the items must outlive the saved list. Read-only items keep
  // their current value, just as SetValue would leave them.
  for (const auto& [item, value] : saved) {
    if (item->ValueForm() != TfsValueForm::Plain)
      item->SetValue(value);
    else if (!item->ReadOnly)
      item->Value = value;
  }
}

}  // namespace qor
