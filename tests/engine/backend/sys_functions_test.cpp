// The system library module: what it registers, in which order and with which declarations,
// and the dispatch of its callbacks by upper-case name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sys_functions.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "platform/exceptions.h"

namespace qor {
namespace {

// A session that logs the registrations made into it.
class TRecordingScript : public TfsScript {
 public:
  // The entry is written before the call is passed on, and the base class still does the real
  // registration, so the module runs against a working session. The type code is logged as a
  // number, which ties the expected lists below to the numeric values of TfsTypeCode.
  TfsCustomVariable* RegisterType(const std::string& name, TfsTypeCode typeCode) override {
    Log.push_back("type " + name + " " + std::to_string(typeCode));
    return TfsScript::RegisterType(name, typeCode);
  }
  TfsCustomVariable* RegisterConstant(const std::string& name, const std::string& typeName,
                                      const Variant& value) override {
    // The value goes through ToStr, so Null leaves nothing after the equals sign and its entry
    // ends in a space, while nil shows as 0.
    Log.push_back("const " + name + ": " + typeName + " = " + value.ToStr());
    return TfsScript::RegisterConstant(name, typeName, value);
  }
  TfsCustomVariable* RegisterVariable(const std::string& name, const std::string& typeName,
                                      const Variant& value) override {
    // Quotes around the value make an empty string visible: ExceptionMessage is logged as
    // ExceptionMessage: String = ''.
    Log.push_back("var " + name + ": " + typeName + " = '" + value.ToStr() + "'");
    return TfsScript::RegisterVariable(name, typeName, value);
  }
  TfsMethodHelper* RegisterFunction(std::string_view declaration, const std::string& category,
                                    const std::string& description,
                                    TfsCallMethodEvent callEvent) override {
    // The category comes first so that the text before the first space tells the kind of item,
    // just as "type", "const" and "var" do in the other entries. An empty description shows as [].
    Log.push_back(category + " " + std::string(declaration) + " [" + description + "]");
    // callEvent is handed on by move, so it must not be used after this call.
    return TfsScript::RegisterFunction(declaration, category, description, std::move(callEvent));
  }

