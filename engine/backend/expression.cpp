/*
 * Builds the tree of one script expression, infers its types and evaluates it. Operands and
 * operators arrive in source order through the Append methods and InsertOperator, with current_
 * marking the node where the next one is attached or starts to climb. Complete then turns
 * left-leaning runs of operators into chain nodes, removes the placeholder root and infers the
 * types. Inference also sets the operand slots and the BothBoolean flag on which evaluation
 * relies, so it has to come before GetValue. Long runs are freed, closed and evaluated by loops,
 * which keeps the call stack small.
 */
#include "engine/backend/expression.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/runtime/designator.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script_tools.h"
#include "platform/exceptions.h"
#include "platform/object_registry.h"

namespace qor {

namespace {

// A stack whose first entries stay in place: walking a small tree allocates nothing.
template <class T, size_t N = 32>
class SmallStack {
 public:
  bool empty() const noexcept { return size_ == 0; }
  // The entry number alone decides the place: entries 0 to N - 1 are inline and later ones go to
  // spill_ in order, so pop finds the newest of them at its back.
  void push(const T& value) {
    if (size_ < N)
      inline_[size_] = value;
    else
      spill_.push_back(value);
    ++size_;
  }
  // The caller must test empty() first, since size_ is unsigned and would wrap below 0. With N =
  // 32 and 33 entries, size_ drops to 32 and the value comes from spill_.
  T pop() {
    --size_;
    if (size_ < N) return inline_[size_];
    T value = spill_.back();
    spill_.pop_back();
    return value;
  }

