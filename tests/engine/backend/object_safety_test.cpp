// What a script may do with host objects: a class cast or a method of a class holds only for
// an object of that class; a script reaches only the objects it was given or created, however
// it comes by a number; it frees neither what the host registered nor its own session.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/helpers.h"
#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "platform/object_registry.h"
#include "tests/engine/backend/script_cases.h"

namespace qor {

// A class with state beyond TComponent's, so a method run on a smaller object writes past it.
class TThing : public TComponent {
  QOR_CLASS(TThing, TComponent)
 public:
  explicit TThing(TComponent* owner = nullptr) : TComponent(owner) {}
  int64_t Counts[8] = {};
  int32_t Size = 0;
};
QOR_IMPLEMENT_CLASS(TThing, .IntegerProp("Size", &TThing::Size));

namespace testing_scripts {
namespace {

class ObjectSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    thing.SetName("Thing");
    session.Parent = GlobalSession();
    session.HostMode = 1;
    RegisterObjectClass(session, frees);
    session.RegisterHostClass(TComponent::StaticClassInfo(), "TObject");
    TfsClassVariable* cls = session.RegisterHostClass(TThing::StaticClassInfo(), "TComponent");
    auto create = std::make_unique<TfsMethodHelper>("function Create: Variant", &session);
    create->TypeCode = tcConstructor;
    create->OnCall = [](TObject* instance, const TClassInfo*, Variant& result, TfsMethodHelper*,
                        const std::string&) { result = Variant::FromInt64Fit(ObjectToRef(instance)); };
    cls->AddMember(std::move(create));
    auto bump = std::make_unique<TfsMethodHelper>("procedure Bump(By: Integer)", &session);
    bump->ClassRef = TThing::StaticClassInfo();
    bump->OnCall = [](TObject* instance, const TClassInfo*, Variant&, TfsMethodHelper* caller,
                      const std::string&) {
      auto* target = static_cast<TThing*>(instance);
      for (int64_t& count : target->Counts) count += caller->GetParam(0).AsInteger();
    };
    cls->AddMember(std::move(bump));
    // Hands the script an object the host did not register.
    session.RegisterFunction("function Given: TThing", "", "",
                             [this](TObject*, const TClassInfo*, Variant& result,
                                    TfsMethodHelper*, const std::string&) {
                               result = Variant::FromInt64Fit(ObjectToRef(&given));
                             });
    session.RegisterFunction("function Session: TComponent", "", "",
                             [this](TObject*, const TClassInfo*, Variant& result,
                                    TfsMethodHelper*, const std::string&) {
                               result = Variant::FromInt64Fit(ObjectToRef(&session));
                             });
    session.RegisterObject("thing", &thing);
    session.RegisterObject("comp", &comp);
    session.HostMode = 0;
  }

  void TearDown() override { session.Clear(); }

  // The exception a script raised: its class name and message, or "none".
  std::string Failure(const char* language, const std::string& code) {
    try {
      TfsRunOutcome outcome = RunScript(session, language, code, "");
      if (!outcome.Compiled) return "compile error: " + outcome.ErrorMsg;
    } catch (const Exception& e) {
      return std::string(e.ClassName()) + ": " + e.Message();
    }
    return "none";
  }

  std::string Number(const TObject& object) { return std::to_string(object.Ref()); }

