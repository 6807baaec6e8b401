/*
 * Keeps a session's name table, compiles and runs its program, and registers host types, values,
 * functions and objects in it. New names are appended and reached through a hash index; sorting
 * waits until a caller needs ordered positions, and a sort or removal makes the index stale.
 * Compile and Execute prepare the exception variables, move to the engine stack, and there open
 * the object scope and the run limits. Lookups by Find climb the Parent chain, while new entries
 * go into the session itself. The module list and the per-thread global sessions at the end are
 * process-wide and share one recursive lock.
 */
#include "engine/runtime/script.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <new>
#include <optional>
#include <utility>

#include "engine/frontend/compile_messages.h"
#include "engine/runtime/run_context.h"
#include "engine/runtime/script_tools.h"
#include "engine/runtime/statements.h"
#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "platform/object_registry.h"
#include "platform/text_compare.h"
#include "platform/text_file.h"
#include "platform/text_hash.h"
#include "platform/text_routines.h"
#include "platform/thread_lock.h"
#include "platform/thread_slot.h"

namespace qor {

QOR_IMPLEMENT_CLASS(TfsScript,
                    .ObjectProp<TStringList>(
                        "Lines",
                        [](const TfsScript& s) { return const_cast<TStringList*>(&s.Lines); },
                        [](TfsScript& s, TStringList* lines) {
                          // Copies the lines into the session's own list, which stays the same
                          // object. Null and the session's own list leave it unchanged.
                          if (lines != nullptr && lines != &s.Lines) s.Lines = *lines;
                        })
                    .StringProp("SyntaxType", &TfsScript::SyntaxType)
                    .EventProp("OnGetILUnit", "TfsGetUnitEvent", &TfsScript::OnGetILUnit)
                    .EventProp("OnGetUnit", "TfsGetUnitEvent", &TfsScript::OnGetUnit)
                    .EventProp("OnRunLine", "TfsRunLineEvent", &TfsScript::OnRunLine));

namespace {

inline unsigned char Fold(char c) noexcept {
  return AnsiFoldUpper(static_cast<unsigned char>(c));
}

// Makes the key an entry is stored under. It has to fold exactly as FoldedName does, or stored
// names and looked-up names would no longer match.
std::string FoldedKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(Fold(c));
  return key;
}

// A name folded to upper case, on the stack for the usual lengths: lookups allocate nothing.
class FoldedName {
 public:
  // Folds and hashes in one pass. The hash must equal what TextHash gives for the same folded key
  // in InsertEntry, because lookups compare hashes before keys. A name of up to 96 bytes stays in
  // the buffer; a longer one gets a heap block that lives as long as this object.
  explicit FoldedName(std::string_view name) {
    char* out = buffer_;
    if (name.size() > sizeof(buffer_)) {
      long_ = std::make_unique<char[]>(name.size());
      out = long_.get();
    }
    uint32_t hash = kTextHashSeed;
    for (size_t i = 0; i < name.size(); ++i) {
      const unsigned char c = Fold(name[i]);
      out[i] = static_cast<char>(c);
      hash = TextHashStep(hash, c);
    }
    key_ = std::string_view(out, name.size());
    hash_ = hash;
  }
  // The key is a view into this object's own buffer, so a copy would point into the object it was
  // copied from.
  FoldedName(const FoldedName&) = delete;
  FoldedName& operator=(const FoldedName&) = delete;

  std::string_view Key() const noexcept { return key_; }
  uint32_t Hash() const noexcept { return hash_; }

 private:
  char buffer_[96];
  std::unique_ptr<char[]> long_;
  std::string_view key_;
  uint32_t hash_ = 0;
};

// A null object gives false, as the cast of a null pointer is null.
bool IsModule(const TObject* object) {
  return dynamic_cast<const TfsRTTIModule*>(object) != nullptr;
}

// Restores HostMode however the module registration ends.
class HostModeScope {
 public:
  // While the mode is 1, InsertEntry marks each new script item with it; Clear keeps the items so
  // marked and UnloadRTTIModules removes them. The mode goes back to 0, not to an earlier value.
  explicit HostModeScope(TfsScript& script) : script_(script) { script_.HostMode = 1; }
  ~HostModeScope() { script_.HostMode = 0; }
  HostModeScope(const HostModeScope&) = delete;
  HostModeScope& operator=(const HostModeScope&) = delete;

 private:
  TfsScript& script_;
};

}  // namespace

