#pragma once
// Compiled expressions: a tree of operand and operator nodes that computes a value. The
// back end's expression builder (engine/backend/expression_builder.h) makes the tree.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/small_stack.h"
#include "engine/runtime/variables.h"
#include "platform/variant.h"

namespace qor {

class TfsScript;
class TfsDesignator;
class TfsSetExpression;

// Operator codes. "strcat" shares the code of "+".
enum TfsOperatorCode : uint8_t {
  opNone = 0,
  opGreat = 1,
  opLess = 2,
  opLessEq = 3,
  opGreatEq = 4,
  opNonEq = 5,
  opEq = 6,
  opPlus = 7,
  opMinus = 8,
  opOr = 9,
  opXor = 10,
  opMul = 11,
  opDivFloat = 12,
  opDivInt = 13,
  opMod = 14,
  opAnd = 15,
  opShl = 16,
  opShr = 17,
  opLeftBracket = 18,
  opRightBracket = 19,
  opNot = 20,
  opUnMinus = 21,
  opIn = 22,
  opIs = 23,
};

// Base of expressions: an item whose value is computed; it keeps its source text for macro
// routines, which receive their arguments as text.
class TfsCustomExpression : public TfsCustomVariable {
 public:
  TfsCustomExpression() : TfsCustomVariable("", "", tcVariant) {}

  std::string SourceText;
};

// The classes of expression nodes, so that walks over a tree need no type tests.
enum class TfsNodeKind : uint8_t {
  Constant,  // TfsOperandNode itself
  Path,      // TfsDesignatorNode
  Set,       // TfsSetNode
  Operator,  // TfsOperatorNode and its subclasses
  Chain,     // TfsChainNode
};

// A node of a compiled expression's tree. Only the builder writes to a node; SetValue
// leaves every node but a constant unchanged.
class TfsExpressionNode : public TfsValueItem {
 public:
  TfsExpressionNode(TfsNodeKind kind, TfsTypeCode typeCode)
      : TfsValueItem(typeCode), NodeKind(kind) {}
  // Frees the subtree without recursion, so that long operator chains are safe.
  ~TfsExpressionNode() override;

  void SetValue(const Variant&) override {}

  virtual int BindingLevel() const noexcept = 0;
  // A constant, a path or a set.
  bool IsOperand() const noexcept { return NodeKind <= TfsNodeKind::Set; }

  // Attaches a child in the left slot when it is free, else in the right slot.
  void AttachChild(std::unique_ptr<TfsExpressionNode> child);
  // Takes a child out of its slot; the slot becomes free.
  std::unique_ptr<TfsExpressionNode> DetachChild(TfsExpressionNode* child);
  // Nodes taken out of a tree to be freed; each entry owns its node.
  using TPendingNodes = TfsSmallStack<TfsExpressionNode*, 16>;
  // Frees the nodes and their subtrees, one node at a time.
  static void FreeNodes(TPendingNodes& pending) noexcept;

  std::unique_ptr<TfsExpressionNode> Left;
  std::unique_ptr<TfsExpressionNode> Right;
  // Last, so that a subclass's small fields take the room left after it.
  const TfsNodeKind NodeKind;
};

// A constant. Its type code follows the constant's Variant kind.
class TfsOperandNode : public TfsExpressionNode {
 public:
  explicit TfsOperandNode(const Variant& value);

  int BindingLevel() const noexcept override { return 0; }
  Variant GetValue() override { return Value; }
  void SetValue(const Variant& value) override {
    if (!ReadOnly) Value = value;
  }

  static TfsTypeCode TypeCodeOfValue(const Variant& value) noexcept;

  Variant Value;
};

// An access path. A plain-variable path is read through its variable directly; one that the
// builder found to be a lone variable has no designator at all.
class TfsDesignatorNode : public TfsExpressionNode {
 public:
  explicit TfsDesignatorNode(std::unique_ptr<TfsDesignator> designator);
  // The path of one step reaching a variable (a TfsVariable without parameters), read and
  // written as that variable, typed as it is: what a TfsVariableDesignator over it gives.
  explicit TfsDesignatorNode(TfsCustomVariable* variable);
  ~TfsDesignatorNode() override;

  int BindingLevel() const noexcept override { return 0; }
  Variant GetValue() override;
  // Writes through the designator, or into the variable.
  void Write(const Variant& value);
  // Null for a lone variable.
  TfsDesignator* Designator() const noexcept { return designator_.get(); }
  // The variable of a plain-variable path, the item of a path of one plain step over a plain
  // item (a parameter), else the designator.
  TfsCustomVariable* ReadTarget() const noexcept { return target_; }
  // Whether writing the path leaves it unchanged.
  bool PathReadOnly() const noexcept;

  TfsTypeName TypeName;  // of the path's result

 private:
  std::unique_ptr<TfsDesignator> designator_;
  TfsCustomVariable* target_;
};

// A set constructor; its value is the set's Variant array.
class TfsSetNode : public TfsExpressionNode {
 public:
  explicit TfsSetNode(std::unique_ptr<TfsSetExpression> set);
  ~TfsSetNode() override;

  int BindingLevel() const noexcept override { return 0; }
  Variant GetValue() override;
  TfsSetExpression* Set() const noexcept { return set_.get(); }

 private:
  std::unique_ptr<TfsSetExpression> set_;
};

class TfsOperatorNode : public TfsExpressionNode {
 public:
  explicit TfsOperatorNode(TfsOperatorCode code)
      : TfsExpressionNode(TfsNodeKind::Operator, tcVariant), OpCode(code) {}

