/*
 * Checks the functions that turn script text and type descriptions into runtime values: literals,
 * routine declarations, type compatibility, format arguments and error positions. Most tests feed
 * a table of inputs straight to one function and compare the outcome; malformed text is expected
 * to raise EConvertError. Declaration tests share a fixture whose script supplies the type names
 * and the constant that the parser looks up. Compatibility is checked first on bare type codes,
 * then on names and ancestry. One test runs a whole script, to see Format receive its array
 * through the engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/script_runner.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"
#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "platform/locale.h"

namespace qor {
namespace {

// --- Literals ---------------------------------------------------------------------------

TEST(LiteralToVariant, TextsByKind) {
  struct Case {
    const char* text;
    uint16_t kind;
    Variant value;
  };
  // The smallest type that holds the number wins: 2147483647 stays a 32-bit integer, one more
  // becomes Int64, and 9223372036854775808 no longer fits Int64 and becomes a double. The "$"
  // prefix marks hexadecimal in either case. Just the outer quotes are removed from a string, so a
  // doubled quote inside stays doubled. Empty text gives Null, unlike '', which is an empty
  // string.
  const Case cases[] = {
      {"", varNull, Variant::Null()},
      {"'abc'", varString, Variant("abc")},
      {"''", varString, Variant("")},
      {"'it''s'", varString, Variant("it''s")},
      {"0", varInteger, Variant(int32_t{0})},
      {"2147483647", varInteger, Variant(int32_t{2147483647})},
      {"-2147483648", varInteger, Variant(int32_t{-2147483647 - 1})},
      {"2147483648", varInt64, Variant(int64_t{2147483648})},
      {"-2147483649", varInt64, Variant(int64_t{-2147483649})},
      {"9223372036854775807", varInt64, Variant(int64_t{9223372036854775807})},
      {"$FF", varInteger, Variant(int32_t{255})},
      {"$ff", varInteger, Variant(int32_t{255})},
      {"$100000000", varInt64, Variant(int64_t{4294967296})},
      {"1.5", varDouble, Variant(1.5)},
      {"-1.5", varDouble, Variant(-1.5)},
      {"1e3", varDouble, Variant(1000.0)},
      {"9223372036854775808", varDouble, Variant(9223372036854775808.0)},
  };
  for (const Case& c : cases) {
    const Variant v = LiteralToVariant(c.text);
    // Compared apart from the value, since the choice of type is the point here: "1e3" has to be a
    // double although 1000 is a whole number.
    EXPECT_EQ(v.VType(), c.kind) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(LiteralToVariant, NoNumberRaisesTheConversionError) {
  // Unquoted words are not strings, "$" needs at least one hexadecimal digit, and text left over
  // after a valid start, as in "12a", spoils the whole literal.
  for (const char* text : {"abc", "1.2.3", "$", "$G1", "12a"})
    EXPECT_THROW(LiteralToVariant(text), EConvertError) << text;
}

TEST(LiteralToVariant, DotIsReadAsTheLocalDecimalSeparator) {
  FormatSettings& settings = CurrentFormatSettings();
  // The format settings outlive this test, so the separator is saved and put back before the
  // result is checked.
  const char saved = settings.DecimalSeparator;
  // With a comma as the separator, "2.25" converts only if its dot is first mapped to the current
  // setting. Script literals therefore mean the same under any locale.
  settings.DecimalSeparator = ',';
  const Variant v = LiteralToVariant("2.25");
  settings.DecimalSeparator = saved;
  EXPECT_EQ(v, Variant(2.25));
}

// --- Declarations -----------------------------------------------------------------------

struct DeclFixture : ::testing::Test {
  // The parser takes type codes from these registrations, and a name it cannot find would count as
  // a class. Word and TDateTime share their codes with Integer and Extended but keep their own
  // names.
  DeclFixture() {
    s.RegisterType("Integer", tcInteger);
    s.RegisterType("Word", tcInteger);
    s.RegisterType("String", tcString);
    s.RegisterType("Extended", tcFloat);
    s.RegisterType("TDateTime", tcFloat);
    s.RegisterType("Array", tcArray);
    s.RegisterType("Variant", tcVariant);
    // Gives the default-value test a named constant to resolve.
    s.RegisterConstant("Seven", "Integer", Variant(int32_t{7}));
  }
  TfsScript s;
};

// What one parsed parameter should look like. Null as the default value stands for "no default".
struct ParamExpect {
  const char* name;
  const char* typeName;
  TfsTypeCode code;
  bool byRef;
  bool optional;
  Variant defaultValue;
};

// Compares a parsed item's parameters in order. The count check leaves this function on a
// mismatch, which keeps Param from being asked for an index that does not exist.
void ExpectParams(const TfsCustomVariable& item, const std::vector<ParamExpect>& expected) {
  ASSERT_EQ(item.ParamCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const TfsParamItem* p = item.Param(static_cast<int>(i));
    const ParamExpect& e = expected[i];
    EXPECT_EQ(p->Name, e.name) << i;
    EXPECT_EQ(p->TypeName, e.typeName) << e.name;
    EXPECT_EQ(p->TypeCode, e.code) << e.name;
    EXPECT_EQ(p->IsVarParam, e.byRef) << e.name;
    EXPECT_EQ(p->IsOptional, e.optional) << e.name;
    EXPECT_EQ(p->DefaultValue.VType(), e.defaultValue.VType()) << e.name;
    EXPECT_EQ(p->DefaultValue, e.defaultValue) << e.name;
  }
}

TEST_F(DeclFixture, FunctionWithResultAndTypedParameters) {
  auto f = ParseDeclaration("function IntToStr(i: Integer): String", &s);
  EXPECT_EQ(f->Name, "IntToStr");
  EXPECT_EQ(f->TypeName, "String");
  EXPECT_EQ(f->TypeCode, tcString);
  EXPECT_FALSE(f->IsMacro);
  ExpectParams(*f, {{"i", "Integer", tcInteger, false, false, Variant::Null()}});
}

TEST_F(DeclFixture, GroupsWithReferenceParameters) {
  // The "var" covers the whole group after it but not the group before it, so Year, Month and Day
  // are by reference and Date is not. Groups are flattened into single parameters in written
  // order, each with its group's type.
  auto p = ParseDeclaration(
      "procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)", &s);
  EXPECT_EQ(p->Name, "DecodeDate");
  // A procedure has no result, which shows as an empty type name.
  EXPECT_EQ(p->TypeName, "");
  ExpectParams(*p, {{"Date", "TDateTime", tcFloat, false, false, Variant::Null()},
                    {"Year", "Word", tcInteger, true, false, Variant::Null()},
                    {"Month", "Word", tcInteger, true, false, Variant::Null()},
                    {"Day", "Word", tcInteger, true, false, Variant::Null()}});
}

TEST_F(DeclFixture, OnlyTheLastNameOfAGroupTakesTheDefault) {
  auto f = ParseDeclaration("function F(a, b: Integer = 5): Integer", &s);
  ExpectParams(*f, {{"a", "Integer", tcInteger, false, false, Variant::Null()},
                    {"b", "Integer", tcInteger, false, true, Variant(int32_t{5})}});
  // Only "b" may be left out, so a call needs at least one argument.
  EXPECT_EQ(f->RequiredParamCount(), 1);
}

TEST_F(DeclFixture, DefaultValuesOfEveryForm) {
  struct Case {
    const char* decl;
    Variant value;
    bool optional;
  };
  // The default's type follows its literal and not the declared type: "Extended = 2" keeps the
  // integer 2. A constant name is replaced by its value. An unknown name raises nothing, but
  // leaves the parameter required and without a default. "const" does not make S a reference
  // parameter.
  const Case cases[] = {
      {"procedure P(const S: String; X: Extended = -1.5)", Variant(-1.5), true},
      {"procedure P(const S: String; X: Extended = 2)", Variant(int32_t{2}), true},
      {"procedure P(const S: String; X: String = 'txt')", Variant("txt"), true},
      {"procedure P(const S: String; X: Integer = $10)", Variant(int32_t{16}), true},
      {"procedure P(const S: String; X: Integer = Seven)", Variant(int32_t{7}), true},
      {"procedure P(const S: String; X: Integer = Unknown)", Variant::Null(), false},
      {"procedure P(const S: String; X: Integer)", Variant::Null(), false},
  };
  for (const Case& c : cases) {
    // ExpectParams reports its own lines on failure, so the trace adds which declaration was being
    // checked.
    SCOPED_TRACE(c.decl);
    auto p = ParseDeclaration(c.decl, &s);
    // The type of X differs from case to case and is taken from the parsed item itself; the
    // default and the optional flag are what this table checks.
    ExpectParams(*p, {{"S", "String", tcString, false, false, Variant::Null()},
                      {"X", p->Param(1)->TypeName.c_str(), p->Param(1)->TypeCode, false,
                       c.optional, c.value}});
  }
}

TEST_F(DeclFixture, KindsMacrosAndEmptyLists) {
  struct Case {
    const char* decl;
    const char* name;
    bool macro;
    const char* typeName;
    int params;
  };
  // Keywords are matched without regard to case, empty parentheses equal none, and "method" is
  // accepted without a result type. The macro forms differ from the plain ones in the IsMacro
  // flag.
  const Case cases[] = {
      {"function Format(Fmt: String; Args: array): String", "Format", false, "String", 2},
      {"macrofunction Trace(Expr: Variant): String", "Trace", true, "String", 1},
      {"MacroProcedure Log(Expr: Variant)", "Log", true, "", 1},
      {"procedure Randomize", "Randomize", false, "", 0},
      {"procedure Randomize()", "Randomize", false, "", 0},
      {"function Random: Extended", "Random", false, "Extended", 0},
      {"FUNCTION Now(): TDateTime", "Now", false, "TDateTime", 0},
      {"method Go(x: Integer)", "Go", false, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decl);
    auto item = ParseDeclaration(c.decl, &s);
    EXPECT_EQ(item->Name, c.name);
    EXPECT_EQ(item->IsMacro, c.macro);
    EXPECT_EQ(item->TypeName, c.typeName);
    EXPECT_EQ(item->ParamCount(), c.params);
  }
  // The declaration spells the type "array" while the fixture registered "Array", so this also
  // shows that type lookup ignores case.
  auto format = ParseDeclaration("function Format(Fmt: String; Args: array): String", &s);
  EXPECT_EQ(format->Param(1)->TypeCode, tcArray);
}

TEST_F(DeclFixture, MalformedDeclarationsAreRefused) {
  // In turn: a function without a result type, a keyword without a name, a parameter without a
  // type, an unclosed list, a missing parameter name, and "=" with no value after it.
  for (const char* decl : {"function NoResult(a: Integer)", "function", "procedure P(a)",
                           "procedure P(a: Integer", "procedure P(: Integer)",
                           "procedure P(a: Integer = )"})
    EXPECT_THROW(ParseDeclaration(decl, &s), EConvertError) << decl;
}

// --- Types ------------------------------------------------------------------------------

class TAnimal : public TObject {
  // Together with TDog below, the smallest ancestry that lets the class rules be tested in both
  // directions.
  QOR_CLASS(TAnimal, TObject)
};
class TDog : public TAnimal {
  QOR_CLASS(TDog, TAnimal)
};
QOR_IMPLEMENT_CLASS(TAnimal, );
QOR_IMPLEMENT_CLASS(TDog, );

// Lookup ignores case. Both an unknown name and an empty one are taken for a class and not
// refused.
TEST(Types, TypeCodeOfFallsBackToClass) {
  TfsScript s;
  s.RegisterType("Integer", tcInteger);
  EXPECT_EQ(TypeCodeOf(&s, "integer"), tcInteger);
  EXPECT_EQ(TypeCodeOf(&s, "TWhatever"), tcClass);
  EXPECT_EQ(TypeCodeOf(&s, ""), tcClass);
}

// A row's position is the target's type code and its digits are source codes. Row 0, "0278", says
// that an integer accepts integer, float, variant and enum.
TEST(Types, CompatibilityTable) {
  // Rows: target code; the string lists the accepted source codes by digit.
  const char* accepts[] = {
      "0278",        // tcInteger
      "17",          // tcBoolean
      "027",         // tcFloat
      "347",         // tcChar
      "347",         // tcString
      "7",           // tcClass (class sources depend on the classes)
      "67",          // tcArray
      "0123456789",  // tcVariant
      "07",          // tcEnum (equal names checked separately)
      "",            // tcConstructor
  };
  TfsScript s;
  // Each pair is tried in both roles because the relation is not symmetric: a variant accepts a
  // constructor, but a constructor accepts nothing.
  for (int t = 0; t <= tcConstructor; ++t) {
    for (int src = 0; src <= tcConstructor; ++src) {
      // Turning the code into a single digit works because the codes run from 0 to 9.
      const bool expected = std::string(accepts[t]).find(char('0' + src)) != std::string::npos;
      // The two names differ on purpose. That makes enum to enum and class to class fail here,
      // which is why rows 8 and 5 lack their own digit.
      const TfsTypeRec target(static_cast<TfsTypeCode>(t), "TA");
      const TfsTypeRec source(static_cast<TfsTypeCode>(src), "TB");
      EXPECT_EQ(TypesCompatible(target, source, &s), expected) << t << " <- " << src;
    }
  }
}

TEST(Types, EnumsNeedTheSameNameAndClassesTheAncestry) {
  TfsScript s;
  // Ancestry is followed through the registered classes, so both must be known to the script.
  // TCat, used below, is not registered and is therefore refused.
  s.RegisterHostClass(TAnimal::StaticClassInfo(), "TObject");
  s.RegisterHostClass(TDog::StaticClassInfo(), "TAnimal");
  auto rec = [](TfsTypeCode code, const char* name) { return TfsTypeRec(code, name); };
  EXPECT_TRUE(TypesCompatible(rec(tcEnum, "TColors"), rec(tcEnum, "tcolors"), &s));
  EXPECT_FALSE(TypesCompatible(rec(tcEnum, "TColors"), rec(tcEnum, "TSizes"), &s));
  // The target comes first: a TAnimal variable takes a TDog, but not the other way round.
  EXPECT_TRUE(TypesCompatible(rec(tcClass, "TAnimal"), rec(tcClass, "TDog"), &s));
  EXPECT_TRUE(TypesCompatible(rec(tcClass, "TDog"), rec(tcClass, "TDog"), &s));
  EXPECT_FALSE(TypesCompatible(rec(tcClass, "TDog"), rec(tcClass, "TAnimal"), &s));
  EXPECT_FALSE(TypesCompatible(rec(tcClass, "TAnimal"), rec(tcClass, "TCat"), &s));
  EXPECT_TRUE(ClassAccepts(&s, "tanimal", "TDOG"));
  EXPECT_FALSE(ClassAccepts(&s, "TDog", "TAnimal"));
}

TEST(Types, DescriptorNamesAreCutTo32Characters) {
  // The letters appended below land at position 41, past the cut at 32, so both names shrink to
  // the same 32 characters.
  const std::string longName(40, 'N');
  EXPECT_EQ(TfsTypeRec(tcEnum, longName).TypeName, std::string(32, 'N'));
  // Two enumerations whose names differ only after 32 characters count as the same.
  TfsScript s;
  EXPECT_TRUE(TypesCompatible(TfsTypeRec(tcEnum, longName + "A"),
                              TfsTypeRec(tcEnum, longName + "B"), &s));
}

// Stricter than the compatibility table, which lets an integer accept a float. The opposite
// direction and an enum into an integer remain allowed.
TEST(Types, AssignmentRefusesAFloatIntoAnInteger) {
  TfsScript s;
  TfsVariable i("i", "Integer", tcInteger), f("f", "Extended", tcFloat),
      e("e", "TColors", tcEnum), str("s", "String", tcString);
  EXPECT_FALSE(AssignmentCompatible(&i, &f, &s));
  EXPECT_TRUE(AssignmentCompatible(&f, &i, &s));
  EXPECT_TRUE(AssignmentCompatible(&i, &e, &s));
  EXPECT_FALSE(AssignmentCompatible(&i, &str, &s));
}

// --- Format arguments -------------------------------------------------------------------

TEST(FormatArgs, OneArgumentPerElementByKind) {
  // Ten elements, 0..9, one for each kind of value that needs its own treatment.
  Variant args = Variant::ArrayCreate({0, 9});
  args.ArrayPut({0}, Variant(int32_t{42}));
  args.ArrayPut({1}, Variant::FromByte(7));
  // Too large for a signed 32-bit integer, so it shows that the value is not turned negative on
  // the way.
  args.ArrayPut({2}, Variant::FromLongWord(4000000000u));
  args.ArrayPut({3}, Variant(2.5));
  args.ArrayPut({4}, Variant::FromDate(1.0));
  args.ArrayPut({5}, Variant(std::string(300, 'x')));
  args.ArrayPut({6}, Variant(true));
  args.ArrayPut({7}, Variant(int64_t{1} << 40));
  args.ArrayPut({8}, Variant::Null());
  // element 9 stays Empty
  TfsFormatArgs list = MakeFormatArgs(args);
  // Stops here on a wrong size, since the checks below index up to element 9.
  ASSERT_EQ(list.size(), 10u);
  using K = FormatArg::Kind;
  EXPECT_EQ(list[0].kind(), K::Integer);
  EXPECT_EQ(list[0].Integer(), 42);
  EXPECT_EQ(list[1].Integer(), 7);
  EXPECT_EQ(list[2].Integer(), 4000000000);
  EXPECT_EQ(list[3].kind(), K::Float);
  EXPECT_EQ(list[3].Float(), 2.5);
  EXPECT_EQ(list[4].kind(), K::Float);
  EXPECT_EQ(list[5].kind(), K::String);
  // The text of 300 characters is cut to 255.
  EXPECT_EQ(list[5].Text().size(), 255u);
  EXPECT_EQ(list[6].kind(), K::Boolean);
  EXPECT_EQ(list[7].kind(), K::Int64);
  EXPECT_EQ(list[7].Integer(), int64_t{1} << 40);
  // Null and Empty have no argument kind of their own and are passed as the integer 0.
  EXPECT_EQ(list[8].kind(), K::Integer);
  EXPECT_EQ(list[8].Integer(), 0);
  EXPECT_EQ(list[9].Integer(), 0);
  // The span covers the first two arguments, matching the two placeholders.
  EXPECT_EQ(Format("%d-%d", std::span<const FormatArg>(list.data(), 2)), "42-7");
  // Empties the list, so it must come after the last use of its elements.
  FreeFormatArgs(list);
  EXPECT_TRUE(list.empty());
}

TEST(FormatArgs, ElementsFromTheLowBoundToTheHighBound) {
  struct Case {
    int32_t low, high;
  };
  // Low bounds of zero, above zero and below zero, and an array with a single element.
  for (const Case& c : {Case{0, 2}, Case{1, 3}, Case{-2, 0}, Case{5, 5}}) {
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
    Variant args = Variant::ArrayCreate({c.low, c.high});
    for (int32_t i = c.low; i <= c.high; ++i) args.ArrayPut({i}, Variant(i * 10));
    TfsFormatArgs list = MakeFormatArgs(args);
    ASSERT_EQ(list.size(), static_cast<size_t>(c.high - c.low + 1));
    // The list counts from 0 whatever the array's low bound is: for -2..0, element -2 holds -20
    // and must arrive as list[0].
    for (size_t k = 0; k < list.size(); ++k) EXPECT_EQ(list[k].Integer(), (c.low + static_cast<int32_t>(k)) * 10);
  }
}

TEST(FormatArgs, FormatTakesAnArrayOfAnyLowBound) {
  struct Case {
    const char* code;
    const char* result;
  };
  // An array created at run time with low bound 1 and an array literal have to format alike. The
  // expected texts contain quotes because ResultValueText shows a string in double quotes.
  const Case cases[] = {
      {"var a: Variant; begin a := VarArrayCreate([1, 3], varVariant); a[1] := 'x'; a[2] := 2; a[3] := 'z';\n"
       "  r := Format('%s-%d-%s', a); end.",
       "\"x-2-z\""},
      {"begin r := Format('%s-%d-%s', ['x', 2, 'z']); end.", "\"x-2-z\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TfsScript session;
    // The declaration of r is put before each case's code, and r is then named as the variable
    // whose value is returned.
    const TfsRunOutcome outcome = RunScript(session, "PascalScript", std::string("var r: String;\n") + c.code, "r");
    ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg;
    EXPECT_EQ(ResultValueText(outcome.Result), c.result);
  }
}

// --- Error positions and messages -------------------------------------------------------

TEST(ErrorPos, LineAndColumn) {
  struct Case {
    const char* text;
    int line, column;
  };
  // The text is "line:column"; an entirely empty text is allowed and gives 0 for both.
  for (const Case& c : {Case{"12:7", 12, 7}, Case{"", 0, 0}, Case{"1:1", 1, 1}}) {
    const TfsErrorPos pos = ParseErrorPos(c.text);
    EXPECT_EQ(pos.Line, c.line) << c.text;
    EXPECT_EQ(pos.Column, c.column) << c.text;
  }
  // Both numbers and the colon are required once there is any text, so "12" and ":" are refused.
  for (const char* bad : {"x:1", "1:y", "12", ":"})
    EXPECT_THROW(ParseErrorPos(bad), EConvertError) << bad;
}

}  // namespace
}  // namespace qor