TfsScript::TfsScript(TComponent* owner)
    : TComponent(owner), ProgramStatement(std::make_unique<TfsStatement>(this)) {}

TfsScript::~TfsScript() {
  // Clear removes what scripts declared, then the modules go with the host-marked items. The loop
  // after that erases from the end; EraseEntry may sort first, but the last position stays valid
  // because a sort does not change the count.
  Clear();
  UnloadRTTIModules();
  // Whatever is left (items marked for the host without modules) goes with the session.
  while (!items_.empty()) EraseEntry(items_.size() - 1, true);
  ProgramStatement.reset();
}

// --- Name table ----------------------------------------------------------------------------

namespace {

// The sorted order: by key, and newest first among equal keys.
template <class Entry>
bool SortsBefore(const Entry& a, const Entry& b) noexcept {
  const int c = a.Key.compare(b.Key);
  return c < 0 || (c == 0 && a.Order > b.Order);
}

}  // namespace

// Sorts only the entries added since the last sort and merges them into the sorted front. Both
// steps work without extra memory (the merge is then slower), which suits a noexcept method.
// Entries change places, so positions obtained earlier no longer hold and the index has to be
// rebuilt.
void TfsScript::SortNewEntries() const noexcept {
  const auto begin = items_.begin();
  const auto middle = begin + static_cast<std::ptrdiff_t>(sortedCount_);
  std::sort(middle, items_.end(), SortsBefore<NameEntry>);
  std::inplace_merge(begin, middle, items_.end(), SortsBefore<NameEntry>);
  sortedCount_ = items_.size();
  indexStale_ = true;
}

void TfsScript::IndexEntry(size_t i) const noexcept {
  const NameEntry& entry = items_[i];
  const size_t mask = index_.size() - 1;
  // Linear probing: a taken slot sends the search to the next one, wrapping at the end. The table
  // is a power of two in size, so the mask picks the slot, and it is at most half full, so an
  // empty slot ends the loop.
  for (size_t slot = entry.Hash & mask;; slot = (slot + 1) & mask) {
    const int32_t at = index_[slot];
    if (at < 0) {
      index_[slot] = static_cast<int32_t>(i);
      ++indexed_;
      return;
    }
    const NameEntry& other = items_[static_cast<size_t>(at)];
    if (other.Hash == entry.Hash && other.Key == entry.Key) {
      // Equal keys share one slot, which keeps the entry with the highest Order. A later
      // declaration thus hides an earlier one of the same name without removing it.
      if (entry.Order > other.Order) index_[slot] = static_cast<int32_t>(i);
      return;
    }
  }
}

void TfsScript::RebuildIndex() const {
  // The size doubles from 32 until it is at least twice the entry count: 16 entries fit 32 slots,
  // 20 entries need 64.
  size_t size = 32;
  while (size < items_.size() * 2) size *= 2;
  index_.assign(size, -1);
  indexed_ = 0;
  for (size_t i = 0; i < items_.size(); ++i) IndexEntry(i);
  // Cleared last, so that an allocation failure in assign leaves the index marked stale and the
  // next lookup does not read it.
  indexStale_ = false;
}

namespace {
// A table of at most this many entries is searched entry by entry, without an index.
constexpr size_t kUnindexedEntries = 8;
}  // namespace

// Scans the whole table, since entries added after the last sort lie behind older ones of the same
// key. The result is the same as through the index: the highest Order wins, and -1 means not
// found.
int TfsScript::NewestOfKey(std::string_view key, uint32_t hash) const noexcept {
  int newest = -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    const NameEntry& entry = items_[i];
    if (entry.Hash != hash || entry.Key != key) continue;
    if (newest < 0 || entry.Order > items_[static_cast<size_t>(newest)].Order)
      newest = static_cast<int>(i);
  }
  return newest;
}

// Without memory for the index, the entries are searched one by one too.
int TfsScript::IndexOfKey(std::string_view key, uint32_t hash) const noexcept {
  // Modules are entered under an empty name, so an empty key must match nothing.
  if (key.empty()) return -1;
  if (items_.size() <= kUnindexedEntries) return NewestOfKey(key, hash);
  if (indexStale_) {
    try {
      RebuildIndex();
    } catch (const std::bad_alloc&) {
      return NewestOfKey(key, hash);
    }
  }
  const size_t mask = index_.size() - 1;
  // Stops at the first empty slot. That is sound only because single slots are never emptied: a
  // removal marks the whole index stale instead, so no probe sequence has a gap.
  for (size_t slot = hash & mask; index_[slot] >= 0; slot = (slot + 1) & mask) {
    const NameEntry& entry = items_[static_cast<size_t>(index_[slot])];
    if (entry.Hash == hash && entry.Key == key) return index_[slot];
  }
  return -1;
}

