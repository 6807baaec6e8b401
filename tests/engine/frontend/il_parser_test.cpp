// The matcher's own rules on small grammars, and the parser's handling of units, the
// language directive, error hand-over and bad input on the built-in languages.
#include "engine/frontend/il_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/frontend/builtin_languages.h"
#include "engine/runtime/script.h"
#include "engine/frontend/language_registry.h"
#include "engine/runtime/script_tools.h"
#include "platform/exceptions.h"
#include "platform/text_file.h"

namespace qor {
namespace {

// Used both ways: Grammar puts it before each grammar text, and Parse::IL cuts this many
// characters off the saved document, so a saved header of another length would shift what the
// tests compare.
const std::string kHeader = "<?xml version=\"1.0\"?>";

// A grammar text with the given parser section content, rules and types content.
std::string Grammar(const std::string& parser, const std::string& rules,
                    const std::string& types = "") {
  // The rules text holds complete top-level elements, one per rule, and matching starts at the one
  // named program. Types come before the rules, and a copy of them ends each program element in
  // the IL.
  return kHeader + "<language text=\"Mini\"><parser>" + parser + "</parser><types>" + types +
         "</types><empty/>" + rules + "</language>";
}

// Rules refer to these messages by element name, so err="err2" on an element records "';'
// expected" when that element does not match.
const std::string kErrors =
    "<errors><err1 text=\"Identifier expected\"/><err2 text=\"';' expected\"/>"
    "<err3 text=\"'!' expected\"/></errors>";

// Registers a grammar under a fresh name and returns the name.
std::string Language(const std::string& grammar) {
  // The count lasts for the whole process, giving Mini1, Mini2 and so on, so a grammar registered
  // by one test never replaces that of another. Tests that want a replacement register again under
  // the returned name.
  static int counter = 0;
  const std::string name = "Mini" + std::to_string(++counter);
  RegisterLanguage(name, grammar);
  return name;
}

// One compile: a session that receives the errors and the parser that writes to it. The parser
// holds the session's address, so session must be declared first, and a copied Parse would have a
// parser reporting to the original's session. Run may be called repeatedly on one object, which is
// how the tests check what carries over between parses.
struct Parse {
  TfsScript session;
  TfsILParser parser{&session};
  bool ok = false;

  // Runs for each Parse, so registering the built-in languages has to be repeatable within one
  // process.
  Parse() { RegisterBuiltinLanguages(); }
  Parse(const std::string& language, const std::string& text) : Parse() { Run(language, text); }
  // LoadLanguage can throw, as it does for an unreadable grammar; ok then keeps its earlier value.
  bool Run(const std::string& language, const std::string& text) {
    parser.LoadLanguage(language);
    ok = parser.ParseToIL(text);
    return ok;
  }
  // The IL document without its header.
  std::string IL() const { return parser.ILDocument.SaveToText().substr(kHeader.size()); }
  // Joins position and message as in "1:3: ';' expected" and gives an empty string only when both
  // are empty. The unit name is not part of it, so the unit tests check ErrorUnit separately.
  std::string Error() const {
    if (session.ErrorPos.empty() && session.ErrorMsg.empty()) return "";
    return session.ErrorPos + ": " + session.ErrorMsg;
  }
};

// --- Element kinds and attributes ------------------------------------------------------------

TEST(ParserGrammar, EmptyParserSectionGivesTokenizerDefaultsAndNoKeywords) {
  const std::string lang = Language(Grammar("", "<program><ident add=\"ident\"/></program>"));
  Parse p(lang, "{ c } (* d *) begin");
  ASSERT_TRUE(p.ok);
  // The pos of an added token is the column just after it: "begin" fills columns 15 to 19 behind
  // the two comments, which gives 1:20.
  EXPECT_EQ(p.IL(), "<program><ident text=\"begin\" pos=\"1:20\"/><types/></program>");
  EXPECT_TRUE(p.parser.Tokenizer.Keywords().empty());
  EXPECT_EQ(p.parser.Tokenizer.StringQuote, "'");
  EXPECT_TRUE(p.parser.VarsMustBeDeclared);
}

TEST(ParserGrammar, PreparedOncePerRegisteredText) {
  const std::string lang = Language(Grammar("", "<program><ident add=\"first\"/></program>"));
  Parse a(lang, "x");
  Parse b(lang, "x");
  // The pointers are compared, not the contents: both parsers must share one prepared grammar
  // tree.
  EXPECT_EQ(a.parser.GrammarRoot(), b.parser.GrammarRoot());
  // Registering the name again replaces the grammar for later loads.
  RegisterLanguage(lang, Grammar("", "<program><ident add=\"second\"/></program>"));
  Parse c(lang, "x");
  EXPECT_NE(c.IL().find("<second "), std::string::npos) << c.IL();
  EXPECT_NE(a.IL().find("<first "), std::string::npos);
}

TEST(ParserGrammar, UnreadableGrammarTextIsAnInvalidFileFormat) {
  // The program element is never closed. Registering such a text succeeds, because it is read only
  // when a parser loads the language; that is why this call stands outside the try block.
  const std::string lang = Language("<language><program></language>");
  Parse p;
  try {
    p.parser.LoadLanguage(lang);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid file format");
  }
  RegisterLanguage(lang, Grammar("", "<program><ident/></program>"));
  // The same parser and the same name work once the text has been replaced, so a failed load
  // leaves nothing behind that blocks a later one.
  EXPECT_TRUE(p.Run(lang, "x"));
}

TEST(ParserGrammar, ProgramReadingNothingHoldsTheTypesCopy) {
  const std::string lang =
      Language(Grammar("", "<program/>", "<int type=\"integer\"/><s type=\"string\"><x/></s>"));
  // The start rule has no err attribute, so the text it leaves unread is not an error.
  Parse p(lang, "anything at all");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.IL(),
            "<program><types><int type=\"integer\"/><s type=\"string\"><x/></s></types></program>");
}

TEST(ParserGrammar, MissingStartRuleMatchesNothing) {
  const std::string lang = Language(Grammar("", ""));
  // Without a program rule nothing is read, yet the parse succeeds and still writes the program
  // element with its types.
  Parse p(lang, "x");
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.IL(), "<program><types/></program>");
}

