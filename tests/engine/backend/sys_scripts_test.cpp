// The system library as scripts see it: small PascalScript programs per function group,
// with the value and kind they leave in r, or the class and message of the error that a
// try statement caught.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/script_runner.h"
#include "engine/runtime/script.h"
#include "platform/app_title.h"
#include "platform/exceptions.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/text_routines.h"

namespace qor {
namespace {

// A case: declarations after "var r, e: Variant;", the statements, and what they give:
// "Kind text" for the value of r, or "! Class: message" for a caught error.
struct ScriptCase {
  // Continues the program's var section, so each declaration must end with its own semicolon;
  // empty when r and e are enough.
  const char* decls;
  // Runs inside the try block. The last statement has no semicolon, since Run adds one.
  const char* body;
  // Compared exactly, including the single blank after the kind, so an empty text is written
  // "String " with the blank kept.
  const char* expected;
};

// Kind name and text of a value; dates as date-time text.
std::string Show(const Variant& value) {
  // An array has no single text form, so its kind name alone stands for it.
  if (value.IsArray()) return VarTypeName(value.VType());
  return VarTypeName(value.VType()) + " " + value.ToStr();
}

// The format settings are global to the process, so the fixture swaps in the defaults around each
// test. The tables rely on them: '3/5/2024' is read as March 5 and a comma is not a decimal
// separator.
class SysScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = CurrentFormatSettings();
    // CurrentFormatSettings gives a reference, so the assignment changes the settings the library
    // itself reads. The copy in saved_ has to be taken first.
    CurrentFormatSettings() = DefaultFormatSettings();
  }
  // Runs after a failed assertion too, so a broken test does not pass its settings on to the next
  // one.
  void TearDown() override { CurrentFormatSettings() = saved_; }

  // Runs the case's program and describes its outcome.
  std::string Run(const ScriptCase& c) {
    // The statements are wrapped in a try whose except part stores class and message in e. A body
    // that raises leaves e as, for example, "ERangeError: Range check error"; one that succeeds
    // never assigns e, and Run tells the two apart by that.
    const std::string code = std::string("var r, e: Variant; ") + c.decls + "\nbegin\n  try\n    " +
                             c.body +
                             ";\n  except\n    e := ExceptionClassName + ': ' + ExceptionMessage;\n"
                             "  end;\nend.";
    // A new session for each case keeps variables and their values from leaking between rows.
    TfsScript session;
    TfsRunOutcome outcome = RunScript(session, "PascalScript", code, "r");
    // Returned as text rather than asserted, so a row that does not compile fails its comparison
    // with the compiler's message in view.
    if (!outcome.Compiled) return "compile error: " + outcome.ErrorMsg;
    // The error is looked at before r, because statements ahead of the raise may already have
    // given r a value.
    const Variant error = session.GetVariable("e");
    if (!error.IsEmptyOrNull()) return "! " + error.AsString();
    return Show(outcome.Result);
  }

  void RunTable(const std::vector<ScriptCase>& cases) {
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed declarations and
    // statements identify the row that failed.
    for (const ScriptCase& c : cases) EXPECT_EQ(Run(c), c.expected) << c.decls << " " << c.body;
  }

  FormatSettings saved_;
};

// Dates count days from 12/30/1899, so 45356 is March 5, 2024 and the fraction is the time: .75 is
// 18:00. DateTimeToStr leaves the time out when the fraction is zero. Floats are written with up
// to 15 significant digits, which is why 1 / 3 stops after fifteen threes. Null has a text for
// VarToStr, the empty one, but IntToStr refuses to convert it.
TEST_F(SysScriptTest, Conversion) {
  RunTable({
      {"", "r := IntToStr(12)", "String 12"},
      {"", "r := IntToStr(-2147483648)", "String -2147483648"},
      {"", "r := IntToStr(StrToInt64('123456789012345678'))", "String 123456789012345678"},
      {"", "r := FloatToStr(0.1)", "String 0.1"},
      {"", "r := FloatToStr(1 / 3)", "String 0.333333333333333"},
      {"", "r := FloatToStr(1e20)", "String 1E20"},
      {"", "r := FloatToStr(12)", "String 12"},
      {"", "r := DateToStr(45356.75)", "String 03/05/2024"},
      {"", "r := TimeToStr(0.75)", "String 18:00:00"},
      {"", "r := DateTimeToStr(45356.5)", "String 03/05/2024 12:00:00"},
      {"", "r := DateTimeToStr(45356)", "String 03/05/2024"},
      {"", "r := DateToStr(StrToDate('3/5/2024'))", "String 03/05/2024"},
      {"", "r := VarToStr(Null)", "String "},
      {"", "r := VarToStr(True)", "String True"},
      {"", "r := VarToStr(2.5)", "String 2.5"},
      {"", "r := IntToStr(Null)",
       "! EVariantTypeCastError: Could not convert variant of type (Null) into type (Int64)"},
  });
}