TfsCustomVariable* TfsScript::AsItem(TObject* object) noexcept {
  return dynamic_cast<TfsCustomVariable*>(object);
}

// The entry goes to the end; the index takes it at once while it has room.
void TfsScript::InsertEntry(const std::string& name, TObject* object, TfsCustomVariable* item,
                            bool owned) {
  NameEntry entry;
  entry.Name = name;
  entry.Key = FoldedKey(name);
  entry.Hash = TextHash(entry.Key);
  // Order grows with every entry and never changes afterwards, so sorting does not lose which of
  // two equal names came later.
  entry.Order = nextOrder_++;
  entry.Object = object;
  entry.Item = item;
  entry.Owned = owned;
  // The mark is taken from the mode at the time of entry; an item entered in host mode outlives
  // Clear.
  if (entry.Item != nullptr) entry.Item->HostMark = HostMode;
  if (items_.capacity() == 0) items_.reserve(kUnindexedEntries);
  items_.push_back(std::move(entry));
  // Keeps the index at most half full. With 32 slots, the 16th key still goes in (16 * 2 = 32),
  // while at 16 indexed keys the next entry gives 34 and leaves the index to be rebuilt by a later
  // lookup. An index not yet built has 0 slots and takes this branch too.
  if (indexStale_ || (indexed_ + 1) * 2 > index_.size()) {
    indexStale_ = true;
  } else {
    IndexEntry(items_.size() - 1);
  }
}

// The session only refers to the object: removing the entry does not delete it, so the caller
// keeps the ownership.
void TfsScript::AddItemReference(const std::string& name, TObject* object) {
  InsertEntry(name, object, AsItem(object), false);
}

bool TfsScript::ItemHoldsValue(int index) const noexcept {
  const NameEntry& entry = Entry(index);
  // A negative value means not yet determined. The casts run once per entry and their answer is
  // kept in it; an entry without a script item gives false.
  if (entry.HoldsValue < 0) {
    const TfsCustomVariable* item = entry.Item;
    entry.HoldsValue = dynamic_cast<const TfsVariable*>(item) != nullptr ||
                       dynamic_cast<const TfsParamItem*>(item) != nullptr;
  }
  return entry.HoldsValue != 0;
}

void TfsScript::EraseEntry(size_t index, bool freeObject) {
  // The index counts in sorted order. A caller must have taken it after the last insertion and
  // sort, as RemoveItem does by sorting first; otherwise this sort could put another entry at that
  // position.
  if (sortedCount_ != items_.size()) SortNewEntries();
  TObject* object = items_[index].Object;
  const bool owned = items_[index].Owned;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  sortedCount_ = items_.size();
  indexStale_ = true;
  // Losing either variable drops both pointers, so EnsureExceptionVariables adds a fresh pair. If
  // the other old one is still in the table, the newer entry of the same name hides it.
  if (object == exceptionClassName_ || object == exceptionMessage_) {
    exceptionClassName_ = nullptr;  // made again, both, before the next compile or run
    exceptionMessage_ = nullptr;
  }
  // Deleted last, when the table no longer lists the object and its counts are right again, so a
  // destructor that reaches the session finds it consistent.
  if (freeObject && owned) delete object;
}

// Takes the entry out and hands ownership to the caller. Null has two meanings: the object was not
// in the table, or it was there only as a reference and the entry is now gone.
std::unique_ptr<TObject> TfsScript::RemoveItem(TObject* object) {
  if (sortedCount_ != items_.size()) SortNewEntries();
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].Object != object) continue;
    const bool owned = items_[i].Owned;
    EraseEntry(i, false);
    return owned ? std::unique_ptr<TObject>(object) : nullptr;
  }
  return nullptr;
}

void TfsScript::DeleteItem(int index) { EraseEntry(static_cast<size_t>(index), true); }

// Sorts first, so the position returned is one that DeleteItem can use until the table changes.
// Only this session is searched, and the entry found may be one without a script item.
int TfsScript::IndexOfName(std::string_view name) const noexcept {
  if (sortedCount_ != items_.size()) SortNewEntries();
  const FoldedName folded(name);
  return IndexOfKey(folded.Key(), folded.Hash());
}

