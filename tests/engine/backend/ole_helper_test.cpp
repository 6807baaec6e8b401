// The automation member helper on its own: call kinds, argument order, the named property-put
// argument, the error message, and what it does with values that are no automation objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/ole_helper.h"
#include "platform/exceptions.h"
#include "tests/engine/backend/ole_test_object.h"

namespace qor {
namespace {

using test::TTestAutomation;

// Each test works on one automation object, held by object_, and a log of the calls that object
// receives. Member builds helpers bound to the object, a test runs one through GetValue, SetValue
// or InvokeMember, and LastCall then shows what arrived.
class OleHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TTestAutomation* object = TTestAutomation::Create(log_);
    object_ = Variant::FromDispatch(object);
    // object_ took its own reference, so the one from Create is given up here; otherwise the count
    // of live objects could not return to 0 in TearDown.
    object->Release();
  }
  void TearDown() override {
    // The fixture's members are destroyed only after TearDown, so object_ has to let go by hand
    // before the count is read. Helpers and variants local to a test are gone by then.
    object_.Clear();
    EXPECT_EQ(log_->alive, 0) << "an automation object was not released";
  }

  // A helper for the member with the given argument values, on the test object.
  std::unique_ptr<TfsOLEHelper> Member(const std::string& name,
                                       std::initializer_list<Variant> args = {}) {
    auto helper = std::make_unique<TfsOLEHelper>(name);
    for (const Variant& arg : args) {
      TfsParamItem* param =
          helper->AddParam(std::make_unique<TfsParamItem>("", false, false, "", tcVariant));
      param->Value = arg;
    }
    // The helper gets its own reference to the object. GetValue and SetValue empty it again, so a
    // test that writes and then reads back asks for a new helper.
    helper->ParentValue = object_;
    return helper;
  }
  // Needs at least one recorded call, as back() on an empty log is undefined.
  const TTestAutomation::Call& LastCall() const { return log_->calls.back(); }

  // Held by the fixture as well, so that the live count can still be read once the object is gone.
  std::shared_ptr<TTestAutomation::Log> log_ = std::make_shared<TTestAutomation::Log>();
  Variant object_;
};

