/*
 * Evaluates compiled expressions: each node computes its value from its children's values, and
 * TfsExpression reads or writes through the root of the tree it owns. An operator name is looked
 * up in a table, giving a code from which the node class is chosen; the code also fixes how
 * tightly the operator binds. Long left-associated runs sit in one chain node that folds its
 * operands in a loop, and subtrees are freed from an explicit stack, so neither job recurses once
 * per term. Reads are shortened where possible by handing out the variable or node behind a single
 * operand, so those pointers depend on the tree staying in place.
 */
#include "engine/runtime/expression.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/runtime/designator.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script_tools.h"
#include "engine/runtime/small_stack.h"
#include "platform/exceptions.h"
#include "platform/object_registry.h"

namespace qor {

namespace {

// A smaller level binds tighter: in a + b * c the product has level 2 and the sum level 3, so b
// belongs to the product. Operands report level 0 and both brackets rank looser than any real
// operator.
int LevelOfCode(TfsOperatorCode code) noexcept {
  switch (code) {
    case opNone:
      return 7;
    case opLeftBracket:
      return 6;
    case opRightBracket:
      return 5;
    case opGreat:
    case opLess:
    case opLessEq:
    case opGreatEq:
    case opNonEq:
    case opEq:
    case opIn:
    case opIs:
      return 4;
    case opPlus:
    case opMinus:
    case opOr:
    case opXor:
      return 3;
    case opMul:
    case opDivFloat:
    case opDivInt:
    case opMod:
    case opAnd:
    case opShl:
    case opShr:
      return 2;
    case opNot:
    case opUnMinus:
      return 1;
  }
  // Reached only by a value that is not one of the enumerators; it then counts as loosest, like
  // opNone.
  return 7;
}

Variant BoolValue(bool b) noexcept { return Variant(b); }

}  // namespace

// --- Operator node classes ---------------------------------------------------------------

#define QOR_BINARY_NODE(Class, Code, Expr)                                              \
  class Class : public TfsOperatorNode {                                                \
   public:                                                                              \
    Class() : TfsOperatorNode(Code) {}                                                  \
    Variant GetValue() override { return Combine(Op); }                                 \
    bool Chains() const noexcept override { return true; }                              \
    Variant Fold(Variant&& left) override { return FoldWith(left, Op); }                \
                                                                                        \
   private:                                                                             \
    static Variant Op(const Variant& a, const Variant& b) { return Expr; }              \
  }

// The last macro argument is pasted into Op(a, b), so it must use exactly the names a and b.
// GetValue and Fold share that one function, which gives a node the same result alone or as a link
// of a chain. The operands may be slots, the live values of variables, so the expression must not
// change them.
QOR_BINARY_NODE(TGreatNode, opGreat, BoolValue(a > b));
QOR_BINARY_NODE(TLessNode, opLess, BoolValue(a < b));
QOR_BINARY_NODE(TLessEqNode, opLessEq, BoolValue(a <= b));
QOR_BINARY_NODE(TGreatEqNode, opGreatEq, BoolValue(a >= b));
QOR_BINARY_NODE(TNonEqNode, opNonEq, BoolValue(a != b));
QOR_BINARY_NODE(TEqNode, opEq, BoolValue(a == b));
QOR_BINARY_NODE(TMinusNode, opMinus, a - b);
QOR_BINARY_NODE(TXorNode, opXor, VarXor(a, b));
QOR_BINARY_NODE(TMulNode, opMul, a * b);
QOR_BINARY_NODE(TDivFloatNode, opDivFloat, VarDiv(a, b));
QOR_BINARY_NODE(TDivIntNode, opDivInt, VarIntDiv(a, b));
QOR_BINARY_NODE(TModNode, opMod, VarMod(a, b));
QOR_BINARY_NODE(TShlNode, opShl, VarShl(a, b));
QOR_BINARY_NODE(TShrNode, opShr, VarShr(a, b));

#undef QOR_BINARY_NODE

// In a chain the sum builds on the running value: a text grows in place.
class TPlusNode : public TfsOperatorNode {
 public:
  TPlusNode() : TfsOperatorNode(opPlus) {}
  Variant GetValue() override {
    return Combine([](const Variant& a, const Variant& b) { return a + b; });
  }
  bool Chains() const noexcept override { return true; }
  // GetValue must build a new sum because its left operand may be a variable's own value read
  // through LeftSlot. Here left is a running value handed over by the caller, so it can be changed
  // in place.
  Variant Fold(Variant&& left) override {
    Variant rightScratch;
    // Both branches yield a reference, so a slot is read without a copy; rightScratch only keeps a
    // computed value alive until the addition is done.
    const Variant& b = RightSlot ? *RightSlot : (rightScratch = Right->GetValue());
    VarAddInPlace(left, b);
    return std::move(left);
  }
};

// BasicScript "&": concatenation when the left value is a string, else addition.
class TStrCatNode : public TfsOperatorNode {
 public:
  // Concatenates is what tells this node from a plain sum, since both carry opPlus; ConcatTailOf
  // relies on it.
  TStrCatNode() : TfsOperatorNode(opPlus) { Concatenates = true; }
  Variant GetValue() override {
    Variant a = Left->GetValue();
    Variant b = Right->GetValue();
    // Only the left operand decides: 'a' & 5 joins the text of 5 to 'a', while a left value of 5
    // goes to the ordinary addition whatever the right one is.
    if (a.VType() == varString) {
      std::string text = a.AsString();
      text += b.AsString();
      return Variant(std::move(text));
    }
    return a + b;
  }
  bool Chains() const noexcept override { return true; }
  // Follows the same rule as GetValue, but appends to the text already in left, so a long chain of
  // joins does not copy the growing text at each link.
  Variant Fold(Variant&& left) override {
    Variant b = Right->GetValue();
    if (left.VType() != varString) return left + b;
    if (b.IsString()) {
      if (!b.StrRef().empty()) left.AppendStr(b.StrRef());
    } else {
      left.AppendStr(b.AsString());
    }
    return std::move(left);
  }
};

class TOrNode : public TfsOperatorNode {
 public:
  TOrNode() : TfsOperatorNode(opOr) {}
  // Going through Fold keeps the short-circuit rule in one place for single nodes and chains.
  Variant GetValue() override { return Fold(Left->GetValue()); }
  bool Chains() const noexcept override { return true; }
  // With two Boolean operands, a true left value is the result and the right operand is not
  // evaluated, so its side effects do not happen; a false one is replaced by the right value.
  // Otherwise both operands are evaluated and VarOr combines them.
  Variant Fold(Variant&& left) override {
    if (BothBoolean) {
      if (!left.AsBoolean()) left = Right->GetValue();
      return std::move(left);
    }
    return VarOr(left, Right->GetValue());
  }
};

class TAndNode : public TfsOperatorNode {
 public:
  TAndNode() : TfsOperatorNode(opAnd) {}
  Variant GetValue() override { return Fold(Left->GetValue()); }
  bool Chains() const noexcept override { return true; }
  // The mirror of TOrNode: with two Boolean operands, a false left value is the result and the
  // right operand stays unevaluated. Other operands are both read and combined by VarAnd.
  Variant Fold(Variant&& left) override {
    if (BothBoolean) {
      if (left.AsBoolean()) left = Right->GetValue();
      return std::move(left);
    }
    return VarAnd(left, Right->GetValue());
  }
};

// Brackets are scaffolding: InsertOperator removes them before anything is evaluated.
class TLeftBracketNode : public TfsOperatorNode {
 public:
  TLeftBracketNode() : TfsOperatorNode(opLeftBracket) {}
  Variant GetValue() override { return Left ? Left->GetValue() : Variant::Null(); }
};

class TRightBracketNode : public TfsOperatorNode {
 public:
  TRightBracketNode() : TfsOperatorNode(opRightBracket) {}
  Variant GetValue() override { return Variant::Null(); }
};

class TNotNode : public TfsOperatorNode {
 public:
  TNotNode() : TfsOperatorNode(opNot) {}
  Variant GetValue() override { return VarNot(Left->GetValue()); }
};

class TUnMinusNode : public TfsOperatorNode {
 public:
  TUnMinusNode() : TfsOperatorNode(opUnMinus) {}
  Variant GetValue() override { return VarNeg(Left->GetValue()); }
};

class TInNode : public TfsOperatorNode {
 public:
  TInNode() : TfsOperatorNode(opIn) {}
  // A set constructor is tested entry by entry without building its array, and x is read before
  // the entries. Any other right operand must yield an array, and there the list is read before x,
  // so the order of side effects differs between the two forms.
  Variant GetValue() override {
    if (Right->NodeKind == TfsNodeKind::Set) {
      Variant x = Left->GetValue();
      return Variant(static_cast<TfsSetNode*>(Right.get())->Set()->Contains(x));
    }
    Variant list = Right->GetValue();
    Variant x = Left->GetValue();
    return Variant(InArray(x, list));
  }