TEST(ParserGrammar, UndefinedRuleFailsOnlyWhenReached) {
  const std::string lang = Language(Grammar(
      "", "<program><optional><char text=\"!\"/><nosuchrule/></optional><ident/></program>"));
  Parse p;
  // For "x" the optional stops at the missing "!" and never looks up nosuchrule. For "! x" the "!"
  // matches, so the lookup fails at the next token, in column 3.
  EXPECT_TRUE(p.Run(lang, "x"));
  EXPECT_FALSE(p.Run(lang, "! x"));
  EXPECT_EQ(p.Error(), "1:3: Invalid language definition");
}

TEST(ParserGrammar, ErrorNameMissingFromTheListCountsAsNoError) {
  const std::string lang = Language(Grammar(kErrors, "<program><ident err=\"err99\"/></program>"));
  Parse p(lang, "1");
  EXPECT_FALSE(p.ok);
  // The parse fails because "1" is no identifier, but err99 supplies no message. Callers must
  // therefore take failure from the result of ParseToIL and not from a filled ErrorMsg.
  EXPECT_EQ(p.session.ErrorMsg, "");
}

TEST(ParserGrammar, TokenTextsAndCase) {
  struct Case {
    const char* parser;
    const char* text;
    bool parses;
  } cases[] = {
      {"<casesensitive text=\"1\"/>", "define", true},
      {"<casesensitive text=\"1\"/>", "Define", false},
      {"<casesensitive text=\"1\"/>", "DEFINE", false},
      {"", "Define", true},
      {"", "DEFINE", true},
      {"<casesensitive text=\"yes\"/>", "Define", true},  // any other value keeps the default
  };
  // The grammar's DEFINE counts as lower case. In a case-sensitive language only "define" matches
  // it, and not even the spelling used in the grammar does.
  for (const Case& c : cases) {
    const std::string lang =
        Language(Grammar(c.parser, "<program><keyword text=\"DEFINE\"/></program>"));
    Parse p(lang, c.text);
    EXPECT_EQ(p.ok, c.parses) << c.parser << " " << c.text;
  }
}

TEST(ParserGrammar, NodeAndValueElements) {
  const std::string lang = Language(Grammar(
      "",
      "<program><item node=\"list\"/><char text=\";\" add=\"op\" addtext=\"&#62;=\"/></program>"
      "<item><ident add=\"ident\"/><sequence node=\"mark\" add=\"seq\"/>"
      "<expression/><empty add=\"inverse\"/></item>"
      "<expression node=\"expr\"><number add=\"number\"/><char text=\"+\" add=\"op\"/>"
      "<number add=\"number\"/></expression>"));
  // Start and end columns both appear below. A node element takes the start of the next token: abc
  // begins in column 7, so list has 1:7. An added value takes the end of the last token read: abc
  // ends before column 10, so both ident and the empty seq have 1:10. An expression node also gets
  // pos1, the end of its last token: "1 + 22" runs from 1:12 to 1:18. The addtext value replaces
  // the ";" that was read.
  Parse p(lang, "  {c} abc  1 + 22 ;");
  ASSERT_TRUE(p.ok) << p.Error();
  EXPECT_EQ(p.IL(),
            "<program><list pos=\"1:7\"><ident text=\"abc\" pos=\"1:10\"/>"
            "<mark pos=\"1:12\"/><seq text=\"\" pos=\"1:10\"/>"
            "<expr pos=\"1:12\" pos1=\"1:18\"><number text=\"1\" pos=\"1:13\"/>"
            "<op text=\"+\" pos=\"1:15\"/><number text=\"22\" pos=\"1:18\"/></expr>"
            "<inverse text=\"\" pos=\"1:18\"/></list><op text=\"&#62;=\" pos=\"1:20\"/>"
            "<types/></program>");
}

TEST(ParserGrammar, TwoCharacterOperatorsNeedTouchingCharacters) {
  const std::string lang = Language(Grammar(
      "", "<program><char text=\":\"/><char text=\"=\" skip=\"0\" add=\"op\"/></program>"));
  Parse p;
  // With skip="0" the "=" must follow directly. Blanks before the ":" are still skipped, but a
  // blank or a comment between the two characters makes the match fail.
  EXPECT_TRUE(p.Run(lang, " :="));
  EXPECT_FALSE(p.Run(lang, " : ="));
  EXPECT_FALSE(p.Run(lang, ":{c}="));
}

// --- Output of elements that fail ------------------------------------------------------------

