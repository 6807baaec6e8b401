/*
 * Evaluates and assigns a variable path, held as an ordered list of steps that each refer to an
 * item and carry argument expressions. Steps are added first, then Finish derives the type and
 * picks a kind; reads and writes switch on that kind, going straight to a variable, a string
 * character or an array element, and otherwise through Walk, which runs the steps from left to
 * right. A path marked late keeps an XML copy and is rebuilt from it at its first read or write.
 * Finish must run again after the steps change, because the cached pointers refer to them. The set
 * constructor at the end lists values and ranges and tests membership.
 */
#include "engine/runtime/designator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "engine/frontend/compile_messages.h"
#include "engine/frontend/xml_document.h"
#include "engine/runtime/expression.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/late_binder.h"
#include "engine/runtime/run_context.h"
#include "engine/runtime/script.h"
#include "platform/exceptions.h"

namespace qor {

namespace {

// Saves a running procedure's locals and restores them however the step ends.
class RecursionGuard {
 public:
  explicit RecursionGuard(TfsProcVariable* proc) {
    // For a null procedure or one that is not running, both pointers stay null and Restore does
    // nothing; a first, non-recursive call has no activation to preserve.
    if (!proc || !proc->Executing) return;
    // A running procedure runs within a run, which keeps the saved values.
    pool_ = &CurrentRun()->SavedLocals;
    saved_ = &pool_->Acquire();
    proc->SaveLocals(*saved_);
  }
  ~RecursionGuard() {
    try {
      Restore();
    } catch (...) {
      // A restore cannot fail for the plain items saved; nothing escapes a destructor.
    }
  }
  // Puts the saved values back now (once).
  void Restore() {
    if (!saved_) return;
    TfsSavedLocals* saved = saved_;
    // Cleared before the restore, so the destructor does nothing after an explicit call and the
    // caller's locals are not put back twice.
    saved_ = nullptr;
    TfsProcVariable::RestoreLocals(*saved);
    pool_->Release();
  }
  RecursionGuard(const RecursionGuard&) = delete;
  RecursionGuard& operator=(const RecursionGuard&) = delete;

 private:
  TfsSavedLocalsPool* pool_ = nullptr;
  TfsSavedLocals* saved_ = nullptr;
};

// Arguments of one call, on the stack for the usual small counts. Only the values added are
// constructed.
class ArgumentBuffer {
 public:
  // Up to six arguments use the inline storage; a seventh moves all of them to the heap. Add does
  // not check the room, so the caller must not add more than count values.
  explicit ArgumentBuffer(int count) {
    if (count > kInlineCount) {
      heap_ = std::make_unique<Storage[]>(static_cast<size_t>(count));
      data_ = reinterpret_cast<Variant*>(heap_.get());
    }
  }
  // Destroys just the values added: if the third of four arguments throws while being evaluated,
  // two are destroyed. The heap block goes afterwards, with the members.
  ~ArgumentBuffer() { std::destroy_n(data_, added_); }
  // data_ may point into this object's own inline_, so a copied buffer would refer to the storage
  // of another one.
  ArgumentBuffer(const ArgumentBuffer&) = delete;
  ArgumentBuffer& operator=(const ArgumentBuffer&) = delete;

  // Appends the next argument.
  void Add(Variant&& value) noexcept { new (data_ + added_++) Variant(std::move(value)); }
  Variant& operator[](int index) noexcept { return data_[index]; }

 private:
  struct Storage {
    alignas(Variant) unsigned char bytes[sizeof(Variant)];
  };
  static constexpr int kInlineCount = 6;

  Storage inline_[kInlineCount];
  std::unique_ptr<Storage[]> heap_;
  Variant* data_ = reinterpret_cast<Variant*>(inline_);
  int added_ = 0;
};

// Empties a host function's by-reference parameters once the caller has read them back, or
// when the call fails: the function keeps no argument (an object among them) alive until its
// next call.
class ByReferenceRelease {
 public:
  explicit ByReferenceRelease(TfsCustomVariable* function) noexcept : function_(function) {}
  ~ByReferenceRelease() {
    if (!function_) return;
    for (int j = 0; j < function_->ParamCount(); ++j) {
      TfsParamItem* param = function_->Param(j);
      if (param->IsVarParam) param->Value.Clear();
    }
  }
  ByReferenceRelease(const ByReferenceRelease&) = delete;
  ByReferenceRelease& operator=(const ByReferenceRelease&) = delete;

