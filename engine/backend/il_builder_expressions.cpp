// The builder's expressions: operands and operators in source order, set constructors,
// source texts.

#include <algorithm>
#include <cctype>
#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "engine/backend/expression_builder.h"
#include "engine/backend/il_builder.h"
#include "engine/backend/il_builder_support.h"
#include "engine/backend/ole_helper.h"
#include "engine/frontend/compile_messages.h"
#include "engine/frontend/tokenizer.h"
#include "engine/frontend/xml_document.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"
#include "engine/runtime/statements.h"
#include "platform/exceptions.h"
#include "platform/object_registry.h"

namespace qor {

using namespace il;

// --- Expressions ---------------------------------------------------------------------------

std::unique_ptr<TfsSetExpression> TfsILBuilder::BuildSetExpression(TfsXMLItem* element,
                                                                   TfsScript* scope) {
  // Child order is kept in one flat sequence: children Expr, Range, Expr reach the set as value,
  // marker, value, so the marker's place alone tells which two values bound the range. An element
  // without children gives an empty set.
  auto set = std::make_unique<TfsSetExpression>();
  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    if (Is(child, IlKind::Expr))
      set->AddExpr(BuildExpression(child, scope));
    else if (Is(child, IlKind::Range))
      set->AddRangeMarker();
  }
  return set;
}

std::unique_ptr<TfsExpression> TfsILBuilder::BuildExpression(TfsXMLItem* element, TfsScript* scope,
                                                             bool withSourceText) {
  // The caller owns the whole expression here, whereas BuildTree gives away only the root.
  auto expression = std::make_unique<TfsExpression>(script_);
  BuildExpressionInto(*expression, element, scope, withSourceText);
  return expression;
}

std::unique_ptr<TfsExpressionNode> TfsILBuilder::BuildTree(TfsXMLItem* element, TfsScript* scope,
                                                           TfsTypeDescriptor* type) {
  // The local expression is just a shell to build in. Its root has to be taken out before the
  // return destroys the shell, and type is filled only when the caller passed a pointer.
  TfsExpression expression(script_);
  BuildExpressionInto(expression, element, scope, false, type);
  return expression.TakeRoot();
}

void TfsILBuilder::BuildExpressionInto(TfsExpression& expression, TfsXMLItem* element,
                                       TfsScript* scope, bool withSourceText,
                                       TfsTypeDescriptor* rootType) {
  // Expressions nest through call arguments and indexes; evaluation follows the nesting.
  struct NestingGuard {
    // Counting in a constructor and destructor restores the depth on each way out, including an
    // exception thrown by Fail.
    explicit NestingGuard(int& depth) : depth_(depth) { ++depth_; }
    ~NestingGuard() { --depth_; }
    int& depth_;
  } guard(expressionNesting_);
  // Tested before any child is read, so runaway recursion stops here. The count already includes
  // this call: a nesting of exactly kMaxExpressionNesting is still accepted.
  if (expressionNesting_ > kMaxExpressionNesting) Fail(std::string(SExpressionTooComplex));
  TfsExpressionBuilder builder(expression, &brackets_);
  FillExpression(element, builder, scope);
  builder.Close();
  // A second, separate limit: a long chain of operators can make one tree deep without a single
  // nested call of this method.
  if (builder.DeeperThan(kMaxExpressionDepth)) Fail(std::string(SExpressionTooComplex));
  if (withSourceText) expression.SourceText = SourceTextOf(element);
  const std::optional<TfsSourcePos> errorPos = builder.Complete();
  if (errorPos) {
    // The position that Complete returned becomes the current one first, so the message points
    // there and not at the last element read.
    currentPos_ = errorPos;
    Fail(std::string(SIncompatibleTypes));
  }
  // Written last, so a caller's type stays untouched when the build fails.
  if (rootType != nullptr) *rootType = builder.RootType();
}

namespace {

// An operator text that is not one of the brackets or prefix operators (an unknown text is
// taken for a binary operator).
bool IsBinaryOperator(bool known, TfsOperatorCode code) {
  return !known ||
         (code != opLeftBracket && code != opRightBracket && code != opNot && code != opUnMinus);
}

bool IsBinaryOperator(const TfsXMLItem* element) {
  if (!Is(element, IlKind::Op)) return false;
  TfsOperatorCode code = opNone;
  bool concatenates = false;
  const bool known = FindOperator(element->Text(), code, concatenates);
  return IsBinaryOperator(known, code);
}

}  // namespace