TEST(ParserOutput, FailedAlternativesLeaveNoLines) {
  struct Case {
    const char* rules;
    const char* text;
    const char* il;
  } cases[] = {
      // switch: the first alternative writes ident, then fails
      {"<program><switch><sequence><ident add=\"a\"/><char text=\"!\"/></sequence>"
       "<ident add=\"b\"/></switch></program>",
       "x", "<b text=\"x\" pos=\"1:2\"/>"},
      // optional whose second child fails
      {"<program><optional><ident add=\"a\"/><char text=\"!\"/></optional><ident add=\"b\"/>"
       "</program>",
       "x", "<b text=\"x\" pos=\"1:2\"/>"},
      // a loop that fails in its only repetition, as an alternative
      {"<program><switch><loop><ident add=\"a\"/><char text=\"!\"/></loop>"
       "<ident add=\"b\"/></switch></program>",
       "x", "<b text=\"x\" pos=\"1:2\"/>"},
      // an optionalloop that fails gives back its input and its lines
      {"<program><optionalloop><ident add=\"a\"/><char text=\"!\"/></optionalloop>"
       "<ident add=\"b\"/></program>",
       "x", "<b text=\"x\" pos=\"1:2\"/>"},
      // a node element that fails removes its start tag too
      {"<program><switch><thing/><ident add=\"b\"/></switch></program>"
       "<thing node=\"t\"><ident add=\"a\"/><char text=\"!\"/></thing>",
       "x", "<b text=\"x\" pos=\"1:2\"/>"},
      // the failed last repetition of a loop keeps what it read
      {"<program><loop text=\",\"><ident add=\"a\"/><char text=\"!\"/></loop></program>", "x!, y",
       "<a text=\"x\" pos=\"1:2\"/><a text=\"y\" pos=\"1:6\"/>"},
  };
  // In the cases that end in b, its position 1:2 shows that the input was given back along with
  // the lines, since b reads the same x again. In the last case "x!" completes one repetition, so
  // the loop succeeds even though the second stops after y, and the line for y stays.
  for (const Case& c : cases) {
    const std::string lang = Language(Grammar("", c.rules));
    Parse p(lang, c.text);
    ASSERT_TRUE(p.ok) << c.rules;
    EXPECT_EQ(p.IL(), std::string("<program>") + c.il + "<types/></program>") << c.rules;
  }
}

TEST(ParserOutput, PascalArrayOfOneSizeHasOneDimensionExpression) {
  Parse p("PascalScript", "var a: array[5] of Integer; begin end.");
  ASSERT_TRUE(p.ok) << p.Error();
  const std::string il = p.IL();
  // Cuts out the first dim element, without its end tag.
  const std::string dim = il.substr(il.find("<dim"), il.find("</dim>") - il.find("<dim"));
  // Equal first and last positions mean there is no second expr, such as an abandoned attempt to
  // read the size as a range would leave.
  EXPECT_EQ(dim.find("<expr"), dim.rfind("<expr")) << dim;
}

// --- Errors ----------------------------------------------------------------------------------

const std::string kListRules =
    "<program><loop%LOOP%><ident add=\"ident\" err=\"err1\"%TERM%/><char text=\";\" "
    "err=\"err2\"/></loop></program>";

// Fills the two placeholders of kListRules, each 6 characters long. The attribute texts must begin
// with a blank, because they are placed directly behind an element name or another attribute.
std::string ListGrammar(const std::string& loopAttributes, const std::string& identAttributes) {
  std::string rules = kListRules;
  rules.replace(rules.find("%LOOP%"), 6, loopAttributes);
  rules.replace(rules.find("%TERM%"), 6, identAttributes);
  return Grammar(kErrors, rules);
}

// In "a; b; 1" two items are complete when the third repetition meets "1" in column 7. An error at
// an element with term="1" then counts as the end of the list and is dropped; without term it
// stands, unless the loop has skip="1". In "a 1" the missing ";" is reported although ident has
// term, because the failing element is not the one that carries it.
TEST(ParserErrors, EndOfListErrorsAndTheLoopRules) {
  struct Case {
    const char* loop;
    const char* ident;
    const char* text;
    const char* error;  // empty: parses
  } cases[] = {
      {"", " term=\"1\"", "a; b; 1", ""},
      {"", "", "a; b; 1", "1:7: Identifier expected"},
      {" skip=\"1\"", "", "a; b; 1", ""},
      {"", " term=\"1\"", "1", "1:1: Identifier expected"},  // one repetition: no list end
      {"", " term=\"1\"", "a 1", "1:3: ';' expected"},
  };
  for (const Case& c : cases) {
    const std::string lang = Language(ListGrammar(c.loop, c.ident));
    Parse p(lang, c.text);
    EXPECT_EQ(p.ok, std::string(c.error).empty()) << c.loop << c.ident << " " << c.text;
    EXPECT_EQ(p.Error(), c.error) << c.loop << c.ident << " " << c.text;
  }
}

TEST(ParserErrors, FirstErrorWinsAndRecordingDoesNotStopTheParse) {
  const std::string lang = Language(
      Grammar(kErrors,
              "<program><optional><char text=\"(\"/><ident err=\"err1\"/></optional>"
              "<char text=\";\" err=\"err2\"/><char text=\"!\" err=\"err3\"/></program>"));
  // The optional reads "(", records err1 at column 3 and gives its input back. The ";" is then
  // tried at "(" and fails too, but its err2 does not replace the error already recorded.
  Parse p(lang, "( 1");
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.Error(), "1:3: Identifier expected");
  // An error recorded in an abandoned attempt still fails the parse when nothing reads
  // beyond it.
  Parse q(lang, "(1 ;!");
  EXPECT_EQ(q.Error(), "1:2: Identifier expected");
}

// A structure without children matches and reads nothing, so the ident after it still gets the x.
// The empty switch does not record its err3 either.
TEST(ParserGrammar, StructuresWithoutChildren) {
  struct Case {
    const char* rules;
    bool parses;
  } cases[] = {
      {"<program><switch err=\"err3\"/><ident/></program>", true},
      {"<program><optionalswitch/><ident/></program>", true},
      {"<program><optional/><ident/></program>", true},
      {"<program><loop/><ident/></program>", true},
      {"<program><optionalloop/><ident/></program>", true},
      {"<program><sequence/><ident/></program>", true},
  };
  for (const Case& c : cases) {
    const std::string lang = Language(Grammar(kErrors, c.rules));
    Parse p(lang, "x");
    EXPECT_EQ(p.ok, c.parses) << c.rules << " " << p.Error();
  }
}