  // Entries stand in the order of the calls. Registrations made by the constructor of TfsScript
  // itself would not appear, because virtual calls made there do not reach the overrides of a
  // derived class.
  std::vector<std::string> Log;
};

// The entries of the log that start with the prefix, without it.
std::vector<std::string> Entries(const std::vector<std::string>& log, const std::string& prefix) {
  // Works on a copy and keeps the log's order. With the prefix "type ", the entry "type Byte 0"
  // becomes "Byte 0"; callers include the trailing space so that it is cut off as well.
  std::vector<std::string> result;
  for (const std::string& entry : log) {
    // rfind with position 0 can match only at the very start, so a prefix that turns up later in
    // an entry does not count.
    if (entry.rfind(prefix, 0) == 0) result.push_back(entry.substr(prefix.size()));
  }
  return result;
}

// Checks the order at two levels: first the sequence of kinds, then the exact items within the
// types, the variables and the constants.
TEST(SysFunctionsRegistration, KindsOfItemsInOrder) {
  TRecordingScript session;
  // Constructing the module performs the registrations, so the log is complete after this line.
  // The session is declared first and therefore outlives the module that was given its address.
  TfsSysFunctions module(&session);
  // Types, then True, False, nil, Null, the two variables, the functions, the Variant kinds.
  std::vector<std::string> kinds;
  // Collapses each run of equal kinds into one element. An item registered outside its group would
  // split a run and add elements, which is why "const" is expected twice: once for True to Null
  // and once for the Variant kinds at the end.
  for (const std::string& entry : session.Log) {
    const std::string kind = entry.substr(0, entry.find(' '));
    if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
  }
  const std::vector<std::string> expectedKinds = {"type", "const", "var", "ctConv", "ctFormat",
                                                  "ctDate", "ctString", "ctMath", "ctOther",
                                                  "const"};
  // VarToStr is a conversion function served by the "other" callback; its category is ctConv.
  EXPECT_EQ(kinds, expectedKinds);

  // The number after each name is its type code, and many names share one: Byte, Integer and
  // TColor are all 0, while Real, Currency and TDateTime are all 2.
  const std::vector<std::string> types = {
      "Byte 0",     "Word 0",     "Integer 0",  "Longint 0",   "Cardinal 0",  "TColor 0",
      "Boolean 1",  "Real 2",     "Single 2",   "Double 2",    "Extended 2",  "Currency 2",
      "TDate 2",    "TTime 2",    "TDateTime 2", "Char 3",     "String 4",    "Variant 7",
      "Pointer 7",  "Array 6",    "Constructor 9"};
  EXPECT_EQ(Entries(session.Log, "type "), types);

  const std::vector<std::string> variables = {"ExceptionClassName: String = ''",
                                              "ExceptionMessage: String = ''"};
  EXPECT_EQ(Entries(session.Log, "var "), variables);

  // Both runs of constants are joined here, since the filter looks only at the prefix. varArray
  // (8192) and varByRef (16384) are single bits above varTypeMask (4095), so masking a kind with
  // varTypeMask removes them.
  const std::vector<std::string> constants = {
      "True: Boolean = True",      "False: Boolean = False",    "nil: Variant = 0",
      "Null: Variant = ",          "varEmpty: Integer = 0",     "varNull: Integer = 1",
      "varSmallint: Integer = 2",  "varInteger: Integer = 3",   "varSingle: Integer = 4",
      "varDouble: Integer = 5",    "varCurrency: Integer = 6",  "varDate: Integer = 7",
      "varOleStr: Integer = 8",    "varDispatch: Integer = 9",  "varError: Integer = 10",
      "varBoolean: Integer = 11",  "varVariant: Integer = 12",  "varUnknown: Integer = 13",
      "varShortInt: Integer = 16", "varByte: Integer = 17",     "varWord: Integer = 18",
      "varLongWord: Integer = 19", "varInt64: Integer = 20",    "varStrArg: Integer = 72",
      "varString: Integer = 256",  "varAny: Integer = 257",     "varTypeMask: Integer = 4095",
      "varArray: Integer = 8192",  "varByRef: Integer = 16384"};
  EXPECT_EQ(Entries(session.Log, "const "), constants);
}

TEST(SysFunctionsRegistration, FunctionDeclarationsAndCategories) {
  TRecordingScript session;
  TfsSysFunctions module(&session);
  std::vector<std::string> functions;
  for (const std::string& entry : session.Log) {
    // Every category name starts with "ct", and none of "type", "const" and "var" does, so this
    // test alone picks out the functions.
    if (entry.rfind("ct", 0) == 0) functions.push_back(entry);
  }
  // The comparison covers the whole declaration text, including parameter names, spacing and
  // letter case. Adding, moving or rewording a routine in the module means changing this list in
  // the same place.
  const std::vector<std::string> expected = {
      "ctConv function IntToStr(i: Integer): String []",
      "ctConv function FloatToStr(e: Extended): String []",
      "ctConv function DateToStr(e: Extended): String []",
      "ctConv function TimeToStr(e: Extended): String []",
      "ctConv function DateTimeToStr(e: Extended): String []",
      "ctConv function VarToStr(v: Variant): String []",
      "ctConv function StrToInt(s: String): Integer []",
      "ctConv function StrToInt64(s: String): Integer []",
      "ctConv function StrToFloat(s: String): Extended []",
      "ctConv function StrToDate(s: String): Extended []",
      "ctConv function StrToTime(s: String): Extended []",
      "ctConv function StrToDateTime(s: String): Extended []",
      "ctFormat function Format(Fmt: String; Args: array): String []",
      "ctFormat function FormatFloat(Fmt: String; Value: Extended): String []",
      "ctFormat function FormatDateTime(Fmt: String; DateTime: TDateTime): String []",
      "ctFormat function FormatMaskText(EditMask: string; Value: string): string []",
      "ctDate function EncodeDate(Year, Month, Day: Word): TDateTime []",
      "ctDate procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word) []",
      "ctDate function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime []",
      "ctDate procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word) []",
      "ctDate function Date: TDateTime []",
      "ctDate function Time: TDateTime []",
      "ctDate function Now: TDateTime []",
      "ctDate function DayOfWeek(aDate: TDateTime): Integer []",
      "ctDate function IsLeapYear(Year: Word): Boolean []",
      "ctDate function DaysInMonth(nYear, nMonth: Integer): Integer []",
      "ctString function Length(s: Variant): Integer []",
      "ctString function Copy(s: String; from, count: Integer): String []",
      "ctString function Pos(substr, s: String): Integer []",
      "ctString procedure Delete(var s: String; from, count: Integer) []",
      "ctString procedure DeleteStr(var s: String; from, count: Integer) []",
      "ctString procedure Insert(s: String; var s2: String; pos: Integer) []",
      "ctString function Uppercase(s: String): String []",
      "ctString function Lowercase(s: String): String []",
      "ctString function Trim(s: String): String []",
      "ctString function NameCase(s: String): String []",
      "ctString function CompareText(s, s1: String): Integer []",
      "ctString function Chr(i: Integer): Char []",
      "ctString function Ord(ch: Char): Integer []",
      "ctString procedure SetLength(var S: Variant; L: Integer) []",
      "ctMath function Round(e: Extended): Integer []",
      "ctMath function Trunc(e: Extended): Integer []",
      "ctMath function Int(e: Extended): Integer []",
      "ctMath function Frac(X: Extended): Extended []",
      "ctMath function Sqrt(e: Extended): Extended []",
      "ctMath function Abs(e: Extended): Extended []",
      "ctMath function Sin(e: Extended): Extended []",
      "ctMath function Cos(e: Extended): Extended []",
      "ctMath function ArcTan(X: Extended): Extended []",
      "ctMath function Tan(X: Extended): Extended []",
      "ctMath function Exp(X: Extended): Extended []",
      "ctMath function Ln(X: Extended): Extended []",
      "ctMath function Pi: Extended []",
      "ctOther procedure Inc(var i: Integer; incr: Integer = 1) []",
      "ctOther procedure Dec(var i: Integer; decr: Integer = 1) []",
      "ctOther procedure RaiseException(Param: String) []",
      "ctOther procedure ShowMessage(Msg: Variant) []",
      "ctOther procedure Randomize []",
      "ctOther function Random: Extended []",
      "ctOther function ValidInt(cInt: String): Boolean []",
      "ctOther function ValidFloat(cFlt: String): Boolean []",
      "ctOther function ValidDate(cDate: String): Boolean []",
      "ctOther function CreateOleObject(ClassName: String): Variant []",
      "ctOther function VarArrayCreate(Bounds: Array; Typ: Integer): Variant []",
      "ctOther function VarType(V: Variant): Integer []",
  };
  EXPECT_EQ(functions, expected);
}

// The module loaded into a session of its own, as GlobalSession loads it.
class SysModuleTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so parameter values left on a helper by
  // one test cannot reach another.
  void SetUp() override { session_.LoadRTTIModules(); }

