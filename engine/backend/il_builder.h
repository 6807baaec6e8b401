#pragma once
// The IL builder: walks an IL document once and creates the script's items, procedures and
// statements in a session. Compile errors are exceptions carrying their message; BuildProgram
// catches the first one and stores it, with CurrentPos and the unit, in the session.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/frontend/source_pos.h"
#include "engine/frontend/source_unit.h"
#include "engine/runtime/designator.h"
#include "engine/runtime/variables.h"

namespace qor {

class TfsScript;
class TfsStatement;
class TfsXMLItem;
class TfsParser;
class TfsExpression;
class TfsExpressionBuilder;
class TfsExpressionNode;
struct TfsTypeDescriptor;
class TfsSetExpression;
class TfsClassVariable;
class TfsProcVariable;
class TfsLateBinder;

// Expressions nested in one another (through arguments and indexes) beyond which a text is
// refused as too complex.
inline constexpr int kMaxExpressionNesting = 200;
// Element nesting of the IL documents the host supplies for units (OnGetILUnit), added up
// over the units being built inside one another, beyond which the build is refused as too
// complex: deeper than any IL the parser gives, and shallow enough for the builder's
// recursion.
inline constexpr int kMaxHostILDepth = 2048;

class TfsILBuilder {
 public:
  // Builds into script (the program session).
  explicit TfsILBuilder(TfsScript* script);
  ~TfsILBuilder();
  TfsILBuilder(const TfsILBuilder&) = delete;
  TfsILBuilder& operator=(const TfsILBuilder&) = delete;

  // --- Settings of the loaded language and sources --------------------------------------
  // The root of the loaded grammar (its types section supplies aliases); may be null.
  const TfsXMLItem* GrammarRoot = nullptr;
  // False when the grammar lets undeclared names become variables.
  bool VarsMustBeDeclared = true;
  // The tokenizer that read the main program, for the source text of expressions (not
  // owned: it outlives the build).
  void SetSourceText(const TfsParser* text);
  // The tokenizer that read a spliced unit (not owned).
  void AddUnitText(const std::string& unitName, const TfsParser* text);

  // --- Entry points -------------------------------------------------------------------
  // Builds the whole document into the session; the outcome is left in the session's
  // ErrorMsg, ErrorPos and ErrorUnit.
  void BuildProgram(TfsXMLItem* root);
  std::unique_ptr<TfsDesignator> BuildDesignator(TfsXMLItem* element, TfsScript* scope,
                                                 TfsDesignatorPurpose purpose);
  // BuildDesignator, except that a path of one name reaching a variable (a TfsVariable
  // without parameters) gives no designator: null, with the variable in variable.
  std::unique_ptr<TfsDesignator> BuildPath(TfsXMLItem* element, TfsScript* scope,
                                           TfsDesignatorPurpose purpose,
                                           TfsCustomVariable*& variable);
  // The expression keeps its source text only for a macro routine's argument (withSourceText),
  // the one use of that text.
  std::unique_ptr<TfsExpression> BuildExpression(TfsXMLItem* element, TfsScript* scope,
                                                 bool withSourceText = false);
  // The tree of an expression without the expression around it, for a statement to hold:
  // what the statement reads (TfsExpression::ValueSource) is the same. The type of the root
  // goes to type when given.
  std::unique_ptr<TfsExpressionNode> BuildTree(TfsXMLItem* element, TfsScript* scope,
                                               TfsTypeDescriptor* type = nullptr);
  // The type of the tree's root (TfsExpressionBuilder::RootType) goes to rootType when given.
  void BuildExpressionInto(TfsExpression& expression, TfsXMLItem* element, TfsScript* scope,
                           bool withSourceText, TfsTypeDescriptor* rootType = nullptr);

  // The position of the element being built; none before the first that has one.
  const std::optional<TfsSourcePos>& CurrentPos() const noexcept { return currentPos_; }
  const std::string& UnitName() const noexcept { return unit_.Name(); }

 private:
  struct WithEntry {
    std::string Name;  // the hidden variable's name
    TfsStatement* Statement;
  };