TEST(ParserErrors, SwitchRecordsItsOwnError) {
  const std::string lang = Language(Grammar(
      kErrors, "<program><switch err=\"err3\"><char text=\"+\"/><char text=\"-\"/></switch>"
               "</program>"));
  // The error is recorded once both alternatives have failed, at the start of the next token: the
  // blanks are skipped, so it is column 3 and not 1.
  Parse p(lang, "  *");
  EXPECT_EQ(p.Error(), "1:3: '!' expected");
}

TEST(ParserErrors, AbandonedErrorIsWithdrawnByATokenReadBeyondIt) {
  // name.member or name..name: the member reader complains at the second dot, then the
  // range reads the text another way.
  const std::string lang = Language(Grammar(
      kErrors,
      "<program><name/><optional><char text=\".\"/><char text=\".\" skip=\"0\"/><name/>"
      "</optional></program>"
      "<name><ident add=\"ident\"/><optionalloop><sequence><char text=\".\"/>"
      "<keyword add=\"member\" err=\"err1\"/></sequence></optionalloop></name>"));
  // In "lo..hi" the member reader takes the dot in column 3 and records err1 at the second dot,
  // 1:4. The range then reads both dots and "hi", which lies beyond 1:4, so the error is
  // withdrawn. In "lo.." the second dot is read at the error's own position and not beyond it, so
  // the error remains.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"lo..hi", ""},
      {"a.b..c.d", ""},
      {"lo..", "1:4: Identifier expected"},  // nothing read beyond the error
      {"lo.", "1:4: Identifier expected"},
  };
  for (const Case& c : cases) {
    Parse p(lang, c.text);
    EXPECT_EQ(p.Error(), c.error) << c.text;
    EXPECT_EQ(p.ok, std::string(c.error).empty()) << c.text;
  }
}

// A start rule with err must read the whole text. The grammar: lists of "name;" items, each
// list closed by "!"; the list loop drops its errors (skip), so nothing else stops the parse.
TEST(ParserErrors, StartRuleWithAnErrorReadsTheWholeText) {
  const std::string lang = Language(
      Grammar(kErrors,
              "<program err=\"err3\"><optionalloop><loop skip=\"1\"><ident add=\"i\"/>"
              "<char text=\";\" err=\"err2\"/></loop><char text=\"!\"/></optionalloop></program>"));
  // In "a; b; c d; !" the loop drops the missing ";" at d, column 9, and no later token is read,
  // so that message comes back. In "a; b ! 1" the dropped error lies at the "!" in column 6, which
  // is then read; the report moves on to the "1" in column 8 with err3.
  struct Case {
    const char* text;
    const char* error;  // empty: parses
  } const cases[] = {
      {"a; b; !", ""},
      {"a; ! \r\n { c } (* d *)\r\n", ""},  // blanks, line ends and comments may follow
      {"", ""},
      // The error dropped by the loop lies where the parse stopped: it is the one reported.
      {"a; b; c d; !", "1:9: ';' expected"},
      // Nothing was recorded there: the start rule's message at the first character not read.
      {"a; ! 1", "1:6: '!' expected"},
      // An error dropped before that point does not count.
      {"a; b ! 1", "1:8: '!' expected"},
  };
  for (const Case& c : cases) {
    Parse p(lang, c.text);
    EXPECT_EQ(p.ok, *c.error == '\0') << c.text;
    EXPECT_EQ(p.Error(), c.error) << c.text;
  }
  // Without err on the start rule, text it does not read is ignored.
  const std::string lax = Language(Grammar(kErrors, "<program><ident/></program>"));
  EXPECT_TRUE(Parse(lax, "a 1 2 3").ok);
}

// In the built-in languages: what may follow the last statement, and which error wins when a
// string or block comment is left open.
TEST(ParserErrors, TextEndsAndUnclosedStringsAndComments) {
  struct Case {
    const char* language;
    const char* text;
    const char* error;
  } const cases[] = {
      {"JScript", "x = 1;\r\n// end\r\n/* c */\r\n\r\n", ""},
      {"BasicScript", "x = 1\r\n' note\r\nREM x\r\n/\\ c /\\\r\n\r\n", ""},
      {"JScript", "x = 1; ) y = 2;", "1:8: Statement expected"},
      {"BasicScript", "x = 1\r\n)\r\n", "2:1: Statement expected"},
      // An open string or comment is the error at its opening...
      {"JScript", "x = 1;\r\n  y = \"abc;\r\n", "2:7: Unterminated string"},
      {"JScript", "x = 1; /* c\r\n", "1:8: Unterminated comment"},
      {"C++Script", "{ x = 1; /* c\r\n}", "1:10: Unterminated comment"},
      {"PascalScript", "begin { c\r\nend.\r\n", "1:7: Unterminated comment"},
      {"BasicScript", "x = 1 /\\ c\r\n", "1:7: Unterminated comment"},
      // ... unless an error lies before it,
      {"JScript", "x = ;\r\n/* c\r\n", "1:5: Expression expected"},
      // and is no error where it is no string or comment or lies after the program.
      {"JScript", "s = \"a /* b\"; // \"c\r\n", ""},
      {"PascalScript", "begin end. { c\r\n", ""},
  };
  for (const Case& c : cases) {
    Parse p(c.language, c.text);
    EXPECT_EQ(p.ok, *c.error == '\0') << c.language << ": " << c.text;
    EXPECT_EQ(p.Error(), c.error) << c.language << ": " << c.text;
  }
}