// A leading blank is accepted, and a sign may stand before the hexadecimal mark, so '-$10' is -16.
// StrToInt refuses 2147483648, one past the largest Integer, while StrToInt64 takes it and gives
// Int64 even for '5'. A time alone is a fraction of day zero, so '2:30 PM' shows with the date
// 12/30/1899. Impossible dates such as February 30 are errors and do not roll over into March.
TEST_F(SysScriptTest, Parsing) {
  RunTable({
      {"", "r := StrToInt(' 12')", "Integer 12"},
      {"", "r := StrToInt('$FF')", "Integer 255"},
      {"", "r := StrToInt('-$10')", "Integer -16"},
      {"", "r := StrToInt('12a')", "! EConvertError: '12a' is not a valid integer value"},
      {"", "r := StrToInt('2147483648')",
       "! EConvertError: '2147483648' is not a valid integer value"},
      {"", "r := StrToInt('')", "! EConvertError: '' is not a valid integer value"},
      {"", "r := StrToInt64('2147483648')", "Int64 2147483648"},
      {"", "r := StrToInt64('5')", "Int64 5"},
      {"", "r := StrToFloat(' -2.5E3 ')", "Double -2500"},
      {"", "r := StrToFloat('.5')", "Double 0.5"},
      {"", "r := StrToFloat('1,5')", "! EConvertError: '1,5' is not a valid floating point value"},
      {"", "r := StrToDate('3/5/2024')", "Date 03/05/2024"},
      {"", "r := StrToDate('2/30/2024')", "! EConvertError: '2/30/2024' is not a valid date"},
      {"", "r := StrToTime('2:30 PM')", "Date 12/30/1899 14:30:00"},
      {"", "r := StrToTime('25:00')", "! EConvertError: '25:00' is not a valid time"},
      {"", "r := StrToDateTime('3/5/2024 14:30')", "Date 03/05/2024 14:30:00"},
      {"", "r := StrToDateTime('xx')", "! EConvertError: 'xx' is not a valid date and time"},
  });
}

