#pragma once
// The script session: name table with its parent chain, top-level statement list, source
// text, compile result and run flags; the RTTI modules and the global session.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/frontend/parse_host.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/run_budget.h"
#include "engine/runtime/variables.h"
#include "platform/object.h"
#include "platform/object_scope.h"
#include "platform/string_list.h"
#include "platform/variant.h"

namespace qor {

class TfsScript;
class TfsStatement;
class TfsLateBinder;

// Asks for the source (OnGetUnit) or the IL text (OnGetILUnit) of a used unit.
using TfsGetUnitEvent =
    std::function<void(TfsScript* Sender, const std::string& UnitName, std::string& UnitText)>;
// Raised before a statement runs.
using TfsRunLineEvent = std::function<void(TfsScript* Sender, const std::string& UnitName,
                                           const std::string& SourcePos)>;

// Base class of RTTI modules: its constructor registers the module's items into the session.
class TfsRTTIModule : public TObject {
 public:
  explicit TfsRTTIModule(TfsScript* script) : Script(script) {}

  TfsScript* Script;  // the session the module was created for; not owned
};

// An RTTI module class: creates an instance for a session.
using TfsRTTIModuleClass = std::unique_ptr<TfsRTTIModule> (*)(TfsScript* script);

template <class Module>
std::unique_ptr<TfsRTTIModule> CreateRTTIModule(TfsScript* script) {
  return std::make_unique<Module>(script);
}

// Parses and builds the session's Lines into it, leaving the outcome in ErrorMsg, ErrorPos
// and ErrorUnit. The back end, which holds the parser and the builder, installs it.
using TfsCompileHook = void (*)(TfsScript& script);
void InstallCompileHook(TfsCompileHook hook);

class TfsScript : public TComponent, public TfsParseHost {
  QOR_CLASS(TfsScript, TComponent)

 public:
  explicit TfsScript(TComponent* owner = nullptr);
  ~TfsScript() override;

  // --- Compile and run ---------------------------------------------------------------
  // Removes what the last compile built (items with HostMark 1 and module instances stay),
  // frees the top-level statements and empties the error fields.
  void Clear();
  // True when the text of Lines compiled in SyntaxType without error. Errors are kept in
  // ErrorMsg, ErrorPos and ErrorUnit; a failure raised while compiling (an unknown language,
  // out of memory) is such an error too, at 1:1 unless the parser placed it.
  bool Compile();
  // The source of a used unit: what OnGetUnit gives, else the text of the file of that name.
  std::string UnitSource(const std::string& unitName) override;
  // Runs ProgramStatement; run-time errors propagate. The run flags are cleared before
  // and after. The run holds to Limits: reaching the time or step limit, or an interrupt,
  // ends it with EScriptStopped.
  void Execute();
  // Calls the script routine or host function of that name with the arguments (the missing
  // optional ones take their defaults), as a run of its own within Limits, and gives its
  // result (Null for a procedure). Raises for a name that is neither and for a wrong number
  // of arguments, with the compile's messages.
  Variant CallRoutine(std::string_view name, const std::vector<Variant>& args);
  // Safe from any thread: stops the run in progress at its next check (within 65536
  // steps, 1024 with a time limit), or, when none is in progress, the next run that takes
  // a step, at that step.
  void Interrupt() noexcept { budget_->RequestInterrupt(); }
  // What the runs of this session spend; a routine's local session shares the budget of
  // the session that declared it.
  TfsRunBudget& Budget() noexcept { return *budget_; }
  void ShareBudget(TfsScript& owner) noexcept { budget_ = owner.budget_; }
  // The text of Lines, each line followed by CR LF.
  std::string LinesText() const;

  // --- Name table ----------------------------------------------------------------------
  // Enters an object under a name, in front of older entries of the same name; the session
  // owns it. A script item gets HostMark = HostMode.
  template <class T>
  T* AddItem(const std::string& name, std::unique_ptr<T> object) {
    T* result = object.get();
    if constexpr (std::is_base_of_v<TfsCustomVariable, T>)
      InsertEntry(name, result, static_cast<TfsCustomVariable*>(result), true);
    else
      InsertEntry(name, result, AsItem(result), true);
    object.release();  // NOLINT: owned by the entry now
    return result;
  }
  // Enters an item that something else owns (a procedure's parameter in its local session).
  void AddItemReference(const std::string& name, TObject* object);
  // Takes the first entry holding the object out without freeing it; returns the object
  // when the session owned it, else null.
  std::unique_ptr<TObject> RemoveItem(TObject* object);
  // Frees the entry's object (when owned) and deletes the entry.
  void DeleteItem(int index);