TEST(ParserErrors, PascalRangesWithNamedLowBounds) {
  // The low bound is a name followed by two dots, which could also begin a member access. In the
  // fourth text the second dot is in column 17, yet the expected error is the missing ";" at begin
  // in column 33: reading the range must leave no complaint from its dots behind.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"const Lo = 1; Hi = 5; var a: array[Lo..Hi] of Integer; begin end.", ""},
      {"var x: Integer; begin case x of Lo..Hi: x := 1; end end.", ""},
      {"var x: Integer; begin x := 1 in [a..b] end.", ""},
      {"var a: array[Lo..Hi] of Integer begin end.", "1:33: ';' expected"},
      {"begin with a, do x := 1 end.", "1:15: Expression expected"},
      {"var a: array[1, ] of Integer; begin end.", "1:17: Expression expected"},
  };
  for (const Case& c : cases) {
    Parse p("PascalScript", c.text);
    EXPECT_EQ(p.Error(), c.error) << c.text;
  }
}

TEST(ParserErrors, SessionGetsEmptyFieldsAfterSuccess) {
  Parse p("PascalScript", "begin x := ; end.");
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.Error(), "1:12: Expression expected");
  // The same session is used again, so a successful parse has to clear the error fields that the
  // failed one filled.
  EXPECT_TRUE(p.Run("PascalScript", "begin end."));
  EXPECT_EQ(p.session.ErrorMsg, "");
  EXPECT_EQ(p.session.ErrorPos, "");
}

TEST(ParserErrors, FailedParseKeepsThePreviousILDocument) {
  Parse p("PascalScript", "begin end.");
  const std::string before = p.IL();
  EXPECT_FALSE(p.Run("PascalScript", "begin"));
  // The document is replaced only by a successful parse; after a failure it still belongs to the
  // text parsed before and says nothing about the failed one.
  EXPECT_EQ(p.IL(), before);
}

TEST(ParserErrors, DeepNestingIsACompileErrorNotAStackOverflow) {
  // The prefix brings the parser to a place where the repeated text nests, so each case deepens a
  // different rule: parentheses, unary operators, indexes, blocks or conditions.
  struct Case {
    const char* language;
    std::string prefix;
    std::string repeated;
  } cases[] = {
      {"PascalScript", "begin x := ", "("},
      {"PascalScript", "", "begin "},
      {"PascalScript", "begin x := ", "not "},
      {"PascalScript", "begin x := a", "[b"},
      {"C++Script", "{ x = ", "("},
      {"C++Script", "", "{ "},
      {"JScript", "x = ", "!"},
      {"JScript", "", "if (a) "},
      {"BasicScript", "x = ", "("},
      {"BasicScript", "", "If a Then\r\n"},
  };
  for (const Case& c : cases) {
    std::string text = c.prefix;
    // 100000 levels are meant to exceed what recursion on the native stack can hold, so the parser
    // has to stop by its own limit. The position at which it gives up depends on the grammar and
    // is only checked to be present.
    for (int i = 0; i < 100000; ++i) text += c.repeated;
    Parse p(c.language, text);
    EXPECT_FALSE(p.ok) << c.language << " " << c.repeated;
    EXPECT_EQ(p.session.ErrorMsg, "Expression too complex") << c.language << " " << c.repeated;
    EXPECT_FALSE(p.session.ErrorPos.empty());
  }
  // Nesting well within the limit parses.
  std::string text = "begin x := ";
  for (int i = 0; i < 100; ++i) text += "(";
  text += "1";
  for (int i = 0; i < 100; ++i) text += ")";
  Parse p("PascalScript", text + " end.");
  EXPECT_TRUE(p.ok) << p.Error();
}

// Unclosed blocks around if statements made the alternatives retry one another at every
// level: twice the work per level. The parse now ends, as too complex, after a bounded number
// of steps; closed, the same nesting parses.
TEST(ParserErrors, RetriesThatDoubleAtEachLevelEndAsTooComplex) {
  std::string open;
  // Doubling over 60 levels would mean about 2^60 attempts. A depth limit alone would not end
  // this, as the nesting itself is shallow; the number of steps has to be limited too.
  for (int i = 0; i < 60; ++i) open += "{ if (a){ ";
  Parse p("C++Script", open);
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.session.ErrorMsg, "Expression too complex");
  std::string closed;
  for (int i = 0; i < 60; ++i) closed += "{ if (a) ";
  closed += "x = 1;";
  for (int i = 0; i < 60; ++i) closed += " }";
  Parse q("C++Script", closed);
  EXPECT_TRUE(q.ok) << q.Error();
}

TEST(ParserErrors, MalformedTextsGiveMessagesNotCrashes) {
  const char* texts[] = {"'",          "#",         "\"\\",     "<",        "begin x := <a",
                         "{",          "(*",        "/*",       "#language", "#language \r\n",
                         "x = \"\\x",  "_",         "\x01\x02", "'\r\n",    "begin x := #",
                         "0x",         "1e+",       "$",        "a.",       "begin a[ end."};
  for (const char* language : {"PascalScript", "C++Script", "JScript", "BasicScript"}) {
    for (const char* text : texts) {
      // The result is not checked, because a text may be malformed in one language and valid in
      // another: a single quote opens a string in PascalScript but a comment in BasicScript.
      Parse p;
      try {
        p.Run(language, text);
      } catch (const Exception& e) {
        // Only the directive's unknown language may leave the parse.
        EXPECT_NE(std::string(e.Message()).find("not found"), std::string::npos)
            << language << " " << text << ": " << e.Message();
      }
    }
  }
}

// --- Language directive ----------------------------------------------------------------------

TEST(ParserDirective, SwitchesLanguageFromTheSecondLine) {
  Parse p("PascalScript", "#language BasicScript\r\nx = 1\r\n");
  ASSERT_TRUE(p.ok) << p.Error();
  EXPECT_EQ(p.parser.LanguageName, "BasicScript");
  EXPECT_NE(p.IL().find("<assignstmt pos=\"2:1\">"), std::string::npos);
  EXPECT_FALSE(p.parser.VarsMustBeDeclared);
}