TfsCustomVariable* TfsScript::FindLocal(std::string_view name) const noexcept {
  const FoldedName folded(name);
  const int index = IndexOfKey(folded.Key(), folded.Hash());
  return index < 0 ? nullptr : items_[static_cast<size_t>(index)].Item;
}

// The name is folded and hashed once for the whole chain. The nearest session wins; an entry whose
// object is no script item does not end the search, which goes on in the parent.
TfsCustomVariable* TfsScript::Find(std::string_view name) const noexcept {
  const FoldedName folded(name);
  for (const TfsScript* session = this; session != nullptr; session = session->Parent) {
    const int index = session->IndexOfKey(folded.Key(), folded.Hash());
    if (index >= 0) {
      if (TfsCustomVariable* item = session->items_[static_cast<size_t>(index)].Item) return item;
    }
  }
  return nullptr;
}

// Only the first item Find meets is tested: when a nearer session uses the name for something
// else, the result is null even if a parent has a class of that name.
TfsClassVariable* TfsScript::FindClass(std::string_view name) const noexcept {
  return dynamic_cast<TfsClassVariable*>(Find(name));
}

// An undeclared name and a variable holding Null give the same result; callers who must tell them
// apart use Find.
Variant TfsScript::GetVariable(std::string_view name) const {
  TfsCustomVariable* item = Find(name);
  return item != nullptr ? item->GetValue() : Variant::Null();
}

void TfsScript::SetVariable(const std::string& name, const Variant& value) {
  if (name.empty()) return;
  // The item found may belong to a parent session, and then the value changes there. Only a name
  // unknown to the whole chain becomes a new variable of this session.
  if (TfsCustomVariable* item = Find(name)) {
    AdmitObjectValue(*item, value, false);
    item->SetValue(value);
  } else {
    RegisterVariable(name, "Variant", value);
  }
}

void TfsScript::AdmitObjectValue(const TfsCustomVariable& item, const Variant& value,
                                 bool registered) {
  // Object references travel as integers, so only a nonzero integer going to a class or Variant
  // item can name an object. An integer that resolves to no object is simply not admitted.
  if (item.TypeCode != tcClass && item.TypeCode != tcVariant) return;
  if (!value.IsInteger() || value.AsInt64() == 0) return;
  TObjectScopeUse hostSide(nullptr);
  if (const TObject* object = TryRefToObject(value.AsInt64())) objects_.Admit(*object, registered);
}

TObjectScope* TfsScript::ObjectsForRun() noexcept {
  // Linked anew each time, so a Parent changed or cleared since the last run is taken into
  // account.
  objects_.Parent = Parent != nullptr ? &Parent->objects_ : nullptr;
  return &objects_;
}

// --- Compile and run -----------------------------------------------------------------------

// The entries that stay move to the front in their order: the sorted part stays sorted, and
// the kept ones entered since the last sort (seldom any) stay to be sorted in when asked for.
void TfsScript::Clear() {
  // The objects to free, on the stack for the usual counts.
  TObject* fewFreed[32];
  size_t fewCount = 0;
  std::vector<TObject*> moreFreed;
  // Reserved before the table is touched: a push_back that failed for lack of memory halfway
  // through the compaction would leave entries moved out of their places.
  if (items_.size() > std::size(fewFreed)) moreFreed.reserve(items_.size());
  size_t kept = 0;
  size_t keptSorted = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    NameEntry& entry = items_[i];
    // A script item is no module.
    const bool keep =
        entry.Item != nullptr ? entry.Item->HostMark == 1 : IsModule(entry.Object);
    if (keep) {
      if (kept != i) items_[kept] = std::move(entry);
      ++kept;
      // Counts the kept entries that came from the sorted part. With 4 sorted entries and
      // positions 0, 2 and 5 kept, kept ends at 3 but keptSorted at 2, as position 5 was never
      // sorted in.
      if (i < sortedCount_) keptSorted = kept;
    } else if (entry.Owned) {
      if (fewCount < std::size(fewFreed))
        fewFreed[fewCount++] = entry.Object;
      else
        moreFreed.push_back(entry.Object);
    }
  }
  items_.resize(kept);
  sortedCount_ = keptSorted;
  indexStale_ = true;
  // Objects are deleted only after the table has been cut down, so their destructors do not find
  // dropped entries in it. Entries not owned were left out of both lists.
  for (size_t i = 0; i < fewCount; ++i) delete fewFreed[i];
  for (TObject* object : moreFreed) delete object;
  ProgramStatement->Clear();
  SetErrorPos(std::nullopt);
  ErrorMsg.clear();
  ErrorUnit.clear();
}