// An explicit index also moves the argument counter: in '%d %d %0:d %d' the third item goes back
// to argument 0, and the last continues with argument 1, giving 10 20 10 20. Each star takes an
// argument of its own, so [8, 2, 123.456] means width 8 and two decimals. A text of 300 characters
// comes out of '%s' as 255. Argument kinds are not bent to fit: '%d' refuses 1.5 and '%s' refuses
// True. In date formats, mm right after h means minutes.
TEST_F(SysScriptTest, Formatting) {
  RunTable({
      {"", "r := Format('%d %s', [1, 'a'])", "String 1 a"},
      {"", "r := Format('%d %d %0:d %d', [10, 20])", "String 10 20 10 20"},
      {"", "r := Format('%*.*f', [8, 2, 123.456])", "String   123.46"},
      {"", "r := Format('%5d|%-5d|', [42, 42])", "String    42|42   |"},
      {"", "r := Format('%x %.3e %g', [255, 1234.5, 0.5])", "String FF 1.23E+003 0.5"},
      {"", "r := Format('%d', [StrToInt64('9999999999')])", "String 9999999999"},
      {"", "r := Format('%.1f', [StrToDate('3/5/2024')])", "String 45356.0"},
      {"", "r := Format('100%% %s', ['x'])", "String 100% x"},
      {"s: String; i: Integer;", "s := ''; for i := 1 to 300 do s := s + 'x'; "
                                 "r := Length(Format('%s', [s]))", "Integer 255"},
      {"a: Variant;", "a := VarArrayCreate([0, 1], varVariant); a[0] := 7; a[1] := 'z'; "
                      "r := Format('%d%s', a)", "String 7z"},
      {"", "r := Format('%s', [True])",
       "! EConvertError: Format '%s' invalid or incompatible with argument"},
      {"", "r := Format('%d', [1.5])",
       "! EConvertError: Format '%d' invalid or incompatible with argument"},
      {"", "r := Format('%d %d', [1])", "! EConvertError: No argument for format '%d'"},
      {"", "r := Format('%z', [1])",
       "! EConvertError: Format '%z' invalid or incompatible with argument"},
      {"", "r := Format('%999999999d', [1])",
       "! EConvertError: Format '%999999999d' invalid or incompatible with argument"},
      {"v: Variant;", "v := 5; r := Format('%d', v)", "! EVariantNotAnArrayError: Variant is not an array"},
      {"", "r := FormatFloat('#,##0.00', 1234.5)", "String 1,234.50"},
      {"", "r := FormatFloat('0.000E+00', 1234)", "String 1.234E+03"},
      {"", "r := FormatFloat('#,##0.00;(#,##0.00)', -1234)", "String (1,234.00)"},
      {"", "r := FormatFloat('', 0.5)", "String 0.5"},
      {"", "r := FormatDateTime('yyyy-mm-dd hh:nn:ss', EncodeDate(2024, 3, 5) + "
           "EncodeTime(14, 7, 9, 45))", "String 2024-03-05 14:07:09"},
      {"", "r := FormatDateTime('dddd, mmmm d, yyyy', EncodeDate(2024, 3, 5))",
       "String Tuesday, March 5, 2024"},
      {"", "r := FormatDateTime('h:mm am/pm', EncodeTime(14, 7, 0, 0))", "String 2:07 pm"},
      {"", "r := FormatMaskText('(000) 000-0000;0;_', '5551234567')", "String (555) 123-4567"},
      {"", "r := FormatMaskText('>LL-000;0;_', 'ab123')", "String AB-123"},
      {"", "r := FormatMaskText('', 'abc')", "String abc"},
      {"", "r := FormatMaskText(';;', 'abc')", "String abc"},
  });
}

// Year 70000 must be refused and not cut to 16 bits, where it would turn into the valid year 4464.
// DecodeTime rounds to milliseconds: 0.99999999999 lies less than a thousandth of one before
// midnight, so it wraps to 0:0:0.0. DayOfWeek counts from Sunday as 1, so Monday, January 1, 2024
// (45292) gives 2; day 0 gives 7 and day -1 gives 6, so the count stays in 1 to 7 below zero. The
// text 777 is kind 7, a date, three times over.
TEST_F(SysScriptTest, Dates) {
  RunTable({
      {"", "r := EncodeDate(2024, 2, 29)", "Date 02/29/2024"},
      {"", "r := EncodeDate(2023, 2, 29)", "! EConvertError: Invalid argument to date encode"},
      {"", "r := EncodeDate(0, 1, 1)", "! EConvertError: Invalid argument to date encode"},
      {"", "r := EncodeDate(70000, 1, 1)", "! EConvertError: Invalid argument to date encode"},
      {"", "r := EncodeTime(18, 0, 0, 0)", "Date 12/30/1899 18:00:00"},
      {"", "r := EncodeTime(24, 0, 0, 0)", "! EConvertError: Invalid argument to time encode"},
      {"y, m, d: Word;", "DecodeDate(EncodeDate(2024, 3, 5) + 0.75, y, m, d); "
                         "r := IntToStr(y) + '-' + IntToStr(m) + '-' + IntToStr(d)",
       "String 2024-3-5"},
      {"y, m, d: Word;", "DecodeDate(45356, y, m, d); r := VarType(m)", "Word 18"},
      {"h, n, s, ms: Word;", "DecodeTime(EncodeTime(14, 7, 9, 45), h, n, s, ms); "
                             "r := Format('%d:%d:%d.%d', [h, n, s, ms])", "String 14:7:9.45"},
      {"h, n, s, ms: Word;", "DecodeTime(0.99999999999, h, n, s, ms); "
                             "r := Format('%d:%d:%d.%d', [h, n, s, ms])", "String 0:0:0.0"},
      {"", "r := DayOfWeek(45292)", "Word 2"},
      {"", "r := DayOfWeek(0)", "Word 7"},
      {"", "r := DayOfWeek(-1)", "Word 6"},
      {"", "r := IsLeapYear(2000)", "Boolean True"},
      {"", "r := IsLeapYear(1900)", "Boolean False"},
      {"", "r := IsLeapYear(2024)", "Boolean True"},
      {"", "r := DaysInMonth(2000, 2)", "Integer 29"},
      {"", "r := DaysInMonth(1900, 2)", "Integer 28"},
      {"", "r := DaysInMonth(2023, 4)", "Integer 30"},
      {"", "r := DaysInMonth(2023, 12)", "Integer 31"},
      {"", "r := DaysInMonth(2023, 13)", "! ERangeError: Range check error"},
      {"", "r := DaysInMonth(2023, 0)", "! ERangeError: Range check error"},
      {"", "r := (Frac(Date) = 0) and (Now >= Date) and (Now - Date < 1) and (Time >= 0) "
           "and (Time < 1)", "Boolean True"},
      {"", "r := IntToStr(VarType(Date)) + IntToStr(VarType(Time)) + IntToStr(VarType(Now))",
       "String 777"},
  });
}

