// The Xtra's parts seen from inside: the result conversion, the data module, and the
// message box that follows a CodeError call (through this program's own entry points, so
// that the box can be watched).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/frontend/language_registry.h"
#include "engine/runtime/script_tools.h"
#include "platform/app_title.h"
#include "platform/message_box.h"
#include "tests/xtra/qorscript_host.h"
#include "xtra/data_script.h"
#include "xtra/lingo_result.h"

namespace qor::test {
namespace {

// The result value's kind and views after a conversion, as text.
std::string Converted(const Variant& value) {
  auto result = MakeVQ<TVQValue>();
  result->SetString("untouched");
  StoreLingoResult(value, *result);
  switch (result->GetKind()) {
    case vkString: return "string '" + result->GetString() + "'";
    case vkInteger:
      return "integer " + std::to_string(result->GetInteger()) + (result->GetBoolean() ? " true" : " false");
    case vkFloat: return "float " + std::to_string(result->GetFloat());
    default: return "kind " + std::to_string(result->GetKind());
  }
}

TEST(LingoResult, EachVariantKindHasItsLingoValue) {
  struct Case {
    Variant value;
    const char* expected;
  } const cases[] = {
      {Variant(), "string ''"},
      {Variant::Null(), "string ''"},
      {Variant("abc"), "string 'abc'"},
      {Variant::FromOleStr("wide"), "string 'wide'"},
      {Variant::FromStrArg("arg"), "string 'arg'"},
      {Variant::FromSmallint(-300), "integer -300 true"},
      {Variant(int32_t{0}), "integer 0 false"},
      {Variant::FromShortInt(-8), "integer -8 true"},
      {Variant::FromByte(200), "integer 200 true"},
      {Variant::FromWord(65535), "integer 65535 true"},
      {Variant::FromLongWord(4000000), "integer 4000000 true"},
      {Variant::FromInt64(-2147483648LL), "integer -2147483648 true"},
      {Variant::FromSingle(0.5f), "float 0.500000"},
      {Variant(2.75), "float 2.750000"},
      {Variant::FromCurrency(12.3456), "float 12.345600"},
      {Variant::FromDate(45356.0), "string '03/05/2024'"},
      {Variant::FromDate(45356.5), "string '03/05/2024 12:00:00'"},
      {Variant::FromDate(0.25), "string '12/30/1899 06:00:00'"},
      {Variant(true), "integer 1 true"},
      {Variant(false), "integer 0 false"},
      {Variant::FromError(5), "string 'untouched'"},
      {Variant::FromDispatch(nullptr), "string 'untouched'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Converted(c.value), c.expected);
  }
}

TEST(LingoResult, ArraysGiveNoValueAndWideIntegersRaise) {
  EXPECT_EQ(Converted(Variant::ArrayCreate({0, 1})), "string 'untouched'");
  auto result = MakeVQ<TVQValue>();
  EXPECT_ANY_THROW(StoreLingoResult(Variant::FromInt64(int64_t{1} << 40), *result));
  EXPECT_ANY_THROW(StoreLingoResult(Variant::FromLongWord(3000000000u), *result));
}

TEST(DataModule1, HoldsTheSessionAndTheFourLanguages) {
  TDataModule1 module;
  ASSERT_EQ(module.ComponentCount(), 5);
  EXPECT_EQ(module.FindComponent("fsScript1"), module.fsScript1);
  EXPECT_EQ(module.fsScript1->SyntaxType, "PascalScript");
  EXPECT_EQ(module.fsScript1->Owner(), &module);

  const std::vector<std::string> registered = RegisteredLanguages();
  auto isRegistered = [&registered](std::string_view name) {
    return std::find(registered.begin(), registered.end(), name) != registered.end();
  };
  struct Component {
    const char* name;
    const char* className;
    std::string_view language;
  } const languages[] = {
      {"fsPascal1", "TfsPascal", TfsPascal::kLanguage},
      {"fsCPP1", "TfsCPP", TfsCPP::kLanguage},
      {"fsJScript1", "TfsJScript", TfsJScript::kLanguage},
      {"fsBasic1", "TfsBasic", TfsBasic::kLanguage},
  };
  for (const Component& c : languages) {
    SCOPED_TRACE(c.name);
    TComponent* component = module.FindComponent(c.name);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->ClassName(), c.className);
    EXPECT_TRUE(isRegistered(c.language));
  }
}

// Records message boxes and handler calls in the order they happen.
class QorScriptInProcess : public QorScriptHost {
protected:
  void SetUp() override {
    AttachLinked();
    previousSink_ = SetMessageBoxSink([this](const std::string& text, const std::string& title) {
      events.push_back("box " + text + " | " + title);
      owners.push_back(MessageBoxOwner());
    });
    host->Player().OnCall = [this](const HandlerCall& call) { events.push_back("call " + call.Text()); };
  }
  void TearDown() override {
    host->Player().OnCall = nullptr;
    SetMessageBoxSink(previousSink_);
    QorScriptHost::TearDown();
  }

  std::vector<std::string> events;
  std::vector<uintptr_t> owners;  // of each box

private:
  MessageBoxSink previousSink_;
};

TEST_F(QorScriptInProcess, TheMessageBoxFollowsTheCodeErrorCall) {
  const std::string title = ApplicationTitle();
  ASSERT_FALSE(title.empty());
  EXPECT_EQ(RunOnce(kRunPas, "var a: Integer;\nbegin\na :=;\nend.\n", "True"), "1");
  EXPECT_EQ(events, (std::vector<std::string>{"call CodeError(3, 5, \"Expression expected\")",
                                              "box Expression expected | " + title}));
}

// The host's window owns the boxes of a call: the compile error's and a script's own.
TEST_F(QorScriptInProcess, TheHostsWindowOwnsTheBoxes) {
  EXPECT_EQ(RunOnce(kRunPas, "begin ShowMessage('hi') end.", "x"), "\"\"");
  EXPECT_EQ(RunOnce(kRunPas, "begin x :=; end.", "x"), "\"\"");
  ASSERT_EQ(owners.size(), 2u);
  for (uintptr_t owner : owners) EXPECT_EQ(owner, HostResourceContext::kWindow);
  EXPECT_EQ(MessageBoxOwner(), 0u) << "the owner outlived the call";
}

// A host that cannot make the handler's symbol gets no handler call, only the box.
TEST_F(QorScriptInProcess, NoCodeErrorCallWithoutItsSymbol) {
  host->Values().RefusedSymbols = {"CodeError"};
  EXPECT_EQ(RunOnce(kRunPas, "var a: Integer;\nbegin\na :=;\nend.\n", "True"), "1");
  EXPECT_EQ(events, (std::vector<std::string>{"box Expression expected | " + ApplicationTitle()}));
  EXPECT_EQ(host->Player().Calls().size(), 0u);
}

// A run-time error goes to the RuntimeError handler only.
TEST_F(QorScriptInProcess, NoMessageBoxForWhatCompiles) {
  EXPECT_EQ(RunOnce(kRunJS, "var x = 2;\n", "x"), "2");
  EXPECT_EQ(RunOnce(kRunPas, "var x: Variant;\nbegin\n  x := 1;\n  x := x div 0;\nend.\n", "x"), "<Void>");
  EXPECT_EQ(events, std::vector<std::string>{"call RuntimeError(4, 3, \"Division by zero\")"});
}

} // namespace
} // namespace qor::test
