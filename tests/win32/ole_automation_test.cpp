// Scripts driving a real automation server of the system through COM: the dictionary of the
// scripting run-time library, created by its programmatic identifier.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/script_runner.h"
#include "engine/runtime/script.h"
#include "platform/exceptions.h"

namespace qor {
namespace {

using Expected = std::vector<std::pair<const char*, const char*>>;

struct OleCase {
    const char* language;
    const char* code;
    Expected vars;  // variable and the text of its value (ResultValueText)
};

class OleScript : public ::testing::TestWithParam<OleCase> {};

TEST_P(OleScript, DrivesTheDictionary) {
    const OleCase& c = GetParam();
    TfsScript session;
    TfsRunOutcome outcome = RunScript(session, c.language, c.code, "");
    ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg << " at " << outcome.ErrorLine << ":"
                                  << outcome.ErrorColumn;
    for (const auto& [name, value] : c.vars)
        EXPECT_EQ(ResultValueText(session.GetVariable(name)), value) << "variable " << name;
}

INSTANTIATE_TEST_SUITE_P(
    Dictionary, OleScript,
    ::testing::Values(
        OleCase{"PascalScript",
                "var d: Variant; n, a: Integer;\n"
                "begin\n"
                "  d := CreateOleObject('Scripting.Dictionary');\n"
                "  d.Add('a', 1);\n"
                "  n := d.Count;\n"
                "  a := d.Item('a');\n"
                "end.",
                {{"n", "1"}, {"a", "1"}}},
        // Text both ways, Booleans, a parameterised property written, a key removed.
        OleCase{"PascalScript",
                "var d: Variant; s: String; e, g: Boolean; v, n: Integer;\n"
                "begin\n"
                "  d := CreateOleObject('Scripting.Dictionary');\n"
                "  d.Add('k\xFC', 'Gr\xFC\xDF' + 'e');\n"
                "  d.Add('b', 2);\n"
                "  s := d.Item('k\xFC');\n"
                "  e := d.Exists('b');\n"
                "  g := d.Exists('zz');\n"
                "  d.Item('b') := 40;\n"
                "  v := d.Item('b') + 2;\n"
                "  d.Remove('k\xFC');\n"
                "  n := d.Count;\n"
                "end.",
                {{"s", "\"Gr\xFC\xDF" "e\""}, {"e", "1"}, {"g", "0"}, {"v", "42"}, {"n", "1"}}},
        OleCase{"JScript",
                "d = CreateOleObject(\"Scripting.Dictionary\");\n"
                "d.Add(\"a\", 1.5);\n"
                "d.Add(\"b\", \"x\");\n"
                "n = d.Count;\n"
                "f = d.Item(\"a\");\n",
                {{"n", "2"}, {"f", "1.5"}}}));

// A member the object does not have: "OLE error " with the result code in eight hex digits,
// then the member's name and the system's text. (The name's lookup is not checked, so the
// code is the one the call itself fails with.)
TEST(OleScriptErrors, MisspelledMemberRaisesTheOleError) {
    TfsScript session;
    try {
        RunScript(session, "PascalScript",
                  "var d: Variant;\n"
                  "begin\n"
                  "  d := CreateOleObject('Scripting.Dictionary');\n"
                  "  d.Addd('a', 1);\n"
                  "end.",
                  "");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(std::regex_search(e.Message(), std::regex("^OLE error [0-9A-F]{8}: Addd: .")))
            << e.Message();
    }
}

TEST(OleScriptErrors, UnknownProgrammaticIdentifierIsAnInvalidClassString) {
    TfsScript session;
    try {
        RunScript(session, "PascalScript",
                  "var d: Variant;\nbegin\n  d := CreateOleObject('No.Such.Server');\nend.", "");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), "EOleSysError");
        EXPECT_EQ(e.Message(), "Invalid class string");
    }
}

}  // namespace
}  // namespace qor
