// Checks of the golden parse fixtures themselves: each case has one
// expectation, the expected IL is a readable IL document of the language, and
// every expected position and message can come from that source and grammar.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/frontend/grammar_texts.h"
#include "tests/engine/frontend/golden_cases.h"
#include "tests/engine/frontend/strict_xml.h"

namespace qor {
namespace {

using test::Element;
using test::GoldenCase;

const std::vector<GoldenCase>& Cases() {
  static const std::vector<GoldenCase> kCases =
      test::LoadGoldenCases(std::string(QOR_TEST_DATA) + "/golden");
  return kCases;
}

std::string Stem(const GoldenCase& c) {
  return c.name.substr(0, c.name.find('/'));
}

// The grammar file stem of the language the text is parsed in: its folder's,
// unless its first line is a language directive.
std::string ParsedStem(const GoldenCase& c) {
  const std::string directive = "#language ";
  if (c.source.rfind(directive, 0) != 0) return Stem(c);
  const std::string name =
      c.source.substr(directive.size(), c.source.find('\r') - directive.size());
  for (const char* stem : {"pascalscript", "cppscript", "jscript", "basicscript"}) {
    if (test::GoldenLanguageName(stem) == name) return stem;
  }
  return "";
}

std::unique_ptr<Element> ReadStrict(std::string_view text, std::string* problem) {
  test::StrictReader reader(text);
  std::unique_ptr<Element> root = reader.Read();
  if (root == nullptr) *problem = reader.problem();
  return root;
}

// The grammar of a fixture folder, read from the embedded texts.
std::unique_ptr<Element> GrammarOf(const std::string& stem) {
  for (int i = 0; i < kEmbeddedGrammarCount; ++i) {
    if (kEmbeddedGrammars[i].file != stem) continue;
    std::string problem;
    return ReadStrict(kEmbeddedGrammars[i].text, &problem);
  }
  return nullptr;
}

const Element* ChildNamed(const Element& e, std::string_view name) {
  for (const auto& child : e.children) {
    if (child->name == name) return child.get();
  }
  return nullptr;
}

// The source's lines without their CR LF.
std::vector<std::string> SourceLines(const std::string& source) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find("\r\n", start);
    lines.push_back(source.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A row:column text naming a place the tokenizer can reach in the source:
// on a character, on a line end, or at the end of the text.
bool PositionInSource(const std::string& pos, const std::vector<std::string>& lines) {
  const size_t colon = pos.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == pos.size()) return false;
  if (pos.find_first_not_of("0123456789:") != std::string::npos) return false;
  const size_t row = std::stoul(pos.substr(0, colon));
  const size_t col = std::stoul(pos.substr(colon + 1));
  if (row == lines.size() + 1) return col == 1;  // just after the last line end
  if (row < 1 || row > lines.size()) return false;
  return col >= 1 && col <= lines[row - 1].size() + 2;  // the CR LF counts
}

TEST(GoldenCases, EveryLanguageHasCasesAndEachCaseOneExpectation) {
  std::set<std::string> stems;
  for (const GoldenCase& c : Cases()) {
    stems.insert(Stem(c));
    EXPECT_FALSE(c.language.empty()) << c.name << ": needs exactly one of .il and .err";
  }
  EXPECT_EQ(stems, (std::set<std::string>{"basicscript", "cppscript", "jscript", "pascalscript"}));
}

TEST(GoldenCases, ExpectedILIsAnILDocumentOfTheLanguage) {
  for (const GoldenCase& c : Cases()) {
    if (!c.parses) continue;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expectedIL.rfind("<?xml version=\"1.0\"?><program>", 0), 0u);
    std::string problem;
    std::unique_ptr<Element> program = ReadStrict(c.expectedIL, &problem);
    ASSERT_NE(program, nullptr) << problem;
    ASSERT_EQ(program->name, "program");
    EXPECT_TRUE(program->attrText.empty());
    ASSERT_FALSE(program->children.empty());

    // The last child is the copy of the grammar's types section.
    std::unique_ptr<Element> grammar = GrammarOf(ParsedStem(c));
    ASSERT_NE(grammar, nullptr);
    const Element* types = ChildNamed(*grammar, "types");
    ASSERT_NE(types, nullptr);
    const Element& copy = *program->children.back();
    EXPECT_EQ(copy.name, "types");
    ASSERT_EQ(copy.children.size(), types->children.size());
    for (size_t i = 0; i < copy.children.size(); ++i) {
      EXPECT_EQ(copy.children[i]->name, types->children[i]->name);
      EXPECT_EQ(copy.children[i]->attrText, types->children[i]->attrText);
    }

    // Everything before it is IL vocabulary with positions in the source.
    const std::vector<std::string> lines = SourceLines(c.source);
    std::vector<const Element*> pending;
    for (size_t i = 0; i + 1 < program->children.size(); ++i)
      pending.push_back(program->children[i].get());
    while (!pending.empty()) {
      const Element& e = *pending.back();
      pending.pop_back();
      if (e.name == "uses") {  // a unit block: positions are the unit's
        EXPECT_FALSE(test::Attribute(e, "unit").empty());
        continue;
      }
      const bool node = test::ILNodeNames().count(e.name) > 0;
      const bool value = test::ILValueNames().count(e.name) > 0 && e.children.empty();
      EXPECT_TRUE(node || value) << "<" << e.name << " " << e.attrText << ">";
      const std::string pos = test::Attribute(e, "pos");
      EXPECT_TRUE(PositionInSource(pos, lines)) << e.name << " pos=" << pos;
      if (e.name == "expr" && test::HasAttribute(e, "pos1")) {
        EXPECT_TRUE(PositionInSource(test::Attribute(e, "pos1"), lines)) << e.attrText;
      }
      if (node) {
        EXPECT_EQ(e.attrText.find("text="), std::string::npos) << e.name;
      } else {
        EXPECT_EQ(e.attrText.rfind("text=\"", 0), 0u) << e.name << ": " << e.attrText;
      }
      for (const auto& child : e.children) pending.push_back(child.get());
    }
  }
}

TEST(GoldenCases, ExpectedErrorsAreMessagesOfTheGrammar) {
  for (const GoldenCase& c : Cases()) {
    if (c.parses || c.language.empty()) continue;
    SCOPED_TRACE(c.name);
    if (c.expectedError.empty()) continue;  // a failure without a message
    const size_t split = c.expectedError.find(": ");
    ASSERT_NE(split, std::string::npos) << c.expectedError;
    EXPECT_TRUE(PositionInSource(c.expectedError.substr(0, split), SourceLines(c.source)))
        << c.expectedError;
    const std::string message = c.expectedError.substr(split + 2);
    std::unique_ptr<Element> grammar = GrammarOf(ParsedStem(c));
    ASSERT_NE(grammar, nullptr);
    // The parser's own messages for unclosed text, and the grammar's.
    std::set<std::string> messages = {"Unterminated string", "Unterminated comment"};
    const Element* parser = ChildNamed(*grammar, "parser");
    ASSERT_NE(parser, nullptr);
    if (const Element* errors = ChildNamed(*parser, "errors")) {
      for (const auto& error : errors->children) messages.insert(test::Attribute(*error, "text"));
    }
    EXPECT_TRUE(messages.count(message)) << message;
  }
}

TEST(GoldenCases, SessionTextEndsEveryLineWithCrLf) {
  const struct {
    const char* file;
    const char* text;
  } kCases[] = {
      {"", ""},
      {"a", "a\r\n"},
      {"a\n", "a\r\n"},
      {"a\r\nb", "a\r\nb\r\n"},
      {"a\rb\n\n", "a\r\nb\r\n\r\n"},
  };
  for (const auto& c : kCases) EXPECT_EQ(test::SessionText(c.file), c.text) << c.file;
}

TEST(GoldenCases, CompactXMLRemovesOnlyLayout) {
  EXPECT_EQ(
      test::CompactXML(
          "<?xml version=\"1.0\"?>\n<program>\n  <op text=\"a b\" pos=\"1:2\"/>\r\n</program>\n"),
      "<?xml version=\"1.0\"?><program><op text=\"a b\" pos=\"1:2\"/></program>");
}

// What QOR_UPDATE_GOLDEN writes for an unchanged case is the stored file itself.
TEST(GoldenCases, StoredILIsInTheLayoutTheRewriteWrites) {
  for (const GoldenCase& c : Cases()) {
    if (!c.parses) continue;
    std::filesystem::path il = c.sourceFile;
    il.replace_extension(".il");
    const std::string stored = test::ReadWholeFile(il);
    EXPECT_EQ(test::IndentXML(test::CompactXML(stored)), stored) << c.name;
  }
  EXPECT_EQ(test::IndentXML("<?xml version=\"1.0\"?><program><a><b x=\"1\"/></a></program>"),
            "<?xml version=\"1.0\"?>\n<program>\n  <a>\n    <b x=\"1\"/>\n  </a>\n</program>\n");
}

}  // namespace
}  // namespace qor