namespace {

// Set once the back end is installed, normally while the program starts.
std::atomic<TfsCompileHook> compileHook{nullptr};

// A run of the session against its limits; with countMemory, their memory budget is the
// current one.
class RunScope {
 public:
  RunScope(TfsScript& script, bool countMemory) : budget_(script.Budget()) {
    // Begin must come first, since Memory() answers from the limits it sets. The destructor goes
    // the other way: the memory scope closes before the budget it refers to is ended.
    budget_.Begin(script.Limits);
    if (countMemory) memory_.emplace(budget_.Memory());
  }
  ~RunScope() {
    memory_.reset();
    budget_.End();
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  TfsRunBudget& budget_;
  std::optional<MemoryBudgetScope> memory_;
};

}  // namespace

void InstallCompileHook(TfsCompileHook hook) { compileHook = hook; }

// A failure raised by the compile (an unknown language, a grammar that cannot be read, out of
// memory) is a compile error at the start of the text.
bool TfsScript::Compile() {
  ErrorMsg.clear();
  auto compile = [this] {
    TObjectScopeUse objects(ObjectsForRun());
    // Constants the build evaluates may call the script's routines: they run within the
    // time and step limits (what the compile allocates is not the script's).
    RunScope run(*this, false);
    const TfsCompileHook hook = compileHook;
    // Thrown inside the run, so a missing back end reaches the catch below and is reported as a
    // compile error.
    if (hook == nullptr) throw Exception(std::string(SNoCompiler));
    hook(*this);
  };
  try {
    EnsureExceptionVariables();
    RunOnEngineStack(RunStackSize, compile);
  } catch (...) {
    ErrorMsg = FailureMessage(std::current_exception());
    SetErrorPos(TfsSourcePos{1, 1});
  }
  // The hook reports errors in the text through ErrorMsg, and exceptions end up there as well, so
  // an empty message is the one sign of success. On failure the position stays, for the caller to
  // read.
  if (!ErrorMsg.empty()) return false;
  SetErrorPos(std::nullopt);
  return true;
}

std::string TfsScript::UnitSource(const std::string& unitName) {
  // A handler replaces the file lookup altogether: when it leaves the text empty, the unit is
  // empty and no file is tried.
  if (OnGetUnit) {
    std::string text;
    OnGetUnit(this, unitName, text);
    return text;
  }
  return LoadUnitFile(unitName);
}

std::string TfsScript::LinesText() const { return Lines.Text(); }

namespace {

// Clears the run flags on entry and however the run ends.
class RunFlagsScope {
 public:
  explicit RunFlagsScope(TfsScript& script) : script_(script) { ClearFlags(); }
  ~RunFlagsScope() { ClearFlags(); }
  RunFlagsScope(const RunFlagsScope&) = delete;
  RunFlagsScope& operator=(const RunFlagsScope&) = delete;