void TfsILBuilder::FillExpression(TfsXMLItem* element, TfsExpressionBuilder& expression,
                                  TfsScript* scope) {
  // One builder receives everything in source order and sorts out the tree itself. Nested Expr
  // children are fed into that same builder by recursion, without adding brackets of their own.
  const int count = element->ChildCount();
  for (int i = 0; i < count; ++i) {
    TfsXMLItem* child = element->Child(i);
    NoteErrorPosition(child);
    // Overwritten for each child, so the last one visited decides what remains. CheckArguments
    // later reports a bad argument at this position.
    expression.Expression().SourcePos = PosToKeep();
    switch (child->Kind()) {
      case IlKind::Op: {
        const std::string text = TextOf(child);
        TfsOperatorCode code = opNone;
        bool concatenates = false;
        const bool known = FindOperator(text, code, concatenates);
        // A dangling operator (last, or followed by another binary operator) has no operand.
        if (code != opRightBracket && i == count - 1) continue;
        // In a run of binary operators only the last survives: for "a + * b" the plus is skipped
        // and "a * b" is built. In "a and not b" both stay, because "not" is a prefix operator.
        if (IsBinaryOperator(known, code) && i + 1 < count &&
            IsBinaryOperator(element->Child(i + 1)))
          continue;
        // A text that FindOperator does not know goes in by name, lowered so that its spelling in
        // the script makes no difference.
        if (known)
          expression.InsertOperator(code, concatenates);
        else
          expression.InsertOperator(Lower(text));
        break;
      }
      case IlKind::Number:
      case IlKind::String:
        expression.AppendConstant(LiteralToVariant(TextOf(child)));
        break;
      case IlKind::Dsgn: {
        // BuildPath answers in one of two ways: a designator, or null with variable set when the
        // path is one plain variable.
        TfsCustomVariable* variable = nullptr;
        std::unique_ptr<TfsDesignator> path = BuildPath(child, scope, dpPlain, variable);
        if (path)
          expression.AppendDesignator(std::move(path));
        else
          expression.AppendVariable(variable);
        break;
      }
      case IlKind::Set:
        expression.AppendSet(BuildSetExpression(child, scope));
        break;
      case IlKind::New:
        // dpConstruct makes BuildPath put a Create step after the class name.
        if (child->ChildCount() > 0)
          expression.AppendDesignator(BuildDesignator(child->Child(0), scope, dpConstruct));
        break;
      case IlKind::Expr:
        FillExpression(child, expression, scope);
        break;
      default:
        break;
    }
  }
}

std::string TfsILBuilder::SourceTextOf(const TfsXMLItem* element) const {
  if (ilUnitDepth_ > 0) return {};
  const TfsParser* text = mainText_;
  if (!unit_.IsMainText()) {
    // The keys are in upper case, so the unit name has to be raised before the lookup. A unit that
    // is not registered yields an empty text, not an error.
    auto found = unitTexts_.find(Upper(unit_.Name()));
    text = found != unitTexts_.end() ? found->second : nullptr;
  }
  if (!text) return {};
  // The matcher made these elements: their positions are well formed.
  auto offset = [text](bool known, const TfsSourcePos& pos) {
    // A missing position becomes -1, which the range test below rejects for either end.
    return known ? text->OffsetOfRowCol(pos.Column, pos.Line) : -1;
  };
  TfsSourcePos pos, pos1;
  const int from = offset(element->GetPos(pos), pos);
  const int to = offset(element->GetPos1(pos1), pos1);
  // Offsets count from 1 and the end is exclusive: from 5 to 8 gives the three characters at
  // indexes 4, 5 and 6.
  if (from < 1 || to < from) return {};
  const std::string_view source = text->Text();
  const size_t start = static_cast<size_t>(from - 1);
  // substr throws when its start lies past the end, hence this test; a length that runs too far is
  // merely cut.
  if (start >= source.size()) return {};
  return std::string(source.substr(start, static_cast<size_t>(to - from)));
}

}  // namespace qor
