#include "engine/backend/expression_builder.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/runtime/designator.h"
#include "engine/runtime/script_tools.h"
#include "engine/runtime/small_stack.h"
#include "platform/exceptions.h"

namespace qor {

namespace {

bool IsComparison(TfsOperatorCode code) noexcept {
  return code >= opGreat && code <= opEq;
}

// Which operators a left operand of a type code admits.
bool Admits(TfsTypeCode left, TfsOperatorCode code) noexcept {
  switch (left) {
    case tcBoolean:
      return code == opNonEq || code == opEq || code == opOr || code == opXor || code == opAnd ||
             code == opNot;
    case tcChar:
    case tcString:
      return IsComparison(code) || code == opPlus || code == opIn;
    case tcClass:
    case tcArray:
      return code == opNonEq || code == opEq;
    default:
      return true;
  }
}

// The Variant an operand node's value can be read from in place: a constant's own, or the
// Value of the plain item a path reads; null when the value is computed.
const Variant* ValueSlot(TfsExpressionNode* node) {
  if (node == nullptr || !node->IsOperand()) return nullptr;
  if (auto* path = dynamic_cast<TfsDesignatorNode*>(node)) {
    TfsCustomVariable* target = path->ReadTarget();
    return target->ValueForm() == TfsValueForm::Plain ? &target->Value : nullptr;
  }
  if (typeid(*node) == typeid(TfsOperandNode)) return &node->Value;
  return nullptr;
}

// An operator node that a chain can hold: one that folds, with both operands.
TfsOperatorNode* ChainLink(TfsExpressionNode* node) noexcept {
  if (node == nullptr || node->IsOperand()) return nullptr;
  auto* op = dynamic_cast<TfsOperatorNode*>(node);
  return op != nullptr && op->Chains() && op->Left && op->Right ? op : nullptr;
}

// Replaces the node in the slot, when it heads a run of two links or more down the left
// operands, by the chain node of the run.
void MakeChain(std::unique_ptr<TfsExpressionNode>& slot) {
  TfsOperatorNode* top = ChainLink(slot.get());
  if (top == nullptr || ChainLink(top->Left.get()) == nullptr) return;
  TfsExpressionNode* parent = slot->ParentNode;
  std::vector<std::unique_ptr<TfsOperatorNode>> links;
  std::unique_ptr<TfsExpressionNode> rest = std::move(slot);
  // From the top down: each link's left slot holds the rest of the run.
  while (TfsOperatorNode* link = ChainLink(rest.get())) {
    std::unique_ptr<TfsExpressionNode> below = std::move(link->Left);
    rest.release();  // now owned as a link
    links.emplace_back(link);
    rest = std::move(below);
  }
  std::reverse(links.begin(), links.end());
  auto chain = std::make_unique<TfsChainNode>(std::move(rest), std::move(links));
  chain->ParentNode = parent;
  slot = std::move(chain);
}

// The placeholder root until Complete.
class TNoneNode : public TfsOperatorNode {
 public:
  TNoneNode() : TfsOperatorNode(opNone) {}
  Variant GetValue() override { return Left ? Left->GetValue() : Variant::Null(); }
};

}  // namespace

TfsExpressionBuilder::TfsExpressionBuilder(TfsExpression& expression)
    : expression_(expression),
      scaffold_(std::make_unique<TNoneNode>()),
      current_(scaffold_.get()) {}

TfsExpressionBuilder::~TfsExpressionBuilder() = default;

void TfsExpressionBuilder::AttachNode(std::unique_ptr<TfsExpressionNode> node) {
  node->SourcePos = expression_.SourcePos;
  TfsExpressionNode* raw = node.get();
  current_->AttachChild(std::move(node));
  current_ = raw;
}

void TfsExpressionBuilder::InsertOperator(std::string_view text) {
  std::unique_ptr<TfsOperatorNode> node = CreateOperatorNode(text);
  if (!node) throw Exception("Unknown operator '" + std::string(text) + "'");
  node->SourcePos = expression_.SourcePos;
  const TfsOperatorCode code = node->OpCode;

  // Prefix operators wait for their operand.
  if (code == opLeftBracket || code == opNot || code == opUnMinus) {
    AttachNode(std::move(node));
    return;
  }

  // Closing bracket: climb to the matching "(" and replace it by its contents.
  if (code == opRightBracket) {
    TfsExpressionNode* n = current_;
    while (n && n->BindingLevel() <= 5) n = n->ParentNode;
    if (!n || n->BindingLevel() != 6) throw Exception("Unbalanced ')' in expression");
    TfsExpressionNode* parent = n->ParentNode;
    std::unique_ptr<TfsExpressionNode> inner = std::move(n->Left);
    TfsExpressionNode* innerRaw = inner.get();
    if (inner) inner->ParentNode = parent;
    // The subexpression takes the bracket's slot; the bracket is freed.
    if (parent->Left.get() == n)
      parent->Left = std::move(inner);
    else
      parent->Right = std::move(inner);
    current_ = innerRaw ? innerRaw : parent;
    return;
  }

  // A binary operator before any operand.
  if (current_ == scaffold_.get()) {
    AttachNode(std::move(node));
    return;
  }

  // Climb while the parent binds tighter or equally (left associativity).
  TfsExpressionNode* p = current_;
  TfsExpressionNode* b = current_->ParentNode;
  if (current_->BindingLevel() == 6) {
    p = nullptr;
    b = current_;
  }
  const int level = node->BindingLevel();
  while (b && b->BindingLevel() <= level) {
    p = b;
    b = b->ParentNode;
  }
  TfsOperatorNode* raw = node.get();
  if (p) {
    const bool wasLeft = b->Left.get() == p;
    std::unique_ptr<TfsExpressionNode> detached = b->DetachChild(p);
    node->ParentNode = b;
    if (wasLeft)
      b->Left = std::move(node);
    else
      b->Right = std::move(node);
    raw->AttachChild(std::move(detached));
  } else {
    b->AttachChild(std::move(node));
  }
  current_ = raw;
}

void TfsExpressionBuilder::AppendConstant(const Variant& value) {
  AttachNode(std::make_unique<TfsOperandNode>(value));
}

void TfsExpressionBuilder::AppendDesignator(std::unique_ptr<TfsDesignator> designator) {
  AttachNode(std::make_unique<TfsDesignatorNode>(std::move(designator)));
}

void TfsExpressionBuilder::AppendSet(std::unique_ptr<TfsSetExpression> set) {
  AttachNode(std::make_unique<TfsSetNode>(std::move(set)));
}

void TfsExpressionBuilder::Close() {
  if (closed_ || completed_) return;
  closed_ = true;
  TfsSmallStack<std::unique_ptr<TfsExpressionNode>*> slots;
  slots.push(&scaffold_);
  while (!slots.empty()) {
    std::unique_ptr<TfsExpressionNode>& slot = *slots.pop();
    MakeChain(slot);
    TfsExpressionNode* node = slot.get();
    if (node->Left) slots.push(&node->Left);
    if (node->Right) slots.push(&node->Right);
    if (auto* chain = dynamic_cast<TfsChainNode*>(node)) {
      for (const auto& link : chain->Links()) slots.push(&link->Right);
    }
  }
}

std::optional<TfsSourcePos> TfsExpressionBuilder::Complete() {
  Close();
  if (!completed_) {
    completed_ = true;
    std::unique_ptr<TfsExpressionNode> root = std::move(scaffold_->Left);
    if (!root) root = std::make_unique<TfsOperandNode>(Variant::Null());
    expression_.SetRoot(std::move(root));
    scaffold_.reset();
    current_ = expression_.Root();
  }
  std::optional<TfsSourcePos> errorPos;
  TfsTypeDescriptor type = Infer(expression_.Root(), errorPos);
  expression_.TypeCode = type.Code;
  expression_.TypeName = std::move(type.Name);
  auto* node = dynamic_cast<TfsDesignatorNode*>(expression_.Root());
  expression_.ReadOnly = !(node && !node->Designator()->ReadOnly);
  return errorPos;
}

TfsTypeDescriptor TfsExpressionBuilder::Infer(TfsExpressionNode* node,
                                              std::optional<TfsSourcePos>& errorPos) {
  if (!node) return {tcVariant, ""};
  if (node->IsOperand()) return {node->TypeCode, node->TypeName};
  if (auto* chain = dynamic_cast<TfsChainNode*>(node)) return InferChain(*chain, errorPos);

  auto* op = static_cast<TfsOperatorNode*>(node);
  // An operator without its operands cannot be evaluated.
  const bool unary = op->OpCode == opNot || op->OpCode == opUnMinus;
  if (!op->Left || (!unary && !op->Right) || op->OpCode == opLeftBracket ||
      op->OpCode == opRightBracket || op->OpCode == opNone) {
    if (!errorPos) errorPos = op->SourcePos;
    return {tcVariant, ""};
  }
  const TfsTypeDescriptor left = Infer(op->Left.get(), errorPos);
  const TfsTypeDescriptor right = Infer(op->Right.get(), errorPos);
  op->RightSlot = ValueSlot(op->Right.get());
  op->LeftSlot = op->RightSlot != nullptr ? ValueSlot(op->Left.get()) : nullptr;
  return InferOperator(*op, left, right, errorPos);
}

// The links in order, each over the type the run has come to so far: the operands are
// inferred in the order the nested operators would infer them.
TfsTypeDescriptor TfsExpressionBuilder::InferChain(TfsChainNode& chain,
                                                   std::optional<TfsSourcePos>& errorPos) {
  TfsTypeDescriptor type = Infer(chain.Left.get(), errorPos);
  for (const auto& link : chain.Links()) {
    const TfsTypeDescriptor right = Infer(link->Right.get(), errorPos);
    link->RightSlot = ValueSlot(link->Right.get());
    link->LeftSlot = nullptr;  // the left value is the run's, computed
    type = InferOperator(*link, type, right, errorPos);
  }
  chain.TypeCode = type.Code;
  chain.TypeName = type.Name;
  return type;
}

TfsTypeDescriptor TfsExpressionBuilder::InferOperator(TfsOperatorNode& op,
                                                      const TfsTypeDescriptor& left,
                                                      const TfsTypeDescriptor& right,
                                                      std::optional<TfsSourcePos>& errorPos) {
  op.BothBoolean = left.Code == tcBoolean && right.Code == tcBoolean;
  const TfsOperatorCode code = op.OpCode;
  TfsTypeDescriptor result = left;
  if (!(code == opIs && left.Code == tcClass && right.Code == tcClass)) {
    const bool fits = TypesCompatible(TfsTypeRec(left.Code, left.Name),
                                      TfsTypeRec(right.Code, right.Name), expression_.Session) &&
                      Admits(left.Code, code);
    if (!fits) {
      // An operator without a position is not reported.
      if (!errorPos && !op.SourcePos.Empty()) errorPos = op.SourcePos;
      op.TypeCode = left.Code;
      return result;
    }
  }
  if ((left.Code == tcInteger && right.Code == tcFloat) ||
      (left.Code == tcFloat && right.Code == tcInteger)) {
    result = {tcFloat, ""};
  }
  if (code == opDivFloat && left.Code == tcInteger && right.Code == tcInteger)
    result = {tcFloat, ""};
  if (IsComparison(code) || code == opIn || code == opIs) result = {tcBoolean, ""};
  op.TypeCode = result.Code;
  op.TypeName = result.Name;
  return result;
}

char FoldCompoundAssignment(TfsExpression& expression, const TfsDesignator& target) {
  TfsExpressionNode* root = expression.Root();
  if (!dynamic_cast<const TfsVariableDesignator*>(&target) || !root || root->IsOperand())
    return ' ';
  // A chain is folded from its first operand on: x := x + a + b is not x += a + b.
  auto* op = dynamic_cast<TfsOperatorNode*>(root);
  if (op == nullptr) return ' ';
  // "&" shares the code of "+" but joins texts with numbers; "+=" would add them.
  if (op->Concatenates) return ' ';
  const TfsOperatorCode code = op->OpCode;
  char modificator;
  switch (code) {
    case opPlus:
      modificator = '+';
      break;
    case opMinus:
      modificator = '-';
      break;
    case opMul:
      modificator = '*';
      break;
    case opDivFloat:
      modificator = '/';
      break;
    default:
      return ' ';
  }
  auto overTarget = [&target](TfsExpressionNode* side) {
    auto* node = dynamic_cast<TfsDesignatorNode*>(side);
    return node && dynamic_cast<TfsVariableDesignator*>(node->Designator()) &&
           node->Designator()->RefItem == target.RefItem;
  };
  std::unique_ptr<TfsExpressionNode> newRoot;
  if (overTarget(op->Left.get())) {
    newRoot = std::move(op->Right);
  } else {
    const TfsTypeCode varType = target.RefItem ? target.RefItem->TypeCode : tcVariant;
    const bool commutative = code == opPlus || code == opMul;
    // Reordering would change a concatenation, or a Variant's run-time meaning.
    if (!commutative || !overTarget(op->Right.get()) || varType == tcString ||
        varType == tcVariant || varType == tcChar)
      return ' ';
    newRoot = std::move(op->Left);
  }
  if (!newRoot) return ' ';
  expression.SetRoot(std::move(newRoot));
  return modificator;
}

}  // namespace qor