 private:
  // Elements of an array indexed from 0; a Null element between two others marks a range.
  static bool InArray(const Variant& x, const Variant& list) {
    if (!list.IsArray()) throw EVariantNotAnArrayError(kMsgVarNotArray);
    std::span<const Variant> items = list.ArrayElements();
    const int high = static_cast<int>(items.size()) - 1;
    // For the list 1, Null, 5, 9 and x = 3, high is 3: item 0 differs from x, item 1 is Null, and
    // 3 lies within 1..5, so the result is true. For x = 9 the range fails, i moves to 3 and the
    // last item matches.
    int i = 0;
    while (i <= high) {
      const Variant& item = items[static_cast<size_t>(i)];
      if (x == item) return true;
      // The test i + 1 < high guarantees that the upper bound at i + 2 exists; a Null in last
      // place is therefore treated as an ordinary item.
      if (i + 1 < high && items[static_cast<size_t>(i) + 1].IsNull()) {
        if (x >= item && x <= items[static_cast<size_t>(i) + 2]) return true;
        // Steps over the low bound, the marker and the high bound together, so the marker and the
        // high bound are not examined again as single items.
        i += 3;
      } else {
        ++i;
      }
    }
    return false;
  }
};

class TIsNode : public TfsOperatorNode {
 public:
  TIsNode() : TfsOperatorNode(opIs) {}
  // The class is resolved before the left value is tested, so a right operand that names no class
  // raises even when the left value is nil. An empty, Null or zero reference belongs to no class
  // and gives false; the zero test must come before the reference is turned into an object and
  // used.
  Variant GetValue() override {
    Variant left = Left->GetValue();
    const TClassInfo* classRef = RightClass();
    if (left.IsEmptyOrNull()) return Variant(false);
    int64_t ref = left.AsInt64();
    if (ref == 0) return Variant(false);
    TObject* object = RefToObject(ref);
    return Variant(object->InheritsFrom(classRef));
  }

