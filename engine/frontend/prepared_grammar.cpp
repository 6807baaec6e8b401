/*
 * Turns a language's grammar XML into a form that can be matched quickly, and keeps the result for
 * later requests. PreparedGrammarFor looks a grammar up by language name and prepares one only
 * when the text differs. Preparing reads the tokenizer settings, flattens the rules into one
 * element array, works out which characters can begin each element, and last makes the table of IL
 * names. Later steps use what earlier ones left behind, so their order is fixed. Callers share the
 * finished object as const.
 */
#include "engine/frontend/prepared_grammar.h"

#include <algorithm>

#include "engine/frontend/compile_messages.h"
#include "engine/frontend/tokenizer.h"
#include "platform/exceptions.h"
#include "platform/text_compare.h"
#include "platform/text_routines.h"
#include "platform/thread_lock.h"

namespace qor {

namespace {

struct KindName {
  std::string_view name;
  GrammarKind kind;
};

constexpr KindName kKinds[] = {
    {"char", GrammarKind::Char},
    {"keyword", GrammarKind::Keyword},
    {"ident", GrammarKind::Ident},
    {"number", GrammarKind::Number},
    {"string", GrammarKind::String},
    {"frstring", GrammarKind::FrString},
    {"eol", GrammarKind::Eol},
    {"sequence", GrammarKind::Sequence},
    {"switch", GrammarKind::Switch},
    {"optionalswitch", GrammarKind::OptionalSwitch},
    {"optional", GrammarKind::Optional},
    {"loop", GrammarKind::Loop},
    {"optionalloop", GrammarKind::OptionalLoop},
};

// Compares without case. A name outside the table counts as a rule reference, so a rule named like
// a table entry, such as "loop", cannot be referred to.
GrammarKind KindOf(std::string_view elementName) {
  for (const KindName& k : kKinds) {
    if (AnsiSameText(k.name, elementName)) return k.kind;
  }
  return GrammarKind::RuleReference;
}

}  // namespace

// PrepareRules looks messages up in errors_, and AnalyseStarts copies the settings of configured_,
// so both must be ready by then. errors_ points into document_, which must therefore stay
// unchanged.
TfsPreparedGrammar::TfsPreparedGrammar(std::string_view grammarText) {
  document_.LoadFromText(grammarText);
  ReadParserSection();
  configured_ = std::make_unique<TfsParser>();
  ApplySettings(*configured_, declareVars_);
  configured_->PrepareKeywordLookup();
  PrepareRules();
  AnalyseStarts();
  MakeIlNames();
}

// The IL names in id order, then the root's and the types section's; the table does not
// change once shared.
void TfsPreparedGrammar::MakeIlNames() {
  auto names = std::make_shared<TfsXMLPool>();
  for (size_t id = 0; id < ilNames_.size(); ++id) {
    // The elements already hold these ids, so interning in the same order must give the same
    // numbers.
    if (names->InternName(ilNames_[id]) != id) throw Exception(std::string(SInvalidFileFormat));
  }
  names->InternName("program");
  // An explicit stack visits the whole types section, whatever its depth. Its names go in before
  // ilTypes_ shares the table.
  std::vector<const TfsXMLItem*> pending{types_};
  while (!pending.empty()) {
    const TfsXMLItem* item = pending.back();
    pending.pop_back();
    names->InternName(item->Name());
    for (int i = 0; i < item->ChildCount(); ++i) pending.push_back(item->Child(i));
  }
  ilNameTable_ = std::move(names);
  ilTypes_ = std::make_unique<TfsXMLItem>();
  ilTypes_->ShareNames(ilNameTable_);
  ilTypes_->CopyFrom(types_);
}

void TfsPreparedGrammar::ReadParserSection() {
  const TfsXMLItem* root = document_.Root();
  const TfsXMLItem* parser = root->FindChild("parser");
  types_ = root->FindChild("types");
  // Done before the early return below, so types_ is set even for a grammar without a parser
  // section.
  if (!types_) {
    empty_types_ = std::make_unique<TfsXMLItem>();
    empty_types_->SetName("types");
    types_ = empty_types_.get();
  }
  if (!parser) return;
  errors_ = parser->FindChild("errors");
  keywords_ = std::make_shared<std::vector<std::string>>();
  if (const TfsXMLItem* keywords = parser->FindChild("keywords")) {
    for (int i = 0; i < keywords->ChildCount(); ++i) keywords_->emplace_back(keywords->Child(i)->Name());
    // The tokenizer is handed this list as sorted, so the order must be that of AnsiCompareText,
    // not plain byte order.
    std::stable_sort(keywords_->begin(), keywords_->end(), [](const std::string& a, const std::string& b) {
      return AnsiCompareText(a, b) < 0;
    });
  }
  static constexpr std::pair<std::string_view, Setting> kKeys[] = {
      {"identchars", Setting::IdentChars},     {"commentline1", Setting::LineComment1},
      {"commentline2", Setting::LineComment2}, {"commentblock1", Setting::BlockComment1},
      {"commentblock2", Setting::BlockComment2}, {"stringquotes", Setting::StringQuote},
      {"hexsequence", Setting::HexPrefix},     {"skipchar", Setting::ContinuationChar},
      {"declarevars", Setting::DeclareVars},   {"skipeol", Setting::SkipLineEnds},
      {"casesensitive", Setting::CaseSensitive},
  };
  for (int i = 0; i < parser->ChildCount(); ++i) {
    const TfsXMLItem* child = parser->Child(i);
    // Settings are kept in document order, so of several equal keys the last plain assignment
    // wins. Names outside kKeys, such as "keywords", are passed over.
    const std::string key = AnsiLowerCase(child->Name());
    for (const auto& [name, setting] : kKeys) {
      if (key == name) settings_.emplace_back(setting, child->Attribute("text"));
    }
  }
}

void TfsPreparedGrammar::ReadAttributes(const TfsXMLItem& item, GrammarElement& e) const {
  e.name = item.Name();
  e.text = AnsiLowerCase(item.Attribute("text"));
  e.hasText = !e.text.empty();
  e.node = item.Attribute("node");
  e.nodeIsExpr = e.node == "expr";
  e.nodeIsUses = AnsiSameText(e.node, "uses");
  e.add = item.Attribute("add");
  e.addText = item.Attribute("addtext");
  const std::string err = item.Attribute("err");
  e.hasError = !err.empty();
  // hasError depends on the attribute alone: a key the errors section lacks still marks the
  // element.
  if (e.hasError && errors_) {
    if (const TfsXMLItem* message = errors_->FindChild(err)) e.errorMessage = message->Attribute("text");
  }
  const std::string skip = item.Attribute("skip");
  // "0" clears skipBlanks and "1" sets loopSkip; without the attribute blanks are skipped and
  // loopSkip is false.
  e.skipBlanks = skip != "0";
  e.loopSkip = skip == "1";
  e.term = item.Attribute("term") == "1";
}

// Names are few; a grammar with more than an id can number is refused.
uint16_t TfsPreparedGrammar::IlNameId(const std::string& name) {
  const auto known = std::find(ilNames_.begin(), ilNames_.end(), name);
  if (known != ilNames_.end()) return static_cast<uint16_t>(known - ilNames_.begin());
  // With 65535 names held, the next still gets id 65535; with 65536 held a new name is refused,
  // because its id would wrap to 0.
  if (ilNames_.size() > UINT16_MAX) throw Exception(std::string(SInvalidFileFormat));
  ilNames_.push_back(name);
  return static_cast<uint16_t>(ilNames_.size() - 1);
}

// Elements are laid out breadth first, so that the children of each element are contiguous.
// The walk is iterative: a deeply nested grammar cannot exhaust the stack here.
void TfsPreparedGrammar::PrepareRules() {
  const TfsXMLItem* root = document_.Root();
  std::vector<std::pair<const TfsXMLItem*, uint32_t>> queue;
  const auto ruleCount = static_cast<uint32_t>(root->ChildCount());
  // Every child of the root gets an element at its own child index, the parser and types sections
  // included. program_ and the rule links below depend on this.
  elements_.resize(ruleCount);
  for (uint32_t i = 0; i < ruleCount; ++i) {
    elements_[i].kind = GrammarKind::RuleDefinition;
    elements_[i].isRule = true;
    queue.emplace_back(root->Child(static_cast<int>(i)), i);
  }
  for (size_t q = 0; q < queue.size(); ++q) {
    const auto [item, index] = queue[q];
    const auto first = static_cast<uint32_t>(elements_.size());
    const auto count = static_cast<uint32_t>(item->ChildCount());
    // With three rules, the first having two children, those become elements 3 and 4 and the
    // second rule's children start at 5.
    elements_.resize(first + count);
    for (uint32_t c = 0; c < count; ++c) {
      const TfsXMLItem* child = item->Child(static_cast<int>(c));
      elements_[first + c].kind = KindOf(child->Name());
      queue.emplace_back(child, first + c);
    }
    // Taken only after the resize, which may move the elements.
    GrammarElement& e = elements_[index];
    e.firstChild = first;
    e.childCount = count;
    ReadAttributes(*item, e);
    e.nodeId = IlNameId(e.node);
    e.addId = IlNameId(e.add);
  }
  const int program = root->IndexOfChild("program");
  if (program >= 0) {
    program_ = static_cast<uint32_t>(program);
  } else {
    // A grammar without a program rule gets an empty one at the end. The root does not hold it, so
    // a reference to "program" still resolves to null.
    program_ = static_cast<uint32_t>(elements_.size());
    GrammarElement& e = elements_.emplace_back();
    e.kind = GrammarKind::RuleDefinition;
    e.isRule = true;
    e.name = "program";
    e.firstChild = program_;
  }
  // These pointers lead into elements_, so the array must not grow from here on. An undefined rule
  // leaves null, which AnalyseStarts treats as opaque.
  for (GrammarElement& e : elements_) {
    if (e.kind != GrammarKind::RuleReference) continue;
    const int index = root->IndexOfChild(e.name);
    e.rule = index >= 0 ? &elements_[static_cast<size_t>(index)] : nullptr;
  }
}

namespace {

using CharSet = std::bitset<256>;

// What is known about how an element can begin. nullable means it can succeed without a token,
// opaque that the first set cannot be relied on, and mayRecord that trying it can record an error,
// which passing it over would lose.
struct Start {
  CharSet first;
  bool nullable = false;
  bool opaque = false;
  bool mayRecord = false;
  // A first token that may begin with a word character is not an ident (a keyword, or a
  // token of another kind).
  bool otherWord = false;