  int BindingLevel() const noexcept override;
  // True for the operators that read their left operand, then their right one, and combine
  // them: those that Fold, and so a chain, can run.
  virtual bool Chains() const noexcept { return false; }
  // left op right, for a left value already read: what GetValue gives after reading it.
  // May take over left's payload (a text it appends to).
  virtual Variant Fold(Variant&& left) { return left; }

  TfsOperatorCode OpCode;
  bool Concatenates = false;  // BasicScript "&" (strcat): joins a text with anything
  bool BothBoolean = false;   // both operands are Boolean: and / or short-circuit
  TfsSourcePos SourcePos;     // of the expression, for the error of operands that do not fit
  // Set by the builder: where an operand's value is read in place, when it is a constant or the
  // value of a plain item (a variable, a parameter); null when it is computed. The left one
  // only when the right one is too, so that nothing runs between the two reads.
  const Variant* LeftSlot = nullptr;
  const Variant* RightSlot = nullptr;

 protected:
  // Left, then right, combined by op; operands with a slot are not copied.
  template <class Op>
  Variant Combine(Op op) {
    Variant leftScratch, rightScratch;
    const Variant& a = LeftSlot ? *LeftSlot : (leftScratch = Left->GetValue());
    const Variant& b = RightSlot ? *RightSlot : (rightScratch = Right->GetValue());
    return op(a, b);
  }
  // The right operand combined with a left value read before.
  template <class Op>
  Variant FoldWith(const Variant& left, Op op) {
    Variant rightScratch;
    const Variant& b = RightSlot ? *RightSlot : (rightScratch = Right->GetValue());
    return op(left, b);
  }
};

// A run of left-associated binary operators, (((a op b) op c) op d), as one node: its Left
// is the first operand, and each link an operator node holding only its right operand. It
// reads the operands from left to right and folds them in a loop, so that a chain of any
// length takes no native frame per term.
class TfsChainNode : public TfsExpressionNode {
 public:
  TfsChainNode(std::unique_ptr<TfsExpressionNode> first,
               std::vector<std::unique_ptr<TfsOperatorNode>> links);
  ~TfsChainNode() override;

  int BindingLevel() const noexcept override { return links_.back()->BindingLevel(); }
  Variant GetValue() override;

  const std::vector<std::unique_ptr<TfsOperatorNode>>& Links() const noexcept { return links_; }
  // Moves the links out, for FreeNodes.
  void TakeLinks(TPendingNodes& into) noexcept;

 private:
  std::vector<std::unique_ptr<TfsOperatorNode>> links_;  // at least one
};

// The compiled expression.
class TfsExpression : public TfsCustomExpression {
 public:
  explicit TfsExpression(TfsScript* session);
  ~TfsExpression() override;

  Variant GetValue() override;
  // Writes through the root's designator unless the expression is ReadOnly.
  void SetValue(const Variant& value) override;

  // The tree the builder made, in place of the one there was.
  void SetRoot(std::unique_ptr<TfsExpressionNode> root);
  std::unique_ptr<TfsExpressionNode> TakeRoot() noexcept { return std::move(root_); }

  // The item an assignment may read instead of evaluating the expression: the variable of a
  // plain-variable path, another designator, or a constant node; null otherwise.
  TfsValueItem* DirectSource() const noexcept { return DirectSourceOf(root_.get()); }
  // The same for the tree of that root.
  static TfsValueItem* DirectSourceOf(TfsExpressionNode* root) noexcept;
  // What reading an item comes down to: for an expression, the item its single operand reads
  // (DirectSource) or its root node; for an expression node (a statement may hold the tree
  // without its expression), the same with that node as the root; any other item itself.
  static TfsValueItem* ValueSource(TfsValueItem* item);
  // For "s := s & t": the right operand when the root is the "&" operator (strcat) and its
  // left operand reads exactly that variable; null otherwise.
  TfsExpressionNode* ConcatTail(const TfsCustomVariable* variable) const noexcept {
    return ConcatTailOf(root_.get(), variable);
  }
  static TfsExpressionNode* ConcatTailOf(TfsExpressionNode* root,
                                         const TfsCustomVariable* variable) noexcept;
  TfsExpressionNode* Root() const noexcept { return root_.get(); }
  // Number of nodes on the longest path from the root (0 for an empty tree).
  int Depth() const;
  // True when the root is a single operand (constant, path or set).
  bool IsSingleOperand() const noexcept { return root_ && root_->IsOperand(); }

  TfsScript* Session;  // used for class lookups while types are inferred; not owned

 private:
  std::unique_ptr<TfsExpressionNode> root_;
};

// Number of nodes on the longest path from the node down (0 for none; a chain node counts
// once, its operands one level deeper), walked without recursion.
int TreeDepth(const TfsExpressionNode* root);

// The operator of an IL operator text (matched without case): its code, and whether it is
// the "&" of BasicScript (strcat, which shares the code of "+"). False for a text outside the
// operator table.
bool FindOperator(std::string_view text, TfsOperatorCode& code, bool& concatenates) noexcept;
// Creates the node of an operator that FindOperator gave.
std::unique_ptr<TfsOperatorNode> CreateOperatorNode(TfsOperatorCode code, bool concatenates);
// Creates the operator node of an IL operator text (matched without case); null for a text
// outside the operator table.
std::unique_ptr<TfsOperatorNode> CreateOperatorNode(std::string_view text);

}  // namespace qor
