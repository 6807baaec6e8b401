#pragma once
// Building an expression: the builder feeds operands and operator texts in source order;
// InsertOperator places each operator by its binding level, Close turns runs of
// left-associated operators into chain nodes, and Complete removes the scaffolding, hands
// the tree to the expression and infers the static types.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frontend/source_pos.h"
#include "engine/runtime/expression.h"
#include "engine/runtime/small_stack.h"

namespace qor {

class TfsDesignator;
class TfsSetExpression;

// Deepest expression tree the builder accepts; evaluation recurses along it (a chain node
// counts once, its operands one level deeper).
inline constexpr int kMaxExpressionDepth = 1000;

// Static type of an item or expression: a type code and a type name.
struct TfsTypeDescriptor {
  TfsTypeCode Code = tcVariant;
  TfsTypeName Name;
};

// Bracket nodes that the builders of one build take and give back: brackets are
// scaffolding, removed again when they close.
using TfsBracketPool = std::vector<std::unique_ptr<TfsExpressionNode>>;

class TfsExpressionBuilder {
 public:
  // Builds the tree of that expression; its SourcePos goes to every operator. The brackets
  // come from the pool when one is given.
  explicit TfsExpressionBuilder(TfsExpression& expression, TfsBracketPool* brackets = nullptr);
  ~TfsExpressionBuilder();
  TfsExpressionBuilder(const TfsExpressionBuilder&) = delete;
  TfsExpressionBuilder& operator=(const TfsExpressionBuilder&) = delete;

  // Places an operator given by its IL text (lower case). Raises for an unknown text.
  void InsertOperator(std::string_view text);
  // Places an operator that FindOperator gave.
  void InsertOperator(TfsOperatorCode code, bool concatenates);
  void AppendConstant(const Variant& value);
  void AppendDesignator(std::unique_ptr<TfsDesignator> designator);
  // A path that comes down to a variable, without a designator (TfsDesignatorNode).
  void AppendVariable(TfsCustomVariable* variable);
  void AppendSet(std::unique_ptr<TfsSetExpression> set);
  // Ends the building: runs of left-associated binary operators become chain nodes, so that
  // the tree's depth is its real nesting (brackets, unary operators, operands within
  // operands). Complete does it when it has not been done.
  void Close();
  // Finishes the tree, hands it to the expression and infers the types; returns the
  // position of the first operator whose operands do not fit, or none. Again after that, it
  // infers the types once more.
  std::optional<TfsSourcePos> Complete();

  TfsExpression& Expression() const noexcept { return expression_; }
  // After Complete: the type of the tree's root, the expression's type, except that an
  // operator whose operands do not fit has no type name.
  TfsTypeDescriptor RootType() const;
  // Number of nodes on the longest path of the tree built so far, the placeholder root
  // included until Complete.
  int Depth() const { return completed_ ? expression_.Depth() : TreeDepth(&scaffold_); }
  // Depth() > limit, found without a walk while the tree has too few nodes for that depth.
  bool DeeperThan(int limit) const {
    return (completed_ || nodeCount_ + 1 > limit) && Depth() > limit;
  }

 private:
  // The placeholder root until Complete.
  class TNoneNode final : public TfsOperatorNode {
   public:
    TNoneNode() : TfsOperatorNode(opNone) {}
    Variant GetValue() override { return Left ? Left->GetValue() : Variant::Null(); }
  };

  void AttachNode(std::unique_ptr<TfsExpressionNode> node);
  TfsTypeDescriptor Infer(TfsExpressionNode* node, std::optional<TfsSourcePos>& errorPos);
  // The type of one operator over operands of the types given; checks that they fit.
  TfsTypeDescriptor InferOperator(TfsOperatorNode& op, const TfsTypeDescriptor& left,
                                  const TfsTypeDescriptor& right,
                                  std::optional<TfsSourcePos>& errorPos);
  TfsTypeDescriptor InferChain(TfsChainNode& chain, std::optional<TfsSourcePos>& errorPos);

  TfsExpression& expression_;
  TNoneNode scaffold_;        // its Left is the tree until Complete
  TfsBracketPool* brackets_;  // not owned; may be null
  TfsExpressionNode* Current() noexcept { return path_.top(); }

  // The node the next operand attaches to (the last placed) and, below it, its ancestors up
  // to the placeholder root.
  TfsSmallStack<TfsExpressionNode*> path_;
  TfsTypeName rootName_;  // the root operator's or chain's type name, set by Infer
  int nodeCount_ = 0;     // nodes attached so far: the tree has no more
  bool closed_ = false;
  bool completed_ = false;
};

// Rewrites "x := x op y" for a plain-variable target into "x op= y"; returns the
// modificator ("+", "-", "*", "/") or " " when nothing changed.
char FoldCompoundAssignment(TfsExpression& expression, const TfsDesignator& target);
// The same for the target that is the variable itself (a path without a designator).
char FoldCompoundAssignment(TfsExpression& expression, const TfsCustomVariable* variable);

}  // namespace qor