TEST(ParserDirective, SettingsOfTheFirstLanguageDoNotCarryOver) {
  // If and Then are written with capitals here, so the case rule in force must be the one of
  // BasicScript and not that of the language loaded first.
  Parse cpp("C++Script", "#language BasicScript\r\nIf x Then y = 1\r\n");
  EXPECT_TRUE(cpp.ok) << cpp.Error();
  EXPECT_FALSE(cpp.parser.Tokenizer.CaseSensitive);

  // The variable's name begins with "rem", which starts a comment in BasicScript. A comment
  // setting left over from there could swallow the declaration.
  Parse basic("BasicScript", "#language PascalScript\r\nvar remainder: Integer; begin end.");
  EXPECT_TRUE(basic.ok) << basic.Error();
  EXPECT_TRUE(basic.parser.VarsMustBeDeclared);
  EXPECT_EQ(basic.parser.Tokenizer.LineComment2, "");
}

TEST(ParserDirective, AfterAByteOrderMark) {
  // The mark's three bytes come before the "#", so they must be dropped before the parser looks
  // for a directive at the start of the text.
  Parse p("PascalScript", "\xEF\xBB\xBF#language JScript\r\nx = 1;\r\n");
  ASSERT_TRUE(p.ok) << p.Error();
  EXPECT_EQ(p.parser.LanguageName, "JScript");
  EXPECT_NE(p.IL().find("<assignstmt pos=\"2:1\">"), std::string::npos) << p.IL();
}

TEST(ParserDirective, OnlyAtTheVeryStart) {
  // Only the language is checked in this test, not whether the texts parse. Another word after "#"
  // selects nothing, and neither does the directive behind a leading blank.
  Parse p("C++Script", "#define X 1\r\n{ }");
  EXPECT_EQ(p.parser.LanguageName, "C++Script");
  Parse q("BasicScript", " #language PascalScript\r\n");
  EXPECT_EQ(q.parser.LanguageName, "BasicScript");
}

TEST(ParserDirective, UnknownLanguageIsAnErrorAtItsName) {
  Parse p("PascalScript", "#language  Klingon\r\nbegin end.");
  EXPECT_FALSE(p.ok);
  // "#language" fills columns 1 to 9 and two blanks follow, so the name starts in column 12.
  EXPECT_EQ(p.Error(), "1:12: Language 'Klingon' not found");
}

TEST(ParserDirective, DirectiveWithoutLineEndParsesNothingMore) {
  Parse p("PascalScript", "#language JScript");
  EXPECT_TRUE(p.ok) << p.Error();
  EXPECT_EQ(p.parser.LanguageName, "JScript");
}

// --- Units -----------------------------------------------------------------------------------

struct Units {
  std::map<std::string, std::string> texts;
  std::vector<std::string> asked;
  void Attach(TfsScript& session) {
    session.OnGetUnit = [this](TfsScript*, const std::string& name, std::string& text) {
      asked.push_back(name);
      // The key is matched with regard to case, and a name that is not in the map gets an empty
      // text.
      text = texts[name];
    };
  }
};

// The unit names of the uses blocks, in document order.
std::vector<std::string> UnitBlocks(const TfsXMLItem* item) {
  std::vector<std::string> names;
  std::vector<const TfsXMLItem*> pending{item};
  while (!pending.empty()) {
    const TfsXMLItem* e = pending.back();
    pending.pop_back();
    if (e->Name() == "uses") names.push_back(e->Attribute("unit"));
    // Children are pushed last to first, so the first one is popped next and the walk visits each
    // element before its children and in document order. A unit used by another unit thus follows
    // the one that uses it.
    for (int i = e->ChildCount() - 1; i >= 0; --i) pending.push_back(e->Child(i));
  }
  return names;
}