  int ItemCount() const noexcept { return static_cast<int>(items_.size()); }
  const std::string& ItemName(int index) const noexcept { return Entry(index).Name; }
  TObject* ItemObject(int index) const noexcept { return Entry(index).Object; }
  // The entry's object as a script item; null when it is something else.
  TfsCustomVariable* ItemVariable(int index) const noexcept { return Entry(index).Item; }
  // The entry holds a variable (TfsVariable) or a parameter (TfsParamItem): an item whose
  // value a recursive call saves.
  bool ItemHoldsValue(int index) const noexcept;
  // Lowest index of an entry of that name (no case); -1 when none. The empty name matches
  // nothing.
  int IndexOfName(std::string_view name) const noexcept;

  // The item of the first entry of that name in this session; null when none (or for the
  // empty name, or when that entry is not a script item).
  TfsCustomVariable* FindLocal(std::string_view name) const noexcept;
  // FindLocal here, then in Parent, its parent and so on.
  TfsCustomVariable* Find(std::string_view name) const noexcept;
  // Find, accepted only when the item is a host class.
  TfsClassVariable* FindClass(std::string_view name) const noexcept;

  // The value of the item Find returns; Null when none.
  Variant GetVariable(std::string_view name) const;
  // Sets the value of the item Find returns; when none, registers a new variable of type
  // name "Variant" here. Nothing for the empty name.
  void SetVariable(const std::string& name, const Variant& value);

  // Calls the first OnRunLine handler of the chain from this session up, with this session
  // as Sender.
  void NotifyRunLine(const std::string& unitName, const std::string& sourcePos);
  // True when the chain from this session up has an OnRunLine handler.
  bool HasRunLineHandler() const noexcept {
    for (const TfsScript* session = this; session != nullptr; session = session->Parent) {
      if (session->OnRunLine) return true;
    }
    return false;
  }

  // The objects scripts of this session may reach (platform/object_scope.h): what the host
  // registered or set into its variables, what scripts were handed and what they created.
  // Compile and Execute make it current on the thread.
  TObjectScope& Objects() noexcept { return objects_; }

  // --- RTTI modules ----------------------------------------------------------------------
  void LoadRTTIModules();
  void UnloadRTTIModules();

  // --- Registration for the host -------------------------------------------------------
  // Each returns the existing item when Find already resolves the name (RegisterHostClass
  // then returns null).
  virtual TfsCustomVariable* RegisterType(const std::string& name, TfsTypeCode typeCode);
  virtual TfsClassVariable* RegisterHostClass(const TClassInfo* classRef,
                                              const std::string& ancestor);
  virtual TfsCustomVariable* RegisterConstant(const std::string& name,
                                              const std::string& typeName,
                                              const Variant& value);
  virtual TfsCustomVariable* RegisterVariable(const std::string& name,
                                              const std::string& typeName,
                                              const Variant& value);
  // The type item, then one read-only item per name: 0, 1, 2, ... (RegisterEnumSet: 1, 2,
  // 4, ...). Names are separated by commas and blanks.
  virtual void RegisterEnum(const std::string& typeName, std::string_view names);
  virtual void RegisterEnumSet(const std::string& typeName, std::string_view names);
  virtual void RegisterComponent(TComponent* component);
  virtual void RegisterForm(TComponent* form);
  virtual TfsMethodHelper* RegisterFunction(std::string_view declaration,
                                            const std::string& category,
                                            const std::string& description,
                                            TfsCallMethodEvent callEvent);
  virtual TfsMethodHelper* RegisterArrayFunction(std::string_view declaration,
                                                 const std::string& category,
                                                 const std::string& description,
                                                 TfsCallArrayMethodEvent callEvent);
  virtual TfsCustomVariable* RegisterObject(const std::string& name, TObject* object);

