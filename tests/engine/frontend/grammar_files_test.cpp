// Structural checks of the built-in language grammars, made without the parser:
// the texts must be readable XML, every rule reference and error name must
// resolve, and the parser sections must hold the settings and lists the
// languages define.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frontend/grammar_texts.h"
#include "engine/frontend/xml_document.h"
#include "tests/engine/frontend/golden_cases.h"
#include "tests/engine/frontend/strict_xml.h"

namespace qor {
namespace {

using test::Attribute;
using test::Element;
using test::HasAttribute;
using test::SplitAttributes;
using test::StrictReader;
using test::Upper;

// ---------------------------------------------------------------------------
// What each language defines.

struct Setting {
  // The element name to expect: a setting under the parser section, or a script type under the
  // types section.
  const char* key;
  const char* value;
};

// The expected content of one grammar, kept by hand apart from the XML. An intended change to a
// grammar's settings, keywords, errors or types has to be made here as well.
struct LanguageFacts {
  // The file stem. It selects the embedded text, forms the path of the .xml file and ends the test
  // names, so it must be unique and hold only letters, digits and underscores.
  const char* file;
  const char* name;
  std::vector<Setting> settings;  // in order
  const char* keywords;           // comma-separated, in order
  const char* errors;             // comma-separated numbers
  // Compared in both directions by ErrorNamesResolve: a listed error that a rule starts to use
  // fails just like an unlisted one that no rule uses.
  const char* unusedErrors;       // defined but named by no rule
  std::vector<Setting> types;     // type name and engine type, in order
};

// The table is built on the first call and shared afterwards. A further language needs a row here
// and its stem in the set at the end of the file.
const std::vector<LanguageFacts>& Languages() {
  static const std::vector<LanguageFacts> kLanguages = {
      {"pascalscript",
       "PascalScript",
       {{"commentline1", "//"},
        {"commentblock1", "{,}"},
        {"commentblock2", "(*,*)"},
        {"stringquotes", "'"},
        {"hexsequence", "$"}},
       "and,array,begin,break,case,const,continue,div,do,downto,else,end,except,exit,finally,for,"
       "function,goto,if,in,is,label,mod,not,of,or,procedure,program,repeat,shl,shr,then,to,try,"
       "until,uses,var,while,with,xor",
       "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20",
       "3,18,19",
       {}},
      {"cppscript",
       "C++Script",
       {{"commentline1", "//"},
        {"commentblock1", "/*,*/"},
        {"commentblock2", "/*,*/"},
        {"stringquotes", "\""},
        {"hexsequence", "0x"},
        {"casesensitive", "1"}},
       "break,case,continue,define,default,delete,do,else,except,finally,for,in,is,if,new,return,"
       "switch,try,while",
       "1,2,3,4,5,6,7,8,9,10,11,12,13,14,17,18,19,20",
       "3,6,9,18,19",
       {{"int", "integer"}, {"long", "integer"}, {"void", "integer"}, {"bool", "boolean"},
        {"float", "extended"}}},
      {"jscript",
       "JScript",
       {{"commentline1", "//"},
        {"commentblock1", "/*,*/"},
        {"commentblock2", "/*,*/"},
        {"stringquotes", "\""},
        {"hexsequence", "0x"},
        {"declarevars", "0"}},
       "break,case,continue,default,delete,do,else,except,finally,for,function,import,in,is,if,new,"
       "return,switch,try,var,while,with",
       "1,2,3,4,5,6,7,8,9,10,11,12,14,17,18,19,20",
       "6,9,18,19",
       {}},
      {"basicscript",
       "BasicScript",
       {{"commentline1", "'"},
        {"commentline2", "rem"},
        {"commentblock1", "/\\,/\\"},
        {"commentblock2", "/\\,/\\"},
        {"stringquotes", "\""},
        {"hexsequence", "0x"},
        {"declarevars", "0"},
        {"skipeol", "0"},
        {"skipchar", "_"}},
       "addressof,and,as,byref,byval,case,catch,delete,dim,do,else,elseif,end,endif,exit,finally,"
       "for,function,if,imports,is,loop,mod,new,next,not,or,rem,return,select,set,step,sub,then,to,"
       "try,wend,while,with,xor",
       "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29",
       "5,6,12,18,19",
       {{"decimal", "extended"}}},
  };
  return kLanguages;
}

// GoogleTest finds this overload by argument-dependent lookup and prints the language name for a
// parameter; without it the struct would be shown as raw bytes.
void PrintTo(const LanguageFacts& facts, std::ostream* out) { *out << facts.name; }

// An empty text gives no items, which suits a list with nothing in it. "3,18,19" gives three
// items, and blanks around a comma would stay part of the item.
std::vector<std::string> SplitCommas(std::string_view text) {
  std::vector<std::string> items;
  std::string item;
  std::istringstream in{std::string(text)};
  while (std::getline(in, item, ',')) items.push_back(item);
  return items;
}

// Elements that read one token. Together with the structure kinds and eol these names are
// reserved: any other element in a rule body is taken as a reference to the rule of that name.
const std::set<std::string> kTokenKinds = {"char", "keyword", "ident", "number", "string", "frstring"};
// Elements that group others. They must have children, while tokens, eol and rule references must
// have none.
const std::set<std::string> kStructureKinds = {"sequence", "switch", "optionalswitch",
                                               "optional", "loop",   "optionalloop"};
const std::set<std::string> kEngineTypes = {"integer", "boolean", "extended", "string", "variant"};

// Accepts ASCII punctuation only. The gaps between the ranges leave out digits (48 to 57) and
// letters, so '0' fails while '_' (95) passes.
bool IsSymbol(unsigned char c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
         (c >= 123 && c <= 126);
}

// A word is a non-empty run of letters, digits and underscores that does not start with a digit:
// "END_IF" passes, "2D" does not. The casts keep negative char values away from the character
// functions, where they would be undefined.
bool IsWord(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// Gives an empty view for an unknown stem, which SetUp reports as a grammar that is not embedded.
std::string_view EmbeddedText(std::string_view file) {
  for (int i = 0; i < kEmbeddedGrammarCount; ++i) {
    if (kEmbeddedGrammars[i].file == file) return kEmbeddedGrammars[i].text;
  }
  return {};
}

// One loaded grammar with its sections and rule table.
class GrammarFile : public ::testing::TestWithParam<LanguageFacts> {
 protected:
  // Runs before each test and parses the grammar afresh. A failed ASSERT here keeps the test body
  // from running, so the tests may use root_, parser_, keywords_ and errors_ without checking
  // them. The types section is not required here; TypesSection checks for it.
  void SetUp() override {
    text_ = EmbeddedText(GetParam().file);
    ASSERT_FALSE(text_.empty()) << GetParam().file << " is not embedded";
    StrictReader reader(text_);
    root_ = reader.Read();
    ASSERT_NE(root_, nullptr) << GetParam().file << ": " << reader.problem();
    // Every child of the root other than parser and types counts as a rule, the empty rule
    // included. On a repeated name emplace keeps the first rule; DocumentShape is the test that
    // reports the repetition.
    for (const auto& child : root_->children) {
      if (child->name == "parser") parser_ = child.get();
      else if (child->name == "types") types_ = child.get();
      else rules_.emplace(child->name, child.get());
    }
    ASSERT_NE(parser_, nullptr);
    for (const auto& child : parser_->children) {
      if (child->name == "keywords") keywords_ = child.get();
      if (child->name == "errors") errors_ = child.get();
    }
    ASSERT_NE(keywords_, nullptr);
    ASSERT_NE(errors_, nullptr);
  }

  // Calls visit(element, owning rule) for every element of every rule body.
  template <typename Visit>
  void ForEachBodyElement(Visit visit) const {
    // Only the descendants of a rule are visited, not the rule element itself, so tests that care
    // about a rule's own attributes read them from rules_ separately.
    for (const auto& [name, rule] : rules_) Walk(*rule, name, visit);
  }

  // Visits depth first, a parent before its children, and passes on the name of the enclosing rule
  // for messages. The visitor goes by reference, so one object with its state serves the whole
  // walk.
  template <typename Visit>
  static void Walk(const Element& e, const std::string& rule, Visit& visit) {
    for (const auto& child : e.children) {
      visit(*child, rule);
      Walk(*child, rule, visit);
    }
  }

  std::string_view text_;
  std::unique_ptr<Element> root_;
  // These pointers and those in rules_ point into the tree that root_ owns and are valid only as
  // long as it is.
  const Element* parser_ = nullptr;
  const Element* types_ = nullptr;
  const Element* keywords_ = nullptr;
  const Element* errors_ = nullptr;
  std::map<std::string, const Element*> rules_;
};

TEST_P(GrammarFile, EmbeddedTextIsTheGrammarFile) {
  const std::string path = std::string(QOR_TEST_DATA) + "/../../../engine/frontend/grammars/" +
                           GetParam().file + ".xml";
  // Binary mode keeps line ends as stored, so the comparison is byte for byte. Editing the XML
  // file without renewing the embedded text fails here.
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::ostringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), text_);
}

// The engine's reader must see the same tree, with the same attribute values.
TEST_P(GrammarFile, EngineReaderReadsTheSameTree) {
  TfsXMLDocument document;
  document.LoadFromText(text_);
  // Both trees are walked in step with an explicit stack of paired nodes, starting from the two
  // roots.
  std::vector<std::pair<const TfsXMLItem*, const Element*>> pending = {{document.Root(), root_.get()}};
  while (!pending.empty()) {
    // The pair is copied out before pop_back, which would leave a reference dangling.
    auto [item, element] = pending.back();
    pending.pop_back();
    ASSERT_EQ(item->Name(), element->name);
    // This compares the attribute text as written, with character references still encoded; the
    // loop below compares the decoded values.
    ASSERT_EQ(item->AttrText(), element->attrText) << element->name;
    std::vector<std::string> names;
    std::string why;
    ASSERT_TRUE(SplitAttributes(element->attrText, &names, &why));
    for (const std::string& attr : names) {
      EXPECT_EQ(item->Attribute(attr), Attribute(*element, attr)) << element->name << " " << attr;
    }
    // Equal counts are required before the children are paired by index, or the loop could run
    // past the end of the strict reader's list.
    ASSERT_EQ(item->ChildCount(), static_cast<int>(element->children.size())) << element->name;
    for (int i = 0; i < item->ChildCount(); ++i) {
      pending.emplace_back(item->Child(i), element->children[static_cast<size_t>(i)].get());
    }
  }
}

TEST_P(GrammarFile, DocumentShape) {
  EXPECT_EQ(root_->name, "language");
  EXPECT_EQ(Attribute(*root_, "text"), GetParam().name);
  // parser, types, empty, program, then the other rules; every name once.
  ASSERT_GE(root_->children.size(), 4u);
  EXPECT_EQ(root_->children[0]->name, "parser");
  EXPECT_EQ(root_->children[1]->name, "types");
  EXPECT_EQ(root_->children[2]->name, "empty");
  EXPECT_TRUE(root_->children[2]->children.empty()) << "the empty rule has a body";
  EXPECT_EQ(root_->children[3]->name, "program");
  std::set<std::string> seen;
  for (const auto& child : root_->children) {
    // Names are compared in upper case, so two rules that differ only in case, such as "expr" and
    // "Expr", count as one defined twice, although rules_ would hold both.
    EXPECT_TRUE(seen.insert(Upper(child->name)).second) << "defined twice: " << child->name;
  }
}

TEST_P(GrammarFile, ParserSettingsInOrder) {
  const auto& expected = GetParam().settings;
  std::vector<const Element*> settings;
  for (const auto& child : parser_->children) {
    // The keywords and errors lists may stand anywhere among the settings. Any other child counts
    // as a setting, so an unexpected one makes the count below fail.
    if (child->name != "keywords" && child->name != "errors") settings.push_back(child.get());
  }
  ASSERT_EQ(settings.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(settings[i]->name, expected[i].key);
    EXPECT_EQ(Attribute(*settings[i], "text"), expected[i].value) << expected[i].key;
    EXPECT_TRUE(settings[i]->children.empty());
  }
}

TEST_P(GrammarFile, KeywordsInOrder) {
  const std::vector<std::string> expected = SplitCommas(GetParam().keywords);
  ASSERT_EQ(keywords_->children.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Element& keyword = *keywords_->children[i];
    // The element name is itself the keyword, which is why attributes and children are ruled out
    // below.
    EXPECT_EQ(keyword.name, expected[i]);
    EXPECT_TRUE(keyword.attrText.empty() && keyword.children.empty()) << keyword.name;
  }
}

TEST_P(GrammarFile, ErrorMessagesAreDefinedOnce) {
  const std::vector<std::string> numbers = SplitCommas(GetParam().errors);
  ASSERT_EQ(errors_->children.size(), numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) {
    const Element& error = *errors_->children[i];
    // The number completes the element name, "7" giving "err7". Gaps in the numbering are allowed
    // as long as the table has the same ones.
    EXPECT_EQ(error.name, "err" + numbers[i]);
    EXPECT_FALSE(Attribute(error, "text").empty()) << error.name;
  }
  // The one message with a character that must be encoded in the text.
  bool foundErr20 = false;
  // The search goes by name because the index differs between languages: with the gaps in the
  // numbering, err20 is at index 19 in pascalscript, 17 in cppscript and 16 in jscript.
  for (const auto& error : errors_->children) {
    if (error->name != "err20") continue;
    foundErr20 = true;
    EXPECT_EQ(error->attrText, "text=\"'&#62;' expected\"");
    EXPECT_EQ(Attribute(*error, "text"), "'>' expected");
  }
  EXPECT_TRUE(foundErr20);
}

// The section must be present even when a language defines no types of its own, as with
// pascalscript and jscript, whose expected list is empty.
TEST_P(GrammarFile, TypesSection) {
  ASSERT_NE(types_, nullptr);
  const auto& expected = GetParam().types;
  ASSERT_EQ(types_->children.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Element& type = *types_->children[i];
    EXPECT_EQ(type.name, expected[i].key);
    // Comparing the whole attribute text also rules out further attributes: int must read exactly
    // type="integer".
    EXPECT_EQ(type.attrText, std::string("type=\"") + expected[i].value + "\"");
    // This checks the table above rather than the grammar: a mapping may only lead to a known
    // engine type.
    EXPECT_TRUE(kEngineTypes.count(expected[i].value)) << expected[i].value;
  }
}

TEST_P(GrammarFile, RuleReferencesResolve) {
  ForEachBodyElement([&](const Element& e, const std::string& rule) {
    const std::string& kind = e.name;
    if (kTokenKinds.count(kind) || kStructureKinds.count(kind) || kind == "eol") return;
    EXPECT_TRUE(rules_.count(kind)) << rule << " refers to undefined rule " << kind;
  });
  for (const auto& [name, rule] : rules_) {
    // Element names are sorted into built-in kinds before rules are looked up, so a rule with such
    // a name could not be told from the kind.
    EXPECT_FALSE(kTokenKinds.count(name) || kStructureKinds.count(name) || name == "eol")
        << "rule named like a built-in kind: " << name;
    // Rule names consist of lower-case letters only; a digit or an underscore fails too.
    for (char c : name) EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << name;
  }
}

TEST_P(GrammarFile, EveryRuleIsReachableFromProgram) {
  std::set<std::string> reached = {"program"};
  std::vector<std::string> pending = {"program"};
  while (!pending.empty()) {
    const std::string name = pending.back();
    pending.pop_back();
    auto found = rules_.find(name);
    if (found == rules_.end()) continue;
    auto visit = [&](const Element& e, const std::string&) {
      // A rule is queued only when insert reports it as new, so rules that refer to each other or
      // to themselves do not loop forever.
      if (rules_.count(e.name) && reached.insert(e.name).second) pending.push_back(e.name);
    };
    Walk(*found->second, name, visit);
  }
  for (const auto& [name, rule] : rules_) {
    // The empty rule must exist, as DocumentShape checks, but no rule has to refer to it.
    if (name != "empty") {
      EXPECT_TRUE(reached.count(name)) << "unreachable rule " << name;
    }
  }
}

TEST_P(GrammarFile, ErrorNamesResolve) {
  std::set<std::string> defined, used;
  for (const auto& error : errors_->children) defined.insert(error->name);
  // The start rule may carry an err on its own element, which the body walk does not visit, so it
  // is counted here. Otherwise an error named only there would look unused.
  if (auto program = rules_.find("program");
      program != rules_.end() && HasAttribute(*program->second, "err")) {
    used.insert(Attribute(*program->second, "err"));
    EXPECT_TRUE(defined.count(Attribute(*program->second, "err")));
  }
  ForEachBodyElement([&](const Element& e, const std::string& rule) {
    if (!HasAttribute(e, "err")) return;
    used.insert(Attribute(e, "err"));
    EXPECT_TRUE(defined.count(Attribute(e, "err")))
        << rule << ": " << e.name << " err=" << Attribute(e, "err");
  });
  std::set<std::string> unused;
  for (const std::string& number : SplitCommas(GetParam().unusedErrors)) unused.insert("err" + number);
  // For each defined error, being unused must agree with being listed as unused. In pascalscript
  // err3 has to stay unnamed by rules, while err4 has to be named by at least one.
  for (const std::string& name : defined) EXPECT_EQ(used.count(name) == 0, unused.count(name) > 0) << name;
}

// Attributes stand only where the matcher honours them, with values it can use.
TEST_P(GrammarFile, AttributesFitTheirElements) {
  for (const auto& [name, rule] : rules_) {
    std::vector<std::string> names;
    std::string why;
    ASSERT_TRUE(SplitAttributes(rule->attrText, &names, &why));
    // The start rule's err: the message when text is left that no statement reads.
    for (const std::string& attr : names)
      EXPECT_TRUE(attr == "node" || (attr == "err" && name == "program"))
          << attr << " on rule " << name;
    // A node name given on a rule must belong to the same IL vocabulary that the golden .il files
    // are checked against.
    if (HasAttribute(*rule, "node")) {
      EXPECT_TRUE(test::ILNodeNames().count(Attribute(*rule, "node"))) << name;
    }
  }
  ForEachBodyElement([&](const Element& e, const std::string& rule) {
    const std::string& kind = e.name;
    const bool token = kTokenKinds.count(kind) > 0;
    const bool loop = kind == "loop" || kind == "optionalloop";
    // Whatever is neither a token, a structure nor eol is a rule reference; whether the rule
    // exists is left to RuleReferencesResolve.
    const bool reference = !token && !kStructureKinds.count(kind) && kind != "eol";
    // Elements that may produce IL through node or add. Of the structure kinds only sequence is
    // among them.
    const bool wraps = token || reference || kind == "eol" || kind == "sequence";
    std::vector<std::string> names;
    std::string why;
    ASSERT_TRUE(SplitAttributes(e.attrText, &names, &why)) << rule;
    const std::string where = rule + ": <" + kind + " " + e.attrText + ">";
    for (const std::string& attr : names) {
      // Starts as false, so an attribute name that none of the branches knows is reported as well.
      bool fits = false;
      if (attr == "text") {
        fits = token || loop;
      } else if (attr == "node" || attr == "add") {
        fits = wraps;
      } else if (attr == "addtext") {
        // The addtext attribute needs an add on the same element.
        fits = HasAttribute(e, "add");
      } else if (attr == "err") {
        fits = token || reference || kind == "eol" || kind == "switch";
      } else if (attr == "term") {
        // The term attribute needs an err beside it, and "1" is the only value accepted.
        fits = HasAttribute(e, "err") && Attribute(e, "term") == "1";
      } else if (attr == "skip") {
        // The accepted value depends on the element: "0" on a char, "1" on a loop. The opposite
        // value fails in both cases.
        fits = (kind == "char" && Attribute(e, "skip") == "0") || (loop && Attribute(e, "skip") == "1");
      } else if (attr == "opt") {
        fits = kind == "char";
      }
      EXPECT_TRUE(fits) << "attribute " << attr << " in " << where;
    }
    if (HasAttribute(e, "node")) {
      EXPECT_TRUE(test::ILNodeNames().count(Attribute(e, "node"))) << where;
    }
    if (HasAttribute(e, "add")) {
      EXPECT_TRUE(test::ILValueNames().count(Attribute(e, "add"))) << where;
    }
    // A char reads one symbol character; a keyword reads one word; a loop
    // separator is one symbol character.
    const std::string text = Attribute(e, "text");
    // A char is checked in any case, a loop only when it has a separator. For example "," passes,
    // while ":=" fails because it is two characters and needs two char elements.
    if (kind == "char" || (loop && HasAttribute(e, "text"))) {
      EXPECT_TRUE(text.size() == 1 && IsSymbol(static_cast<unsigned char>(text[0]))) << where;
    }
    if (kind == "keyword" && HasAttribute(e, "text")) {
      EXPECT_TRUE(IsWord(text)) << where;
    }
    // The remaining tokens, ident, number, string and frstring, stand for a class of tokens, so
    // they may not name a particular text.
    if (token && kind != "char" && kind != "keyword") {
      EXPECT_FALSE(HasAttribute(e, "text")) << where;
    }
    // The two sides must agree: a structure without children fails, and so does a token, eol or
    // rule reference that has some.
    EXPECT_EQ(e.children.empty(), kStructureKinds.count(kind) == 0) << where;
  });
}

// A keyword element must be able to match the word it names: in a
// case-sensitive language only the lower-case spelling of its text is read.
TEST_P(GrammarFile, KeywordTextsAreWrittenInUpperCase) {
  ForEachBodyElement([&](const Element& e, const std::string& rule) {
    // Keyword elements without a text name no particular word and are passed over.
    if (e.name != "keyword" || !HasAttribute(e, "text")) return;
    const std::string text = Attribute(e, "text");
    // The keywords section lists its words in lower case, so a rule refers to the listed word
    // "else" as "ELSE".
    EXPECT_EQ(text, Upper(text)) << rule;
  });
}

INSTANTIATE_TEST_SUITE_P(Languages, GrammarFile, ::testing::ValuesIn(Languages()),
                         [](const ::testing::TestParamInfo<LanguageFacts>& info) {
                           // The file stem ends each test name, as in
                           // Languages/GrammarFile.TypesSection/jscript, so a single language can
                           // be picked with a test filter.
                           return std::string(info.param.file);
                         });

// The parameterized tests start from the table and would not notice an extra embedded grammar;
// comparing the whole set of stems does.
TEST(EmbeddedGrammars, HoldExactlyTheFourLanguages) {
  std::set<std::string> files;
  for (int i = 0; i < kEmbeddedGrammarCount; ++i) files.insert(std::string(kEmbeddedGrammars[i].file));
  EXPECT_EQ(files, (std::set<std::string>{"basicscript", "cppscript", "jscript", "pascalscript"}));
}

}  // namespace
}  // namespace qor