TEST(ParserUnits, OneClauseIsSplicedInReverseOrder) {
  Parse p;
  Units units;
  units.texts = {{"A", "procedure PA; begin end; begin end."},
                 {"B", "procedure PB; begin end; begin end."}};
  units.Attach(p.session);
  ASSERT_TRUE(p.Run("PascalScript", "uses 'A', 'B'; begin end.")) << p.Error();
  // The last unit of the clause is read and placed first. UsedUnits keeps the same order as the
  // requests.
  EXPECT_EQ(units.asked, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(UnitBlocks(p.parser.ILDocument.Root()), (std::vector<std::string>{"B", "A"}));
  const TfsXMLItem* block = p.parser.ILDocument.Root()->Child(0);
  ASSERT_EQ(block->Name(), "uses");
  ASSERT_EQ(block->ChildCount(), 1);
  const TfsXMLItem* unitRoot = block->Child(0);
  EXPECT_EQ(unitRoot->Name(), "program");
  EXPECT_EQ(unitRoot->Child(unitRoot->ChildCount() - 1)->Name(), "types");
  EXPECT_EQ(p.parser.UsedUnits, (std::vector<std::string>{"B", "A"}));
}

TEST(ParserUnits, UnitsThatUseEachOtherAreSplicedOnce) {
  Parse p;
  Units units;
  units.texts = {{"A", "uses 'B'; begin end."}, {"B", "uses 'a'; begin end."}};
  units.Attach(p.session);
  ASSERT_TRUE(p.Run("PascalScript", "uses 'A', 'B'; begin end.")) << p.Error();
  // B is read first and asks for 'a'. When the main clause then reaches 'A', that unit counts as
  // used already, since unit names are compared without regard to case; the spelling kept is the
  // one met first.
  EXPECT_EQ(units.asked, (std::vector<std::string>{"B", "a"}));
  EXPECT_EQ(UnitBlocks(p.parser.ILDocument.Root()), (std::vector<std::string>{"B", "a"}));
}

TEST(ParserUnits, EmptyUnitGivesAnEmptyBlock) {
  Parse p;
  Units units;
  units.texts = {{"E", ""}};
  units.Attach(p.session);
  ASSERT_TRUE(p.Run("PascalScript", "uses 'E'; begin end.")) << p.Error();
  EXPECT_EQ(p.parser.ILDocument.Root()->Child(0)->Name(), "uses");
  // An empty text yields no program element, so code that walks a uses block must not assume that
  // it has a child.
  EXPECT_EQ(p.parser.ILDocument.Root()->Child(0)->ChildCount(), 0);
}

TEST(ParserUnits, ErrorInAUnitIsReportedWithTheUnitAndKept) {
  Parse p;
  Units units;
  units.texts = {{"A", "procedure F; begin x := ; end; begin end."}};
  units.Attach(p.session);
  // The case label loop would discard an ordinary error after more than one label.
  EXPECT_FALSE(p.Run("PascalScript",
                     "uses 'A'; begin case x of 1: y := 1; 2: y := 2; end end."));
  // The position is counted in the unit's own text, where the ";" after ":=" is in column 25. Only
  // together with ErrorUnit does it point to a place.
  EXPECT_EQ(p.Error(), "1:25: Expression expected");
  EXPECT_EQ(p.session.ErrorUnit, "A");
}

TEST(ParserUnits, ErrorUnitNamesTheInnermostUnit) {
  Parse p;
  Units units;
  units.texts = {{"A", "uses 'B'; begin end."}, {"B", "begin x := end."}};
  units.Attach(p.session);
  EXPECT_FALSE(p.Run("PascalScript", "uses 'A'; begin end."));
  EXPECT_EQ(p.Error(), "1:12: Expression expected");
  // The main text uses A and A uses B. As the failure passes back through A, the name B must not
  // be overwritten.
  EXPECT_EQ(p.session.ErrorUnit, "B");
}

TEST(ParserUnits, FirstFailingUnitKeepsItsErrorAndName) {
  Parse p;
  Units units;
  units.texts = {{"A", "begin a := end."}, {"B", "begin"}};
  units.Attach(p.session);
  EXPECT_FALSE(p.Run("PascalScript", "uses 'A', 'B'; begin end."));
  EXPECT_EQ(p.session.ErrorUnit, "B");
  // B is read before A, so its error is the first. Its text "begin" gets a line end added, which
  // puts the end of the text at 2:1. The error that A would give must not replace it.
  EXPECT_EQ(p.Error(), "2:1: ';' expected");
}

TEST(ParserUnits, UnitsSplicedByAFailingUnitAreNotReadAgain) {
  Parse p;
  Units units;
  units.texts = {{"A", "begin end."}, {"B", "uses 'A'; begin x := end."}};
  units.Attach(p.session);
  EXPECT_FALSE(p.Run("PascalScript", "uses 'A', 'B'; begin end."));
  // B splices A before its own statement fails. A still counts as used afterwards, so the main
  // clause does not ask for it a second time.
  EXPECT_EQ(units.asked, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(p.session.ErrorUnit, "B");
}

TEST(ParserUnits, UnitTextsAreNormalisedLikeTheMainText) {
  Parse p;
  Units units;
  units.texts = {{"u.vb", "Sub P\r\nEnd Sub"},
                 {"lf.pas", "#language PascalScript\nprocedure Q; begin end;\nbegin end."}};
  units.Attach(p.session);
  // The first unit lacks a final line end and the second has bare line feeds, one of them ending
  // its directive. Both must be brought to CR LF before parsing, or the directive and the last
  // line would not be recognised as complete lines.
  ASSERT_TRUE(p.Run("BasicScript", "Imports \"u.vb\", \"lf.pas\"\r\nP\r\n")) << p.Error();
  const std::string il = p.IL();
  EXPECT_NE(il.find("<name text=\"P\""), std::string::npos);
  EXPECT_NE(il.find("<name text=\"Q\""), std::string::npos);
}

TEST(ParserUnits, UnitInAnotherLanguageByDirective) {
  Parse p;
  Units units;
  units.texts = {{"u.cpp", "#language C++Script\r\nint f(int a) { return a; } { }"}};
  units.Attach(p.session);
  ASSERT_TRUE(p.Run("PascalScript", "uses 'u.cpp'; begin end.")) << p.Error();
  // The directive switches the language only for the unit; the main text must go on in its own
  // language afterwards.
  EXPECT_EQ(p.parser.LanguageName, "PascalScript");
  // The unit block holds C++Script's types.
  const TfsXMLItem* unitRoot = p.parser.ILDocument.Root()->Child(0)->Child(0);
  EXPECT_GE(unitRoot->Child(unitRoot->ChildCount() - 1)->IndexOfChild("int"), 0);
}

TEST(ParserUnits, NamesWithEntitiesRoundTrip) {
  Parse p;
  Units units;
  // The name contains a quote and "&#66;", which looks like a character reference for B. It must
  // reach the handler and the unit attribute unchanged, not as aB"b.
  units.texts = {{"a&#66;\"b", "begin end."}};
  units.Attach(p.session);
  ASSERT_TRUE(p.Run("PascalScript", "uses 'a&#66;\"b'; begin end.")) << p.Error();
  EXPECT_EQ(units.asked, (std::vector<std::string>{"a&#66;\"b"}));
  EXPECT_EQ(UnitBlocks(p.parser.ILDocument.Root()), (std::vector<std::string>{"a&#66;\"b"}));
}

TEST(ParserUnits, WithoutHandlerTheFileOfThatNameIsRead) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "qor_parser_test_unit.pas";
  {
    // The inner block closes the stream, so the file is completely written before the parser opens
    // it.
    std::ofstream out(file, std::ios::binary);
    out << "procedure FromFile; begin end;\r\nbegin end.\r\n";
  }
  Parse p;
  ASSERT_TRUE(p.Run("PascalScript", "uses '" + file.string() + "'; begin end.")) << p.Error();
  EXPECT_NE(p.IL().find("FromFile"), std::string::npos);
  std::filesystem::remove(file);
  Parse again;  // a parser splices a unit once; a new compile has a new parser
  EXPECT_FALSE(again.Run("PascalScript", "uses '" + file.string() + "'; begin end."));
  // The error is placed at the uses clause in the main text, because there is no unit text to
  // which a position could refer.
  EXPECT_EQ(again.Error(), "1:1: Cannot open file '" + file.string() + "'");
}

// Naming a folder or a device as a unit is a compile error, found without reading from it.
TEST(ParserUnits, OnlyRegularFilesAreReadAsUnits) {
  std::vector<std::string> names = {std::filesystem::temp_directory_path().string()};
#if !defined(_WIN32)
  // Reading this device never reaches an end, so the kind of file has to be checked before the
  // first read.
  names.push_back("/dev/zero");
#endif
  for (const std::string& name : names) {
    Parse p;
    EXPECT_FALSE(p.Run("PascalScript", "\r\n  uses '" + name + "';\r\nbegin end."));
    EXPECT_EQ(p.Error(), "2:3: Cannot open file '" + name + "'");
  }
}

TEST(ParserUnits, SourceTextOfExpressionsComesFromTheirOwnText) {
  Parse p;
  Units units;
  units.texts = {{"U", "const C = 10  *  2;\r\nbegin end."}};
  units.Attach(p.session);
  ASSERT_TRUE(p.Run("PascalScript", "uses 'U';\r\nbegin x := a + (b*c) ; end.")) << p.Error();
  // The end column is exclusive: "a + (b*c)" fills columns 12 to 20 and the range ends at 21.
  // Blanks inside come back as written, as the unit's "10  *  2" shows. An empty unit name means
  // the main text, other names are matched without regard to case, and an unknown unit or a line
  // past the end gives an empty string.
  EXPECT_EQ(p.parser.SourceText("", "2:12", "2:21"), "a + (b*c)");
  EXPECT_EQ(p.parser.SourceText("u", "1:11", "1:19"), "10  *  2");
  EXPECT_EQ(p.parser.SourceText("other", "1:1", "1:2"), "");
  EXPECT_EQ(p.parser.SourceText("", "9:1", "9:2"), "");
  // The positions are those of the expr elements.
  const TfsXMLItem* unitProgram = p.parser.ILDocument.Root()->Child(0)->Child(0);
  // Steps from the unit's constant declaration to its value, to show that pos and pos1 can be
  // passed to SourceText as they are.
  const TfsXMLItem* expr = unitProgram->Child(0)->Child(1);
  ASSERT_EQ(expr->Name(), "expr");
  EXPECT_EQ(expr->Attribute("pos"), "1:11");
  EXPECT_EQ(expr->Attribute("pos1"), "1:19");
}

// --- Strings and bracket texts ---------------------------------------------------------------

TEST(ParserValues, LiteralTextsRoundTripThroughTheILDocument) {
  // Both literals contain sequences that resemble XML references, which saving must not turn into
  // characters. The bracket text is stored as a string in quotes, 'a&#b'.
  Parse p("PascalScript", "begin x := 'Tom &#38; Jerry &quot; R&#D;' + <a&#b> end.");
  ASSERT_TRUE(p.ok) << p.Error();
  std::vector<std::string> texts;
  std::vector<const TfsXMLItem*> pending{p.parser.ILDocument.Root()};
  while (!pending.empty()) {
    const TfsXMLItem* e = pending.back();
    pending.pop_back();
    if (e->Name() == "string") texts.push_back(e->Attribute("text"));
    for (int i = 0; i < e->ChildCount(); ++i) pending.push_back(e->Child(i));
  }
  // The walk above pops the last child first, so the texts do not come in document order; sorting
  // makes the comparison independent of that.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"'Tom &#38; Jerry &quot; R&#D;'", "'a&#b'"}));
}

TEST(ParserValues, ParsingTwiceGivesTheSameDocument) {
  Parse p("JScript", "var a = [1, 2]; function f(x) { return x * 2; } a[0] = f(a[1]);");
  ASSERT_TRUE(p.ok) << p.Error();
  const std::string first = p.IL();
  // Another program is parsed in between, so names or output left over from it would show up as a
  // difference in the repeated document.
  ASSERT_TRUE(p.Run("JScript", "x = 1;"));
  ASSERT_TRUE(p.Run("JScript", "var a = [1, 2]; function f(x) { return x * 2; } a[0] = f(a[1]);"));
  EXPECT_EQ(p.IL(), first);
}

// Lone CR and lone LF both become CR LF, and a missing final line end is added, but an empty text
// stays empty. An existing CR LF counts as one line end: "\r\n\n" has two, not three.
TEST(ParserValues, NormalizeLineEnds) {
  struct Case {
    const char* text;
    const char* normalized;
  } cases[] = {{"", ""},           {"a", "a\r\n"},       {"a\r\n", "a\r\n"},
               {"a\nb", "a\r\nb\r\n"}, {"a\rb\r", "a\r\nb\r\n"}, {"\r\n\n", "\r\n\r\n"}};
  for (const Case& c : cases) EXPECT_EQ(NormalizeLineEnds(c.text), c.normalized) << c.text;
}

}  // namespace
}  // namespace qor