 private:
  void ClearFlags() noexcept {
    script_.BreakFlag = false;
    script_.ContinueFlag = false;
    script_.ExitFlag = false;
  }
  TfsScript& script_;
};

}  // namespace

void TfsScript::Execute() {
  // Must precede the run, because ClearExceptionVariables uses both pointers without a check.
  // Unlike Compile, nothing is caught here: exceptions from the program reach the caller.
  EnsureExceptionVariables();
  auto run = [this] {
    TObjectScopeUse objects(ObjectsForRun());
    RunFlagsScope flags(*this);
    RunScope limits(*this, true);
    ClearExceptionVariables();
    ProgramStatement->Execute();
  };
  RunOnEngineStack(RunStackSize, run);
}

// The exception variables are the session's own, so that no other session's runs see what
// a handler here caught; they survive Clear like host items.
void TfsScript::EnsureExceptionVariables() {
  if (exceptionClassName_ != nullptr && exceptionMessage_ != nullptr) return;
  auto add = [this](const char* name) {
    TfsCustomVariable* item = AddItem(name, std::make_unique<TfsVariable>(name, "String", tcString));
    // Marked by hand, since this is normally called outside host mode; without the mark, Clear
    // would free the variables.
    item->HostMark = 1;
    return item;
  };
  exceptionClassName_ = add("ExceptionClassName");
  exceptionMessage_ = add("ExceptionMessage");
  ClearExceptionVariables();
}

void TfsScript::ClearExceptionVariables() {
  exceptionClassName_->Value = Variant(std::string());
  exceptionMessage_->Value = Variant(std::string());
}

Variant TfsScript::CallRoutine(std::string_view name, const std::vector<Variant>& args) {
  TfsCustomVariable* routine = Find(name);
  // An unknown name gives a null pointer, for which both casts fail, so it gets the same error as
  // a name that is not a routine.
  if (dynamic_cast<TfsProcVariable*>(routine) == nullptr &&
      dynamic_cast<TfsMethodHelper*>(routine) == nullptr)
    throw Exception(NameMessage(SIdUndeclared, name));
  const int count = static_cast<int>(args.size());
  if (count > routine->ParamCount()) throw Exception(std::string(STooManyParams));
  if (count < routine->RequiredParamCount()) throw Exception(std::string(SNotEnoughParams));
  for (int i = 0; i < routine->ParamCount(); ++i) {
    TfsParamItem* param = routine->Param(i);
    // Each parameter is written, so no value from an earlier call remains. With 3 parameters, 1 of
    // them required, and 2 arguments, the third gets its DefaultValue.
    param->Value = i < count ? args[i] : param->DefaultValue;
  }
  RunFlagsScope flags(*this);
  RunScope run(*this, true);
  routine->NeedResult = true;
  return routine->GetValue();
}

void TfsScript::NotifyRunLine(const std::string& unitName, const std::string& sourcePos) {
  // Only the nearest session with a handler is notified. The sender passed to it is the session
  // that runs, not the one the handler belongs to.
  for (TfsScript* session = this; session != nullptr; session = session->Parent) {
    if (session->OnRunLine) {
      session->OnRunLine(this, unitName, sourcePos);
      return;
    }
  }
}

// --- RTTI modules --------------------------------------------------------------------------

void TfsScript::LoadRTTIModules() {
  if (ModulesLoaded) return;
  {
    HostModeScope hostMode(*this);
    const std::vector<TfsRTTIModuleClass> classes = RTTIModuleList();
    // Goes through a copy of the list and without holding the lock, so a module constructor may
    // register further modules without disturbing the loop; those are not loaded in this pass.
    for (TfsRTTIModuleClass moduleClass : classes) AddItem("", moduleClass(this));
  }
  ModulesLoaded = true;
}

void TfsScript::UnloadRTTIModules() {
  if (!ModulesLoaded) return;
  // Sorted first, because the kept entries are then in order too and can all be counted as sorted
  // below.
  if (sortedCount_ != items_.size()) SortNewEntries();
  std::vector<NameEntry> kept;
  std::vector<TObject*> freed;
  for (NameEntry& entry : items_) {
    const bool drop =
        IsModule(entry.Object) || (entry.Item != nullptr && entry.Item->HostMark == 1);
    if (!drop)
      kept.push_back(std::move(entry));
    else if (entry.Owned)
      freed.push_back(entry.Object);
  }
  items_.swap(kept);
  sortedCount_ = items_.size();
  indexStale_ = true;
  // Deleted after the swap, so a destructor sees the table without the modules and their items.
  for (TObject* object : freed) delete object;
  ModulesLoaded = false;
}

// --- Registration --------------------------------------------------------------------------

TfsCustomVariable* TfsScript::RegisterType(const std::string& name, TfsTypeCode typeCode) {
  // The first item of that name in the chain is returned whatever its kind or type code; nothing
  // is changed in it.
  if (TfsCustomVariable* existing = Find(name)) return existing;
  // A type name holds no value a script could change.
  auto type = std::make_unique<TfsTypeVariable>(name, "", typeCode);
  type->ReadOnly = true;
  return AddItem(name, std::move(type));
}

TfsClassVariable* TfsScript::RegisterHostClass(const TClassInfo* classRef,
                                               const std::string& ancestor) {
  // A name already taken gives null here, not the existing item as in RegisterType, so callers
  // must check the result.
  if (classRef == nullptr || Find(classRef->Name()) != nullptr) return nullptr;
  auto item = std::make_unique<TfsClassVariable>(classRef, ancestor);
  item->Session = this;
  TfsClassVariable* cls = AddItem(classRef->Name(), std::move(item));
  // The default property is copied at this moment. The ancestor has to be registered before its
  // descendants, or they do not get it.
  if (TfsClassVariable* parent = FindClass(ancestor)) cls->DefProperty = parent->DefProperty;
  return cls;
}

TfsCustomVariable* TfsScript::RegisterValueItem(const std::string& name,
                                                const std::string& typeName,
                                                const Variant& value, bool readOnly) {
  // An existing name wins: the new value, type and readOnly are ignored, and the item may belong
  // to a parent session.
  if (TfsCustomVariable* existing = Find(name)) return existing;
  auto item = std::make_unique<TfsVariable>(name, typeName, TypeCodeOf(this, typeName));
  AdmitObjectValue(*item, value, false);
  item->SetValue(value);
  item->ReadOnly = readOnly;
  return AddItem(name, std::move(item));
}

TfsCustomVariable* TfsScript::RegisterConstant(const std::string& name,
                                               const std::string& typeName,
                                               const Variant& value) {
  return RegisterValueItem(name, typeName, value, true);
}

TfsCustomVariable* TfsScript::RegisterVariable(const std::string& name,
                                               const std::string& typeName,
                                               const Variant& value) {
  return RegisterValueItem(name, typeName, value, false);
}

void TfsScript::RegisterEnumValues(const std::string& typeName, std::string_view names,
                                   bool asSet) {
  AddItem(typeName, std::make_unique<TfsVariable>(typeName, typeName, tcEnum));
  TStringList list;
  list.SetCommaText(names);
  // Plain values count up and set values double: for three names, 0, 1, 2 against 1, 2, 4. Names
  // are not looked up first, so registering one again adds a newer entry that hides the old.
  int64_t value = asSet ? 1 : 0;
  for (const TStringList::Entry& entry : list) {
    const std::string name = Trim(entry.Text);
    auto item = std::make_unique<TfsVariable>(name, typeName, tcEnum);
    item->Value = Variant::FromInt64Fit(value);
    item->ReadOnly = true;
    AddItem(name, std::move(item));
    value = asSet ? value * 2 : value + 1;
  }
}

void TfsScript::RegisterEnum(const std::string& typeName, std::string_view names) {
  RegisterEnumValues(typeName, names, false);
}

void TfsScript::RegisterEnumSet(const std::string& typeName, std::string_view names) {
  RegisterEnumValues(typeName, names, true);
}

void TfsScript::RegisterComponent(TComponent* component) {
  if (component == nullptr) return;
  TfsClassVariable* cls = FindClass(component->ClassName());
  if (cls == nullptr) {
    if (component->InheritsFrom(TForm::StaticClassInfo()))
      cls = RegisterHostClass(component->ClassInfo(), "TForm");
    else if (component->InheritsFrom(TDataModule::StaticClassInfo()))
      cls = RegisterHostClass(component->ClassInfo(), "TDataModule");
    // Reached with null when the component is neither a form nor a data module, or when its class
    // name is taken by something that is no class. Nothing is then registered, not even the
    // object.
    if (cls == nullptr) return;
  }
  for (int i = 0; i < component->ComponentCount(); ++i)
    cls->AddMember(std::make_unique<TfsComponentHelper>(component->Components(i)));
  RegisterObject(component->Name(), component);
}

void TfsScript::RegisterForm(TComponent* form) { RegisterComponent(form); }

TfsMethodHelper* TfsScript::RegisterFunction(std::string_view declaration,
                                             const std::string& category,
                                             const std::string& description,
                                             TfsCallMethodEvent callEvent) {
  auto helper = std::make_unique<TfsMethodHelper>(declaration, this);
  helper->OnCall = std::move(callEvent);
  helper->Description = description.empty() ? helper->Name : description;
  helper->Category = category;
  // Copied out beforehand: the order in which arguments are evaluated is not fixed, so reading the
  // name in the same call that moves the helper could use an emptied pointer.
  const std::string name = helper->Name.str();
  return AddItem(name, std::move(helper));
}

TfsMethodHelper* TfsScript::RegisterArrayFunction(std::string_view declaration,
                                                  const std::string& category,
                                                  const std::string& description,
                                                  TfsCallArrayMethodEvent callEvent) {
  // Differs from RegisterFunction only in the event that is set, OnCallArray in place of OnCall.
  auto helper = std::make_unique<TfsMethodHelper>(declaration, this);
  helper->OnCallArray = std::move(callEvent);
  helper->Description = description.empty() ? helper->Name : description;
  helper->Category = category;
  const std::string name = helper->Name.str();
  return AddItem(name, std::move(helper));
}

TfsCustomVariable* TfsScript::RegisterObject(const std::string& name, TObject* object) {
  const std::string typeName = object != nullptr ? object->ClassName() : std::string();
  // Admitted as registered, whereas values that arrive through SetVariable or RegisterValueItem
  // are admitted as not registered. A null object is entered as the value 0.
  if (object != nullptr) objects_.Admit(*object, true);
  return RegisterVariable(name, typeName, Variant::FromInt64Fit(object != nullptr ? object->Ref() : 0));
}

// --- Process-wide state --------------------------------------------------------------------

namespace {

// The module list and the global sessions are reached from any thread; the lock is
// recursive because registering the engine's own modules comes back through
// RegisterRTTIModule.
RecursiveLock& ProcessLock() {
  static RecursiveLock lock;
  return lock;
}

struct ModuleList {
  std::vector<TfsRTTIModuleClass> classes;  // the engine's own first
  size_t builtinCount = 0;
};

ModuleList& Modules() {
  static ModuleList list;
  return list;
}

bool Listed(const std::vector<TfsRTTIModuleClass>& classes, TfsRTTIModuleClass moduleClass) {
  return std::find(classes.begin(), classes.end(), moduleClass) != classes.end();
}

// Readable during program exit: constant-initialised and never destroyed.
std::atomic<bool> globalFinalised{false};

// One thread's global session.
struct GlobalEntry {
  std::unique_ptr<TfsScript> session = std::make_unique<TfsScript>();
  bool loading = false;  // its modules are loading or loaded
};

// Owns every thread's global session. Constructed with the first caller's session inside,
// so that it is destroyed before what that session's creation first brought to life.
struct GlobalSessions {
  GlobalSessions() {
    entries.push_back(std::make_unique<GlobalEntry>());
    current.Set(entries.back().get());
  }
  ~GlobalSessions() {
    // Set before the sessions are destroyed, so a destructor that asks for the global session gets
    // null and not one that is being torn down.
    globalFinalised = true;
    LockHolder hold(ProcessLock());
    entries.clear();
  }
  GlobalSessions(const GlobalSessions&) = delete;
  GlobalSessions& operator=(const GlobalSessions&) = delete;