// Copy moves a start below 1 up to 1 and keeps the full count, whereas Delete with start 0 changes
// nothing. Chr keeps the low 8 bits: 321 - 256 and -191 + 256 are both 65, 'A'. Length of an array
// counts its first dimension, so bounds [1, 3, 0, 9] give 3, but SetLength resizes the last one:
// [0, 1, 0, 2] set to 5 makes a[1, 4] valid, and set to 1 puts a[1, 1] out of bounds. A negative
// length empties a text but is an error for an array.
TEST_F(SysScriptTest, Strings) {
  RunTable({
      {"", "r := Length('abc')", "Integer 3"},
      {"", "r := Length('')", "Integer 0"},
      {"", "r := Length(12345)", "Integer 5"},
      {"", "r := Length(VarArrayCreate([0, 9], varVariant))", "Integer 10"},
      {"", "r := Length(VarArrayCreate([5, 9], varVariant))", "Integer 5"},
      {"", "r := Length(VarArrayCreate([1, 3, 0, 9], varVariant))", "Integer 3"},
      {"", "r := Length(Null)",
       "! EVariantTypeCastError: Could not convert variant of type (Null) into type (String)"},
      {"", "r := Copy('abcdef', 2, 3)", "String bcd"},
      {"", "r := Copy('abc', 0, 2)", "String ab"},
      {"", "r := Copy('abc', -5, 2)", "String ab"},
      {"", "r := Copy('abc', 5, 1)", "String "},
      {"", "r := Copy('abc', 2, 99)", "String bc"},
      {"", "r := Copy('abc', 2, -1)", "String "},
      {"", "r := Copy('abc', 2, 2147483647)", "String bc"},
      {"", "r := Pos('b', 'abcb')", "Integer 2"},
      {"", "r := Pos('B', 'abc')", "Integer 0"},
      {"", "r := Pos('', 'abc')", "Integer 0"},
      {"s: String;", "s := 'abcdef'; Delete(s, 2, 3); r := s", "String aef"},
      {"s: String;", "s := 'abc'; Delete(s, 0, 1); r := s", "String abc"},
      {"s: String;", "s := 'abcdef'; Delete(s, 5, 99); r := s", "String abcd"},
      {"s: String;", "s := 'abcdef'; DeleteStr(s, 2, 3); r := s", "String aef"},
      {"v: Variant;", "v := 'abcdef'; Delete(v, 1, 1); r := v", "String bcdef"},
      {"s: String;", "s := 'abc'; Insert('XY', s, 2); r := s", "String aXYbc"},
      {"s: String;", "s := 'abc'; Insert('XY', s, 0); r := s", "String XYabc"},
      {"s: String;", "s := 'abc'; Insert('XY', s, 9); r := s", "String abcXY"},
      {"", "r := Uppercase('abc Def')", "String ABC DEF"},
      {"", "r := Lowercase('ABC dEF')", "String abc def"},
      {"", "r := (Uppercase(Chr(233)) = Chr(201)) and (Lowercase(Chr(201)) = Chr(233))",
       "Boolean True"},
      {"", "r := Trim(Chr(9) + ' a b ' + Chr(13) + Chr(10))", "String a b"},
      {"", "r := Length(Trim(Chr(160) + 'a '))", "Integer 2"},
      {"", "r := NameCase('JOHN smith')", "String John Smith"},
      {"", "r := NameCase(' john smith')", "String  john Smith"},
      {"", "r := NameCase('mary-ann o''neil')", "String Mary-ann O'neil"},
      {"", "r := NameCase('ab ')", "String Ab "},
      {"", "r := NameCase('')", "String "},
      {"", "r := NameCase('x')", "String X"},
      {"", "r := CompareText('abc', 'ABC')", "Integer 0"},
      {"", "r := (CompareText('a', 'B') < 0) and (CompareText('_', 'a') > 0)", "Boolean True"},
      {"", "r := CompareText('ab', 'a') > 0", "Boolean True"},
      {"", "r := Chr(65)", "String A"},
      {"", "r := Chr(321)", "String A"},
      {"", "r := Chr(-191)", "String A"},
      {"", "r := Ord(Chr(2147483647))", "Byte 255"},
      {"", "r := Ord('A')", "Byte 65"},
      {"", "r := Ord(Chr(200))", "Byte 200"},
      {"", "r := Ord('')", "! ERangeError: Range check error"},
      {"s: String;", "s := 'abc'; SetLength(s, 2); r := s", "String ab"},
      {"s: String;", "s := 'abc'; SetLength(s, 5); r := (Length(s) = 5) and "
                     "(Copy(s, 1, 3) = 'abc')", "Boolean True"},
      {"s: String;", "s := 'abc'; SetLength(s, -1); r := s", "String "},
      {"v: Variant;", "v := 'abc'; SetLength(v, 1); r := v", "String a"},
      {"a: Variant;", "a := VarArrayCreate([0, 2], varVariant); a[2] := 'x'; SetLength(a, 5); "
                      "r := IntToStr(Length(a)) + VarToStr(a[2])", "String 5x"},
      {"a: Variant;", "a := VarArrayCreate([0, 2], varVariant); SetLength(a, 1); r := Length(a)",
       "Integer 1"},
      {"a: Variant;", "a := VarArrayCreate([0, 1, 0, 2], varVariant); SetLength(a, 5); "
                      "a[1, 4] := 'q'; r := a[1, 4]", "String q"},
      {"a: Variant;", "a := VarArrayCreate([0, 1, 0, 2], varVariant); SetLength(a, 1); "
                      "a[1, 1] := 0", "! EVariantBadIndexError: Variant or safe array index out of bounds"},
      {"a: Variant;", "a := VarArrayCreate([0, 2], varVariant); SetLength(a, -5)",
       "! EVariantArrayCreateError: Error creating variant or safe array"},
      {"i: Integer;", "i := 3; SetLength(i, 3)", "! EVariantNotAnArrayError: Variant is not an array"},
      {"s: String;", "s := 'abc'; SetLength(s, 2000000000)", "! EOutOfMemory: Out of memory"},
  });
}