 private:
  std::array<T, N> inline_{};
  std::vector<T> spill_;  // the entries beyond the first N
  size_t size_ = 0;
};

}  // namespace

namespace {

// A lower level binds tighter. InsertOperator climbs over nodes whose level is not above that of
// the new operator, so the numbers settle the shape of the tree: in a + b * c the product has
// level 2 and stays below the sum at level 3.
int LevelOfCode(TfsOperatorCode code) noexcept {
  switch (code) {
    // The placeholder root lies above all operators and brackets, which ends the climbs in
    // InsertOperator.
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
  return 7;
}

// Relies on the enum declaring the comparison codes in one run from opGreat to opEq, with no other
// code between them.
bool IsComparison(TfsOperatorCode code) noexcept {
  return code >= opGreat && code <= opEq;
}

// Which operators a left operand of a type code admits.
bool Admits(TfsTypeCode left, TfsOperatorCode code) noexcept {
  // Only the left type is looked at here; InferOperator checks separately that both sides fit
  // together. Type codes not listed, such as numbers and Variants, admit every operator and leave
  // the decision to run time.
  switch (left) {
    case tcBoolean:
      return code == opNonEq || code == opEq || code == opOr || code == opXor ||
             code == opAnd || code == opNot;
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

Variant BoolValue(bool b) noexcept { return Variant(b); }

// The Variant an operand node's value can be read from in place: a constant's own, or the
// Value of the plain item a path reads; null when the value is computed.
const Variant* ValueSlot(TfsExpressionNode* node) {
  if (node == nullptr || !node->IsOperand()) return nullptr;
  if (auto* path = dynamic_cast<TfsDesignatorNode*>(node)) {
    TfsCustomVariable* target = path->ReadTarget();
    return target->ValueForm() == TfsValueForm::Plain ? &target->Value : nullptr;
  }
  // Compares the exact type, because a class derived from TfsOperandNode, such as TfsSetNode,
  // computes its result in GetValue and its Value field would not show it.
  if (typeid(*node) == typeid(TfsOperandNode)) return &node->Value;
  return nullptr;
}

// An item read by the common GetValue, which does not look at the need-result flag that a
// path would set first.
bool PlainItem(const TfsCustomVariable* item) noexcept {
  return item != nullptr && item->ValueForm() == TfsValueForm::Plain;
}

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

// The placeholder root until Complete.
class TNoneNode : public TfsOperatorNode {
 public:
  TNoneNode() : TfsOperatorNode(opNone) {}
  Variant GetValue() override { return Left ? Left->GetValue() : Variant::Null(); }
};

// Op is a plain function of two values, so one rule serves both GetValue, which works on the two
// operands, and Fold, which works on a running left value.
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
  Variant Fold(Variant&& left) override {
    // Declared before b so that a computed right value lives as long as the reference to it. With
    // a RightSlot the operand is read where it stands.
    Variant rightScratch;
    const Variant& b = RightSlot ? *RightSlot : (rightScratch = Right->GetValue());
    VarAddInPlace(left, b);
    return std::move(left);
  }
};

// BasicScript "&": concatenation when the left value is a string, else addition.
class TStrCatNode : public TfsOperatorNode {
 public:
  TStrCatNode() : TfsOperatorNode(opPlus) {}
  Variant GetValue() override {
    Variant a = Left->GetValue();
    Variant b = Right->GetValue();
    // Only the left type decides: "a" & 1 joins to "a1", while 1 & 2 adds to 3.
    if (a.VType() == varString) {
      std::string text = a.AsString();
      text += b.AsString();
      return Variant(std::move(text));
    }
    return a + b;
  }
  bool Chains() const noexcept override { return true; }
  // Has to give the same result as GetValue for the same two values, since MakeChain decides which
  // of them runs. Text on the right is appended from its own storage, and other values are turned
  // into text first.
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
  // Goes through Fold, so a single operator and a link in a chain follow the same short-circuit
  // rule.
  Variant GetValue() override { return Fold(Left->GetValue()); }
  bool Chains() const noexcept override { return true; }
  Variant Fold(Variant&& left) override {
    // With two Boolean operands the right side is evaluated only when the left is false, so a call
    // on the right may not run at all. Otherwise both sides are evaluated and VarOr combines them.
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
  Variant Fold(Variant&& left) override {
    // The mirror of TOrNode: the right side is evaluated only when the left is true, which lets a
    // test on the left guard an access on the right.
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
  Variant GetValue() override {
    if (Right->IsOperand()) {
      // A set written in the script is asked directly through Contains, without building its value
      // as an array first.
      if (auto* setNode = dynamic_cast<TfsSetNode*>(Right.get())) {
        Variant x = Left->GetValue();
        return Variant(setNode->Set()->Contains(x));
      }
    }
    // For an array the right operand is evaluated before the left, the reverse of the arithmetic
    // operators.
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
    int i = 0;
    while (i <= high) {
      const Variant& item = items[static_cast<size_t>(i)];
      if (x == item) return true;
      // The test i + 1 < high makes sure that an element follows the Null. In [1, Null, 5, 9] with
      // x = 3, the elements at 0 and 2 form the range 1 to 5 and the answer is true; with x = 9, i
      // moves from 0 to 3 and matches there. A Null in last place is compared as an ordinary
      // element.
      if (i + 1 < high && items[static_cast<size_t>(i) + 1].IsNull()) {
        if (x >= item && x <= items[static_cast<size_t>(i) + 2]) return true;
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
  Variant GetValue() override {
    Variant left = Left->GetValue();
    // Resolved before the left value is examined, so a right operand that names no class raises
    // the exception even when the left is empty.
    const TClassInfo* classRef = RightClass();
    if (left.IsEmptyOrNull()) return Variant(false);
    // An object value travels as an integer reference, and 0 stands for no object, which belongs
    // to no class.
    int64_t ref = left.AsInt64();
    if (ref == 0) return Variant(false);
    TObject* object = RefToObject(ref);
    return Variant(object->InheritsFrom(classRef));
  }

 private:
  // The host class named by the first step of the right operand's path.
  const TClassInfo* RightClass() const {
    auto* node = dynamic_cast<TfsDesignatorNode*>(Right.get());
    if (node && node->Designator()->StepCount() > 0) {
      if (auto* cls = dynamic_cast<TfsClassVariable*>(node->Designator()->Step(0)->Ref))
        return cls->ClassRef;
    }
    throw Exception("Class type required on the right of 'is'");
  }
};

// Case is ignored, so "AND" and "and" give the same node, and an unknown spelling gives null.
// Prefix minus needs its own word "unminus" because "-" always yields the binary node. In the same
// way "strcat" keeps BasicScript joining apart from "+", although both nodes carry opPlus.
std::unique_ptr<TfsOperatorNode> CreateOperatorNode(std::string_view text) {
  std::string t(text);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == ">") return std::make_unique<TGreatNode>();
  if (t == "<") return std::make_unique<TLessNode>();
  if (t == "<=") return std::make_unique<TLessEqNode>();
  if (t == ">=") return std::make_unique<TGreatEqNode>();
  if (t == "<>") return std::make_unique<TNonEqNode>();
  if (t == "=") return std::make_unique<TEqNode>();
  if (t == "+") return std::make_unique<TPlusNode>();
  if (t == "strcat") return std::make_unique<TStrCatNode>();
  if (t == "-") return std::make_unique<TMinusNode>();
  if (t == "or") return std::make_unique<TOrNode>();
  if (t == "xor") return std::make_unique<TXorNode>();
  if (t == "*") return std::make_unique<TMulNode>();
  if (t == "/") return std::make_unique<TDivFloatNode>();
  if (t == "div") return std::make_unique<TDivIntNode>();
  if (t == "mod") return std::make_unique<TModNode>();
  if (t == "and") return std::make_unique<TAndNode>();
  if (t == "shl") return std::make_unique<TShlNode>();
  if (t == "shr") return std::make_unique<TShrNode>();
  if (t == "(") return std::make_unique<TLeftBracketNode>();
  if (t == ")") return std::make_unique<TRightBracketNode>();
  if (t == "not") return std::make_unique<TNotNode>();
  if (t == "unminus") return std::make_unique<TUnMinusNode>();
  if (t == "in") return std::make_unique<TInNode>();
  if (t == "is") return std::make_unique<TIsNode>();
  return nullptr;
}

// --- Nodes ---------------------------------------------------------------------------------

TfsExpressionNode::~TfsExpressionNode() {
  // Left to themselves, the owning pointers would free the tree by recursion, one nested
  // destructor call per level. Moving the children to a list keeps the call depth constant for
  // deep trees.
  std::vector<std::unique_ptr<TfsExpressionNode>> pending;
  if (Left) pending.push_back(std::move(Left));
  if (Right) pending.push_back(std::move(Right));
  FreeNodes(pending);
}

void TfsExpressionNode::FreeNodes(std::vector<std::unique_ptr<TfsExpressionNode>>& pending) {
  // Each node hands over its children before it is destroyed at the end of the pass, so its own
  // destructor finds nothing left to free. A chain also gives up its links, which the Left and
  // Right slots do not reach.
  while (!pending.empty()) {
    std::unique_ptr<TfsExpressionNode> node = std::move(pending.back());
    pending.pop_back();
    if (node->Left) pending.push_back(std::move(node->Left));
    if (node->Right) pending.push_back(std::move(node->Right));
    if (auto* chain = dynamic_cast<TfsChainNode*>(node.get())) chain->TakeLinks(pending);
  }  // each node goes without its children
}

// --- Chains --------------------------------------------------------------------------------

TfsChainNode::TfsChainNode(std::unique_ptr<TfsExpressionNode> first,
                           std::vector<std::unique_ptr<TfsOperatorNode>> links)
    : TfsExpressionNode(tcVariant), links_(std::move(links)) {
  // Needs at least one link. The last one was the top operator of the run, so the chain reports
  // the position that operator had.
  SourcePos = links_.back()->SourcePos;
  AttachChild(std::move(first));
  for (const auto& link : links_) link->ParentNode = this;
}

TfsChainNode::~TfsChainNode() {
  // The base destructor knows only Left and Right, so the links must be taken out here while
  // links_ still exists. The first operand in Left is left to the base.
  std::vector<std::unique_ptr<TfsExpressionNode>> pending;
  TakeLinks(pending);
  FreeNodes(pending);
}

void TfsChainNode::TakeLinks(std::vector<std::unique_ptr<TfsExpressionNode>>& into) {
  for (auto& link : links_) into.push_back(std::move(link));
  links_.clear();
}

// Evaluates a - b - c as a, then minus b, then minus c, the same order as the nested operators.
// The loop replaces one nested call per operator, so a sum of thousands of terms needs no deep
// stack.
Variant TfsChainNode::GetValue() {
  Variant value = Left->GetValue();
  for (const auto& link : links_) value = link->Fold(std::move(value));
  return value;
}

namespace {

// An operator node that a chain can hold: one that folds, with both operands.
TfsOperatorNode* ChainLink(TfsExpressionNode* node) noexcept {
  if (node == nullptr || node->IsOperand()) return nullptr;
  auto* op = dynamic_cast<TfsOperatorNode*>(node);
  // A node that lacks an operand is turned away, so it stays a plain operator and Infer can report
  // its position.
  return op != nullptr && op->Chains() && op->Left && op->Right ? op : nullptr;
}

// Replaces the node in the slot, when it heads a run of two links or more down the left
// operands, by the chain node of the run.
void MakeChain(std::unique_ptr<TfsExpressionNode>& slot) {
  TfsOperatorNode* top = ChainLink(slot.get());
  // One operator alone gains nothing from a chain and stays as it is.
  if (top == nullptr || ChainLink(top->Left.get()) == nullptr) return;
  TfsExpressionNode* parent = slot->ParentNode;
  std::vector<std::unique_ptr<TfsOperatorNode>> links;
  std::unique_ptr<TfsExpressionNode> rest = std::move(slot);
  // From the top down: each link's left slot holds the rest of the run.
  while (TfsOperatorNode* link = ChainLink(rest.get())) {
    // The link keeps only its right operand, since Fold is handed the left value. When the loop
    // ends, rest holds the first operand of the run.
    std::unique_ptr<TfsExpressionNode> below = std::move(link->Left);
    rest.release();  // now owned as a link
    links.emplace_back(link);
    rest = std::move(below);
  }
  // Links are collected from the top: a - b - c gives "- c" and then "- b". Folding needs "- b"
  // first.
  std::reverse(links.begin(), links.end());
  auto chain = std::make_unique<TfsChainNode>(std::move(rest), std::move(links));
  chain->ParentNode = parent;
  slot = std::move(chain);
}

}  // namespace

// The first child goes to Left and the next to Right, so the one operand of a prefix operator is
// found in Left. The node must have a free slot, because a further child would replace the one in
// Right.
void TfsExpressionNode::AttachChild(std::unique_ptr<TfsExpressionNode> child) {
  child->ParentNode = this;
  if (!Left)
    Left = std::move(child);
  else
    Right = std::move(child);
}

// Leaves the slot empty for the caller to refill, and returns null when the node is not a child of
// this one.
std::unique_ptr<TfsExpressionNode> TfsExpressionNode::DetachChild(TfsExpressionNode* child) {
  std::unique_ptr<TfsExpressionNode> result;
  if (Left.get() == child)
    result = std::move(Left);
  else if (Right.get() == child)
    result = std::move(Right);
  if (result) result->ParentNode = nullptr;
  return result;
}

int TfsOperatorNode::BindingLevel() const noexcept { return LevelOfCode(OpCode); }

// Whatever is not Boolean, float or text counts as integer, including the Null that Complete puts
// into an empty expression.
TfsTypeCode TfsOperandNode::TypeCodeOfValue(const Variant& value) noexcept {
  if (value.IsBoolean()) return tcBoolean;
  if (value.IsFloat()) return tcFloat;
  if (value.VType() == varString || value.VType() == varOleStr) return tcString;
  return tcInteger;
}

TfsOperandNode::TfsOperandNode(const Variant& value)
    : TfsExpressionNode(TypeCodeOfValue(value)) {
  Value = value;
}

TfsDesignatorNode::TfsDesignatorNode(std::unique_ptr<TfsDesignator> designator)
    : TfsOperandNode(designator->TypeCode), designator_(std::move(designator)) {
  TypeName = designator_->TypeName;
  // Picks once what each later read goes to: the variable itself, the plain item the path ends in,
  // or the whole path when it has to be evaluated. target_ does not own the item, which must
  // outlive the node.
  if (dynamic_cast<TfsVariableDesignator*>(designator_.get()) && designator_->RefItem)
    target_ = designator_->RefItem;
  else if (PlainItem(designator_->PlainStep()))
    target_ = designator_->PlainStep();  // a parameter, say: its read needs no path
  else
    target_ = designator_.get();
}

TfsDesignatorNode::~TfsDesignatorNode() = default;

Variant TfsDesignatorNode::GetValue() { return target_->GetValue(); }

TfsSetNode::TfsSetNode(std::unique_ptr<TfsSetExpression> set)
    : TfsOperandNode(tcVariant), set_(std::move(set)) {}

TfsSetNode::~TfsSetNode() = default;

Variant TfsSetNode::GetValue() { return set_->GetValue(); }

// --- Expression ----------------------------------------------------------------------------

TfsExpression::TfsExpression(TfsScript* session)
    : Session(session), root_(std::make_unique<TNoneNode>()), current_(root_.get()) {}

TfsExpression::~TfsExpression() = default;

Variant TfsExpression::GetValue() { return root_ ? root_->GetValue() : Variant::Null(); }

// Only an expression that consists of a single path can be written. For a read-only one, or for
// something like a + b, the value is dropped without an error.
void TfsExpression::SetValue(const Variant& value) {
  if (ReadOnly) return;
  if (auto* node = dynamic_cast<TfsDesignatorNode*>(root_.get()))
    node->Designator()->SetValue(value);
}

void TfsExpression::AttachNode(std::unique_ptr<TfsExpressionNode> node) {
  // The position comes from the expression, so the caller has to set SourcePos before it appends
  // each part.
  node->SourcePos = SourcePos;
  TfsExpressionNode* raw = node.get();
  current_->AttachChild(std::move(node));
  current_ = raw;
}

// After each operator the tree holds all input so far in binding order. For a * b + c the "+"
// climbs from b over "*" and takes the whole product as its left operand. For a + b * c the "*"
// stops below "+" and takes only b. The new operator becomes current_, so the next operand lands
// in its free right slot.
void TfsExpression::InsertOperator(std::string_view text) {
  std::unique_ptr<TfsOperatorNode> node = CreateOperatorNode(text);
  if (!node) throw Exception("Unknown operator '" + std::string(text) + "'");
  node->SourcePos = SourcePos;
  const TfsOperatorCode code = node->OpCode;

  // Prefix operators wait for their operand.
  if (code == opLeftBracket || code == opNot || code == opUnMinus) {
    // Attached without climbing, so the next operand becomes its Left. In -a * b the "*" later
    // climbs over the minus, which binds tighter, and the result is (-a) * b.
    AttachNode(std::move(node));
    return;
  }

  // Closing bracket: climb to the matching "(" and replace it by its contents.
  if (code == opRightBracket) {
    TfsExpressionNode* n = current_;
    while (n && n->BindingLevel() <= 5) n = n->ParentNode;
    // Reaching the root at level 7 means that no bracket is open.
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
    // The climb for the next operator starts at this node and does not compare its level, so the
    // contents act as one operand: in (a + b) * c the "*" takes the whole sum. After an empty pair
    // the work goes on at the parent.
    current_ = innerRaw ? innerRaw : parent;
    return;
  }

  // A binary operator before any operand.
  if (current_ == root_.get()) {
    // The operand that follows becomes Left and Right stays empty, which Infer reports as an error
    // at this operator.
    AttachNode(std::move(node));
    return;
  }

  // Climb while the parent binds tighter or equally (left associativity).
  TfsExpressionNode* p = current_;
  TfsExpressionNode* b = current_->ParentNode;
  // Directly after "(" there is no left operand to take over, so the operator is attached to the
  // bracket itself.
  if (current_->BindingLevel() == 6) {
    p = nullptr;
    b = current_;
  }
  const int level = node->BindingLevel();
  // Equal levels are climbed too: 10 - 3 - 2 becomes (10 - 3) - 2 = 5. With a strict comparison it
  // would become 10 - (3 - 2) = 9.
  while (b && b->BindingLevel() <= level) {
    p = b;
    b = b->ParentNode;
  }
  TfsOperatorNode* raw = node.get();
  if (p) {
    // Has to be noted before DetachChild empties the slot, because the new operator must go into
    // the same one.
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

void TfsExpression::AppendConstant(const Variant& value) {
  AttachNode(std::make_unique<TfsOperandNode>(value));
}

void TfsExpression::AppendDesignator(std::unique_ptr<TfsDesignator> designator) {
  AttachNode(std::make_unique<TfsDesignatorNode>(std::move(designator)));
}

void TfsExpression::AppendSet(std::unique_ptr<TfsSetExpression> set) {
  AttachNode(std::make_unique<TfsSetNode>(std::move(set)));
}

void TfsExpression::Close() {
  if (closed_) return;
  closed_ = true;
  // Holds the addresses of the owning slots and not of the nodes, because MakeChain replaces the
  // node inside its slot. The addresses of child slots are taken only after that, from the node
  // that stays.
  SmallStack<std::unique_ptr<TfsExpressionNode>*> slots;
  slots.push(&root_);
  while (!slots.empty()) {
    std::unique_ptr<TfsExpressionNode>& slot = *slots.pop();
    MakeChain(slot);
    TfsExpressionNode* node = slot.get();
    if (node->Left) slots.push(&node->Left);
    if (node->Right) slots.push(&node->Right);
    // The left slots of the links are empty by now, so only their right operands can hold further
    // runs.
    if (auto* chain = dynamic_cast<TfsChainNode*>(node)) {
      for (const auto& link : chain->Links()) slots.push(&link->Right);
    }
  }
}

// Returns the position of the first error, or an empty string when the types fit. The tree is
// closed and unwrapped only once, so a repeated call just infers the types and slots again.
std::string TfsExpression::Complete() {
  Close();
  if (!completed_) {
    completed_ = true;
    // The tree proper hangs in the Left of the placeholder; stripping a second time would cut off
    // a real operator.
    std::unique_ptr<TfsExpressionNode> root = std::move(root_->Left);
    if (!root) root = std::make_unique<TfsOperandNode>(Variant::Null());
    root->ParentNode = nullptr;
    root_ = std::move(root);
    current_ = root_.get();
  }
  std::string errorPos;
  TfsTypeDescriptor type = Infer(root_.get(), errorPos);
  TypeCode = type.Code;
  TypeName = std::move(type.Name);
  auto* node = dynamic_cast<TfsDesignatorNode*>(root_.get());
  ReadOnly = !(node && !node->Designator()->ReadOnly);
  return errorPos;
}

TfsTypeDescriptor TfsExpression::Infer(TfsExpressionNode* node, std::string& errorPos) {
  if (!node) return {tcVariant, ""};
  if (node->IsOperand()) return {node->TypeCode, node->TypeName};
  if (auto* chain = dynamic_cast<TfsChainNode*>(node)) return InferChain(*chain, errorPos);

  auto* op = static_cast<TfsOperatorNode*>(node);
  // An operator without its operands cannot be evaluated.
  const bool unary = op->OpCode == opNot || op->OpCode == opUnMinus;
  if (!op->Left || (!unary && !op->Right) || op->OpCode == opLeftBracket ||
      op->OpCode == opRightBracket || op->OpCode == opNone) {
    // An empty string would mean success, so an operator without a position reports "0:0". An
    // earlier error keeps its place.
    if (errorPos.empty()) errorPos = op->SourcePos.empty() ? "0:0" : op->SourcePos;
    return {tcVariant, ""};
  }
  const TfsTypeDescriptor left = Infer(op->Left.get(), errorPos);
  const TfsTypeDescriptor right = Infer(op->Right.get(), errorPos);
  op->RightSlot = ValueSlot(op->Right.get());
  // Set only together with RightSlot: if the right side has to be computed, a call in it could
  // change the variable, and a left value read in place would show that change.
  op->LeftSlot = op->RightSlot != nullptr ? ValueSlot(op->Left.get()) : nullptr;
  return InferOperator(*op, left, right, errorPos);
}

// The links in order, each over the type the run has come to so far: the operands are
// inferred in the order the nested operators would infer them.
TfsTypeDescriptor TfsExpression::InferChain(TfsChainNode& chain, std::string& errorPos) {
  TfsTypeDescriptor type = Infer(chain.Left.get(), errorPos);
  for (const auto& link : chain.Links()) {
    const TfsTypeDescriptor right = Infer(link->Right.get(), errorPos);
    link->RightSlot = ValueSlot(link->Right.get());
    link->LeftSlot = nullptr;  // the left value is the run's, computed
    type = InferOperator(*link, type, right, errorPos);
  }
  // The chain has the type of its last link: i + j + 1.5 with integers i and j goes from integer
  // to float.
  chain.TypeCode = type.Code;
  chain.TypeName = type.Name;
  return type;
}

TfsTypeDescriptor TfsExpression::InferOperator(TfsOperatorNode& op, const TfsTypeDescriptor& left,
                                               const TfsTypeDescriptor& right,
                                               std::string& errorPos) {
  // Lets TOrNode and TAndNode short-circuit. A Variant on either side leaves it false, so both
  // sides are then evaluated.
  op.BothBoolean = left.Code == tcBoolean && right.Code == tcBoolean;
  const TfsOperatorCode code = op.OpCode;
  TfsTypeDescriptor result = left;
  // Admits allows classes only equality tests, so "is" between two classes has to bypass the
  // check.
  if (!(code == opIs && left.Code == tcClass && right.Code == tcClass)) {
    const bool fits = TypesCompatible(TfsTypeRec(left.Code, left.Name),
                                      TfsTypeRec(right.Code, right.Name), Session) &&
                      Admits(left.Code, code);
    if (!fits) {
      if (errorPos.empty()) errorPos = op.SourcePos;
      // Goes on with the left type, so that the operators above can still be inferred; the first
      // error position stays.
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
  // Comes after the float rules because it must win over them: 1 < 2.5 is first marked as float
  // and ends as Boolean.
  if (IsComparison(code) || code == opIn || code == opIs) result = {tcBoolean, ""};
  op.TypeCode = result.Code;
  op.TypeName = result.Name;
  return result;
}

// A chain counts as one level however many links it has: a + b + c + d gives 2 once closed, where
// the nested operators would give 4.
int TfsExpression::Depth() const {
  int deepest = 0;
  SmallStack<std::pair<const TfsExpressionNode*, int>> pending;
  if (root_) pending.push({root_.get(), 1});
  while (!pending.empty()) {
    const auto [node, depth] = pending.pop();
    if (depth > deepest) deepest = depth;
    if (node->Left) pending.push({node->Left.get(), depth + 1});
    if (node->Right) pending.push({node->Right.get(), depth + 1});
    if (auto* chain = dynamic_cast<const TfsChainNode*>(node)) {
      for (const auto& link : chain->Links()) pending.push({link->Right.get(), depth + 1});
    }
  }
  return deepest;
}

// Gives the item from which the value can be read without going through the expression. A constant
// or a set is its own source, and an operator at the root gives null.
TfsCustomVariable* TfsExpression::DirectSource() const noexcept {
  if (!root_ || !root_->IsOperand()) return nullptr;
  if (auto* node = dynamic_cast<TfsDesignatorNode*>(root_.get())) return node->ReadTarget();
  if (dynamic_cast<TfsSetNode*>(root_.get())) return root_.get();
  return root_.get();
}

// Takes off the expression layer: a path gives the item it reads, a computed expression its root
// node, and an item that is no expression comes back unchanged. The caller does not own the
// result.
TfsCustomVariable* TfsExpression::ValueSource(TfsCustomVariable* item) {
  auto* expression = dynamic_cast<TfsExpression*>(item);
  if (expression == nullptr) return item;
  if (TfsCustomVariable* direct = expression->DirectSource()) return direct;
  return expression->Root() != nullptr ? expression->Root() : item;
}

// For s = s & x this gives the node of x, so that the caller can append to s instead of building a
// new text. With s & a & b the root is a chain once closed, and the answer is null.
TfsExpressionNode* TfsExpression::ConcatTail(const TfsCustomVariable* variable) const noexcept {
  auto* concat = dynamic_cast<TStrCatNode*>(root_.get());
  if (concat == nullptr || concat->Right == nullptr) return nullptr;
  auto* left = dynamic_cast<TfsDesignatorNode*>(concat->Left.get());
  if (left == nullptr || left->ReadTarget() != variable) return nullptr;
  return concat->Right.get();
}

// For x := x + 1 this returns '+' and leaves only the 1 in the tree, so the caller must then apply
// the operator to the target. A blank means that nothing was changed and the plain assignment
// holds.
char TfsExpression::FoldCompoundAssignment(const TfsDesignator& target) {
  if (!dynamic_cast<const TfsVariableDesignator*>(&target) || !root_ || root_->IsOperand())
    return ' ';
  // A chain is folded from its first operand on: x := x + a + b is not x += a + b.
  auto* op = dynamic_cast<TfsOperatorNode*>(root_.get());
  if (op == nullptr) return ' ';
  // "&" shares the code of "+" but joins texts with numbers; "+=" would add them.
  if (dynamic_cast<TStrCatNode*>(op)) return ' ';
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
  // Both sides must be bare variables that refer to the same item; a longer path that starts at
  // the variable does not count.
  auto overTarget = [&target](TfsExpressionNode* side) {
    auto* node = dynamic_cast<TfsDesignatorNode*>(side);
    return node && dynamic_cast<TfsVariableDesignator*>(node->Designator()) &&
           node->Designator()->RefItem == target.RefItem;
  };
  std::unique_ptr<TfsExpressionNode> newRoot;
  if (overTarget(op->Left.get())) {
    newRoot = std::move(op->Right);
  } else {
    // Decides whether the target may stand on the right: for an integer x, x := 3 + x folds to '+'
    // with 3, but x := 3 - x stays as it is. A target without an item is treated as a Variant and
    // is not reordered.
    const TfsTypeCode varType = target.RefItem ? target.RefItem->TypeCode : tcVariant;
    const bool commutative = code == opPlus || code == opMul;
    // Reordering would change a concatenation, or a Variant's run-time meaning.
    if (!commutative || !overTarget(op->Right.get()) || varType == tcString ||
        varType == tcVariant || varType == tcChar)
      return ' ';
    newRoot = std::move(op->Left);
  }
  if (!newRoot) return ' ';
  newRoot->ParentNode = nullptr;
  // Frees the old operator together with its operand for the target. The kept side was moved out
  // before, so it survives.
  root_ = std::move(newRoot);
  current_ = root_.get();
  return modificator;
}

}  // namespace qor
