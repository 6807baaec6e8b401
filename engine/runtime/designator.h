#pragma once
// Access paths: a chain of steps, each reaching one script item with its argument or index
// expressions, read or written as one item. Three specialised kinds cover a plain variable,
// one character of a string variable and one element of an array variable. Also the set
// constructor and its membership test.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/variables.h"
#include "platform/variant.h"

namespace qor {

class TfsScript;
class TfsXMLItem;
class TfsCustomExpression;

// What a designator is built for: an ordinary use, the operand of new (the class's Create
// member follows the class name), the operand of delete (TObject's Free follows the path).
enum TfsDesignatorPurpose : uint8_t { dpPlain = 0, dpConstruct = 1, dpRelease = 2 };

// The kinds a finished designator can have.
enum class TfsDesignatorKind : uint8_t {
  General = 0,       // the step walk
  Variable = 1,      // one step reaching a TfsVariable
  StringChar = 2,    // a string variable and one character index
  ArrayElement = 3,  // an array variable and its indexes
};

// One step: the item it reaches (not owned) and its argument or index expressions (owned, in
// source order, held in the step's own list).
class TfsDesignatorItem : public TfsItemList {
 public:
  int ExprCount() const noexcept { return Count(); }
  TfsCustomExpression* Expr(int index) const noexcept;
  void AddExpr(std::unique_ptr<TfsCustomExpression> expression);

  TfsCustomVariable* Ref = nullptr;  // the referenced item; not owned
  TfsSourcePos SourcePos;
  bool IndexMark = false;  // brackets resolved through a default or indexed property

  // Set by Finish from Ref, so that the step walk needs no type tests.
  enum class RefKind : uint8_t { Other, Designator, Procedure, Helper };
  RefKind Kind = RefKind::Other;
  bool HasVarParams = false;
};

// A compiled access path. Its own list holds its steps (TfsDesignatorItem, owned, in path
// order). TypeCode, TypeName, ReadOnly and RefItem describe the path's result.
class TfsDesignator : public TfsCustomVariable {
 public:
  explicit TfsDesignator(TfsScript* session) : TfsDesignator(session, TfsDesignatorKind::General) {}
  ~TfsDesignator() override;

  Variant GetValue() override;
  void SetValue(const Variant& value) override;

  int StepCount() const noexcept { return Count(); }
  TfsDesignatorItem* Step(int index) const noexcept { return ItemAs<TfsDesignatorItem>(index); }
  TfsDesignatorItem* LastStep() const noexcept {
    return Count() > 0 ? Step(Count() - 1) : nullptr;
  }
  // Appends an empty step and returns it.
  TfsDesignatorItem* AddStep();
  // Inserts an empty step at an index and returns it.
  TfsDesignatorItem* InsertStep(int index);
  // Removes and frees the steps from an index to the end.
  void TruncateSteps(int count);

  // Sets the result attributes and the kind from the steps.
  void Finish();
  // Exchanges the step lists with another designator and copies from it the kind, the index
  // expression, the index list, TypeCode, TypeName, ReadOnly and RefItem.
  void TakeOver(TfsDesignator& other);

  TfsDesignatorKind Kind() const noexcept { return kind_; }
  // The kind the object's class is made for; a path whose Kind differs is accessed through
  // the kind switch of this class, or its own (specialised classes) if they agree.
  TfsDesignatorKind ClassKind() const noexcept { return classKind_; }
  // The item of a general path of one plain step (no call, helper or argument), which reading
  // and writing the path come down to; null for other paths.
  TfsCustomVariable* PlainStep() const noexcept { return plainStep_; }
  bool HasLateCopy() const noexcept { return LateCopy != nullptr; }
  // Gives the path a late IL copy: it is rebuilt from it at its first use, and until then
  // counts as a general path.
  void MarkLate(std::unique_ptr<TfsXMLItem> copy);

 protected:
  // First, so that they take the room left at the end of the item's fields.
  TfsDesignatorKind kind_;
  const TfsDesignatorKind classKind_;
  // indexSources_ are found for the present index expression or index list; cleared
  // wherever those are set.
  bool indexSourcesFound_ = false;