// Round takes halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while Trunc cuts
// toward zero. Their result is an Integer when it fits, Int64 when larger, as for 1e10, and an
// error at 1e300, which no Int64 holds. Abs gives a Double even for an Integer. Sqrt(2) shows 14
// digits because the fifteenth is a zero and is dropped. Exp raises on overflow but lets underflow
// become 0, and Ln has different errors for zero and for negative arguments.
TEST_F(SysScriptTest, Mathematics) {
  RunTable({
      {"", "r := Round(2.5)", "Integer 2"},
      {"", "r := Round(3.5)", "Integer 4"},
      {"", "r := Round(-2.5)", "Integer -2"},
      {"", "r := Round(2.6)", "Integer 3"},
      {"", "r := Round(7 / 2)", "Integer 4"},
      {"", "r := Round(1e10)", "Int64 10000000000"},
      {"", "r := Round(1e300)", "! EInvalidOp: Invalid floating point operation"},
      {"", "r := Trunc(-2.7)", "Integer -2"},
      {"", "r := Trunc(2.7)", "Integer 2"},
      {"", "r := Trunc(-1e300)", "! EInvalidOp: Invalid floating point operation"},
      {"", "r := Int(2.7)", "Double 2"},
      {"", "r := Int(-2.7)", "Double -2"},
      {"", "r := Frac(-2.5)", "Double -0.5"},
      {"", "r := Frac(2.75)", "Double 0.75"},
      {"", "r := Sqrt(16)", "Double 4"},
      {"", "r := Sqrt(2)", "Double 1.4142135623731"},
      {"", "r := Sqrt(-1)", "! EInvalidOp: Invalid floating point operation"},
      {"", "r := Abs(-3)", "Double 3"},
      {"", "r := Abs(2.5)", "Double 2.5"},
      {"", "r := Sin(0)", "Double 0"},
      {"", "r := Cos(0)", "Double 1"},
      {"", "r := ArcTan(1) * 4 = Pi", "Boolean True"},
      {"", "r := Tan(0)", "Double 0"},
      {"", "r := Tan(Pi / 4)", "Double 1"},
      {"", "r := Exp(0)", "Double 1"},
      {"", "r := Exp(1)", "Double 2.71828182845905"},
      {"", "r := Exp(1000)", "! EOverflow: Floating point overflow"},
      {"", "r := Exp(-1000)", "Double 0"},
      {"", "r := Ln(Exp(2))", "Double 2"},
      {"", "r := Ln(0)", "! EZeroDivide: Floating point division by zero"},
      {"", "r := Ln(-1)", "! EInvalidOp: Invalid floating point operation"},
      {"", "r := Pi", "Double 3.14159265358979"},
  });
}