  TThing thing;
  TThing given;
  TThing hidden;
  TComponent comp;
  TfsScript session;
  int frees = 0;
};

constexpr const char* kInvalidCast = "EInvalidCast: Invalid class typecast";
constexpr const char* kInvalidReference = "EAccessViolation: Invalid object reference";
constexpr const char* kHostOwned = "EInvalidPointer: Cannot free an object that belongs to the host";

TEST_F(ObjectSafety, ACastOrAMethodOfAClassHoldsOnlyForAnObjectOfThatClass) {
  struct Case {
    const char* language;
    const char* code;
    const char* failure;
  };
  const Case cases[] = {
      {kPascal, "begin TThing(comp).Bump(1) end.", kInvalidCast},
      {kCpp, "{ TThing(comp).Bump(1); }", kInvalidCast},
      {kJs, "TThing(comp).Bump(1);", kInvalidCast},
      {kBasic, "TThing(comp).Bump(1)\n", kInvalidCast},
      {kPascal, "var n: Integer; begin n := TThing(comp).Size end.", kInvalidCast},
      {kPascal, "var t: TThing; begin t := TThing('thing'); end.", kInvalidCast},
      {kPascal, "var t: TThing; begin t := TThing(3.5); end.", kInvalidCast},
      // Without a cast: a class-typed variable given an object of another class.
      {kPascal, "var v: Variant; t: TThing; begin v := comp; t := v; t.Bump(1) end.", kInvalidCast},
      {kJs, "t = comp; TThing(t).Bump(1);", kInvalidCast},
      // What holds: the class itself, an ancestor, nil.
      {kPascal, "var s: String; begin TThing(thing).Bump(2); s := TComponent(thing).Name end.",
       "none"},
      {kPascal, "var t: TThing; begin t := TThing(nil) end.", "none"},
      {kCpp, "{ TThing(thing).Bump(2); }", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(Failure(c.language, c.code), c.failure) << c.code;
  EXPECT_EQ(thing.Counts[7], 4);
  EXPECT_EQ(comp.Name(), "");
}

TEST_F(ObjectSafety, AScriptCanCatchAFailedCast) {
  ASSERT_EQ(Failure(kPascal,
                    "var r: String; begin try TThing(comp).Bump(1) except "
                    "r := ExceptionClassName + ': ' + ExceptionMessage end end."),
            "none");
  EXPECT_EQ(ResultValueText(session.GetVariable("r")), std::string("\"") + kInvalidCast + "\"");
}

TEST_F(ObjectSafety, OnlyObjectsGivenOrCreatedAreReached) {
  // Numbers of live objects the script was never given are refused like stale ones (given is
  // handed over by Given only further down).
  const std::string unreachable[] = {Number(hidden), Number(session), Number(given)};
  const struct {
    const char* language;
    const char* before;
    const char* after;
  } uses[] = {
      {kPascal, "var v: Variant; begin v := ", "; TThing(v).Bump(1) end."},
      {kPascal, "var v: Variant; begin v := ", "; TThing(v).Size := 1 end."},
      {kPascal, "var v: Variant; s: String; begin v := ", "; s := TComponent(v).Name end."},
      {kJs, "v = ", "; b = v is TComponent;"},
      {kBasic, "v = ", "\nTObject(v).Free\n"},
  };
  for (const std::string& n : unreachable) {
    for (const auto& use : uses) {
      const std::string code = use.before + n + use.after;
      EXPECT_EQ(Failure(use.language, code), kInvalidReference) << code;
    }
  }
  EXPECT_EQ(hidden.Counts[0], 0);
  EXPECT_EQ(hidden.Size, 0);

  // Registered, handed over by a function, created by the script, or set by the host.
  EXPECT_EQ(Failure(kPascal,
                    "var t: TThing; v: Variant; begin v := Given; TThing(v).Bump(1); "
                    "t := TThing.Create; t.Size := 3; TThing(thing).Size := t.Size; t.Free end."),
            "none");
  EXPECT_EQ(given.Counts[0], 1);
  EXPECT_EQ(thing.Size, 3);
  EXPECT_EQ(frees, 1);
  session.Clear();
  session.SyntaxType = kJs;
  session.Lines.SetText("TThing(v).Size = 5;");
  ASSERT_TRUE(session.Compile());
  session.SetVariable("v", Variant::FromInt64Fit(ObjectToRef(&hidden)));
  session.Execute();
  EXPECT_EQ(hidden.Size, 5);
}

TEST_F(ObjectSafety, NeitherRegisteredObjectsNorTheSessionAreFreed) {
  struct Case {
    const char* language;
    const char* code;
  };
  const Case cases[] = {
      {kPascal, "begin thing.Free end."},
      {kPascal, "begin TObject(comp).Free end."},
      {kCpp, "{ delete thing; }"},
      {kJs, "delete comp;"},
      {kBasic, "thing.Free\n"},
      {kPascal, "begin Session.Free end."},
      {kJs, "s = Session; delete s;"},
  };
  for (const Case& c : cases) EXPECT_EQ(Failure(c.language, c.code), kHostOwned) << c.code;
  EXPECT_EQ(frees, 0);
  // What the script created it frees; so is what the host handed over without registering.
  EXPECT_EQ(Failure(kCpp, "TThing t; { t = new TThing; delete t; }"), "none");
  EXPECT_EQ(frees, 1);
  auto* handed = new TThing;
  session.Clear();
  session.SyntaxType = kJs;
  session.Lines.SetText("delete h;");
  ASSERT_TRUE(session.Compile());
  session.SetVariable("h", Variant::FromInt64Fit(ObjectToRef(handed)));
  session.Execute();
  EXPECT_EQ(frees, 2);
}

}  // namespace
}  // namespace testing_scripts
}  // namespace qor
