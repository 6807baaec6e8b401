/*
 * Checks what TfsParser reads from a text under several settings: numbers, strings, words,
 * symbols, comments, line ends and positions. Scan sets up a tokenizer, and the tests call its
 * readers in turn, so each call goes on where the one before stopped. Positions count from 1,
 * which makes Size() + 1 the place after the last character. A reader that finds no token returns
 * an empty string. Without other settings the defaults apply, with Pascal comments, quotes and hex
 * prefix.
 */
#include "engine/frontend/tokenizer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/exceptions.h"

namespace qor {
namespace {

// A tokenizer over a text, with optional settings applied before SetText.
struct Scan {
  TfsParser t;
  explicit Scan(const std::string& text) { t.SetText(text); }
  template <class Configure>
  Scan(const std::string& text, Configure configure) {
    configure(t);
    t.SetText(text);
  }
};

void CSettings(TfsParser& t) {
  t.LineComment1 = "//";
  t.SetBlockComment(1, "/*,*/");
  // Repeats the first pair to displace the default (* and *), which would otherwise still open
  // comments in C text.
  t.SetBlockComment(2, "/*,*/");
  t.StringQuote = "\"";
  t.HexPrefix = "0x";
}

void BasicSettings(TfsParser& t) {
  t.LineComment1 = "'";
  t.LineComment2 = "rem";
  t.StringQuote = "\"";
  t.HexPrefix = "0x";
  // Makes CR LF a token of its own that SkipLineEnd takes, instead of a blank.
  t.SkipLineEnds = false;
  t.ContinuationChar = "_";
}

TEST(TokenizerDefaults, ResetRestoresDefaultsButKeepsLineComment2AndCase) {
  TfsParser t;
  EXPECT_EQ(t.LineComment1, "//");
  EXPECT_EQ(t.BlockComment1(), "{,}");
  EXPECT_EQ(t.BlockComment2(), "(*,*)");
  EXPECT_EQ(t.HexPrefix, "$");
  EXPECT_EQ(t.StringQuote, "'");
  EXPECT_TRUE(t.SkipLineEnds);
  EXPECT_FALSE(t.CaseSensitive);
  EXPECT_TRUE(t.LineComment2.empty());
  EXPECT_TRUE(t.IsIdentChar('_'));
  EXPECT_TRUE(t.IsIdentChar('z'));
  EXPECT_FALSE(t.IsIdentChar('$'));

  // The values set here differ from the defaults, so what Reset restores can be told from what it
  // leaves.
  t.LineComment1 = "#";
  t.LineComment2 = "rem";
  t.CaseSensitive = true;
  t.SetIdentChars("ab");
  t.SkipLineEnds = false;
  t.AddKeyword("begin");
  t.Reset();
  EXPECT_EQ(t.LineComment1, "//");
  EXPECT_TRUE(t.SkipLineEnds);
  EXPECT_TRUE(t.IsIdentChar('q'));
  EXPECT_TRUE(t.Keywords().empty());
  EXPECT_EQ(t.LineComment2, "rem");
  EXPECT_TRUE(t.CaseSensitive);
}

TEST(TokenizerEmpty, EveryReaderFindsNothing) {
  Scan s("");
  EXPECT_EQ(s.t.ReadWord(), "");
  EXPECT_EQ(s.t.ReadIdent(), "");
  EXPECT_EQ(s.t.ReadSymbol(), "");
  EXPECT_EQ(s.t.ReadNumber(), "");
  EXPECT_EQ(s.t.ReadString(), "");
  EXPECT_FALSE(s.t.SkipLineEnd());
  EXPECT_EQ(s.t.RowColText(), "1:1");
  EXPECT_EQ(s.t.Position(), 1);
}

// A part that is not complete stays unread: "1.5e" gives "1.5" and stops at 4, on the 'e', and
// "1..10" gives "1" so that both dots remain. A hex prefix comes back as '$' whatever its
// spelling, so "0x1f" becomes "$1f". "0xg" gives nothing at all, not even the 0, and the position
// stays at 1.
TEST(TokenizerNumbers, ReadsLiteralForms) {
  struct Case {
    const char* text;
    const char* hexPrefix;
    const char* token;
    int positionAfter;
  } cases[] = {
      {"1.5e+3", "$", "1.5e+3", 7},
      {"1.5e", "$", "1.5", 4},
      {"1.x", "$", "1", 2},
      {"1..10", "$", "1", 2},
      {"  42;", "$", "42", 5},
      {"0x1f", "0x", "$1f", 5},
      {"$1F", "$", "$1F", 4},
      {"0xg", "0x", "", 1},
      {"2e5", "$", "2e5", 4},
      {"3.25E-2x", "$", "3.25E-2", 8},
      {"abc", "$", "", 1},
  };
  for (const Case& c : cases) {
    Scan s(c.text, [&](TfsParser& t) { t.HexPrefix = c.hexPrefix; });
    EXPECT_EQ(s.t.ReadNumber(), c.token) << c.text;
    EXPECT_EQ(s.t.Position(), c.positionAfter) << c.text;
  }
}

TEST(TokenizerNumbers, EmptyHexPrefixMakesEveryIntegerHexadecimal) {
  // With no prefix to wait for, the letters count as hex digits, and no '$' is put in front of the
  // token.
  Scan s("ff1 z", [](TfsParser& t) { t.HexPrefix = ""; });
  EXPECT_EQ(s.t.ReadNumber(), "ff1");
}

TEST(TokenizerComments, AreSkippedBeforeWords) {
  struct Case {
    const char* text;
    const char* word;
  } cases[] = {
      {"{ a } x", "x"},
      {"(* a *)x", "x"},
      {"// a\nx", "x"},
      {"{ a }{ b } // c\r\n  (* d *) x", "x"},
      {"{ never closed x", ""},
  };
  for (const Case& c : cases) {
    Scan s(c.text);
    EXPECT_EQ(s.t.ReadWord(), c.word) << c.text;
  }
}

// The brace at position 4 is the last character, so it is left as a symbol and does not open a
// comment.
TEST(TokenizerComments, MarkerOnLastCharacterIsNotSeen) {
  Scan s("   {");
  s.t.SkipBlanks();
  EXPECT_EQ(s.t.Position(), 4);
  EXPECT_EQ(s.t.ReadSymbol(), "{");
}

TEST(TokenizerComments, UnclosedBlockCommentRunsToEndAndIsNoted) {
  Scan s("a (* b");
  // Zero means that nothing is noted, as real positions begin at 1.
  EXPECT_EQ(s.t.UnclosedCommentAt(), 0);
  s.t.ReadWord();
  s.t.SkipBlanks();
  EXPECT_EQ(s.t.Position(), s.t.Size() + 1);
  EXPECT_EQ(s.t.UnclosedCommentAt(), 3);
  EXPECT_EQ(s.t.UnclosedStringAt(), 0);
  s.t.SetText("a (* b *) { c }");  // a new text forgets it; closed comments are not noted
  s.t.ReadWord();
  s.t.SkipBlanks();
  EXPECT_EQ(s.t.UnclosedCommentAt(), 0);
  // The text ends after half of the closing marker, and the '*' alone does not close the comment.
  Scan closeMarkerCut("/* a *", CSettings);
  closeMarkerCut.t.SkipBlanks();
  EXPECT_EQ(closeMarkerCut.t.UnclosedCommentAt(), 1);
}

TEST(TokenizerStrings, StringOpenToTheLineEndIsNotedAtItsQuote) {
  struct Case {
    const char* text;
    int at;
  } cases[] = {
      {"x \"abc\r\n\"d\"", 3},
      {"\"abc", 1},
      {"\"ab\\\"", 1},  // the escaped quote does not close it
      {"\"ab\" \"c\"", 0},
  };
  for (const Case& c : cases) {
    Scan s(c.text, CSettings);
    s.t.ReadWord();
    // Reads strings until one comes back empty, at the end of the text or at the open quote. In
    // the first case ReadWord takes the x, and the quote at position 3 is then the one noted.
    while (!s.t.ReadString().empty()) {
    }
    EXPECT_EQ(s.t.UnclosedStringAt(), c.at) << c.text;
    EXPECT_EQ(s.t.UnclosedCommentAt(), 0) << c.text;
  }
}

TEST(TokenizerComments, SharedOpeningMarkerUsesFirstPair) {
  // Both pairs open with the same marker. If the second were used, the missing "!!" would let the
  // comment swallow the b.
  Scan s("/* a */ b", [](TfsParser& t) {
    t.SetBlockComment(1, "/*,*/");
    t.SetBlockComment(2, "/*,!!");
  });
  EXPECT_EQ(s.t.ReadWord(), "b");
}

TEST(TokenizerComments, WordMarkerTakesAnyCaseUnlessCaseSensitive) {
  Scan s("REM x\r\nRem y\r\nrem z\r\nw", BasicSettings);
  for (int line = 1; line <= 3; ++line)
    EXPECT_TRUE(s.t.SkipLineEnd()) << line;  // each comment line keeps its line end
  EXPECT_EQ(s.t.ReadWord(), "w");

  Scan sensitive("REM x\r\nrem y\r\nz", [](TfsParser& t) {
    BasicSettings(t);
    t.CaseSensitive = true;
  });
  // When case counts, REM is an ordinary word, so the first line gives two words. The second line
  // is a comment and leaves just its line end.
  EXPECT_EQ(sensitive.t.ReadWord(), "REM");
  EXPECT_EQ(sensitive.t.ReadWord(), "x");
  EXPECT_TRUE(sensitive.t.SkipLineEnd());
  EXPECT_TRUE(sensitive.t.SkipLineEnd());
  EXPECT_EQ(sensitive.t.ReadWord(), "z");

  // A marker that is not a word compares exactly.
  Scan symbols("rem! x", [](TfsParser& t) { t.LineComment1 = "REM!"; });
  EXPECT_EQ(symbols.t.ReadWord(), "rem");
}

TEST(TokenizerComments, WordMarkerNeedsAWordBoundary) {
  // "remainder" begins with the marker but goes on with ident characters, so it stays a word;
  // "rem" before the blank does open a comment.
  Scan s("remainder rem note\r\nx", BasicSettings);
  EXPECT_EQ(s.t.ReadWord(), "remainder");
  EXPECT_TRUE(s.t.SkipLineEnd());
  EXPECT_EQ(s.t.ReadWord(), "x");
}

TEST(TokenizerComments, LineCommentLeavesTheLineEnd) {
  struct Case {
    const char* text;
    bool lineEnd;
  } cases[] = {
      {"a ' note\r\nb", true},
      {"a ' note\nb", false},  // a bare LF is always a blank
      {"a ' note", false},
  };
  for (const Case& c : cases) {
    Scan s(c.text, BasicSettings);
    EXPECT_EQ(s.t.ReadWord(), "a");
    EXPECT_EQ(s.t.SkipLineEnd(), c.lineEnd) << c.text;
  }
  // Under the default settings the line end left by the comment is a blank, so the next word
  // follows directly.
  Scan pascal("a // note\r\nb");
  EXPECT_EQ(pascal.t.ReadWord(), "a");
  EXPECT_EQ(pascal.t.ReadWord(), "b");
}

TEST(TokenizerLineEnds, SignificantWhenSkipLineEndsIsOff) {
  Scan s("a\r\nb", [](TfsParser& t) { t.SkipLineEnds = false; });
  EXPECT_EQ(s.t.ReadWord(), "a");
  EXPECT_TRUE(s.t.SkipLineEnd());
  // CR and LF are taken together, at positions 2 and 3, which leaves the b at 4.
  EXPECT_EQ(s.t.Position(), 4);
  EXPECT_EQ(s.t.ReadWord(), "b");
  EXPECT_FALSE(s.t.SkipLineEnd());
}

TEST(TokenizerLineEnds, BlanksWhenSkipLineEndsIsOn) {
  Scan s("a\r\n\r\nb");
  EXPECT_EQ(s.t.ReadWord(), "a");
  EXPECT_FALSE(s.t.SkipLineEnd());
  EXPECT_EQ(s.t.ReadWord(), "b");
}

TEST(TokenizerLineEnds, ContinuationJoinsLines) {
  // '_' is also an ident character by default, yet here it must be passed over with the line end
  // and not read as a word.
  Scan s("a _\r\nb", BasicSettings);
  EXPECT_EQ(s.t.ReadWord(), "a");
  EXPECT_EQ(s.t.ReadWord(), "b");
  EXPECT_FALSE(s.t.SkipLineEnd());
}

TEST(TokenizerLineEnds, LongContinuationRunsDoNotRecurse) {
  std::string text = "a";
  // Puts 200000 marks before a single line end. One nested call for each mark could exhaust the
  // stack.
  for (int i = 0; i < 200000; ++i) text += " _";
  text += "\r\nb";
  Scan s(text, BasicSettings);
  EXPECT_EQ(s.t.ReadWord(), "a");
  EXPECT_EQ(s.t.ReadWord(), "b");
}

TEST(TokenizerWords, IdentifiersAndKeywords) {
  Scan s("begin Foo_1 2x", [](TfsParser& t) { t.AddKeyword("begin"); });
  EXPECT_EQ(s.t.ReadIdent(), "");
  EXPECT_EQ(s.t.Position(), 1);  // a keyword is not consumed by ReadIdent
  EXPECT_EQ(s.t.ReadWord(), "begin");
  EXPECT_EQ(s.t.ReadIdent(), "Foo_1");
  EXPECT_EQ(s.t.ReadWord(), "");  // a digit cannot start a word
  EXPECT_EQ(s.t.ReadNumber(), "2");
  EXPECT_EQ(s.t.ReadIdent(), "x");
}

TEST(TokenizerWords, IdentCharsReplaceTheDefaultSet) {
  // The given set replaces the default one, so '$' joins the first word while d can no longer form
  // one.
  Scan s("ab$c d", [](TfsParser& t) { t.SetIdentChars("abc$"); });
  EXPECT_EQ(s.t.ReadWord(), "ab$c");
  EXPECT_EQ(s.t.ReadWord(), "");
}

TEST(TokenizerWords, KeywordCaseFollowsCaseSensitive) {
  TfsParser t;
  t.AddKeyword("begin");
  t.AddKeyword("End");
  EXPECT_TRUE(t.IsKeyword("BEGIN"));
  EXPECT_TRUE(t.IsKeyword("end"));
  // The switch comes after the words were added and must still take effect; "End" is then found
  // just in the spelling it was added with.
  t.CaseSensitive = true;
  EXPECT_FALSE(t.IsKeyword("BEGIN"));
  EXPECT_TRUE(t.IsKeyword("begin"));
  EXPECT_TRUE(t.IsKeyword("End"));
  EXPECT_FALSE(t.IsKeyword("end"));
}

// The keyword lookup follows every change of the list made after a lookup.
TEST(TokenizerWords, KeywordsChangedAfterALookupAreSeen) {
  TfsParser t;
  EXPECT_FALSE(t.IsKeyword("begin"));
  t.AddKeyword("begin");
  EXPECT_TRUE(t.IsKeyword("Begin"));
  // Replaces the whole list, so "begin" is gone afterwards.
  t.SetSortedKeywords(std::vector<std::string>{"do", "while"});
  EXPECT_FALSE(t.IsKeyword("begin"));
  EXPECT_TRUE(t.IsKeyword("WHILE"));
  TfsParser other;
  other.AddKeyword("Do");
  other.AddKeyword("do");
  other.CaseSensitive = true;
  // Carries over the case setting along with the keywords. "Do" and "do" are then two separate
  // entries, and "DO" matches neither.
  t.CopySettingsFrom(other);
  EXPECT_FALSE(t.IsKeyword("while"));
  EXPECT_TRUE(t.IsKeyword("Do"));
  EXPECT_TRUE(t.IsKeyword("do"));
  EXPECT_FALSE(t.IsKeyword("DO"));
  t.ClearKeywords();
  EXPECT_FALSE(t.IsKeyword("do"));
  t.AddKeyword("end");
  t.Reset();
  EXPECT_FALSE(t.IsKeyword("end"));
}

TEST(TokenizerSymbols, ReadsOnePunctuationCharacterWithoutSkipping) {
  Scan s(":= x");
  EXPECT_EQ(s.t.ReadSymbol(), ":");
  EXPECT_EQ(s.t.ReadSymbol(), "=");
  EXPECT_EQ(s.t.ReadSymbol(), "");  // the blank is not skipped
  s.t.SkipBlanks();
  EXPECT_EQ(s.t.ReadSymbol(), "");  // a letter is no symbol
}

TEST(TokenizerSymbols, SymbolClassIsAsciiPunctuation) {
  // Goes through the byte values except 0, one text per value. '_' (95) counts as a symbol here
  // although it is an ident character, and values from 128 up give no symbol.
  for (int c = 1; c < 256; ++c) {
    const std::string text(1, static_cast<char>(c));
    Scan s(text);
    const bool symbol = (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
                        (c >= 123 && c <= 126);
    EXPECT_EQ(s.t.ReadSymbol().size(), symbol ? 1u : 0u) << c;
  }
}

// The token holds the decoded text between single quotes, and a quote inside is not doubled again:
// 'ab''c' gives 'ab'c'. Character codes join the touching parts, in decimal or after "#$" in hex,
// so #65#$42 gives 'AB'. A string cut off by a line end or the end of the text gives nothing, and
// the position stays at 1.
TEST(TokenizerStrings, PascalStyle) {
  struct Case {
    const char* text;
    const char* token;
    int positionAfter;
  } cases[] = {
      {"'ab''c'", "'ab'c'", 8},
      {"'it''s'#13#10'ok'", "'it's\r\nok'", 18},
      {"#65#$42", "'AB'", 8},
      {"'a' 'b'", "'a'", 4},  // parts must touch
      {"''", "''", 3},
      {"'ab\r\n'", "", 1},
      {"'ab", "", 1},
      {"#x", "", 1},
      {"'tab\there'", "'tab\there'", 11},
  };
  for (const Case& c : cases) {
    Scan s(c.text);
    EXPECT_EQ(s.t.ReadString(), c.token) << c.text;
    EXPECT_EQ(s.t.Position(), c.positionAfter) << c.text;
  }
}

// Tokens come back in single quotes although the source uses double ones. A doubled quote joins
// two parts here and adds no quote, unlike in the Pascal style. A hex code is cut to one byte:
// "\x141" is 321, and 321 - 256 = 65 gives 'A'. Without hex digits, as in "\xZ", the character
// after the x is kept.
TEST(TokenizerStrings, CStyle) {
  struct Case {
    const char* text;
    const char* token;
  } cases[] = {
      {R"("a\nb")", "'a\nb'"},
      {R"("\x41")", "'A'"},
      {R"("\x141")", "'A'"},
      {R"("\xZ")", "'Z'"},
      {R"("a\"b")", "'a\"b'"},
      {R"("a\\b")", "'a\\b'"},
      {R"("\R\N")", "'\r\n'"},
      {R"("a""b")", "'ab'"},  // two touching parts
      {R"("it's")", "'it's'"},
      {"\"ab", ""},
      {R"("ab\)", ""},
  };
  for (const Case& c : cases) {
    Scan s(c.text, CSettings);
    EXPECT_EQ(s.t.ReadString(), c.token) << c.text;
  }
}

// Both codes are too large for 32 bits. They raise an error, whereas a smaller code above 255,
// such as the \x141 of the C-style cases, is reduced to a byte.
TEST(TokenizerStrings, OversizedCodesRaiseConversionErrors) {
  Scan s("#99999999999");
  EXPECT_THROW(s.t.ReadString(), EConvertError);
  Scan c(R"("\x123456789")", CSettings);
  EXPECT_THROW(c.t.ReadString(), EConvertError);
}

// Reads up to the first '>' that has no '<' of its own and does not stand in quotes. "a<b>c> d"
// therefore gives "a<b>c", and the '>' in x['>'] is passed over. A text without such a bracket is
// taken whole.
TEST(TokenizerBracketText, StopsAtTheBalancingBracket) {
  struct Case {
    const char* text;
    const char* token;
  } cases[] = {
      {R"(a["x>"]>rest)", R"(a["x>"])"},
      {"Customer.Name> + 1", "Customer.Name"},
      {"a<b>c> d", "a<b>c"},
      {"x['>']]", "x['>']"},
      {"no end", "no end"},
      {"it's \"q>\" '>", "it's \"q>\" '"},
  };
  for (const Case& c : cases) {
    Scan s(c.text);
    const std::string token(s.t.ReadBracketText());
    EXPECT_EQ(token, c.token) << c.text;
    // The closing '>' is left unread: the position is one past the token, with nothing more
    // consumed.
    EXPECT_EQ(s.t.Position(), static_cast<int>(token.size()) + 1) << c.text;
  }
}

// A row ends after its LF, so position 4, the LF itself, is still "1:4" and position 5 begins row
// 2. Position 10 lies one past the nine characters and still has a place, "3:3".
TEST(TokenizerPositions, RowColumnAndOffsets) {
  Scan s("ab\r\ncd\nef");
  struct Case {
    int position;
    const char* rowCol;
  } cases[] = {{1, "1:1"}, {3, "1:3"}, {4, "1:4"}, {5, "2:1"}, {7, "2:3"}, {8, "3:1"}, {10, "3:3"}};
  for (const Case& c : cases) {
    s.t.SetPosition(c.position);
    EXPECT_EQ(s.t.RowColText(), c.rowCol) << c.position;
  }
  // Backwards after forwards: the row cache must not stick.
  s.t.SetPosition(2);
  EXPECT_EQ(s.t.RowColText(), "1:2");
  // Takes the column first and the row second, the reverse of the text form: column 1 of row 2 is
  // the c at 5. Rows 0 and 4 do not exist here and give -1.
  EXPECT_EQ(s.t.OffsetOfRowCol(1, 2), 5);
  EXPECT_EQ(s.t.OffsetOfRowCol(2, 3), 9);
  EXPECT_EQ(s.t.OffsetOfRowCol(1, 0), -1);
  EXPECT_EQ(s.t.OffsetOfRowCol(1, 4), -1);
}

TEST(TokenizerPositions, CarriageReturnsAloneMakeOneLine) {
  // A CR without LF does not start a row, so the c at position 5 is in column 5 of row 1.
  Scan s("a\rb\rc");
  s.t.SetPosition(5);
  EXPECT_EQ(s.t.RowColText(), "1:5");
}

TEST(TokenizerPositions, ReadingPastTheEndStaysInRange) {
  // Each text breaks off or stands alone where a reader may look for more. What the readers return
  // does not matter here; the position must not pass Size() + 1 after they have all run.
  for (const char* text : {"'", "#", "\"\\", "0x", "1.", "1e+", "{", "(*", "_", "\\x"}) {
    Scan s(text, BasicSettings);
    s.t.ReadString();
    s.t.ReadNumber();
    s.t.ReadWord();
    s.t.ReadSymbol();
    s.t.SkipLineEnd();
    s.t.ReadBracketText();
    EXPECT_LE(s.t.Position(), s.t.Size() + 1) << text;
  }
}

}  // namespace
}  // namespace qor