  // --- Fields ----------------------------------------------------------------------------
  int HostMode = 0;  // nonzero while RTTI modules register their items
  TfsRunLimits Limits;  // all off by default
  bool BreakFlag = false;
  bool ContinueFlag = false;
  bool ExitFlag = false;
  TStringList Lines;  // the source text
  TfsGetUnitEvent OnGetILUnit;
  TfsGetUnitEvent OnGetUnit;
  TfsRunLineEvent OnRunLine;
  TfsScript* Parent = nullptr;  // next session of the lookup chain; not owned
  // Rebuilds the late paths built in this session (set by the builder); not owned. The
  // paths of a session without one use the nearest of its parent chain.
  const TfsLateBinder* LateBinder = nullptr;
  const TfsLateBinder* FindLateBinder() const noexcept {
    for (const TfsScript* session = this; session != nullptr; session = session->Parent) {
      if (session->LateBinder) return session->LateBinder;
    }
    return nullptr;
  }
  bool ModulesLoaded = false;
  std::unique_ptr<TfsStatement> ProgramStatement;  // top-level statement list
  std::string SyntaxType = "PascalScript";
  // Bytes of the engine stack that Compile and Execute run on (address space reserved,
  // memory committed as used); 0 for the default of 16 MB. It bounds the depth of script
  // calls; beyond it a run raises "Stack overflow: script calls nested too deeply".
  size_t RunStackSize = 0;

 private:
  struct NameEntry {
    std::string Name;
    std::string Key;              // Name folded to upper case: the sort key
    uint32_t Hash = 0;            // of Key
    uint64_t Order = 0;           // when it was entered: a higher one is newer
    TObject* Object = nullptr;    // owned when Owned is set
    TfsCustomVariable* Item = nullptr;  // Object as a script item, or null
    bool Owned = true;
    // Item is a TfsVariable or a TfsParamItem: 1 or 0, -1 until asked for.
    mutable int8_t HoldsValue = -1;
  };

  const NameEntry& Entry(int index) const noexcept {
    if (sortedCount_ != items_.size()) SortNewEntries();
    return items_[static_cast<size_t>(index)];
  }
  // The object as a script item, or null.
  static TfsCustomVariable* AsItem(TObject* object) noexcept;
  void InsertEntry(const std::string& name, TObject* object, TfsCustomVariable* item, bool owned);
  void EraseEntry(size_t index, bool freeObject);
  // Index of the newest entry of that folded key in the present order; -1 when none or for
  // the empty key.
  int IndexOfKey(std::string_view key, uint32_t hash) const noexcept;
  // The same, searching the entries one by one.
  int NewestOfKey(std::string_view key, uint32_t hash) const noexcept;
  void RebuildIndex() const;
  // Enters the entry at i into the index, in front of older entries of its key.
  void IndexEntry(size_t i) const noexcept;
  // Brings the entries entered since the last sort into the sorted order.
  void SortNewEntries() const noexcept;
  TfsCustomVariable* RegisterValueItem(const std::string& name, const std::string& typeName,
                                       const Variant& value, bool readOnly);
  void RegisterEnumValues(const std::string& typeName, std::string_view names, bool asSet);
  void EnsureExceptionVariables();
  void ClearExceptionVariables();

  // Objects() linked to the parent session's scope, for a compile or a run.
  TObjectScope* ObjectsForRun() noexcept;
  // A host-given value that holds an object enters Objects() when the item may hold objects.
  void AdmitObjectValue(const TfsCustomVariable& item, const Variant& value, bool registered);

  TObjectScope objects_{this};
  TfsRunBudget ownBudget_;
  TfsRunBudget* budget_ = &ownBudget_;  // ownBudget_ or the declaring session's; not owned
  // Sorted by Key, equal keys newest first, up to sortedCount_; the entries after it were
  // entered since and are sorted in when an index is asked for. Lookups by name go through
  // the hash index, which covers both parts.
  mutable std::vector<NameEntry> items_;
  mutable size_t sortedCount_ = 0;
  uint64_t nextOrder_ = 0;
  // Open-addressing index: the newest entry of each key.
  mutable std::vector<int32_t> index_;
  mutable size_t indexed_ = 0;  // keys in the index
  mutable bool indexStale_ = true;
  TfsCustomVariable* exceptionClassName_ = nullptr;  // entries of this session; not owned here
  TfsCustomVariable* exceptionMessage_ = nullptr;
};

// The RTTI module classes, in order; every session's LoadRTTIModules creates one instance
// of each. Holds the engine's own modules from the first use on.
std::vector<TfsRTTIModuleClass> RTTIModuleList();
// Appends a module class (once).
void RegisterRTTIModule(TfsRTTIModuleClass moduleClass);
// Enters one of the engine's own module classes (once): after the engine's others and in
// front of every module the host registered, whenever that was.
void InstallBuiltinRTTIModule(TfsRTTIModuleClass moduleClass);

// The calling thread's global session, holding the system library; created (with its
// modules loaded) on the thread's first request, and kept until the library is unloaded.
// Every thread has its own, so sessions on different threads share no items. Null once the
// library has finalised them.
TfsScript* GlobalSession();

}  // namespace qor
