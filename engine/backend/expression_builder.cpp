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
  if (node == nullptr) return nullptr;
  switch (node->NodeKind) {
    case TfsNodeKind::Path: {
      TfsCustomVariable* target = static_cast<TfsDesignatorNode*>(node)->ReadTarget();
      return target->ValueForm() == TfsValueForm::Plain ? &target->Value : nullptr;
    }
    case TfsNodeKind::Constant:
      return &static_cast<TfsOperandNode*>(node)->Value;
    default:
      return nullptr;
  }
}

// An operator node that a chain can hold: one that folds, with both operands.
TfsOperatorNode* ChainLink(TfsExpressionNode* node) noexcept {
  if (node == nullptr || node->NodeKind != TfsNodeKind::Operator) return nullptr;
  auto* op = static_cast<TfsOperatorNode*>(node);
  return op->Chains() && op->Left && op->Right ? op : nullptr;
}

// Replaces the node in the slot, when it heads a run of two links or more down the left
// operands, by the chain node of the run.
void MakeChain(std::unique_ptr<TfsExpressionNode>& slot) {
  TfsOperatorNode* top = ChainLink(slot.get());
  if (top == nullptr || ChainLink(top->Left.get()) == nullptr) return;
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
  slot = std::make_unique<TfsChainNode>(std::move(rest), std::move(links));
}

}  // namespace

TfsExpressionBuilder::TfsExpressionBuilder(TfsExpression& expression, TfsBracketPool* brackets)
    : expression_(expression), brackets_(brackets) {
  path_.push(&scaffold_);
}

TfsExpressionBuilder::~TfsExpressionBuilder() = default;

void TfsExpressionBuilder::AttachNode(std::unique_ptr<TfsExpressionNode> node) {
  ++nodeCount_;
  if (node->NodeKind == TfsNodeKind::Operator)
    static_cast<TfsOperatorNode*>(node.get())->SourcePos = expression_.SourcePos;
  TfsExpressionNode* raw = node.get();
  Current()->AttachChild(std::move(node));
  path_.push(raw);
}

void TfsExpressionBuilder::InsertOperator(std::string_view text) {
  TfsOperatorCode code = opNone;
  bool concatenates = false;
  if (!FindOperator(text, code, concatenates))
    throw Exception("Unknown operator '" + std::string(text) + "'");
  InsertOperator(code, concatenates);
}

void TfsExpressionBuilder::InsertOperator(TfsOperatorCode code, bool concatenates) {
  // Closing bracket: climb to the matching "(" and replace it by its contents.
  if (code == opRightBracket) {
    size_t at = path_.size() - 1;
    while (at > 0 && path_[at]->BindingLevel() <= 5) --at;
    TfsExpressionNode* n = path_[at];
    if (at == 0 || n->BindingLevel() != 6) throw Exception("Unbalanced ')' in expression");
    TfsExpressionNode* parent = path_[at - 1];
    std::unique_ptr<TfsExpressionNode> inner = std::move(n->Left);
    TfsExpressionNode* innerRaw = inner.get();
    // The subexpression takes the bracket's slot; the bracket is freed, or goes back to the
    // pool.
    std::unique_ptr<TfsExpressionNode>& slot =
        parent->Left.get() == n ? parent->Left : parent->Right;
    std::unique_ptr<TfsExpressionNode> bracket = std::move(slot);
    slot = std::move(inner);
    if (brackets_) {
      bracket->Right.reset();
      brackets_->push_back(std::move(bracket));
    }
    while (path_.size() > at) path_.pop();
    if (innerRaw) path_.push(innerRaw);
    return;
  }

  if (code == opLeftBracket && brackets_ && !brackets_->empty()) {
    std::unique_ptr<TfsExpressionNode> bracket = std::move(brackets_->back());
    brackets_->pop_back();
    AttachNode(std::move(bracket));
    return;
  }
  std::unique_ptr<TfsOperatorNode> node = CreateOperatorNode(code, concatenates);
  node->SourcePos = expression_.SourcePos;

  // Prefix operators wait for their operand.
  if (code == opLeftBracket || code == opNot || code == opUnMinus) {
    AttachNode(std::move(node));
    return;
  }

  // A binary operator before any operand.
  if (Current() == &scaffold_) {
    AttachNode(std::move(node));
    return;
  }

  // Climb while the parent binds tighter or equally (left associativity): the operator
  // takes the place of the node p (none: it goes below an open bracket) under b.
  size_t under = path_.size() - 2;
  bool replaces = true;
  if (Current()->BindingLevel() == 6) {
    replaces = false;
    under = path_.size() - 1;
  }
  const int level = node->BindingLevel();
  while (under > 0 && path_[under]->BindingLevel() <= level) {
    replaces = true;
    --under;
  }
  TfsExpressionNode* b = path_[under];
  TfsOperatorNode* raw = node.get();
  ++nodeCount_;
  if (replaces) {
    TfsExpressionNode* p = path_[under + 1];
    const bool wasLeft = b->Left.get() == p;
    std::unique_ptr<TfsExpressionNode> detached = b->DetachChild(p);
    if (wasLeft)
      b->Left = std::move(node);
    else
      b->Right = std::move(node);
    raw->AttachChild(std::move(detached));
  } else {
    b->AttachChild(std::move(node));
  }
  while (path_.size() > under + 1) path_.pop();
  path_.push(raw);
}

