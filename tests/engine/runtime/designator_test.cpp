// General access paths of one step: an item read and written as it stands, and an item whose
// parameters take the step's arguments first.
#include "engine/runtime/designator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/expression_builder.h"
#include "engine/backend/script_runner.h"
#include "engine/runtime/script.h"

namespace qor {
namespace {

// An item that records the need-result flag at each read, the values written to it and the
// value its first parameter (when it has one) held at the read.
class Recorder : public TfsCustomVariable {
 public:
  explicit Recorder(bool withParam) : TfsCustomVariable("rec", "Variant", tcVariant) {
    if (withParam)
      AddParam(std::make_unique<TfsParamItem>("p", false, false, "Variant", tcVariant));
  }
  Variant GetValue() override {
    needResults.push_back(NeedResult);
    return ParamCount() > 0 ? Param(0)->Value : Variant(int32_t{7});
  }
  void SetValue(const Variant& value) override { written.push_back(value); }

  std::vector<bool> needResults;
  std::vector<Variant> written;
};

std::unique_ptr<TfsDesignator> OneStep(TfsScript* session, TfsCustomVariable* item,
                                       std::unique_ptr<TfsCustomExpression> argument) {
  auto designator = std::make_unique<TfsDesignator>(session);
  TfsDesignatorItem* step = designator->AddStep();
  step->Ref = item;
  if (argument) step->AddExpr(std::move(argument));
  designator->Finish();
  return designator;
}

// A constant argument expression.
class Argument : public TfsCustomExpression {
 public:
  explicit Argument(Variant value) : value_(std::move(value)) {}
  Variant GetValue() override { return value_; }

 private:
  Variant value_;
};

TEST(OneStepPath, ReadsWithThePathsNeedResultAndWritesThroughTheItem) {
  struct Case {
    bool withParam;
    const char* expectedRead;  // the value read: the item's own, or the argument bound first
  };
  const Case cases[] = {{false, "7"}, {true, "\"arg\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withParam ? "with a parameter" : "without parameters");
    TfsScript session;
    Recorder item(c.withParam);
    auto path = OneStep(&session, &item, std::make_unique<Argument>(Variant("arg")));
    ASSERT_EQ(path->Kind(), TfsDesignatorKind::General);

    EXPECT_EQ(ResultValueText(path->GetValue()), c.expectedRead);
    path->NeedResult = false;
    path->GetValue();
    EXPECT_EQ(item.needResults, (std::vector<bool>{true, false}));

    path->SetValue(Variant(int32_t{3}));
    ASSERT_EQ(item.written.size(), 1u);
    EXPECT_EQ(item.written[0], Variant(int32_t{3}));

    // Taken over by another designator, the path keeps working the same way.
    TfsDesignator other(&session);
    other.TakeOver(*path);
    EXPECT_EQ(ResultValueText(other.GetValue()), c.expectedRead);
    other.SetValue(Variant(int32_t{4}));
    EXPECT_EQ(item.written.size(), 2u);
  }
}

TEST(OneStepPath, AnExpressionReadsAPlainItemDirectlyAndOtherItemsThroughThePath) {
  TfsScript session;
  TfsParamItem param("p", false, false, "Integer", tcInteger);
  param.Value = Variant(int32_t{5});
  Recorder computed(false);

  TfsDesignatorNode overParam(OneStep(&session, &param, nullptr));
  EXPECT_EQ(overParam.ReadTarget(), &param);
  EXPECT_EQ(overParam.GetValue(), Variant(int32_t{5}));

  TfsDesignatorNode overComputed(OneStep(&session, &computed, nullptr));
  EXPECT_EQ(overComputed.ReadTarget(), overComputed.Designator());
  overComputed.Designator()->NeedResult = false;
  EXPECT_EQ(overComputed.GetValue(), Variant(int32_t{7}));
  EXPECT_EQ(computed.needResults, (std::vector<bool>{false}));
}

// array[index] for a constant index, built as the builder builds it (an expression).
std::unique_ptr<TfsDesignator> Element(TfsScript* session, TfsVariable* array, int32_t index) {
  auto designator = std::make_unique<TfsDesignator>(session);
  designator->AddStep()->Ref = array;
  auto expression = std::make_unique<TfsExpression>(session);
  TfsExpressionBuilder builder(*expression);
  builder.AppendConstant(Variant(index));
  builder.Complete();
  TfsDesignatorItem* step = designator->AddStep();
  step->Ref = array;
  step->AddExpr(std::move(expression));
  designator->Finish();
  return designator;
}

TEST(ElementPath, IndexesFollowTheIndexListAcrossATakeOver) {
  TfsScript session;
  TfsVariable array("a", "Variant", tcArray);
  array.Value = Variant::ArrayCreate({0, 2});
  for (int32_t i = 0; i <= 2; ++i) array.Value.ArrayPut({i}, Variant(i * 10));
  auto first = Element(&session, &array, 1);
  auto second = Element(&session, &array, 2);
  ASSERT_EQ(first->Kind(), TfsDesignatorKind::ArrayElement);
  EXPECT_EQ(first->GetValue(), Variant(int32_t{10}));
  EXPECT_EQ(second->GetValue(), Variant(int32_t{20}));
  first->TakeOver(*second);  // first now has second's steps and index list
  EXPECT_EQ(first->GetValue(), Variant(int32_t{20}));
  first->SetValue(Variant(int32_t{7}));
  EXPECT_EQ(array.Value.ArrayGet({2}), Variant(int32_t{7}));
}

}  // namespace
}  // namespace qor