  TfsMethodHelper* Function(const char* name) {
    // The cast gives null both for an unknown name and for an item that is not a function. The
    // check then reports the name but does not stop the test, and the null is returned to the
    // caller.
    auto* helper = dynamic_cast<TfsMethodHelper*>(session_.FindLocal(name));
    EXPECT_NE(helper, nullptr) << name;
    return helper;
  }
  // Finds the module by its type among the objects attached to the session's items, and returns
  // null when there is none. Callers use ASSERT_NE before calling through the pointer.
  TfsSysFunctions* Module() {
    for (int i = 0; i < session_.ItemCount(); ++i) {
      if (auto* module = dynamic_cast<TfsSysFunctions*>(session_.ItemObject(i))) return module;
    }
    return nullptr;
  }

  TfsScript session_;
};

TEST_F(SysModuleTest, ItemsSurviveClearAndCarryHostMark) {
  // Clear runs before any lookup, so everything found below has outlived it. The names cover a
  // type, constants, a variable, functions and the two helpers with leading underscores.
  session_.Clear();
  for (const char* name : {"IntToStr", "VarType", "__StringHelper", "__ArrayHelper", "True",
                           "ExceptionMessage", "varByRef", "TDateTime"}) {
    TfsCustomVariable* item = session_.FindLocal(name);
    // ASSERT rather than EXPECT, because the next line reads through the pointer.
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(item->HostMark, 1) << name;
  }
  EXPECT_NE(Module(), nullptr);
  EXPECT_EQ(session_.FindLocal("True")->ReadOnly, true);
  EXPECT_EQ(session_.FindLocal("ExceptionMessage")->ReadOnly, false);
  EXPECT_EQ(session_.FindLocal("__StringHelper")->TypeCode, tcChar);
  TfsCustomVariable* arrayHelper = session_.FindLocal("__ArrayHelper");
  EXPECT_EQ(arrayHelper->TypeCode, tcVariant);
  EXPECT_EQ(arrayHelper->TypeName, "");
  // Three parameters with one required means that a call may pass one, two or three arguments.
  EXPECT_EQ(arrayHelper->ParamCount(), 3);
  EXPECT_EQ(arrayHelper->RequiredParamCount(), 1);
}

TEST_F(SysModuleTest, DeclarationsGiveParameterShapes) {
  TfsMethodHelper* decode = Function("DecodeTime");
  // The word var applies to each name of its group: Hour, Min, Sec and MSec are four by-reference
  // parameters, and Time before them is passed by value, five in all. The count is asserted first
  // because the loop below indexes up to 4.
  ASSERT_EQ(decode->ParamCount(), 5);
  EXPECT_FALSE(decode->Param(0)->IsVarParam);
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(decode->Param(i)->IsVarParam) << i;
  EXPECT_EQ(decode->Category, "ctDate");
  // The module registers this routine with an empty description, yet the helper carries the
  // routine's name there.
  EXPECT_EQ(decode->Description, "DecodeTime");

  TfsMethodHelper* inc = Function("Inc");
  ASSERT_EQ(inc->ParamCount(), 2);
  EXPECT_TRUE(inc->Param(0)->IsVarParam);
  EXPECT_TRUE(inc->Param(1)->IsOptional);
  EXPECT_EQ(inc->Param(1)->DefaultValue, Variant(int32_t{1}));
  // Two parameters less the one with a default leaves one that a caller must pass.
  EXPECT_EQ(inc->RequiredParamCount(), 1);

  EXPECT_EQ(Function("Format")->Param(1)->TypeCode, tcArray);
  // The declared result is Integer, so there is no separate type code for the 64-bit routine.
  EXPECT_EQ(Function("StrToInt64")->TypeCode, tcInteger);
  EXPECT_EQ(Function("Int")->TypeCode, tcInteger);
  EXPECT_EQ(Function("Chr")->TypeCode, tcChar);
  // Now is declared as TDateTime, a name registered with the same code as Extended, hence tcFloat.
  EXPECT_EQ(Function("Now")->TypeCode, tcFloat);
  EXPECT_EQ(Function("Pi")->ParamCount(), 0);
  // A procedure has no result type, which shows as an empty TypeName.
  EXPECT_EQ(Function("ShowMessage")->TypeName, "");
}

TEST_F(SysModuleTest, CallbacksDispatchOnlyTheirOwnNames) {
  TfsSysFunctions* module = Module();
  ASSERT_NE(module, nullptr);
  TfsMethodHelper* round = Function("Round");
  struct Case {
    TfsSysFunctions::Callback callback;
    const char* name;
    bool answers;
  };
  using T = TfsSysFunctions;
  // One row answers; each other row changes the callback or the spelling. "Round" fails in the
  // right callback because names are matched in upper case as given, without conversion.
  const Case cases[] = {
      {&T::CallMath, "ROUND", true},     {&T::CallMath, "Round", false},
      {&T::CallString, "ROUND", false},  {&T::CallOther, "ROUND", false},
      {&T::CallConvert, "ROUND", false}, {&T::CallMath, "", false},
  };
  for (const Case& c : cases) {
    // A marker value shows whether the callback wrote a result at all. It and the argument are set
    // anew on each pass, so no row depends on the one before.
    Variant result("untouched");
    round->Param(0)->Value = Variant(2.5);
    (module->*c.callback)(nullptr, nullptr, result, round, c.name);
    // Rounding 2.5 gives 2, so a half is not simply rounded up.
    if (c.answers)
      EXPECT_EQ(result, Variant(int32_t{2})) << c.name;
    else
      EXPECT_EQ(result, Variant("untouched")) << c.name;
  }
  // The parsing half of the conversions has a callback of its own; VarToStr is "other".
  TfsMethodHelper* parse = Function("StrToInt");
  parse->Param(0)->Value = Variant("42");
  Variant result;
  // A callback that does not know the name leaves the result as it was, here Empty, and raises no
  // error.
  module->CallConvert(nullptr, nullptr, result, parse, "STRTOINT");
  EXPECT_TRUE(result.IsEmpty());
  module->CallParse(nullptr, nullptr, result, parse, "STRTOINT");
  EXPECT_EQ(result, Variant(int32_t{42}));
  // Without this the 42 from the previous call would still be there, and the next check for Empty
  // would fail.
  result.Clear();
  parse->Param(0)->Value = Variant("42");
  // The name passed in selects the routine, not the helper, so the helper of StrToInt can serve
  // here merely as the carrier of one argument for VARTOSTR.
  module->CallConvert(nullptr, nullptr, result, parse, "VARTOSTR");
  EXPECT_TRUE(result.IsEmpty());
  module->CallOther(nullptr, nullptr, result, parse, "VARTOSTR");
  EXPECT_EQ(result, Variant("42"));
}

TEST_F(SysModuleTest, ByReferenceParametersAreSetOnTheHelper) {
  TfsMethodHelper* decode = Function("DecodeDate");
  decode->Param(0)->Value = Variant::FromDate(45356.75);  // 2024-03-05 18:00
  decode->GetValue();
  // The kind is checked on its own because comparing values does not reveal it: a varWord of 2024
  // equals an int32 of 2024.
  EXPECT_EQ(decode->Param(1)->Value.VType(), varWord);
  EXPECT_EQ(decode->Param(1)->Value, Variant(int32_t{2024}));
  EXPECT_EQ(decode->Param(2)->Value, Variant(int32_t{3}));
  EXPECT_EQ(decode->Param(3)->Value, Variant(int32_t{5}));

  TfsMethodHelper* del = Function("DeleteStr");
  del->Param(0)->Value = Variant("abcdef");
  del->Param(1)->Value = Variant(int32_t{2});
  del->Param(2)->Value = Variant(int32_t{3});
  del->GetValue();
  // Positions count from 1: starting at 2, three characters (b, c and d) are removed from
  // "abcdef", leaving "aef".
  EXPECT_EQ(del->Param(0)->Value, Variant("aef"));

  TfsMethodHelper* inc = Function("Inc");
  inc->Param(0)->Value = Variant(int32_t{2147483647});
  inc->Param(1)->Value = Variant(int32_t{1});
  inc->GetValue();
  // 2147483647 is the largest int32, so adding 1 moves the value to a 64-bit kind instead of
  // wrapping round to a negative number.
  EXPECT_EQ(inc->Param(0)->Value.VType(), varInt64);
  EXPECT_EQ(inc->Param(0)->Value, Variant(int64_t{2147483648}));
}

TEST_F(SysModuleTest, CallsKeepNoArgumentsButTheByReferenceOnes) {
  TfsMethodHelper* insert = Function("Insert");
  insert->Param(0)->Value = Variant("XY");
  insert->Param(1)->Value = Variant("abc");
  insert->Param(2)->Value = Variant(int32_t{2});
  insert->GetValue();
  // Plain arguments are emptied after the call, while the by-reference one must stay, since that
  // is where the caller reads the outcome. "XY" goes in before the character at position 2, giving
  // "aXYbc".
  EXPECT_TRUE(insert->Param(0)->Value.IsEmpty());
  EXPECT_EQ(insert->Param(1)->Value, Variant("aXYbc"));
  EXPECT_TRUE(insert->Param(2)->Value.IsEmpty());
  // Also when the routine fails.
  TfsMethodHelper* length = Function("Length");
  length->Param(0)->Value = Variant::Null();
  // Null has no length to report, so the routine throws; the line after it shows that the argument
  // is emptied on this path too.
  EXPECT_THROW(length->GetValue(), EVariantTypeCastError);
  EXPECT_TRUE(length->Param(0)->Value.IsEmpty());
}

TEST_F(SysModuleTest, CallbacksToleratePoorCallers) {
  TfsSysFunctions* module = Module();
  ASSERT_NE(module, nullptr);
  // Routines without parameters need no caller; the others see Null and fail cleanly.
  Variant result;
  // PI reads no parameters, so a null helper makes no difference to it.
  module->CallMath(nullptr, nullptr, result, nullptr, "PI");
  EXPECT_DOUBLE_EQ(result.AsDouble(), 3.14159265358979323846);
  EXPECT_THROW(module->CallString(nullptr, nullptr, result, nullptr, "COPY"),
               EVariantTypeCastError);
  // A helper whose declaration has fewer parameters than the routine reads.
  TfsMethodHelper* pi = Function("Pi");
  // Pi has no parameters at all, so each argument INSERT reads is absent. The outcome is the same
  // conversion error as with no helper, not an access beyond the parameter list.
  EXPECT_THROW(module->CallString(nullptr, nullptr, result, pi, "INSERT"), EVariantTypeCastError);
}

}  // namespace
}  // namespace qor