void TfsExpressionBuilder::AppendConstant(const Variant& value) {
  AttachNode(std::make_unique<TfsOperandNode>(value));
}

void TfsExpressionBuilder::AppendDesignator(std::unique_ptr<TfsDesignator> designator) {
  AttachNode(std::make_unique<TfsDesignatorNode>(std::move(designator)));
}

void TfsExpressionBuilder::AppendVariable(TfsCustomVariable* variable) {
  AttachNode(std::make_unique<TfsDesignatorNode>(variable));
}

void TfsExpressionBuilder::AppendSet(std::unique_ptr<TfsSetExpression> set) {
  AttachNode(std::make_unique<TfsSetNode>(std::move(set)));
}

void TfsExpressionBuilder::Close() {
  if (closed_ || completed_) return;
  closed_ = true;
  TfsSmallStack<std::unique_ptr<TfsExpressionNode>*> slots;
  if (scaffold_.Left) slots.push(&scaffold_.Left);
  if (scaffold_.Right) slots.push(&scaffold_.Right);
  while (!slots.empty()) {
    std::unique_ptr<TfsExpressionNode>& slot = *slots.pop();
    MakeChain(slot);
    TfsExpressionNode* node = slot.get();
    if (node->Left) slots.push(&node->Left);
    if (node->Right) slots.push(&node->Right);
    if (node->NodeKind == TfsNodeKind::Chain) {
      for (const auto& link : static_cast<TfsChainNode*>(node)->Links()) slots.push(&link->Right);
    }
  }
}

std::optional<TfsSourcePos> TfsExpressionBuilder::Complete() {
  Close();
  if (!completed_) {
    completed_ = true;
    std::unique_ptr<TfsExpressionNode> root = std::move(scaffold_.Left);
    if (!root) root = std::make_unique<TfsOperandNode>(Variant::Null());
    expression_.SetRoot(std::move(root));
    scaffold_.Right.reset();
    while (path_.size() > 1) path_.pop();
    path_.push(expression_.Root());
  }
  std::optional<TfsSourcePos> errorPos;
  TfsTypeDescriptor type = Infer(expression_.Root(), errorPos);
  expression_.TypeCode = type.Code;
  expression_.TypeName = std::move(type.Name);
  const TfsExpressionNode* root = expression_.Root();
  expression_.ReadOnly = !(root->NodeKind == TfsNodeKind::Path &&
                           !static_cast<const TfsDesignatorNode*>(root)->PathReadOnly());
  return errorPos;
}

TfsTypeDescriptor TfsExpressionBuilder::RootType() const {
  const TfsExpressionNode* root = expression_.Root();
  if (root == nullptr) return {};
  if (root->NodeKind == TfsNodeKind::Path)
    return {root->TypeCode, static_cast<const TfsDesignatorNode*>(root)->TypeName};
  if (root->IsOperand()) return {root->TypeCode, ""};
  return {root->TypeCode, rootName_};
}

TfsTypeDescriptor TfsExpressionBuilder::Infer(TfsExpressionNode* node,
                                              std::optional<TfsSourcePos>& errorPos) {
  if (!node) return {tcVariant, ""};
  if (node->NodeKind == TfsNodeKind::Path)
    return {node->TypeCode, static_cast<TfsDesignatorNode*>(node)->TypeName};
  if (node->IsOperand()) return {node->TypeCode, ""};
  if (node->NodeKind == TfsNodeKind::Chain)
    return InferChain(*static_cast<TfsChainNode*>(node), errorPos);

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
  if (&chain == expression_.Root()) rootName_ = type.Name;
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
  if (&op == expression_.Root()) rootName_ = result.Name;
  return result;
}

char FoldCompoundAssignment(TfsExpression& expression, const TfsDesignator& target) {
  if (target.Kind() != TfsDesignatorKind::Variable) return ' ';
  return FoldCompoundAssignment(expression, target.RefItem);
}

char FoldCompoundAssignment(TfsExpression& expression, const TfsCustomVariable* variable) {
  TfsExpressionNode* root = expression.Root();
  if (!root || root->NodeKind != TfsNodeKind::Operator) return ' ';
  // A chain is folded from its first operand on: x := x + a + b is not x += a + b.
  auto* op = static_cast<TfsOperatorNode*>(root);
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
  auto overTarget = [variable](TfsExpressionNode* side) {
    if (side == nullptr || side->NodeKind != TfsNodeKind::Path) return false;
    auto* node = static_cast<TfsDesignatorNode*>(side);
    const TfsDesignator* path = node->Designator();
    if (path == nullptr) return node->ReadTarget() == variable;
    return path->Kind() == TfsDesignatorKind::Variable && path->RefItem == variable;
  };
  std::unique_ptr<TfsExpressionNode> newRoot;
  if (overTarget(op->Left.get())) {
    newRoot = std::move(op->Right);
  } else {
    const TfsTypeCode varType = variable ? variable->TypeCode : tcVariant;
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