 public:
  TfsDesignatorPurpose Purpose = dpPlain;  // what a late rebuild builds for
  TfsScript* Session;                      // the session the path was built in; not owned
  TfsCustomVariable* IndexExpr = nullptr;  // StringChar: the index; ArrayElement: the helper
  TfsDesignatorItem* IndexList = nullptr;  // ArrayElement: the step holding the indexes
  std::unique_ptr<TfsXMLItem> LateCopy;    // IL of a path resolved at its first use

 protected:
  TfsDesignator(TfsScript* session, TfsDesignatorKind classKind);
  // A general path of one step whose item is read and written as it stands (no call, no
  // helper, no arguments): the walk comes down to that item's own read or write.
  TfsCustomVariable* plainStep_ = nullptr;
  // What reading the index expressions comes down to (TfsExpression::ValueSource), found at
  // the first access.
  std::array<TfsValueItem*, 3> indexSources_{};

  // The specialised accesses; the subclasses call them without the kind switch.
  Variant ReadChar();
  void WriteChar(const Variant& value);
  Variant ReadElement();
  void WriteElement(const Variant& value);
  // The character index, or the element indexes (the count must match the array's
  // dimensions; 0 when the value is no array of one to three dimensions).
  int CharIndex();
  int ElementIndexes(const Variant& array, std::array<int32_t, 3>& index);

 private:
  // Rebuilds the path from its late IL copy; raises when it cannot be resolved yet.
  void Rebuild();
  Variant Walk(const Variant* toStore);
};

// A plain variable: reads and writes RefItem.
class TfsVariableDesignator : public TfsDesignator {
 public:
  explicit TfsVariableDesignator(TfsScript* session)
      : TfsDesignator(session, TfsDesignatorKind::Variable) {}
  // The finished path of one step reaching a variable (a TfsVariable without parameters),
  // kept without the step, which nothing reads once the path is finished.
  TfsVariableDesignator(TfsScript* session, TfsCustomVariable* variable);
  Variant GetValue() override;
  void SetValue(const Variant& value) override;
};

// One character (1-based) of the string variable RefItem; IndexExpr is the index.
class TfsStringDesignator : public TfsDesignator {
 public:
  explicit TfsStringDesignator(TfsScript* session)
      : TfsDesignator(session, TfsDesignatorKind::StringChar) {}
  Variant GetValue() override;
  void SetValue(const Variant& value) override;
};

// One element of the array variable RefItem, indexed by the expressions of IndexList.
class TfsArrayDesignator : public TfsDesignator {
 public:
  explicit TfsArrayDesignator(TfsScript* session)
      : TfsDesignator(session, TfsDesignatorKind::ArrayElement) {}
  Variant GetValue() override;
  void SetValue(const Variant& value) override;
};

// The type code of the path of one step reaching a variable: a constructor's is tcClass.
inline TfsTypeCode PathTypeCode(const TfsCustomVariable& variable) noexcept {
  return variable.TypeCode == tcConstructor ? tcClass : variable.TypeCode;
}

// A new designator of the class made for a kind, empty.
std::unique_ptr<TfsDesignator> NewDesignatorOfKind(TfsDesignatorKind kind, TfsScript* session);

// A set constructor: its own list holds expressions (owned, in source order); a null entry
// is a range marker, so low, null, high stands for low..high.
class TfsSetExpression : public TfsCustomVariable {
 public:
  TfsSetExpression();

  // The set as a Variant array 0..count-1 (Null for a range marker).
  Variant GetValue() override;

  void AddExpr(std::unique_ptr<TfsCustomVariable> expression);
  void AddRangeMarker();
  int EntryCount() const noexcept { return Count(); }
  TfsCustomVariable* Entry(int index) const noexcept { return ItemAs<TfsCustomVariable>(index); }

  // Membership test: entries are evaluated only as far as needed.
  bool Contains(const Variant& value) const;
};

}  // namespace qor