  // Blocks and declarations.
  void BuildBlock(TfsXMLItem* element, TfsScript* scope);
  void DeclareRoutines(TfsXMLItem* element, TfsScript* scope);
  void DeclareProcedure(TfsXMLItem* element, TfsScript* scope);
  void DeclareFunction(TfsXMLItem* element, TfsScript* scope);
  TfsProcVariable* CreateRoutine(TfsXMLItem* element, TfsScript* scope, const std::string& name,
                                 bool isFunction, const std::string& typeName,
                                 TfsTypeCode typeCode);
  void BuildParameterList(TfsXMLItem* element, TfsProcVariable* routine);
  void BuildParameterGroup(TfsXMLItem* group, TfsProcVariable* routine, bool groupByReference);
  void BuildRoutineBody(TfsXMLItem* element, TfsScript* scope);
  void BuildUses(TfsXMLItem* element, TfsScript* scope);
  void DoneWith(TfsXMLItem* statement) noexcept;
  void BuildVarSection(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildConstant(TfsXMLItem* element, TfsScript* scope);
  std::unique_ptr<TfsCustomVariable> MakeDeclaredItem(TfsXMLItem* element, TfsScript* scope,
                                                      bool byReference, bool asParameter,
                                                      TfsStatement* list, const std::string& name);
  // The children of one declaration element that MakeDeclaredItem looks for, found once for
  // all the names the element declares (a long list of names stays linear).
  struct DeclarationScan {
    const TfsXMLItem* Element = nullptr;
    int TypeIndex = -1;                      // the first type child
    std::vector<int> Shapes;                 // the array and init children
    // Only for a declaration of many children (a short one is searched child by child):
    bool Indexed = false;
    std::vector<int> Idents;  // the ident children
    // (lower-cased text, child index), sorted by text, equal texts in document order.
    std::vector<std::pair<std::string, int>> FirstByText;
  };
  static void ScanDeclaration(const TfsXMLItem* element, DeclarationScan& scan);
  static bool FindDeclaredName(const DeclarationScan& scan, const std::string& name, int& start,
                               int& nextIdent);
  TfsCustomVariable* BuildArrayShape(TfsXMLItem* arrayElement, TfsScript* scope,
                                     const std::string& typeName, TfsTypeCode typeCode,
                                     Variant& initialValue);
  Variant EvaluateInitialValue(TfsXMLItem* initElement, TfsScript* scope,
                               const std::string& typeName, TfsTypeCode typeCode);

  // Names and types.
  TfsTypeCode ResolveTypeName(const std::string& typeName);
  const TfsXMLItem* TypesOf(const TfsXMLItem* program);
  TfsClassVariable* RequireClass(const std::string& name);
  // The item of that name; without one, a new Variant variable where declarations are not
  // required, unless the name is called with arguments (nothing undeclared takes them).
  TfsCustomVariable* LookupOrDeclare(TfsScript* scope, const std::string& name,
                                     bool takesArguments = false);
  void CheckNotRedeclared(TfsScript* scope, const std::string& name);
  void CheckAssignable(const TfsCustomVariable* target, const TfsCustomVariable* expression);
  void CheckAssignable(const TfsCustomVariable* target, const TfsTypeDescriptor& source);
  void CheckAssignable(const TfsTypeDescriptor& target, const TfsTypeDescriptor& source);
  void NoteErrorPosition(const TfsXMLItem* element);
  // Makes a position an item or step keeps the current one (none for an empty one).
  void ReturnToPos(const TfsSourcePos& pos) {
    currentPos_ = pos.Empty() ? std::nullopt : std::optional<TfsSourcePos>(pos);
  }
  // The current position as an item or step keeps it (Empty for none).
  TfsSourcePos PosToKeep() const noexcept { return currentPos_.value_or(TfsSourcePos{}); }
  // Raises the compile error of the message at the current position and unit.
  [[noreturn]] void Fail(std::string message) const;

  // Statements.
  void BuildStatementList(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildStatement(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildAssignment(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildCall(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildIf(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildCase(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildCaseSelector(TfsXMLItem* element, TfsScript* scope, TfsStatement* caseStmt);
  void BuildFor(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildVbFor(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildCppFor(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildWhile(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildRepeat(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildTry(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildReturn(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildWith(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  void BuildDelete(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);
  TfsCustomVariable* LoopVariable(TfsXMLItem* identElement, TfsScript* scope);
  template <class T>
  T* NewStatement(TfsXMLItem* element, TfsScript* scope, TfsStatement* list);

  // Designators and expressions.
  bool ResolveThroughWith(TfsDesignator& designator, TfsDesignatorItem* step,
                          const std::string& name, TfsXMLItem* element, TfsScript* scope);
  // Handles a node after the first; returns false when the designator is complete (late
  // copy or automation tail) and must be returned as it is.
  bool BuildLaterNode(TfsDesignator& designator, TfsXMLItem* element, int childIndex,
                      TfsScript* scope);
  void BuildAutomationTail(TfsDesignator& designator, TfsXMLItem* element, int fromChild,
                           TfsScript* scope);
  void MakeLate(TfsDesignator& designator, TfsXMLItem* element);
  void CheckArguments(TfsDesignator& designator);
  std::unique_ptr<TfsDesignator> LeftLate(std::unique_ptr<TfsDesignator> designator);
  std::unique_ptr<TfsDesignator> Specialise(std::unique_ptr<TfsDesignator> designator);
  std::unique_ptr<TfsSetExpression> BuildSetExpression(TfsXMLItem* element, TfsScript* scope);
  void FillExpression(TfsXMLItem* element, TfsExpressionBuilder& expression, TfsScript* scope);
  std::string SourceTextOf(const TfsXMLItem* element) const;

  TfsScript* script_;
  std::optional<TfsSourcePos> currentPos_;
  TfsUnitRef unit_;  // of the element being built
  TfsXMLItem* blockRoot_ = nullptr;
  // The program or unit that holds the block being built: the innermost block that is one;
  // null outside any (a host's IL document starts without).
  const TfsXMLItem* blockProgram_ = nullptr;
  std::vector<WithEntry> withList_;
  const TfsParser* mainText_ = nullptr;                      // not owned
  std::map<std::string, const TfsParser*> unitTexts_;  // by upper-case unit name; not owned
  int ilUnitDepth_ = 0;  // inside units whose IL came from OnGetILUnit: no source text
  int hostILDepth_ = 0;  // element nesting of those units' documents, added up
  const DeclarationScan* declarationScan_ = nullptr;  // of the element being declared
  int expressionNesting_ = 0;
  // Bracket nodes given back by the expressions built so far, for the next ones.
  std::vector<std::unique_ptr<TfsExpressionNode>> brackets_;
  // Programs, units and grammars with their types sections (null for none).
  std::vector<std::pair<const TfsXMLItem*, const TfsXMLItem*>> typesOf_;
};

// The binder that rebuilds late paths with this builder; the builder hands it to the session
// it builds into.
const TfsLateBinder& BuilderLateBinder();

}  // namespace qor