  bool operator==(const Start&) const = default;
};

// The characters that begin the tokens each reader accepts, under the grammar's settings.
struct TokenClasses {
  CharSet symbols, identStarts, numberStarts, stringStarts;
  bool caseSensitive = false;

  explicit TokenClasses(const TfsParser& t) : caseSensitive(t.CaseSensitive) {
    for (int c = 0; c < 256; ++c) {
      const auto u = static_cast<unsigned char>(c);
      symbols[u] = (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
                   (c >= 123 && c <= 126);
      const bool digit = c >= '0' && c <= '9';
      const bool hex = digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
      identStarts[u] = t.IsIdentChar(u) && !digit;
      // Without a hex prefix a number may begin with a letter from A to F; with the prefix "$" the
      // set is the digits and "$".
      numberStarts[u] = t.HexPrefix.empty() ? hex : digit;
    }
    if (!t.HexPrefix.empty()) numberStarts[static_cast<unsigned char>(t.HexPrefix[0])] = true;
    if (!t.StringQuote.empty()) stringStarts[static_cast<unsigned char>(t.StringQuote[0])] = true;
    stringStarts['#'] = true;
  }

  // The characters a token must begin with to equal the required text.
  CharSet FirstOfText(const CharSet& tokenClass, const std::string& text) const {
    // No required text leaves the whole class. For "begin" without case the set is B and b, as far
    // as the class holds them.
    if (text.empty()) return tokenClass;
    CharSet set;
    const auto wanted = static_cast<unsigned char>(text[0]);
    for (int c = 0; c < 256; ++c) {
      const auto u = static_cast<unsigned char>(c);
      set[u] = caseSensitive ? u == wanted : AnsiFoldUpper(u) == AnsiFoldUpper(wanted);
    }
    return set & tokenClass;
  }
};

Start OpaqueStart() {
  Start s;
  s.first.set();
  s.opaque = true;
  s.mayRecord = true;
  s.otherWord = true;
  return s;
}

}  // namespace

// A fixed point over all elements: rules refer to one another, also recursively.
void TfsPreparedGrammar::AnalyseStarts() {
  TfsParser settings;
  bool vars = true;
  Configure(settings, vars);
  const TokenClasses classes(settings);
  std::vector<Start> starts(elements_.size());

  // Joins the starts of a range that excludes its end. Children count up to the first that must
  // take a token: an optional "-" before a number yields "-" and the number's characters, not
  // nullable. An empty range is nullable.
  auto sequence = [&](uint32_t from, uint32_t to) {
    Start s;
    s.nullable = true;
    for (uint32_t i = from; i < to; ++i) {
      const Start& c = starts[i];
      s.first |= c.first;
      s.opaque |= c.opaque;
      s.mayRecord |= c.mayRecord;
      s.otherWord |= c.otherWord;
      if (!c.nullable) {
        s.nullable = false;
        break;
      }
    }
    return s;
  };
  // exact narrows the class by the element's text. otherWord marks a token that may start like an
  // ident without being one: a keyword, or a number that hex letters can begin.
  auto token = [&](const GrammarElement& e, const CharSet& tokenClass, bool exact) {
    Start s;
    s.first = exact ? classes.FirstOfText(tokenClass, e.text) : tokenClass;
    s.mayRecord = e.hasError;
    s.otherWord = e.kind != GrammarKind::Ident && (s.first & classes.identStarts).any();
    return s;
  };
  // Token kinds do not depend on other elements: computed once.
  std::vector<Start> tokens(elements_.size());
  for (size_t i = 0; i < elements_.size(); ++i) {
    const GrammarElement& e = elements_[i];
    switch (e.kind) {
      case GrammarKind::Char:
        // First sets are tested against the next character after blanks. A symbol that does not
        // skip blanks looks at the character right here, which may be another one.
        tokens[i] = e.skipBlanks ? token(e, classes.symbols, true) : OpaqueStart();
        break;
      case GrammarKind::Keyword:
      case GrammarKind::Ident:
        tokens[i] = token(e, classes.identStarts, true);
        break;
      case GrammarKind::Number:
        tokens[i] = token(e, classes.numberStarts, false);
        break;
      case GrammarKind::String:
        tokens[i] = token(e, classes.stringStarts, false);
        break;
      default:
        tokens[i] = OpaqueStart();
        break;
    }
  }
  auto analyse = [&](const GrammarElement& e) -> Start {
    const uint32_t from = e.firstChild;
    const uint32_t to = e.firstChild + e.childCount;
    switch (e.kind) {
      case GrammarKind::Char:
      case GrammarKind::Keyword:
      case GrammarKind::Ident:
      case GrammarKind::Number:
      case GrammarKind::String:
      case GrammarKind::FrString:
      case GrammarKind::Eol:
        return tokens[static_cast<size_t>(&e - elements_.data())];
      case GrammarKind::Sequence:
      case GrammarKind::RuleDefinition:
      case GrammarKind::Loop:
        return sequence(from, to);
      case GrammarKind::Optional:
      case GrammarKind::OptionalLoop: {
        Start s = sequence(from, to);
        // The element succeeds even when its body does not, so the start of whatever follows it
        // counts too.
        s.nullable = true;
        return s;
      }
      case GrammarKind::Switch:
      case GrammarKind::OptionalSwitch: {
        Start s;
        s.nullable = e.kind == GrammarKind::OptionalSwitch || e.childCount == 0;
        s.mayRecord = e.kind == GrammarKind::Switch && e.hasError;
        for (uint32_t i = from; i < to; ++i) {
          s.first |= starts[i].first;
          s.opaque |= starts[i].opaque;
          s.mayRecord |= starts[i].mayRecord;
          s.otherWord |= starts[i].otherWord;
          s.nullable |= starts[i].nullable;
        }
        return s;
      }
      case GrammarKind::RuleReference: {
        if (!e.rule) return OpaqueStart();
        Start s = starts[static_cast<size_t>(e.rule - elements_.data())];
        s.mayRecord |= e.hasError;
        // The reference's own children come after the rule, so they affect the start only if the
        // rule can match nothing.
        if (s.nullable) {
          const Start rest = sequence(from, to);
          s.first |= rest.first;
          s.opaque |= rest.opaque;
          s.mayRecord |= rest.mayRecord;
          s.otherWord |= rest.otherWord;
          s.nullable = rest.nullable;
        }
        return s;
      }
    }
    return OpaqueStart();
  };

  // Sets and flags only grow from pass to pass and are finite, so the loop ends even with
  // recursive rules.
  for (bool changed = true; changed;) {
    changed = false;
    // Children lie after their parents, so going backwards settles them first; only links to rules
    // need further passes.
    for (size_t i = elements_.size(); i-- > 0;) {
      const Start s = analyse(elements_[i]);
      if (!(s == starts[i])) {
        starts[i] = s;
        changed = true;
      }
    }
  }
  for (size_t i = 0; i < elements_.size(); ++i) {
    GrammarElement& e = elements_[i];
    e.first = starts[i].first;
    e.nullable = starts[i].nullable;
    e.opaque = starts[i].opaque;
    e.mayRecord = starts[i].mayRecord;
    e.identsOnly = !starts[i].otherWord;
    // Passing an element over equals trying it only if it must take a token, its first set is
    // reliable and its start records no error.
    e.skippable = !e.nullable && !e.opaque && !e.mayRecord;
    if (e.kind == GrammarKind::Optional || e.kind == GrammarKind::OptionalLoop ||
        e.kind == GrammarKind::Loop) {
      // An optional element is itself nullable and so not skippable; its body is judged alone.
      const Start body = sequence(e.firstChild, e.firstChild + e.childCount);
      e.bodySkippable = !body.nullable && !body.opaque && !body.mayRecord;
    }
    // Finds sequences such as ":" followed by "=" with skip "0" and stores "=" in pairSecond. The
    // second symbol's error is tested separately, because skippable covers the sequence only up to
    // its first token.
    if (e.skippable && e.kind == GrammarKind::Sequence && e.childCount >= 2) {
      const GrammarElement& symbol = Child(e, 0);
      const GrammarElement& second = Child(e, 1);
      auto single = [&](const GrammarElement& c) {
        return c.kind == GrammarKind::Char && c.childCount == 0 && c.text.size() == 1 &&
               classes.symbols[static_cast<unsigned char>(c.text[0])];
      };
      if (single(symbol) && symbol.skipBlanks && single(second) && !second.skipBlanks &&
          !second.hasError)
        e.pairSecond = second.text[0];
    }
    e.onlyChildren = e.kind == GrammarKind::RuleDefinition && e.nodeId == 0 && !e.nodeIsUses && e.addId == 0;
    using Entry = GrammarElement::Entry;
    // MatchElement picks the matching method by entry. The range tests on kind depend on the order
    // of GrammarKind's values.
    if (e.kind == GrammarKind::RuleReference && e.nodeId == 0 && e.addId == 0 && e.childCount == 0 &&
        !e.hasError) {
      e.entry = Entry::Reference;
    } else if (e.kind <= GrammarKind::String && e.nodeId == 0 && !e.nodeIsUses && e.childCount == 0) {
      e.entry = Entry::Leaf;
    } else if (e.kind >= GrammarKind::Switch && e.kind <= GrammarKind::OptionalLoop) {
      e.entry = Entry::Structure;
    }
    // Tells what a next character not in first means: the element fails, or an optional one
    // succeeds with nothing. For the latter, first equals the body's set.
    if (e.skippable) {
      e.outside = GrammarElement::Outside::Fails;
    } else if (e.bodySkippable && e.kind != GrammarKind::Loop) {
      e.outside = GrammarElement::Outside::Empty;
    }
  }
  // Leading idents: the first child is followed through references and sequences, a few
  // hops at most (rules may refer to one another in a circle).
  auto isIdentLeaf = [](const GrammarElement& c) {
    // Reads entry, which the loop above has set for all elements, so the two loops cannot be
    // merged.
    return c.kind == GrammarKind::Ident && c.entry == GrammarElement::Entry::Leaf && !c.hasError;
  };
  for (GrammarElement& e : elements_) {
    if (!e.skippable) continue;
    const GrammarElement* at = &e;
    for (int hop = 0; hop < 32 && at; ++hop) {
      if (at->kind == GrammarKind::RuleReference) {
        at = at->childCount == 0 && !at->hasError ? at->rule : nullptr;
        continue;
      }
      if ((at->kind != GrammarKind::Sequence && at->kind != GrammarKind::RuleDefinition) ||
          at->childCount == 0)
        break;
      uint32_t idents = 0;
      while (idents < at->childCount && idents < 2 && isIdentLeaf(Child(*at, idents))) ++idents;
      if (idents == 0) {
        at = &Child(*at, 0);
        continue;
      }
      // For ident, ident, ":" this gives identLead 2 and afterIdents ":". A remainder that could
      // be empty would leave the following character unknown.
      const Start rest = sequence(at->firstChild + idents, at->firstChild + at->childCount);
      if (!rest.nullable && !rest.opaque && !rest.mayRecord) {
        e.identLead = static_cast<uint8_t>(idents);
        e.afterIdents = rest.first;
      } else if (idents == 2) {
        // The remainder may be empty, but the second ident is still required, so one ident leads
        // and another must begin after it.
        e.identLead = 1;
        e.afterIdents = classes.identStarts;
      }
      break;
    }
  }
}

// varsMustBeDeclared is only ever cleared here; otherwise the caller's value stays.
void TfsPreparedGrammar::Configure(TfsParser& tokenizer, bool& varsMustBeDeclared) const {
  tokenizer.CopySettingsFrom(*configured_);
  if (!declareVars_) varsMustBeDeclared = false;
}

void TfsPreparedGrammar::ApplySettings(TfsParser& tokenizer, bool& varsMustBeDeclared) const {
  tokenizer.SetSortedKeywords(std::shared_ptr<const std::vector<std::string>>(keywords_));
  for (const auto& [setting, value] : settings_) {
    switch (setting) {
      case Setting::IdentChars:
        tokenizer.SetIdentChars(value);
        break;
      case Setting::LineComment1:
        tokenizer.LineComment1 = value;
        break;
      case Setting::LineComment2:
        tokenizer.LineComment2 = value;
        break;
      case Setting::BlockComment1:
        tokenizer.SetBlockComment(1, value);
        break;
      case Setting::BlockComment2:
        tokenizer.SetBlockComment(2, value);
        break;
      case Setting::StringQuote:
        tokenizer.StringQuote = value;
        break;
      case Setting::HexPrefix:
        tokenizer.HexPrefix = value;
        break;
      case Setting::ContinuationChar:
        tokenizer.ContinuationChar = value;
        break;
      case Setting::DeclareVars:
        // The on/off settings react to one value only; any other text, such as "1" here, leaves
        // the flag as it was.
        if (value == "0") varsMustBeDeclared = false;
        break;
      case Setting::SkipLineEnds:
        if (value == "0") tokenizer.SkipLineEnds = false;
        break;
      case Setting::CaseSensitive:
        if (value == "1") tokenizer.CaseSensitive = true;
        break;
    }
  }
}

namespace {

// One entry per language name, compared without case. An entry is updated when the text changes
// but never removed.
struct CacheEntry {
  std::string language;
  std::shared_ptr<const std::string> text;
  std::shared_ptr<const TfsPreparedGrammar> grammar;
};

struct GrammarCache {
  RecursiveLock lock;
  std::vector<CacheEntry> entries;
};

GrammarCache& Cache() {
  static GrammarCache cache;
  return cache;
}

}  // namespace

// A grammar is prepared under the lock, so that two threads asking for the same language at
// once prepare it once.
std::shared_ptr<const TfsPreparedGrammar> PreparedGrammarFor(
    std::string_view language, const std::shared_ptr<const std::string>& grammarText) {
  GrammarCache& cache = Cache();
  const LockHolder hold(cache.lock);
  auto it = std::find_if(cache.entries.begin(), cache.entries.end(),
                         [&](const CacheEntry& e) { return AnsiSameText(e.language, language); });
  if (it != cache.entries.end()) {
    if (it->text == grammarText) return it->grammar;
    // Equal text in another string keeps the grammar. Storing the new pointer lets the next call
    // with it end at the cheaper test above.
    if (*it->text == *grammarText) {
      it->text = grammarText;
      return it->grammar;
    }
  }
  // A grammar that fails to load throws before the cache is touched, so an earlier entry survives.
  // Callers holding a replaced grammar keep it alive through their pointer.
  auto grammar = std::make_shared<const TfsPreparedGrammar>(*grammarText);
  if (it == cache.entries.end()) {
    cache.entries.push_back({std::string(language), grammarText, grammar});
  } else {
    it->text = grammarText;
    it->grammar = grammar;
  }
  return grammar;
}

std::shared_ptr<const TfsPreparedGrammar> PreparedGrammarFor(std::string_view language,
                                                             const std::string& grammarText) {
  // The fresh string never has the cached pointer, so a cached grammar is found here by comparing
  // contents.
  return PreparedGrammarFor(language, std::make_shared<const std::string>(grammarText));
}

}  // namespace qor
