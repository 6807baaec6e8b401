// The expression tree on its own: operator placement by binding level, type inference,
// evaluation rules, membership and the compound-assignment fold.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/backend/expression_builder.h"
#include "engine/runtime/designator.h"
#include "engine/runtime/script.h"
#include "platform/exceptions.h"

namespace qor {
namespace {

// Feeds small expressions token by token into the builder and checks the finished tree from
// several sides: its bracketed text, its inferred type, its value and which operands were read.
// Build only inserts tokens; a test calls Complete afterwards, and only then looks at types,
// values or writability, because Complete settles the types and reports the first misfit.
// Expressions within a test share the fixture's session. Variables and probes that a designator
// refers to are locals of the test and have to outlive the expression that points at them.
const char* OpText(TfsOperatorCode code) {
  switch (code) {
    case opGreat: return ">";
    case opLess: return "<";
    case opLessEq: return "<=";
    case opGreatEq: return ">=";
    case opNonEq: return "<>";
    case opEq: return "=";
    case opPlus: return "+";
    case opMinus: return "-";
    case opOr: return "or";
    case opXor: return "xor";
    case opMul: return "*";
    case opDivFloat: return "/";
    case opDivInt: return "div";
    case opMod: return "mod";
    case opAnd: return "and";
    case opShl: return "shl";
    case opShr: return "shr";
    case opNot: return "not";
    case opUnMinus: return "-";
    case opIn: return "in";
    case opIs: return "is";
    default: return "?";
  }
}

// The tree with every operator bracketed; a chain as the operators it folds.
std::string TreeText(const TfsExpressionNode* node) {
  // A missing operand prints as an underscore, so that a tree with a gap can still be shown in a
  // failure message.
  if (!node) return "_";
  // An operand is shown by its value, so printing a tree reads its operands; on a Probe this would
  // raise the read count.
  if (node->IsOperand()) return const_cast<TfsExpressionNode*>(node)->GetValue().AsString();
  // Chains have to be picked out before the unchecked cast further down, which takes whatever is
  // neither operand nor chain for an operator node.
  if (auto* chain = dynamic_cast<const TfsChainNode*>(node)) {
    std::string text = TreeText(chain->Left.get());
    // Folds from the left, with the text so far standing in for each link's left side: a chain
    // starting at 10 with the links - 4 and - 3 grows from 10 to (10 - 4) to ((10 - 4) - 3).
    for (const auto& link : chain->Links())
      text = "(" + text + " " + OpText(link->OpCode) + " " + TreeText(link->Right.get()) + ")";
    return text;
  }
  auto* op = static_cast<const TfsOperatorNode*>(node);
  // The unary operators keep their single operand in Left. Unary and binary minus share the same
  // sign, so (- 2) is told from a subtraction only by its one operand.
  if (op->OpCode == opNot || op->OpCode == opUnMinus)
    return std::string("(") + OpText(op->OpCode) + " " + TreeText(op->Left.get()) + ")";
  return "(" + TreeText(op->Left.get()) + " " + OpText(op->OpCode) + " " +
         TreeText(op->Right.get()) + ")";
}

// An expression with its builder, fed as the IL builder feeds it.
class BuiltExpression : public TfsExpression {
 public:
  // The base part is complete by the time builder_ is bound to this object, so the builder can
  // work on it from the first token.
  explicit BuiltExpression(TfsScript* session) : TfsExpression(session), builder_(*this) {}

  void InsertOperator(std::string_view text) { builder_.InsertOperator(text); }
  void AppendConstant(const Variant& value) { builder_.AppendConstant(value); }
  void AppendDesignator(std::unique_ptr<TfsDesignator> designator) {
    builder_.AppendDesignator(std::move(designator));
  }
  void AppendSet(std::unique_ptr<TfsSetExpression> set) { builder_.AppendSet(std::move(set)); }
  // The position of the first misfit as a text, empty when there is none.
  std::string Complete() {
    const std::optional<TfsSourcePos> pos = builder_.Complete();
    return pos ? SourcePosText(*pos) : std::string();
  }
  char FoldCompoundAssignment(const TfsDesignator& target) {
    // The qualified name is needed: inside the class the plain name finds this member, which hides
    // the free function of the same name.
    return qor::FoldCompoundAssignment(*this, target);
  }

