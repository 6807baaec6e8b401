#pragma once
// A language grammar made ready for matching: its XML document, the tokenizer settings of
// its parser section, and every rule element with its attributes read and its rule
// reference resolved. Prepared once per registered grammar text and shared by all parsers.

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/frontend/xml_document.h"

namespace qor {

class TfsParser;

// The kinds that read one token come first, up to String.
enum class GrammarKind : uint8_t {
  Char,
  Keyword,
  Ident,
  Number,
  String,
  FrString,
  Eol,
  Sequence,
  Switch,
  OptionalSwitch,
  Optional,
  Loop,
  OptionalLoop,
  RuleReference,
  RuleDefinition,
};

// The fields the matcher reads at every step come first, within one cache line.
struct alignas(64) GrammarElement {
  const GrammarElement* rule = nullptr;  // resolved rule of a reference; null when undefined
  // Start analysis. first: the characters (after blanks and comments) at which the element
  // can read its first token. An element that is skippable fails, with no other effect,
  // whenever the next character is not in first: it cannot succeed without reading a token,
  // and no element it tries before its first token records an error or raises.
  std::bitset<256> first;
  uint32_t firstChild = 0;
  uint32_t childCount = 0;
  uint16_t nodeId = 0;  // the ids of node and add among the grammar's IL names
  uint16_t addId = 0;
  GrammarKind kind = GrammarKind::Sequence;
  bool isRule = false;         // a rule definition (a child of the grammar root)
  bool hasText = false;        // a required token text or a loop separator
  bool skipBlanks = true;      // char: skip is not "0"
  bool hasError = false;       // err names a message
  bool nodeIsExpr = false;     // node is exactly "expr"
  bool nodeIsUses = false;     // node is "uses" (no case): splices units
  bool skippable = false;      // see first
  bool bodySkippable = false;  // optional, loops: so is the sequence of the children
  // When the next character is not in first: the element fails (Fails) or succeeds reading
  // nothing (Empty), in either case with no other effect than a failed attempt's.
  enum class Outside : uint8_t { Unknown, Fails, Empty };
  Outside outside = Outside::Unknown;
  // How the matcher enters the element: a rule reference with no attributes of its own but
  // the rule (Reference), a token element with no node and no children (Leaf), a switch, an
  // optional or a loop of any kind (Structure), or else (General).
  enum class Entry : uint8_t { General, Reference, Leaf, Structure };
  Entry entry = Entry::General;
  bool loopSkip = false;      // loop: skip is "1"
  bool onlyChildren = false;  // a rule definition with no node and no add
  // A skippable sequence that begins with a symbol and, with no blanks between, a second
  // symbol (this one, 0 for none) that records no error: it fails once its first symbol is
  // read unless this follows.
  char pairSecond = 0;
  // A skippable element that begins with this many idents (1 or 2; 0 for none), read as
  // tokens of their own that record no error, and then a token whose first character is in
  // afterIdents: it fails once the idents are read unless such a token follows.
  uint8_t identLead = 0;
  std::bitset<256> afterIdents;

  bool term = false;      // term is "1"
  bool nullable = false;  // may succeed without reading anything
  bool opaque = false;    // its start cannot be analysed (for example, an undefined rule)
  bool mayRecord = false; // may record an error or raise before its first token
  // Every first token that may begin with a word character is an ident: a keyword there
  // cannot begin it.
  bool identsOnly = false;

  std::string text;            // the text attribute, lower-cased
  std::string node;            // node element name; empty for none
  std::string add;             // value element name; empty for none
  std::string addText;         // addtext, decoded; empty for none
  std::string errorMessage;    // the message err names; empty counts as no error
  std::string name;            // element name as written (for rule references)
};

class TfsPreparedGrammar {
 public:
  // Reads the grammar text; raises "Invalid file format" for malformed XML.
  explicit TfsPreparedGrammar(std::string_view grammarText);

  const TfsXMLDocument& Document() const noexcept { return document_; }
  const TfsXMLItem* Root() const noexcept { return document_.Root(); }
  // The start rule "program" (an empty rule when the grammar has none).
  const GrammarElement& Program() const noexcept { return elements_[program_]; }
  // The types section, or an empty element named types.
  const TfsXMLItem& Types() const noexcept { return *types_; }
  const GrammarElement& Child(const GrammarElement& e, uint32_t i) const noexcept {
    return elements_[e.firstChild + i];
  }

  // The element names the IL is written with, by id; the matcher's own come first.
  enum FixedName : uint16_t { kNoName, kDsgnName, kNodeName, kExprName, kStringName, kUsesName };
  std::string_view IlName(uint16_t id) const noexcept { return ilNames_[id]; }
  size_t IlNameCount() const noexcept { return ilNames_.size(); }
  // The names of the IL a parse builds, with their kinds: an id is its name's index here.
  // They hold the name of the root and those of the types section too.
  const std::shared_ptr<const TfsXMLPool>& IlNames() const noexcept { return ilNameTable_; }
  // The types section as a tree with the IL names (copied without a name lookup).
  const TfsXMLItem& IlTypes() const noexcept { return *ilTypes_; }

  // Applies the parser section to a tokenizer whose settings are the defaults: keywords
  // and the settings of each key, in order (prepared once, copied here).
  void Configure(TfsParser& tokenizer, bool& varsMustBeDeclared) const;

 private:
  enum class Setting : uint8_t {
    IdentChars,
    LineComment1,
    LineComment2,
    BlockComment1,
    BlockComment2,
    StringQuote,
    HexPrefix,
    ContinuationChar,
    DeclareVars,
    SkipLineEnds,
    CaseSensitive,
  };

  void ReadParserSection();
  void ApplySettings(TfsParser& tokenizer, bool& varsMustBeDeclared) const;
  void PrepareRules();
  void AnalyseStarts();
  void ReadAttributes(const TfsXMLItem& item, GrammarElement& e) const;
  uint16_t IlNameId(const std::string& name);
  void MakeIlNames();

  TfsXMLDocument document_;
  std::shared_ptr<std::vector<std::string>> keywords_;
  std::vector<std::pair<Setting, std::string>> settings_;
  std::unique_ptr<TfsParser> configured_;  // default settings with the parser section applied
  bool declareVars_ = true;
  std::vector<GrammarElement> elements_;
  std::vector<std::string> ilNames_{"", "dsgn", "node", "expr", "string", "uses"};
  uint32_t program_ = 0;
  const TfsXMLItem* errors_ = nullptr;
  const TfsXMLItem* types_ = nullptr;
  std::unique_ptr<TfsXMLItem> empty_types_;
  std::shared_ptr<const TfsXMLPool> ilNameTable_;
  std::unique_ptr<TfsXMLItem> ilTypes_;
};

// The prepared grammar of a language, shared while the registered text stays the same.
// Safe to call from several threads: the cache is locked, and a prepared grammar does not
// change once made.
std::shared_ptr<const TfsPreparedGrammar> PreparedGrammarFor(
    std::string_view language, const std::shared_ptr<const std::string>& grammarText);
std::shared_ptr<const TfsPreparedGrammar> PreparedGrammarFor(std::string_view language,
                                                             const std::string& grammarText);

}  // namespace qor