// The Valid functions answer False where the matching conversions raise, even for Null. An array's
// VarType is 8192 plus its element type, so Variant elements (12) give 8204 and Integer elements
// (3) give 8195. Element type 65536 + 12 must fail and not be cut down to 12. Creation also
// refuses an odd number of bounds, an upper bound below the lower, four dimensions, and a bounds
// argument that is no array. The literal 2147483648 does not fit an Integer, so its type is 20,
// Int64.
TEST_F(SysScriptTest, Other) {
  RunTable({
      {"i: Integer;", "i := 5; Inc(i); r := i", "Integer 6"},
      {"i: Integer;", "i := 5; Inc(i, 5); r := i", "Integer 10"},
      {"i: Integer;", "i := 5; Dec(i); r := i", "Integer 4"},
      {"i: Integer;", "i := 5; Dec(i, 10); r := i", "Integer -5"},
      {"v: Variant;", "v := 1.5; Inc(v); r := v", "Double 2.5"},
      {"", "RaiseException('boom')", "! Exception: boom"},
      {"", "r := ValidInt('12')", "Boolean True"},
      {"", "r := ValidInt(' 12')", "Boolean True"},
      {"", "r := ValidInt('12a')", "Boolean False"},
      {"", "r := ValidInt('')", "Boolean False"},
      {"", "r := ValidInt(Null)", "Boolean False"},
      {"", "r := ValidFloat('1.5')", "Boolean True"},
      {"", "r := ValidFloat('1,5')", "Boolean False"},
      {"", "r := ValidDate('3/5/2024')", "Boolean True"},
      {"", "r := ValidDate('2/30/2024')", "Boolean False"},
      {"", "r := CreateOleObject('No.Such.Class')", "! EOleSysError: Invalid class string"},
      {"", "r := VarType(VarArrayCreate([0, 9], varVariant))", "Word 8204"},
      {"", "r := VarType(VarArrayCreate([0, 1, 0, 2], varInteger))", "Word 8195"},
      {"a: Variant;", "a := VarArrayCreate([0, 1], varInteger); r := a[1]", "Integer 0"},
      {"", "r := VarArrayCreate([0], varVariant)",
       "! EVariantArrayCreateError: Error creating variant or safe array"},
      {"", "r := VarArrayCreate([5, 1], varVariant)",
       "! EVariantArrayCreateError: Error creating variant or safe array"},
      {"", "r := VarArrayCreate([0, 9], 999)",
       "! EVariantArrayCreateError: Error creating variant or safe array"},
      {"", "r := VarArrayCreate([0, 9], 65536 + 12)",
       "! EVariantArrayCreateError: Error creating variant or safe array"},
      {"", "r := VarArrayCreate([0, 2000000000], varVariant)",
       "! EVariantArrayCreateError: Error creating variant or safe array"},
      {"", "r := VarArrayCreate([0, 0, 0, 0, 0, 0, 0, 0], varVariant)",
       "! EVariantArrayCreateError: Error creating variant or safe array"},
      {"v: Variant;", "v := 5; r := VarArrayCreate(v, varVariant)",
       "! EVariantArrayCreateError: Error creating variant or safe array"},
      {"", "r := VarType('x')", "Word 256"},
      {"", "r := VarType(1)", "Word 3"},
      {"", "r := VarType(2147483648)", "Word 20"},
      {"", "r := VarType(1.5)", "Word 5"},
      {"", "r := VarType(True)", "Word 11"},
      {"", "r := VarType(Null)", "Word 1"},
      {"", "r := VarType(Now)", "Word 7"},
  });
}