  // Held by pointer, so the addresses kept in the thread slots stay valid when the vector grows.
  // An entry stays until program exit, even if its thread ends earlier.
  std::vector<std::unique_ptr<GlobalEntry>> entries;
  ThreadSlot current;  // the calling thread's entry
};

GlobalSessions& Globals() {
  static GlobalSessions globals;
  return globals;
}

}  // namespace

std::vector<TfsRTTIModuleClass> RTTIModuleList() {
  LockHolder hold(ProcessLock());
  return Modules().classes;
}

void RegisterRTTIModule(TfsRTTIModuleClass moduleClass) {
  LockHolder hold(ProcessLock());
  std::vector<TfsRTTIModuleClass>& classes = Modules().classes;
  if (!Listed(classes, moduleClass)) classes.push_back(moduleClass);
}

void InstallBuiltinRTTIModule(TfsRTTIModuleClass moduleClass) {
  LockHolder hold(ProcessLock());
  ModuleList& list = Modules();
  // A module already listed stays where it is and does not add to the count of built-in ones.
  if (Listed(list.classes, moduleClass)) return;
  // Inserts after the built-in modules and before the others: with A, B, X and a count of 2,
  // adding C gives A, B, C, X and a count of 3.
  list.classes.insert(list.classes.begin() + static_cast<std::ptrdiff_t>(list.builtinCount),
                      moduleClass);
  ++list.builtinCount;
}

TfsScript* GlobalSession() {
  if (globalFinalised) return nullptr;
  // The lock and the module list come to life before the global sessions, to outlive them.
  ProcessLock();
  Modules();
  GlobalSessions& globals = Globals();
  auto* entry = static_cast<GlobalEntry*>(globals.current.Get());
  // The thread that constructed the global sessions already has its entry; every other thread
  // makes one at its first call. The session is created before the lock is taken, which guards
  // only the shared vector.
  if (entry == nullptr) {
    auto owned = std::make_unique<GlobalEntry>();
    entry = owned.get();
    LockHolder hold(ProcessLock());
    globals.entries.push_back(std::move(owned));
    globals.current.Set(entry);
  }
  if (!entry->loading) {
    // Set first: a module that asks for the global session while loading gets it.
    entry->loading = true;
    entry->session->LoadRTTIModules();
  }
  return entry->session.get();
}

}  // namespace qor