 private:
  // The host class named by the first step of the right operand's path.
  const TClassInfo* RightClass() const {
    // The right operand is inspected, not evaluated. A node for a lone variable has no designator,
    // so it ends in the exception like any operand that is not a path.
    TfsDesignator* path = Right->NodeKind == TfsNodeKind::Path
                              ? static_cast<TfsDesignatorNode*>(Right.get())->Designator()
                              : nullptr;
    if (path && path->StepCount() > 0) {
      if (auto* cls = dynamic_cast<TfsClassVariable*>(path->Step(0)->Ref)) return cls->ClassRef;
    }
    throw Exception("Class type required on the right of 'is'");
  }
};

namespace {

// One row per operator text. "+" and "strcat" give the same code and differ only in Concatenates,
// so both values are needed to create the right node.
struct TOperatorText {
  std::string_view Text;  // lower case
  TfsOperatorCode Code;
  bool Concatenates;
};

constexpr TOperatorText kOperatorTexts[] = {
    {">", opGreat, false},         {"<", opLess, false},         {"<=", opLessEq, false},
    {">=", opGreatEq, false},      {"<>", opNonEq, false},       {"=", opEq, false},
    {"+", opPlus, false},          {"strcat", opPlus, true},     {"-", opMinus, false},
    {"or", opOr, false},           {"xor", opXor, false},        {"*", opMul, false},
    {"/", opDivFloat, false},      {"div", opDivInt, false},     {"mod", opMod, false},
    {"and", opAnd, false},         {"shl", opShl, false},        {"shr", opShr, false},
    {"(", opLeftBracket, false},   {")", opRightBracket, false}, {"not", opNot, false},
    {"unminus", opUnMinus, false}, {"in", opIn, false},          {"is", opIs, false},
};

// Only text is folded to lower case, so the second argument must be lower case already: "DIV"
// matches "div", but nothing would match a table entry written "Div".
bool SameLowerText(std::string_view text, std::string_view lower) noexcept {
  if (text.size() != lower.size()) return false;
  // The cast to unsigned char matters because tolower is undefined for negative values, which a
  // plain char above 127 can have.
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  return true;
}

}  // namespace

// On failure both output arguments are left untouched, so callers must check the result before
// reading them.
bool FindOperator(std::string_view text, TfsOperatorCode& code, bool& concatenates) noexcept {
  for (const TOperatorText& entry : kOperatorTexts) {
    if (SameLowerText(text, entry.Text)) {
      code = entry.Code;
      concatenates = entry.Concatenates;
      return true;
    }
  }
  return false;
}

// The flag matters for opPlus alone and is ignored for other codes. A new operator needs a case
// here, a level in LevelOfCode and a row in kOperatorTexts.
std::unique_ptr<TfsOperatorNode> CreateOperatorNode(TfsOperatorCode code, bool concatenates) {
  switch (code) {
    case opGreat:
      return std::make_unique<TGreatNode>();
    case opLess:
      return std::make_unique<TLessNode>();
    case opLessEq:
      return std::make_unique<TLessEqNode>();
    case opGreatEq:
      return std::make_unique<TGreatEqNode>();
    case opNonEq:
      return std::make_unique<TNonEqNode>();
    case opEq:
      return std::make_unique<TEqNode>();
    case opPlus:
      if (concatenates) return std::make_unique<TStrCatNode>();
      return std::make_unique<TPlusNode>();
    case opMinus:
      return std::make_unique<TMinusNode>();
    case opOr:
      return std::make_unique<TOrNode>();
    case opXor:
      return std::make_unique<TXorNode>();
    case opMul:
      return std::make_unique<TMulNode>();
    case opDivFloat:
      return std::make_unique<TDivFloatNode>();
    case opDivInt:
      return std::make_unique<TDivIntNode>();
    case opMod:
      return std::make_unique<TModNode>();
    case opAnd:
      return std::make_unique<TAndNode>();
    case opShl:
      return std::make_unique<TShlNode>();
    case opShr:
      return std::make_unique<TShrNode>();
    case opLeftBracket:
      return std::make_unique<TLeftBracketNode>();
    case opRightBracket:
      return std::make_unique<TRightBracketNode>();
    case opNot:
      return std::make_unique<TNotNode>();
    case opUnMinus:
      return std::make_unique<TUnMinusNode>();
    case opIn:
      return std::make_unique<TInNode>();
    case opIs:
      return std::make_unique<TIsNode>();
    case opNone:
      break;
  }
  // opNone and values outside the enumeration end here, so the caller gets null instead of a node.
  return nullptr;
}

std::unique_ptr<TfsOperatorNode> CreateOperatorNode(std::string_view text) {
  TfsOperatorCode code;
  bool concatenates;
  // code and concatenates are uninitialised until FindOperator succeeds, so this return must come
  // before their use.
  if (!FindOperator(text, code, concatenates)) return nullptr;
  return CreateOperatorNode(code, concatenates);
}

// --- Nodes ---------------------------------------------------------------------------------

namespace {

// A node freed as it stands frees nothing below it.
bool IsLeaf(const TfsExpressionNode* node) noexcept {
  // A chain does not count as a leaf because its links hold further nodes outside Left and Right.
  return node == nullptr || (!node->Left && !node->Right && node->NodeKind != TfsNodeKind::Chain);
}

}  // namespace

// Left to the unique_ptr members, each level of a deep tree would add a nested destructor call.
// Releasing the children into the pending list first leaves those members empty.
TfsExpressionNode::~TfsExpressionNode() {
  // Operands and operators over operands go at once; deeper subtrees one node at a time.
  if (IsLeaf(Left.get()) && IsLeaf(Right.get())) return;
  TPendingNodes pending;
  if (Left) pending.push(Left.release());
  if (Right) pending.push(Right.release());
  FreeNodes(pending);
}

// Each node's children are moved to the list before the node itself is deleted at the end of the
// loop body. Its destructor then finds empty slots and returns at once, so stack use does not grow
// with the depth of the tree.
void TfsExpressionNode::FreeNodes(TPendingNodes& pending) noexcept {
  while (!pending.empty()) {
    std::unique_ptr<TfsExpressionNode> node(pending.pop());
    if (node->Left) pending.push(node->Left.release());
    if (node->Right) pending.push(node->Right.release());
    if (node->NodeKind == TfsNodeKind::Chain)
      static_cast<TfsChainNode*>(node.get())->TakeLinks(pending);
  }  // each node goes without its children
}

// --- Chains --------------------------------------------------------------------------------

TfsChainNode::TfsChainNode(std::unique_ptr<TfsExpressionNode> first,
                           std::vector<std::unique_ptr<TfsOperatorNode>> links)
    : TfsExpressionNode(TfsNodeKind::Chain, tcVariant), links_(std::move(links)) {
  // Left is still empty here, so the first operand lands there, where GetValue expects it.
  // BindingLevel reads the last link, so links must not be empty.
  AttachChild(std::move(first));
}

// This runs before the base destructor, which cannot see the links; they have to be freed here,
// while the base still takes care of Left.
TfsChainNode::~TfsChainNode() {
  TPendingNodes pending;
  TakeLinks(pending);
  FreeNodes(pending);
}

// Ownership passes to the list as raw pointers, so the caller must hand it to FreeNodes. Clearing
// the vector makes a second call, such as the one from the destructor, do nothing; BindingLevel
// must not be called afterwards.
void TfsChainNode::TakeLinks(TPendingNodes& into) noexcept {
  for (auto& link : links_) into.push(link.release());
  links_.clear();
}

// For 10 - 3 - 2 the value starts at 10, the first link makes it 7 and the second 5. Moving the
// value into Fold lets a link reuse its payload, such as a text that grows with each join.
Variant TfsChainNode::GetValue() {
  Variant value = Left->GetValue();
  for (const auto& link : links_) value = link->Fold(std::move(value));
  return value;
}

// At least one slot must be free: with both taken, the new child would replace and free the one in
// Right.
void TfsExpressionNode::AttachChild(std::unique_ptr<TfsExpressionNode> child) {
  if (!Left)
    Left = std::move(child);
  else
    Right = std::move(child);
}

// The child is matched by address and ownership goes to the caller; a node that is not a child
// gives null and changes nothing. After the left child is taken out, the next AttachChild fills
// the left slot again even if Right is occupied.
std::unique_ptr<TfsExpressionNode> TfsExpressionNode::DetachChild(TfsExpressionNode* child) {
  std::unique_ptr<TfsExpressionNode> result;
  if (Left.get() == child)
    result = std::move(Left);
  else if (Right.get() == child)
    result = std::move(Right);
  return result;
}

int TfsOperatorNode::BindingLevel() const noexcept { return LevelOfCode(OpCode); }

// Whatever is not Boolean, floating point or text is typed as an integer, Null included.
TfsTypeCode TfsOperandNode::TypeCodeOfValue(const Variant& value) noexcept {
  if (value.IsBoolean()) return tcBoolean;
  if (value.IsFloat()) return tcFloat;
  if (value.VType() == varString || value.VType() == varOleStr) return tcString;
  return tcInteger;
}

// The type code is taken from the value once; a later SetValue replaces Value without adjusting
// it.
TfsOperandNode::TfsOperandNode(const Variant& value)
    : TfsExpressionNode(TfsNodeKind::Constant, TypeCodeOfValue(value)), Value(value) {}

// The base class is initialised before the members, so designator->TypeCode is read while the
// parameter still owns the designator.
TfsDesignatorNode::TfsDesignatorNode(std::unique_ptr<TfsDesignator> designator)
    : TfsExpressionNode(TfsNodeKind::Path, designator->TypeCode),
      designator_(std::move(designator)) {
  TypeName = designator_->TypeName;
  // The read target is fixed here, once, as the most direct item that gives the path's value. The
  // designator is kept even when reads bypass it, because Write and PathReadOnly still go through
  // it.
  if (designator_->Kind() == TfsDesignatorKind::Variable && designator_->RefItem)
    target_ = designator_->RefItem;
  else if (designator_->PlainStep() != nullptr && designator_->PlainStep()->PlainItem())
    target_ = designator_->PlainStep();  // a parameter, say: its read needs no path
  else
    target_ = designator_.get();
}

// Typed as TfsDesignator::Finish types a path of one step.
TfsDesignatorNode::TfsDesignatorNode(TfsCustomVariable* variable)
    : TfsExpressionNode(TfsNodeKind::Path, PathTypeCode(*variable)),
      target_(variable) {
  // The variable is not owned and must outlive the node.
  TypeName = variable->TypeName;
}

TfsDesignatorNode::~TfsDesignatorNode() = default;

Variant TfsDesignatorNode::GetValue() { return target_->GetValue(); }

void TfsDesignatorNode::Write(const Variant& value) {
  if (designator_)
    designator_->SetValue(value);
  else
    target_->SetValue(value);
}

bool TfsDesignatorNode::PathReadOnly() const noexcept {
  return designator_ ? designator_->ReadOnly : target_->ReadOnly;
}

TfsSetNode::TfsSetNode(std::unique_ptr<TfsSetExpression> set)
    : TfsExpressionNode(TfsNodeKind::Set, tcVariant), set_(std::move(set)) {}

TfsSetNode::~TfsSetNode() = default;

Variant TfsSetNode::GetValue() { return set_->GetValue(); }

// --- Expression ----------------------------------------------------------------------------

TfsExpression::TfsExpression(TfsScript* session) : Session(session) {}

TfsExpression::~TfsExpression() = default;

Variant TfsExpression::GetValue() { return root_ ? root_->GetValue() : Variant::Null(); }

// Writing to a read-only expression, an empty one or one whose root is not a path is silently
// ignored.
void TfsExpression::SetValue(const Variant& value) {
  if (ReadOnly) return;
  if (root_ && root_->NodeKind == TfsNodeKind::Path)
    static_cast<TfsDesignatorNode*>(root_.get())->Write(value);
}

// The old tree is freed here, so pointers obtained earlier from Root, DirectSource, ValueSource or
// ConcatTail that lead into it become invalid.
void TfsExpression::SetRoot(std::unique_ptr<TfsExpressionNode> root) {
  root_ = std::move(root);
}

// Each stack entry carries its own depth. For a + b * c as plain operator nodes the sum is at 1, a
// and the product at 2, b and c at 3, so the result is 3; a + b + c held as one chain gives 2.
int TreeDepth(const TfsExpressionNode* root) {
  int deepest = 0;
  TfsSmallStack<std::pair<const TfsExpressionNode*, int>> pending;
  if (root) pending.push({root, 1});
  while (!pending.empty()) {
    const auto [node, depth] = pending.pop();
    if (depth > deepest) deepest = depth;
    if (node->Left) pending.push({node->Left.get(), depth + 1});
    if (node->Right) pending.push({node->Right.get(), depth + 1});
    if (node->NodeKind == TfsNodeKind::Chain) {
      // The link node itself is not counted, only its right operand, which is pushed without a
      // null test because each link must have one.
      for (const auto& link : static_cast<const TfsChainNode*>(node)->Links())
        pending.push({link->Right.get(), depth + 1});
    }
  }
  return deepest;
}

int TfsExpression::Depth() const { return TreeDepth(root_.get()); }

// A constant or set node is its own source, while a path gives its read target. Operators and
// chains give null because their value has to be computed.
TfsValueItem* TfsExpression::DirectSourceOf(TfsExpressionNode* root) noexcept {
  if (!root || !root->IsOperand()) return nullptr;
  if (root->NodeKind == TfsNodeKind::Path)
    return static_cast<TfsDesignatorNode*>(root)->ReadTarget();
  return root;
}

// An expression holding just the variable x comes down to x itself, and x + 1 to its operator
// node. An empty expression is returned unchanged, and reading it gives Null.
TfsValueItem* TfsExpression::ValueSource(TfsValueItem* item) {
  if (auto* node = dynamic_cast<TfsExpressionNode*>(item)) {
    TfsValueItem* direct = DirectSourceOf(node);
    return direct != nullptr ? direct : node;
  }
  auto* expression = dynamic_cast<TfsExpression*>(item);
  if (expression == nullptr) return item;
  if (TfsValueItem* direct = expression->DirectSource()) return direct;
  return expression->Root() != nullptr ? expression->Root() : item;
}

// The match is by identity of the item read, not by name. A chain root gives null too, since its
// kind is not Operator, so the caller must then evaluate the whole expression. The returned node
// remains owned by the tree.
TfsExpressionNode* TfsExpression::ConcatTailOf(TfsExpressionNode* root,
                                               const TfsCustomVariable* variable) noexcept {
  if (!root || root->NodeKind != TfsNodeKind::Operator) return nullptr;
  auto* concat = static_cast<TfsOperatorNode*>(root);
  if (!concat->Concatenates || concat->Right == nullptr) return nullptr;
  const TfsExpressionNode* left = concat->Left.get();
  if (left == nullptr || left->NodeKind != TfsNodeKind::Path ||
      static_cast<const TfsDesignatorNode*>(left)->ReadTarget() != variable)
    return nullptr;
  return concat->Right.get();
}

}  // namespace qor