 private:
  TfsCustomVariable* function_;
};

// Stores an argument into its parameter as SetValue does; a plain parameter takes it over.
void BindArgument(TfsParamItem& param, Variant& argument) {
  // After a plain bind the argument has been moved from and must not be read again. A read-only
  // plain parameter keeps the value it had.
  if (param.ValueForm() != TfsValueForm::Plain)
    param.SetValue(argument);
  else if (!param.ReadOnly)
    param.Value = std::move(argument);
}

bool IsIndexHelper(const TfsCustomVariable* item) {
  return dynamic_cast<const TfsArrayHelper*>(item) || dynamic_cast<const TfsStringHelper*>(item);
}

}  // namespace

// --- Steps ---------------------------------------------------------------------------------

TfsCustomExpression* TfsDesignatorItem::Expr(int index) const noexcept {
  return ItemAs<TfsCustomExpression>(index);
}

void TfsDesignatorItem::AddExpr(std::unique_ptr<TfsCustomExpression> expression) {
  Add(std::move(expression));
}

// --- Designator ----------------------------------------------------------------------------

TfsDesignator::TfsDesignator(TfsScript* session, TfsDesignatorKind classKind)
    : TfsCustomVariable("", "", tcVariant),
      kind_(classKind),
      classKind_(classKind),
      Session(session) {}

TfsDesignator::~TfsDesignator() = default;

TfsDesignatorItem* TfsDesignator::AddStep() {
  auto step = std::make_unique<TfsDesignatorItem>();
  TfsDesignatorItem* raw = step.get();
  Add(std::move(step));
  return raw;
}

// Taking the item at index each time keeps the tail in order: with steps A, B, C and index 1, B
// and then C are removed, the new step is added, and B and C follow it. An index at or past the
// end appends.
TfsDesignatorItem* TfsDesignator::InsertStep(int index) {
  std::vector<std::unique_ptr<TObject>> tail;
  while (Count() > index) tail.push_back(Remove(Item(index)));
  TfsDesignatorItem* raw = AddStep();
  for (auto& step : tail) Add(std::move(step));
  return raw;
}

// Each removed step is destroyed at once, along with the expressions it owns, so pointers cached
// from it must not be used before Finish has reset them.
void TfsDesignator::TruncateSteps(int count) {
  while (Count() > count) Remove(Item(Count() - 1));
}

// Classifies each step once, so that Walk can use static casts and skip by-reference work where no
// parameter needs it, then looks for a path short enough to bypass Walk. It can be called
// repeatedly.
void TfsDesignator::Finish() {
  const int n = StepCount();
  for (int i = 0; i < n; ++i) {
    TfsDesignatorItem* step = Step(i);
    TfsCustomVariable* item = step->Ref;
    step->HasVarParams = false;
    if (!item) {
      step->Kind = TfsDesignatorItem::RefKind::Other;
      continue;
    }
    if (dynamic_cast<TfsDesignator*>(item))
      step->Kind = TfsDesignatorItem::RefKind::Designator;
    else if (dynamic_cast<TfsProcVariable*>(item))
      step->Kind = TfsDesignatorItem::RefKind::Procedure;
    else if (dynamic_cast<TfsCustomHelper*>(item))
      step->Kind = TfsDesignatorItem::RefKind::Helper;
    else
      step->Kind = TfsDesignatorItem::RefKind::Other;
    for (int j = 0; j < item->ParamCount(); ++j)
      if (item->Param(j)->IsVarParam) step->HasVarParams = true;
  }

  // Everything derived earlier is dropped first; a path that no longer fits a special kind would
  // otherwise keep pointers to old steps. If the last step has no item, the path stays General and
  // its type fields are left as they were.
  kind_ = TfsDesignatorKind::General;
  RefItem = nullptr;
  IndexExpr = nullptr;
  IndexList = nullptr;
  plainStep_ = nullptr;
  indexSourcesFound_ = false;
  TfsCustomVariable* last = n > 0 ? Step(n - 1)->Ref : nullptr;
  if (!last) return;

  TypeCode = last->TypeCode;
  TypeName = last->TypeName;
  ReadOnly = last->ReadOnly;
  // A constructor call yields an object, so the path becomes a class whose type name comes from
  // the step before the constructor, the one it is called on.
  if (TypeCode == tcConstructor) {
    TypeCode = tcClass;
    if (n >= 2 && Step(n - 2)->Ref) TypeName = Step(n - 2)->Ref->TypeName;
  }
  // Indexing a constant through a helper does not make it writable.
  if (n >= 2 && IsIndexHelper(last) && Step(n - 2)->Ref && Step(n - 2)->Ref->ReadOnly)
    ReadOnly = true;

  TfsCustomVariable* first = Step(0)->Ref;
  if (n == 1 && dynamic_cast<TfsVariable*>(first)) {
    kind_ = TfsDesignatorKind::Variable;
    RefItem = first;
  } else if (n == 2 && dynamic_cast<TfsStringVariable*>(first)) {
    kind_ = TfsDesignatorKind::StringChar;
    RefItem = first;
    IndexExpr = Step(1)->ExprCount() > 0 ? Step(1)->Expr(0) : nullptr;
  } else if (n == 2 && first && first->TypeCode == tcArray && dynamic_cast<TfsVariable*>(first)) {
    kind_ = TfsDesignatorKind::ArrayElement;
    RefItem = first;
    IndexExpr = first->RefItem;
    // The step itself serves as the index list: for a path such as a[i, j], its two expressions
    // are the two indexes read by ElementIndexes.
    IndexList = Step(1);
  } else if (n == 1 && Step(0)->Kind == TfsDesignatorItem::RefKind::Other &&
             first->ParamCount() == 0) {
    // A single item that is neither a procedure nor a helper and takes no parameters needs no
    // saved locals, parent or arguments, so it can be called without Walk.
    plainStep_ = first;
  }
}

// Exchanges the steps with the other designator, whose destruction then frees the old ones. The
// steps are moved by pointer, so IndexExpr and IndexList still point to live objects after the
// move. The cached index sources are dropped on both sides because they belong to the former
// steps.
void TfsDesignator::TakeOver(TfsDesignator& other) {
  std::vector<std::unique_ptr<TObject>> mine;
  while (Count() > 0) mine.push_back(Remove(Item(0)));
  while (other.Count() > 0) Add(other.Remove(other.Item(0)));
  for (auto& step : mine) other.Add(std::move(step));
  std::swap(kind_, other.kind_);
  std::swap(plainStep_, other.plainStep_);
  indexSourcesFound_ = false;
  other.indexSourcesFound_ = false;
  IndexExpr = other.IndexExpr;
  IndexList = other.IndexList;
  TypeCode = other.TypeCode;
  TypeName = other.TypeName;
  ReadOnly = other.ReadOnly;
  RefItem = other.RefItem;
  other.IndexExpr = nullptr;
  other.IndexList = nullptr;
}

// Only the copy counts from here on: the kind and cached pointers are reset, and the next GetValue
// or SetValue of this class calls Rebuild before it looks at kind_.
void TfsDesignator::MarkLate(std::unique_ptr<TfsXMLItem> copy) {
  LateCopy = std::move(copy);
  kind_ = TfsDesignatorKind::General;
  plainStep_ = nullptr;
  indexSourcesFound_ = false;
  RefItem = nullptr;
  IndexExpr = nullptr;
  IndexList = nullptr;
}

void TfsDesignator::Rebuild() {
  const TfsLateBinder* binder = Session != nullptr ? Session->FindLateBinder() : nullptr;
  if (binder == nullptr) throw Exception(std::string(SNoCompiler));
  std::unique_ptr<TfsDesignator> fresh = binder->Rebuild(*LateCopy, Session, Purpose);
  TakeOver(*fresh);
  // Dropped only after the rebuild has succeeded; if the binder throws, the copy is still there
  // and the next access tries again.
  LateCopy.reset();
}

Variant TfsDesignator::GetValue() {
  if (LateCopy) Rebuild();
  switch (kind_) {
    case TfsDesignatorKind::Variable:
      return RefItem->GetValue();
    case TfsDesignatorKind::StringChar:
      return ReadChar();
    case TfsDesignatorKind::ArrayElement:
      return ReadElement();
    case TfsDesignatorKind::General:
      break;
  }
  if (plainStep_) {
    // The item must know whether its result is wanted before it is called, so the flag is passed
    // on first.
    plainStep_->NeedResult = NeedResult;
    return plainStep_->GetValue();
  }
  return Walk(nullptr);
}

void TfsDesignator::SetValue(const Variant& value) {
  if (LateCopy) Rebuild();
  switch (kind_) {
    case TfsDesignatorKind::Variable:
      RefItem->SetValue(value);
      return;
    case TfsDesignatorKind::StringChar:
      WriteChar(value);
      return;
    case TfsDesignatorKind::ArrayElement:
      WriteElement(value);
      return;
    case TfsDesignatorKind::General:
      break;
  }
  if (plainStep_)
    plainStep_->SetValue(value);
  else
    Walk(&value);
}

// Carries the value so far and the item that gave it from step to step; a helper receives both as
// its parent. With toStore set, the last step is assigned instead of read, while the earlier ones
// are still evaluated to reach it. A path without steps gives Null.
Variant TfsDesignator::Walk(const Variant* toStore) {
  Variant running = Variant::Null();
  TfsCustomVariable* prev = nullptr;
  const int n = StepCount();
  for (int i = 0; i < n; ++i) {
    TfsDesignatorItem* step = Step(i);
    TfsCustomVariable* item = step->Ref;
    const bool isLast = i == n - 1;

    if (step->Kind == TfsDesignatorItem::RefKind::Designator) {
      running = item->GetValue();
      prev = item;
      continue;
    }

    const bool isProcedure = step->Kind == TfsDesignatorItem::RefKind::Procedure;
    // Must come before the arguments are bound, since binding overwrites the parameters of the
    // running activation. When F calls F(n - 1) with n = 5, 5 is saved, 4 is bound, and 5 is put
    // back after the call.
    RecursionGuard guard(isProcedure ? static_cast<TfsProcVariable*>(item) : nullptr);

    const int paramCount = item->ParamCount();
    // Surplus expressions are not evaluated, and parameters without an expression keep what they
    // hold: three parameters and two expressions bind the first two.
    const int argCount = paramCount < step->ExprCount() ? paramCount : step->ExprCount();
    if (argCount > 0) {
      // All arguments are evaluated before the first is bound. In a recursive call F(b, a) with a
      // = 1 and b = 2, the values 2 and 1 are collected first; binding one at a time would set a
      // to 2 and then read that 2 for the second argument.
      ArgumentBuffer args(argCount);
      if (item->IsMacro) {
        // A macro receives the source text of its arguments, which are not evaluated here.
        for (int j = 0; j < argCount; ++j) args.Add(Variant(step->Expr(j)->SourceText));
      } else {
        for (int j = 0; j < argCount; ++j) args.Add(step->Expr(j)->GetValue());
      }
      for (int j = 0; j < argCount; ++j) BindArgument(*item->Param(j), args[j]);
    }

    if (step->Kind == TfsDesignatorItem::RefKind::Helper) {
      auto* helper = static_cast<TfsCustomHelper*>(item);
      // Set after the arguments are evaluated and just before the call, so an argument that uses
      // the same helper object cannot leave its own parent behind.
      helper->ParentRef = prev;
      helper->ParentValue = running;
      helper->Session = Session;
    }
    prev = item;
    const bool hostByReference =
        step->HasVarParams && step->Kind == TfsDesignatorItem::RefKind::Helper;
    ByReferenceRelease release(hostByReference ? item : nullptr);

    if (toStore && isLast) {
      item->SetValue(*toStore);
    } else {
      // An inner step always has to deliver a result because the next step builds on it; only the
      // last one follows the caller's wish.
      item->NeedResult = isLast ? NeedResult : true;
      running = item->GetValue();
    }

    if (step->HasVarParams) {
      // The by-reference results are read before a recursive caller's locals are restored
      // and written after: they belong to the caller's activation, whose locals (and
      // parameters) the restore puts back.
      ArgumentBuffer results(argCount);
      for (int j = 0; j < argCount; ++j) {
        TfsParamItem* param = item->Param(j);
        // Other parameters get an empty placeholder, so that results[j] still belongs to parameter
        // j.
        results.Add(param->IsVarParam ? param->GetValue() : Variant());
      }
      guard.Restore();
      for (int j = 0; j < argCount; ++j)
        if (item->Param(j)->IsVarParam) step->Expr(j)->SetValue(results[j]);
    }
  }
  return running;
}

// --- Specialised kinds ---------------------------------------------------------------------

// Set as Finish sets a path of one step over a TfsVariable.
TfsVariableDesignator::TfsVariableDesignator(TfsScript* session, TfsCustomVariable* variable)
    : TfsVariableDesignator(session) {
  TypeCode = PathTypeCode(*variable);
  TypeName = variable->TypeName;
  ReadOnly = variable->ReadOnly;
  RefItem = variable;
}

std::unique_ptr<TfsDesignator> NewDesignatorOfKind(TfsDesignatorKind kind, TfsScript* session) {
  switch (kind) {
    case TfsDesignatorKind::Variable:
      return std::make_unique<TfsVariableDesignator>(session);
    case TfsDesignatorKind::StringChar:
      return std::make_unique<TfsStringDesignator>(session);
    case TfsDesignatorKind::ArrayElement:
      return std::make_unique<TfsArrayDesignator>(session);
    case TfsDesignatorKind::General:
      break;
  }
  return std::make_unique<TfsDesignator>(session);
}

// RefItem is used without a test, so it must be set, by the constructor taking a variable or by
// Finish, before the first access.
Variant TfsVariableDesignator::GetValue() { return RefItem->GetValue(); }

void TfsVariableDesignator::SetValue(const Variant& value) { RefItem->SetValue(value); }

// Only the place the index comes from is cached; its value is read anew each time, so s[i] follows
// changes of i. Finish, TakeOver and MarkLate clear the flag when the source may have changed.
int TfsDesignator::CharIndex() {
  if (!indexSourcesFound_) {
    indexSources_[0] = TfsExpression::ValueSource(IndexExpr);
    indexSourcesFound_ = true;
  }
  return indexSources_[0]->GetValue().AsInteger();
}

Variant TfsDesignator::ReadChar() {
  auto* var = static_cast<TfsStringVariable*>(RefItem);
  const int index = CharIndex();
  // Indexes start at 1: for "abc", 3 reads the character at offset 2, while 0 and 4 raise the
  // error. In an empty string no index is valid.
  if (index < 1 || index > var->Length()) RaiseCharIndexError(index, var->Length());
  return Variant(std::string_view(&var->Text()[static_cast<size_t>(index) - 1], 1));
}

void TfsDesignator::WriteChar(const Variant& value) {
  auto* var = static_cast<TfsStringVariable*>(RefItem);
  const int index = CharIndex();
  if (index < 1 || index > var->Length()) RaiseCharIndexError(index, var->Length());
  // A read-only string ignores the write without an error, but only after the range check, so a
  // bad index is still reported.
  if (var->ReadOnly) return;
  std::string text = value.AsString();
  if (text.empty()) RaiseEmptyCharError();
  // Just the first character of the value is stored: assigning "xyz" writes "x".
  var->SetCharAt(index, text[0]);
}

// Fills index and returns the number of dimensions, or 0 when the value is not an array of one to
// three dimensions. Callers take 0 as nothing to access: a read gives Null and a write does
// nothing. A number of index expressions that differs from the dimensions raises an error.
int TfsDesignator::ElementIndexes(const Variant& array, std::array<int32_t, 3>& index) {
  const int dims = array.ArrayDimCount();
  if (dims < 1 || dims > 3) return 0;
  const int count = IndexList->ExprCount();
  if (count != dims) throw EVariantBadIndexError(kMsgVarBadIndex);
  if (!indexSourcesFound_) {
    indexSources_ = {};
    for (int k = 0; k < count; ++k)
      indexSources_[static_cast<size_t>(k)] = TfsExpression::ValueSource(IndexList->Expr(k));
    indexSourcesFound_ = true;
  }
  for (int k = 0; k < count; ++k) {
    TfsValueItem* source = indexSources_[static_cast<size_t>(k)];
    // An Integer held by a plain item (a variable, a parameter) is read where it is.
    const TfsCustomVariable* plain = source->PlainItem();
    const bool inPlace = plain != nullptr && plain->Value.VType() == varInteger;
    index[static_cast<size_t>(k)] =
        inPlace ? plain->Value.IntRef() : source->GetValue().AsInteger();
  }
  return dims;
}

Variant TfsDesignator::ReadElement() {
  std::array<int32_t, 3> index{};
  const int dims = ElementIndexes(RefItem->Value, index);
  if (dims == 0) return Variant::Null();
  return RefItem->Value.ArrayGet(std::span<const int32_t>(index.data(), static_cast<size_t>(dims)));
}

void TfsDesignator::WriteElement(const Variant& value) {
  std::array<int32_t, 3> index{};
  const int dims = ElementIndexes(RefItem->Value, index);
  // The indexes have been evaluated by now, so their side effects and errors occur even when a
  // read-only array discards the write.
  if (dims == 0 || RefItem->ReadOnly) return;
  // Writes into the array the variable holds; SetValue on the variable would assign its whole
  // value instead of one element.
  RefItem->Value.ArrayPut(std::span<const int32_t>(index.data(), static_cast<size_t>(dims)), value);
}

Variant TfsStringDesignator::GetValue() { return ReadChar(); }
void TfsStringDesignator::SetValue(const Variant& value) { WriteChar(value); }
Variant TfsArrayDesignator::GetValue() { return ReadElement(); }
void TfsArrayDesignator::SetValue(const Variant& value) { WriteElement(value); }

// --- Set constructor -----------------------------------------------------------------------

TfsSetExpression::TfsSetExpression() : TfsCustomVariable("", "", tcVariant) {}

void TfsSetExpression::AddExpr(std::unique_ptr<TfsCustomVariable> expression) {
  Add(std::move(expression));
}

// A null entry between two others marks a range: [1, 3..5] is held as 1, 3, null, 5. Contains
// relies on this order.
void TfsSetExpression::AddRangeMarker() { Add(nullptr); }

Variant TfsSetExpression::GetValue() {
  const int n = EntryCount();
  // The bounds 0..-1 describe an array without elements. Otherwise the array has one element per
  // entry, with Null in the place of a range marker.
  if (n == 0) return Variant::ArrayCreate({0, -1});
  Variant result = Variant::ArrayCreate({0, n - 1});
  for (int k = 0; k < n; ++k) {
    TfsCustomVariable* entry = Entry(k);
    result.ArrayAt({k}) = entry ? entry->GetValue() : Variant::Null();
  }
  return result;
}

// Entries are evaluated from the left and only until one matches; an upper bound is evaluated only
// when the value reaches the lower one. For 4 in 1, 3, null, 5, the 1 fails, then the marker after
// 3 makes the test 3 <= 4 <= 5, which succeeds. A range whose lower bound exceeds its upper one
// matches nothing.
bool TfsSetExpression::Contains(const Variant& value) const {
  const int n = EntryCount();
  int i = 0;
  while (i < n) {
    TfsCustomVariable* entry = Entry(i);
    if (i + 2 < n && Entry(i + 1) == nullptr) {
      if (entry && value >= entry->GetValue()) {
        TfsCustomVariable* high = Entry(i + 2);
        if (high && value <= high->GetValue()) return true;
      }
      // Steps over the low bound, the marker and the high bound together, so the high bound is not
      // tested again as a single value.
      i += 3;
      continue;
    }
    if (entry && value == entry->GetValue()) return true;
    ++i;
  }
  return false;
}

}  // namespace qor