TEST_F(OleHelperTest, ReadAsksForResultWithMethodOrGet) {
  auto visible = Member("Visible");
  EXPECT_EQ(visible->GetValue(), Variant(false));
  // Reading a property and calling a method without arguments look alike in a script, so both
  // flags are sent together and the server takes the one that fits.
  EXPECT_EQ(LastCall().flags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  EXPECT_TRUE(LastCall().wantsResult);
  EXPECT_TRUE(LastCall().named.empty());
  EXPECT_EQ(LastCall().member, "Visible");
  EXPECT_EQ(LastCall().dispId, 1);
}

TEST_F(OleHelperTest, CallStatementIsPlainMethodWithoutResult) {
  auto quit = Member("Quit");
  // This one switch drops both the property-get flag and the result location.
  quit->NeedResult = false;
  EXPECT_TRUE(quit->GetValue().IsEmpty());
  EXPECT_EQ(LastCall().flags, DISPATCH_METHOD);
  EXPECT_FALSE(LastCall().wantsResult);
}

TEST_F(OleHelperTest, ArgumentsGoLastFirst) {
  auto cells = Member("Cells", {Variant(int32_t{1}), Variant(int32_t{2})});
  Variant cell = cells->GetValue();
  ASSERT_TRUE(cell.IsDispatch());
  // Fatal on a mismatch, because the next lines index into the arguments.
  ASSERT_EQ(LastCall().args.size(), 2u);
  EXPECT_EQ(LastCall().args[0], Variant(int32_t{2}));
  EXPECT_EQ(LastCall().args[1], Variant(int32_t{1}));

  auto echo = Member("Echo", {Variant("a"), Variant("b"), Variant("c")});
  EXPECT_EQ(echo->GetValue(), Variant(int32_t{3}));
  EXPECT_EQ(LastCall().args[0], Variant("c"));
  EXPECT_EQ(LastCall().args[2], Variant("a"));
}

TEST_F(OleHelperTest, AssignmentIsPropertyPutWithOneNamedArgument) {
  auto value = Member("Value");
  value->SetValue(Variant("x"));
  EXPECT_EQ(LastCall().flags, DISPATCH_PROPERTYPUT);
  EXPECT_FALSE(LastCall().wantsResult);
  ASSERT_EQ(LastCall().named.size(), 1u);
  // The dispatch interface requires this name on the new value of a property put.
  EXPECT_EQ(LastCall().named[0], DISPID_PROPERTYPUT);
  ASSERT_EQ(LastCall().args.size(), 1u);
  EXPECT_EQ(LastCall().args[0], Variant("x"));
  EXPECT_EQ(Member("Value")->GetValue(), Variant("x"));

  // An indexed property: the new value comes first in the block, then the index.
  auto item = Member("Item", {Variant("k")});
  // Item("k") = 5 arrives as {5, "k"}: arguments travel in reverse, so the value, logically last,
  // takes slot 0.
  item->SetValue(Variant(int32_t{5}));
  ASSERT_EQ(LastCall().args.size(), 2u);
  EXPECT_EQ(LastCall().args[0], Variant(int32_t{5}));
  EXPECT_EQ(LastCall().args[1], Variant("k"));
  EXPECT_EQ(Member("Item", {Variant("k")})->GetValue(), Variant(int32_t{5}));
}

TEST_F(OleHelperTest, ACallKeepsNoArgumentNorTheObject) {
  TTestAutomation* argument = TTestAutomation::Create(log_, "arg");
  const Variant passed = Variant::FromDispatch(argument);
  argument->Release();
  struct Case {
    const char* member;
    bool put;
    bool fails;
  };
  // A read, a put and a failing call: the values must be dropped on the exception path too, or a
  // helper that lives on would keep the automation objects alive.
  const Case cases[] = {{"Echo", false, false}, {"Echo", true, false}, {"Fail", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    auto helper = Member(c.member, {passed, Variant(int32_t{2})});
    try {
      if (c.put)
        helper->SetValue(passed);
      else
        helper->GetValue();
      EXPECT_FALSE(c.fails);
    } catch (const Exception&) {
      EXPECT_TRUE(c.fails);
    }
    // The parameters themselves stay, still two of them; only their values are emptied.
    for (int i = 0; i < helper->ParamCount(); ++i) EXPECT_TRUE(helper->Param(i)->Value.IsEmpty()) << i;
    EXPECT_TRUE(helper->ParentValue.IsEmpty());
  }
}

TEST_F(OleHelperTest, FailuresBecomeOleErrorMessages) {
  struct Case {
    const char* member;
    const char* message;
  };
  const Case cases[] = {
      {"Visibel", "OLE error 80020003: Visibel: Member not found"},
      {"Fail",
       "OLE error 80020009: Fail: Exception occurred\r\n"
       "Source        ::  TestServer\r\n"
       "Description ::  It broke\r\n"
       "Help File     ::  help.hlp"},
  };
  for (const Case& c : cases) {
    auto helper = Member(c.member);
    try {
      helper->GetValue();
      ADD_FAILURE() << c.member << " did not fail";
    } catch (const Exception& e) {
      // Compares the class name exactly, since the catch above would also accept a derived
      // exception.
      EXPECT_STREQ(e.ClassName(), "Exception");
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // A wrong argument count is the server's refusal too.
  auto cells = Member("Cells", {Variant(int32_t{1})});
  // EXPECT_THROW checks only the type, so the inner handler compares the message and rethrows the
  // same exception for the outer check.
  EXPECT_THROW(
      {
        try {
          cells->GetValue();
        } catch (const Exception& e) {
          EXPECT_EQ(e.Message(), "OLE error 8002000E: Cells: Invalid number of parameters");
          throw;
        }
      },
      Exception);
}

TEST_F(OleHelperTest, MessageLeavesOutMissingExceptionFields) {
  DispatchException info;
  info.description = "Only this";
  // The code is a signed 32-bit value, here -2147352567, but the message prints its bits as eight
  // hex digits. An empty source or help file leaves out its whole line, label included.
  EXPECT_EQ(OleErrorMessage(static_cast<int32_t>(0x80020009u), "M", info),
            "OLE error 80020009: M: Exception occurred\r\nDescription ::  Only this");
  EXPECT_EQ(OleErrorMessage(static_cast<int32_t>(0x8FFF1234u), "M", DispatchException{}),
            "OLE error 8FFF1234: M: Unknown error");
}

TEST_F(OleHelperTest, ParentMustBeAutomationObject) {
  auto helper = Member("Visible");
  helper->ParentValue = Variant(int32_t{5});
  try {
    helper->GetValue();
    ADD_FAILURE() << "an integer was taken for an object";
  } catch (const EVariantTypeCastError& e) {
    EXPECT_EQ(e.Message(), "Could not convert variant of type (Integer) into type (Dispatch)");
  }
  helper->ParentValue = Variant::Null();
  EXPECT_THROW(helper->GetValue(), EVariantTypeCastError);
  helper->ParentValue = Variant();
  // An empty variant is told apart from Null: it counts as a missing object, not as a failed
  // conversion.
  EXPECT_THROW(helper->GetValue(), EAccessViolation);
  helper->ParentValue = Variant("obj");
  EXPECT_THROW(helper->SetValue(Variant(true)), EVariantTypeCastError);
  // Every refusal above came before the object was called.
  EXPECT_TRUE(log_->calls.empty());
}

TEST_F(OleHelperTest, AtMostSixtyFourArguments) {
  auto helper = std::make_unique<TfsOLEHelper>("Echo");
  for (int i = 0; i < kMaxAutomationArgs; ++i) {
    helper->AddParam(std::make_unique<TfsParamItem>("", false, false, "", tcVariant))->Value =
        Variant(i);
  }
  helper->ParentValue = object_;
  EXPECT_EQ(helper->GetValue(), Variant(kMaxAutomationArgs));
  // Values 0 to kMaxAutomationArgs - 1 were added in order, so the reversed block starts with the
  // highest and ends with 0.
  EXPECT_EQ(LastCall().args.front(), Variant(kMaxAutomationArgs - 1));
  EXPECT_EQ(LastCall().args.back(), Variant(int32_t{0}));
  // The property put needs one slot more than the arguments.
  EXPECT_THROW(helper->SetValue(Variant(int32_t{1})), Exception);
  helper->AddParam(std::make_unique<TfsParamItem>("", false, false, "", tcVariant));
  // The successful call is already in the log, so the failed one is judged by the count staying
  // the same.
  const size_t calls = log_->calls.size();
  EXPECT_THROW(helper->GetValue(), Exception);
  EXPECT_EQ(log_->calls.size(), calls);
}

TEST_F(OleHelperTest, ResultLocationIsClearedFirst) {
  auto count = Member("Count");
  Variant result("stale");
  // Called directly to hand in a result variable that already holds a value. The same helper
  // serves again below, as InvokeMember, unlike GetValue, leaves ParentValue in place.
  count->InvokeMember(nullptr, 0, &result, DISPATCH_METHOD);
  EXPECT_EQ(result, Variant(int32_t{0}));
  // Without NeedResult the caller's location is left alone and none is passed.
  count->NeedResult = false;
  result = Variant("kept");
  count->InvokeMember(nullptr, 0, &result, DISPATCH_METHOD);
  EXPECT_EQ(result, Variant("kept"));
  EXPECT_FALSE(LastCall().wantsResult);
}

}  // namespace
}  // namespace qor