 private:
  TfsExpressionBuilder builder_;
};

// Tokens: an operator text, or a constant.
using Token = std::variant<const char*, Variant>;

// Feeds the tokens in order and leaves Complete to the caller. Brackets go in as operators too, so
// an exception raised by a stray one passes straight through to the test, and the unique_ptr frees
// the half-built expression.
std::unique_ptr<BuiltExpression> Build(TfsScript* session, const std::vector<Token>& tokens) {
  auto expression = std::make_unique<BuiltExpression>(session);
  int position = 1;
  for (const Token& token : tokens) {
    // Set before the token goes in, so that a new operator takes its own position. The column is
    // the token's number counted from 1, brackets included: in 1 + ( "a" * 2 ) the * is the fifth
    // token and is reported as 1:5.
    expression->SourcePos = TfsSourcePos{1, position++};
    if (std::holds_alternative<const char*>(token))
      expression->InsertOperator(std::get<const char*>(token));
    else
      expression->AppendConstant(std::get<Variant>(token));
  }
  return expression;
}

class ExpressionTest : public ::testing::Test {
 protected:
  // Each test gets a new fixture and so a fresh session, which outlives the expressions local to
  // the test body.
  TfsScript session;
};

Variant I(int32_t v) { return Variant(v); }
Variant F(double v) { return Variant(v); }
// String constants must go through here: a bare literal in a token list becomes a const char* and
// would be inserted as an operator.
Variant S(const char* v) { return Variant(v); }
Variant B(bool v) { return Variant(v); }

TEST_F(ExpressionTest, OperatorsAreBoundByTheirLevels) {
  struct Case {
    std::vector<Token> tokens;
    // Brackets from the source leave no trace of their own, so ((5)) mod 3 is expected as (5 mod
    // 3).
    const char* tree;
    const char* value;
  };
  // On integers the logical operators work on bits: 6 and 3 gives 2, and 2 or 8 gives 10. shl
  // binds tighter than +, so 1 shl 4 + 1 is 16 + 1 = 17, while div and * share a level and go left
  // to right: 7 div 2 * 2 is 3 * 2 = 6.
  const std::vector<Case> cases = {
      {{I(2), "+", I(3), "*", I(4)}, "(2 + (3 * 4))", "14"},
      {{"(", I(2), "+", I(3), ")", "*", I(4)}, "((2 + 3) * 4)", "20"},
      {{I(10), "-", I(4), "-", I(3)}, "((10 - 4) - 3)", "3"},
      {{"unminus", I(2), "*", I(3)}, "((- 2) * 3)", "-6"},
      // Comparisons bind loosest: a = b and c is a = (b and c).
      {{I(1), "=", I(3), "and", I(1)}, "(1 = (3 and 1))", "True"},
      {{I(1), "<", I(2), "=", B(true)}, "((1 < 2) = True)", "True"},
      {{"not", B(false), "=", B(true)}, "((not False) = True)", "True"},
      {{I(1), "+", "(", I(2), "-", "(", I(3), "*", I(4), ")", ")"}, "(1 + (2 - (3 * 4)))", "-9"},
      {{"(", "(", I(5), ")", ")", "mod", I(3)}, "(5 mod 3)", "2"},
      {{I(6), "and", I(3), "or", I(8)}, "((6 and 3) or 8)", "10"},
      {{I(1), "shl", I(4), "+", I(1)}, "((1 shl 4) + 1)", "17"},
      {{I(7), "div", I(2), "*", I(2)}, "((7 div 2) * 2)", "6"},
      // After a closing bracket the next operator climbs over the levels below it.
      {{I(2), "*", "(", I(3), "+", I(4), ")", "-", I(1)}, "((2 * (3 + 4)) - 1)", "13"},
      {{I(1), "=", I(2), "*", "(", I(3), "-", I(1), ")", "and", I(1)},
       "(1 = ((2 * (3 - 1)) and 1))", "False"},
      {{"not", "(", I(1), "<", I(2), ")", "or", B(true)}, "((not (1 < 2)) or True)", "True"},
      {{"(", I(8), ")", "-", "(", I(2), ")", "-", "(", I(1), ")"}, "((8 - 2) - 1)", "5"},
  };
  for (const Case& c : cases) {
    auto expression = Build(&session, c.tokens);
    // Completing comes first; the value is read only from a finished tree.
    EXPECT_EQ(expression->Complete(), "") << c.tree;
    EXPECT_EQ(TreeText(expression->Root()), c.tree);
    EXPECT_EQ(expression->GetValue().AsString(), c.value) << c.tree;
  }
}

// A closing bracket without its opening one is refused, however deep the tree below it.
TEST_F(ExpressionTest, AClosingBracketWithoutItsOpeningOneIsRefused) {
  const std::vector<std::vector<Token>> cases = {
      {")"},
      {I(1), ")"},
      {I(1), "+", I(2), ")"},
      {"(", I(1), ")", ")"},
      {I(1), "*", "(", I(2), "-", I(3), ")", "+", I(4), ")"},
  };
  // The exception comes out of Build itself, without Complete. In the fourth case the first
  // closing bracket still matches, and the second is the one refused.
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_THROW(Build(&session, cases[i]), Exception) << "case " << i;
}

TEST_F(ExpressionTest, TypesAreInferredAndMisfitsReported) {
  struct Case {
    std::vector<Token> tokens;
    TfsTypeCode type;       // when it fits
    const char* errorPos;   // position of the failing operator, or ""
  };
  // The rules behind the rows: one Float operand makes the result Float, / is Float even for two
  // integers, and comparisons and in give Boolean. Strings add to strings but not to numbers, and
  // Booleans can be compared with = but not with <.
  const std::vector<Case> cases = {
      {{I(1), "+", F(2.5)}, tcFloat, ""},
      {{F(2.5), "*", I(2)}, tcFloat, ""},
      {{I(7), "/", I(2)}, tcFloat, ""},
      {{I(7), "div", I(2)}, tcInteger, ""},
      {{S("a"), "+", S("b")}, tcString, ""},
      {{S("a"), "<", S("b")}, tcBoolean, ""},
      {{"not", I(5)}, tcInteger, ""},
      {{"not", B(true)}, tcBoolean, ""},
      {{B(true), "=", B(false)}, tcBoolean, ""},
      {{I(1), "in", I(2)}, tcBoolean, ""},
      {{S("a"), "*", I(2)}, tcInteger, "1:2"},
      {{I(1), "+", S("a")}, tcInteger, "1:2"},
      {{B(true), "+", I(1)}, tcInteger, "1:2"},
      {{B(true), "<", B(false)}, tcInteger, "1:2"},
      {{"unminus", S("a")}, tcInteger, "1:1"},
      // The first misfit wins: the inner one at 1:4 is found before the outer at 1:2.
      {{I(1), "+", "(", S("a"), "*", I(2), ")"}, tcInteger, "1:5"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    auto expression = Build(&session, cases[i].tokens);
    const std::string pos = expression->Complete();
    EXPECT_EQ(pos, cases[i].errorPos) << "case " << i;
    // For a misfit the type in the table is only a filler, so it is compared just when Complete
    // found nothing wrong.
    if (pos.empty()) {
      EXPECT_EQ(expression->TypeCode, cases[i].type) << "case " << i;
    }
  }
}

TEST_F(ExpressionTest, DivisionGivesFloatingValues) {
  auto half = Build(&session, {I(7), "/", I(2)});
  half->Complete();
  EXPECT_DOUBLE_EQ(half->GetValue().AsDouble(), 3.5);
  // The quotient is a whole number here, and the value must still be a Double and not fall back to
  // an Integer.
  auto whole = Build(&session, {I(6), "/", I(3)});
  whole->Complete();
  EXPECT_EQ(whole->GetValue().VType(), varDouble);
  EXPECT_DOUBLE_EQ(whole->GetValue().AsDouble(), 2.0);
}

// A Boolean item that counts its reads.
class Probe : public TfsCustomVariable {
 public:
  // The Boolean type code matters: and and or may skip their right side only when both operands
  // are Boolean.
  explicit Probe(bool value) : TfsCustomVariable("probe", "Boolean", tcBoolean), value_(value) {}
  Variant GetValue() override {
    ++reads;
    return Variant(value_);
  }
  int reads = 0;

 private:
  bool value_;
};

// Makes a path of a single step that leads to the given item. The item is only pointed at, not
// owned, and its reference is set before Finish closes the path.
std::unique_ptr<TfsDesignator> PathTo(TfsScript* session, TfsCustomVariable* item) {
  auto designator = std::make_unique<TfsDesignator>(session);
  designator->AddStep()->Ref = item;
  designator->Finish();
  return designator;
}

TEST_F(ExpressionTest, AndOrShortCircuitOnlyForTwoBooleans) {
  struct Case {
    Variant left;
    const char* op;
    int rightReads;
    const char* value;
  };
  const std::vector<Case> cases = {
      {B(false), "and", 0, "False"},
      {B(true), "and", 1, "True"},
      {B(true), "or", 0, "True"},
      {B(false), "or", 1, "True"},
  };
  for (const Case& c : cases) {
    // Declared before the expression that points at it, and so destroyed after it.
    Probe right(true);
    auto expression = std::make_unique<BuiltExpression>(&session);
    expression->AppendConstant(c.left);
    expression->InsertOperator(c.op);
    expression->AppendDesignator(PathTo(&session, &right));
    ASSERT_EQ(expression->Complete(), "");
    EXPECT_EQ(expression->GetValue().AsString(), c.value);
    EXPECT_EQ(right.reads, c.rightReads) << c.left.AsString() << " " << c.op;
  }
  // In a chain each operator still skips its right operand: False and p and q reads neither.
  const std::vector<Case> chains = {
      {B(false), "and", 0, "False"},
      {B(true), "and", 2, "True"},
      {B(true), "or", 0, "True"},
      {B(false), "or", 1, "True"},
  };
  for (const Case& c : chains) {
    Probe right(true);
    auto expression = std::make_unique<BuiltExpression>(&session);
    expression->AppendConstant(c.left);
    // Both links read the same Probe, so its count adds up over the chain: True and p and q reads
    // twice, while False or p or q reads once, as p is already True and q is skipped.
    for (int i = 0; i < 2; ++i) {
      expression->InsertOperator(c.op);
      expression->AppendDesignator(PathTo(&session, &right));
    }
    ASSERT_EQ(expression->Complete(), "");
    // Without this check the counts below could come from nested operators and would say nothing
    // about chains.
    ASSERT_NE(dynamic_cast<TfsChainNode*>(expression->Root()), nullptr);
    EXPECT_EQ(expression->GetValue().AsString(), c.value);
    EXPECT_EQ(right.reads, c.rightReads) << "chain " << c.left.AsString() << " " << c.op;
  }
  // Integers: bitwise, both sides evaluated.
  auto bitwise = Build(&session, {I(6), "and", I(3)});
  bitwise->Complete();
  // In binary, 110 and 011 have only the middle bit in common, which leaves 010.
  EXPECT_EQ(bitwise->GetValue().AsInteger(), 2);
}

// Wraps a value in a completed expression, the form in which the set tests hand over their
// members.
std::unique_ptr<TfsCustomVariable> Constant(TfsScript* session, const Variant& v) {
  auto e = std::make_unique<BuiltExpression>(session);
  e->AppendConstant(v);
  e->Complete();
  return e;
}

TEST_F(ExpressionTest, MembershipInSetsAndArrays) {
  // [1, 3..5]
  auto makeSet = [this]() {
    auto set = std::make_unique<TfsSetExpression>();
    set->AddExpr(Constant(&session, I(1)));
    set->AddExpr(Constant(&session, I(3)));
    // The marker stands between the two bounds, so 3, marker, 5 reads as 3..5; its place in the
    // order of calls is what makes the range.
    set->AddRangeMarker();
    set->AddExpr(Constant(&session, I(5)));
    return set;
  };
  // 4 belongs only through the range, 3 and 5 show that both bounds count, and 2 lies in the gap
  // between the single member and the range.
  const std::vector<std::pair<int, bool>> cases = {
      {0, false}, {1, true}, {2, false}, {3, true}, {4, true}, {5, true}, {6, false}};
  for (auto [x, expected] : cases) {
    auto expression = std::make_unique<BuiltExpression>(&session);
    expression->AppendConstant(I(x));
    expression->InsertOperator("in");
    expression->AppendSet(makeSet());
    ASSERT_EQ(expression->Complete(), "");
    EXPECT_EQ(expression->GetValue().AsBoolean(), expected) << x;
    EXPECT_EQ(makeSet()->Contains(I(x)), expected) << x;

    // The same members as a Variant array, a Null marking the range.
    Variant array = Variant::ArrayCreate({0, 3});
    array.ArrayAt({0}) = I(1);
    array.ArrayAt({1}) = I(3);
    array.ArrayAt({2}) = Variant::Null();
    array.ArrayAt({3}) = I(5);
    auto overArray = Build(&session, {I(x), "in", array});
    ASSERT_EQ(overArray->Complete(), "");
    EXPECT_EQ(overArray->GetValue().AsBoolean(), expected) << x;
  }
  auto set = makeSet();
  Variant value = set->GetValue();
  // The set's own value takes the same form as the array above: 1, 3, Null, 5, with the high bound
  // of dimension 1 at 3.
  ASSERT_EQ(value.ArrayHighBound(1), 3);
  EXPECT_TRUE(value.ArrayGet({2}).IsNull());
}

// When x op 7 can be written as a compound assignment, the fold returns the operator's character
// and leaves only the 7 in the expression; a blank means that nothing was folded.
TEST_F(ExpressionTest, CompoundAssignmentFold) {
  struct Case {
    TfsTypeCode varType;
    bool targetLeft;  // x op y, else y op x
    const char* op;
    char modificator;
  };
  // With the target on the right only an Integer + or * folds, since 7 - x is not x - 7 and
  // joining strings depends on their order. div is not folded even with the target on the left.
  const std::vector<Case> cases = {
      {tcInteger, true, "+", '+'},  {tcInteger, true, "-", '-'},  {tcInteger, true, "*", '*'},
      {tcFloat, true, "/", '/'},    {tcInteger, true, "div", ' '}, {tcInteger, false, "+", '+'},
      {tcInteger, false, "*", '*'}, {tcInteger, false, "-", ' '}, {tcString, false, "+", ' '},
      {tcVariant, false, "*", ' '}, {tcChar, false, "+", ' '},    {tcString, true, "+", '+'},
      {tcVariant, true, "strcat", ' '},
  };
  for (const Case& c : cases) {
    TfsVariable x("x", "", c.varType);
    TfsVariableDesignator target(&session);
    target.RefItem = &x;
    // A second designator for the same variable: the two objects have only RefItem in common, as
    // on the two sides of x := x + 7.
    auto read = std::make_unique<TfsVariableDesignator>(&session);
    read->RefItem = &x;
    read->TypeCode = c.varType;
    auto expression = std::make_unique<BuiltExpression>(&session);
    if (c.targetLeft) {
      expression->AppendDesignator(std::move(read));
      expression->InsertOperator(c.op);
      expression->AppendConstant(I(7));
    } else {
      expression->AppendConstant(I(7));
      expression->InsertOperator(c.op);
      expression->AppendDesignator(std::move(read));
    }
    // The result is left unchecked, because some rows, such as a String x with the number 7, are
    // there for the fold and not for the type rules.
    expression->Complete();
    const char modificator = expression->FoldCompoundAssignment(target);
    EXPECT_EQ(modificator, c.modificator) << c.op << " left=" << c.targetLeft;
    if (modificator != ' ') {
      // x has dropped out of the tree, so the value is the bare 7 and not the result of the whole
      // operation.
      EXPECT_EQ(expression->GetValue().AsInteger(), 7);
    }
  }
  // Only a plain-variable target folds.
  TfsVariable x("x", "", tcInteger);
  TfsDesignator general(&session);
  // The same x as in the folding cases, so the class of the target designator is what makes the
  // difference.
  general.RefItem = &x;
  auto read = std::make_unique<TfsVariableDesignator>(&session);
  read->RefItem = &x;
  auto expression = std::make_unique<BuiltExpression>(&session);
  expression->AppendDesignator(std::move(read));
  expression->InsertOperator("+");
  expression->AppendConstant(I(1));
  expression->Complete();
  EXPECT_EQ(expression->FoldCompoundAssignment(general), ' ');
}

TEST_F(ExpressionTest, DirectSourceAndWritability) {
  auto constant = Build(&session, {I(5)});
  constant->Complete();
  EXPECT_TRUE(constant->ReadOnly);
  EXPECT_EQ(constant->DirectSource(), constant->Root());
  // Writing to a read-only expression is ignored without an exception, and the constant keeps its
  // 5.
  constant->SetValue(I(9));
  EXPECT_EQ(constant->GetValue().AsInteger(), 5);

  TfsVariable x("x", "Integer", tcInteger);
  auto read = std::make_unique<TfsVariableDesignator>(&session);
  read->RefItem = &x;
  auto path = std::make_unique<BuiltExpression>(&session);
  path->AppendDesignator(std::move(read));
  path->Complete();
  EXPECT_FALSE(path->ReadOnly);
  // For a lone variable the direct source is the variable itself and not the node in the tree, and
  // SetValue writes through to it.
  EXPECT_EQ(path->DirectSource(), &x);
  path->SetValue(I(3));
  EXPECT_EQ(x.Value.AsInteger(), 3);

  auto sum = Build(&session, {I(1), "+", I(2)});
  sum->Complete();
  // A computed value has no single item behind it, hence the null pointer.
  EXPECT_EQ(sum->DirectSource(), nullptr);
}

}  // namespace
}  // namespace qor