TEST_F(SysScriptTest, CaughtErrorsFillTheExceptionVariables) {
  // A later error replaces the class and message of an earlier one.
  RunTable({
      {"a, b: String;",
       "try StrToInt('x') except a := ExceptionClassName + '/' + ExceptionMessage end; "
       "try RaiseException('second') except b := ExceptionClassName + '/' + ExceptionMessage "
       "end; r := a + '|' + b",
       "String EConvertError/'x' is not a valid integer value|Exception/second"},
  });
  // Uncaught, the error leaves the run with its own class.
  TfsScript session;
  // With no try statement in the script, RunScript throws the C++ exception itself instead of
  // reporting it in the outcome.
  EXPECT_THROW(RunScript(session, "PascalScript", "begin StrToFloat('q') end.", "r"),
               EConvertError);
  // Uses the session whose previous run ended in an exception, so it also shows that a session can
  // run again after one. EXPECT_THROW accepts derived classes, so only the base class is checked
  // here.
  EXPECT_THROW(RunScript(session, "PascalScript", "begin RaiseException('x') end.", "r"),
               Exception);
}

TEST_F(SysScriptTest, ShowMessageShowsTextFormWithApplicationTitle) {
  // The sink below holds a reference to this vector, so it must be replaced before the vector goes
  // out of scope.
  std::vector<std::pair<std::string, std::string>> shown;
  MessageBoxSink previous = SetMessageBoxSink(
      [&](const std::string& text, const std::string& title) { shown.emplace_back(text, title); });
  // Three messages come from the first row; in the second, Null fails its conversion to text
  // before anything reaches the sink.
  RunTable({
      {"", "ShowMessage('hello'); ShowMessage(12); ShowMessage(2.5); r := 1", "Integer 1"},
      {"", "ShowMessage(Null)",
       "! EVariantTypeCastError: Could not convert variant of type (Null) into type (String)"},
  });
  // Restored ahead of the assertions, since a failing ASSERT_EQ returns from the test at once.
  SetMessageBoxSink(std::move(previous));
  // Has to be an ASSERT: the lines after it index the vector. A count of 3 also proves that Null
  // showed nothing.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].first, "hello");
  EXPECT_EQ(shown[1].first, "12");
  EXPECT_EQ(shown[2].first, "2.5");
  EXPECT_EQ(shown[0].second, ApplicationTitle());
  // Without this check, a missing title would match an equally empty ApplicationTitle.
  EXPECT_FALSE(shown[0].second.empty());
}

TEST_F(SysScriptTest, RandomRepeatsFromTheSameSeed) {
  // Joins five draws into one text, so a single comparison covers the whole sequence. A draw
  // outside 0 <= x < 1 replaces the text with a marker that later draws only append to, so it is
  // still there at the end.
  const char* program =
      "var r: Variant; i: Integer; x: Extended; begin r := ''; for i := 1 to 5 do begin "
      "x := Random; if (x < 0) or (x >= 1) then r := 'out of range'; r := r + FloatToStr(x) + ' '; "
      "end; end.";
  TfsScript session;
  SetRandSeed(7);
  const Variant first = RunScript(session, "PascalScript", program, "r").Result;
  // The first run has moved the generator on by five draws, so the seed is set again to start from
  // the same place.
  SetRandSeed(7);
  const Variant second = RunScript(session, "PascalScript", program, "r").Result;
  EXPECT_EQ(first, second);
  // Equal runs could both be out of range, so the marker is looked for separately.
  EXPECT_EQ(first.AsString().find("out of range"), std::string::npos);
  // VarType gives a Word and the expected Variant holds an int32, so the two are matched by value,
  // not by kind.
  EXPECT_EQ(RunScript(session, "PascalScript", "var r: Variant; begin r := VarType(Random) end.",
                      "r").Result,
            Variant(int32_t{varDouble}));
  // Randomize reseeds from the clock: the seed changes.
  SetRandSeed(7);
  RunScript(session, "PascalScript", "begin Randomize end.", "r");
  EXPECT_NE(RandSeed(), 7u);
}

}  // namespace
}  // namespace qor
