#pragma once
// Small hand-built items for runtime tests: values computed by a function, and statements
// that run a function.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/statements.h"
#include "engine/runtime/variables.h"

namespace qor::test {

// An item whose value is computed on each read; writes go to an optional function.
class TLambdaItem : public TfsCustomVariable {
 public:
  explicit TLambdaItem(std::function<Variant()> get,
                       std::function<void(const Variant&)> set = nullptr)
      : TfsCustomVariable("", "Variant", tcVariant), get_(std::move(get)), set_(std::move(set)) {}

  Variant GetValue() override { return get_(); }
  void SetValue(const Variant& value) override {
    if (set_) set_(value);
  }

 private:
  std::function<Variant()> get_;
  std::function<void(const Variant&)> set_;
};

inline std::unique_ptr<TfsCustomVariable> Expr(std::function<Variant()> get) {
  return std::make_unique<TLambdaItem>(std::move(get));
}

inline std::unique_ptr<TfsCustomVariable> Const(const Variant& value) {
  return Expr([value] { return value; });
}

// Reads an item on each evaluation.
inline std::unique_ptr<TfsCustomVariable> Read(TfsCustomVariable* item) {
  return Expr([item] { return item->GetValue(); });
}

// A statement that runs a function.
class TActionStmt : public TfsStatement {
 public:
  TActionStmt(TfsScript* program, std::function<void()> action)
      : TfsStatement(program), action_(std::move(action)) {}
  void Execute() override { action_(); }

 private:
  std::function<void()> action_;
};

inline TActionStmt* AddAction(TfsStatement& list, std::function<void()> action) {
  return list.AddStatement(std::make_unique<TActionStmt>(list.Program, std::move(action)));
}

// target := source, prepared, with items given directly.
inline TfsAssignmentStmt* AddAssign(TfsStatement& list, TfsCustomVariable* target,
                                    std::unique_ptr<TfsCustomVariable> source) {
  auto stmt = std::make_unique<TfsAssignmentStmt>(list.Program);
  stmt->Designator = std::make_unique<TLambdaItem>([target] { return target->GetValue(); },
                                                   [target](const Variant& v) { target->SetValue(v); });
  stmt->Expression = std::move(source);
  stmt->Prepare();
  return list.AddStatement(std::move(stmt));
}

inline Variant Int(int32_t value) { return Variant(value); }

}  // namespace qor::test
