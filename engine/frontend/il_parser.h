#pragma once
// The grammar-driven parser: loads a language grammar, configures the tokenizer from it and
// interprets the grammar's rules against a source text, writing the IL document and
// recording the first syntax error. Units named in uses clauses are parsed by child parsers
// and spliced into the IL document.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/frontend/compile_messages.h"
#include "engine/frontend/parse_host.h"
#include "engine/frontend/prepared_grammar.h"
#include "engine/frontend/tokenizer.h"
#include "engine/frontend/xml_document.h"

namespace qor {

class TfsILParser {
 public:
  // Matching steps that may be nested in one another (rule within rule) before a text is
  // refused as too complex: about 150 bytes of stack each, so a parse stays well inside a
  // 1 MB thread stack on any input. Ordinary code needs some 10 to 20 per nesting level.
  static constexpr int kMaxNesting = 2500;
  // Matching steps one parse may take, per character of the text and at least, before the
  // text is refused as too complex: some erroneous texts make the alternatives retry one
  // another at every nesting level, which would otherwise take exponential time. Ordinary
  // texts take fewer than 20 steps per character.
  static constexpr int64_t kMaxStepsPerCharacter = 1000;
  static constexpr int64_t kMinSteps = 2000000;

  explicit TfsILParser(TfsParseHost* host);
  TfsILParser(const TfsILParser&) = delete;
  TfsILParser& operator=(const TfsILParser&) = delete;
  ~TfsILParser();

  // Loads and applies a grammar. Raises the registry's error for an unknown name and
  // "Invalid file format" for a grammar text that is not readable XML.
  void LoadLanguage(const std::string& name);
  // Parses the text into ILDocument. Hands the error message and position to the host's
  // ErrorMsg and ErrorPos (both empty on success); true when the IL document was built. A
  // failure raised while parsing (an unknown language in the directive, a unit that cannot be
  // read, an undefined rule, out of memory) is such an error too. A UTF-8 byte order mark at
  // the start of the text is skipped.
  bool ParseToIL(std::string_view text);

  // The loaded grammar (an empty document before LoadLanguage).
  const TfsXMLDocument& Grammar() const noexcept;
  const TfsXMLItem* GrammarRoot() const noexcept { return Grammar().Root(); }

  // The tokenizer that scanned a unit spliced by the last parse, or the main text's for the
  // empty name; null for a name that was not spliced from source.
  const TfsParser* SourceTokenizer(std::string_view unitName) const noexcept;
  // The text between two "row:column" positions of that unit's source; empty when a
  // position lies outside the text or the unit has no source.
  std::string SourceText(std::string_view unitName, std::string_view pos,
                         std::string_view pos1) const;

  // Alternatives that cannot begin at the next character are passed over without being
  // tried (the result is the same either way; off is the plain search).
  bool SkipImpossibleAlternatives = true;

  TfsXMLDocument ILDocument;
  std::string LanguageName;
  bool VarsMustBeDeclared = true;
  TfsParser Tokenizer;
  TfsParseHost* Host;  // not owned; may be null
  std::string UnitName;
  std::vector<std::string> UsedUnits;

 private:
  struct ErrorSlot {
    std::string message;
    std::optional<TfsSourcePos> pos;
    int offset = 0;        // the error position as a text offset
    int elementStart = 0;  // where the element that recorded it began
    bool terminator = false;
    // The attempt that recorded the error was given up (the position went back before the
    // element); a token read beyond the error position then withdraws it.
    bool provisional = false;
    bool final = false;  // copied from a unit: kept whatever follows
  };

  // The IL as it is written: one record per start tag, end tag and value element, in
  // document order, with the values in one text that only grows at its end. A node's start
  // is reserved before its content is matched and filled in once it has succeeded; an
  // element that fails drops the records (and text) written since it began. Positions are
  // text offsets until the tree is built; names are the grammar's IL name ids.
  struct OutputRecord {
    enum class Type : uint8_t {
      Reserved,  // a node start not filled in (yet)
      Open,      // a node element: name, pos, and pos1 when hasPos1
      Close,
      Value,     // a value element: name, text, pos
      Uses,      // a unit block: unit name as text
      UnitTree,  // the IL of a unit (unitTrees_[tree])
    };
    // No member initializers: the records of a new chunk are left as allocated (Add sets
    // every field); a record of its own is made with {}.
    Type type;
    bool hasPos1;
    uint16_t name;
    uint32_t textOffset;  // also the text size when the record was made
    uint32_t textLength;  // an open record's child count while the tree is built
    int32_t pos;
    int32_t pos1;  // of a unit tree: its index
  };

  // The records in chunks that stay put as the list grows.
  class OutputRecords {
   public:
    OutputRecords() = default;
    OutputRecords(const OutputRecords&) = delete;
    OutputRecords& operator=(const OutputRecords&) = delete;

    size_t Count() const noexcept { return count_; }
    const OutputRecord& operator[](size_t i) const noexcept {
      return chunks_[i >> kChunkBits][i & (kChunkSize - 1)];
    }
    OutputRecord& operator[](size_t i) noexcept { return chunks_[i >> kChunkBits][i & (kChunkSize - 1)]; }
    std::string_view TextOf(const OutputRecord& r) const noexcept {
      return std::string_view(text_).substr(r.textOffset, r.textLength);
    }
    // A record at the end; text, when given, is its value.
    OutputRecord& Add(OutputRecord::Type type, uint16_t name, std::string_view text = {}) {
      if (count_ == chunks_.size() << kChunkBits) AddChunk();
      OutputRecord& record = (*this)[count_++];
      record.type = type;
      record.hasPos1 = false;
      record.name = name;
      record.textOffset = static_cast<uint32_t>(text_.size());
      record.textLength = static_cast<uint32_t>(text.size());
      record.pos = 0;
      record.pos1 = 0;
      if (!text.empty()) text_ += text;
      return record;
    }
    size_t Reserve() {
      Add(OutputRecord::Type::Reserved, 0);
      return count_ - 1;
    }
    void Insert(size_t at, const OutputRecord& record, std::string_view text = {});
    // Drops the records from count on, and the text written since the first of them began.
    void Truncate(size_t count) noexcept {
      if (count >= count_) return;
      text_.resize((*this)[count].textOffset);
      count_ = count;
    }
    // Drops the last record, keeping the text (records inserted since may lie beyond it).
    void DropLast() noexcept { --count_; }
    void Clear() noexcept {
      if (!chunks_.empty() && !chunks_.front()) chunks_.clear();
      count_ = 0;
      text_.clear();
    }
    void ReserveText(size_t text) { text_.reserve(text); }
    // Frees the chunks that hold only records before index (read no more).
    void ReleaseBefore(size_t index) noexcept {
      for (size_t c = 0; c < (index >> kChunkBits) && c < chunks_.size(); ++c) chunks_[c].reset();
    }
    void Release() noexcept {
      chunks_.clear();
      count_ = 0;
      std::string().swap(text_);
    }

   private:
    static constexpr size_t kChunkBits = 12;
    static constexpr size_t kChunkSize = size_t{1} << kChunkBits;
    void AddChunk();

    std::vector<std::unique_ptr<OutputRecord[]>> chunks_;
    size_t count_ = 0;
    std::string text_;
  };

  struct NestingTooDeep {};
  // An error the matcher recorded, kept even after it was withdrawn or cleared.
  struct RecordedError {
    int offset = 0;
    const std::string* message = nullptr;
  };

  bool Match(const GrammarElement& e);
  bool MatchElement(const GrammarElement& e) {
    switch (e.entry) {
      case GrammarElement::Entry::Reference:
        return MatchReference(e);
      case GrammarElement::Entry::Leaf:
        return MatchLeaf(e);
      case GrammarElement::Entry::Structure:
        return MatchStructure(e);
      default:
        return Match(e);
    }
  }
  bool MatchStructure(const GrammarElement& e);
  bool MatchLeaf(const GrammarElement& e);
  std::string_view ReadToken(const GrammarElement& e, int& tokenBegin);
  bool MatchReference(const GrammarElement& e);
  bool MatchRule(const GrammarElement& rule);
  // One matching step at the present nesting: over the step or nesting budget the parse ends.
  void CountStep();
  bool MatchChildren(const GrammarElement& e);
  bool MatchSwitch(const GrammarElement& e, int start);
  bool BodyCannotStart(const GrammarElement& e, int position);
  bool PairFails(const GrammarElement& e, int start);
  bool LeadFails(const GrammarElement& e, int start);
  void NoteKeyword(int start);
  // True when the element, marked skippable in that respect, cannot begin at the next
  // character (its first set), so trying it could only fail.
  bool CannotStartHere(const GrammarElement& e, bool skippable) {
    return skipImpossible_ && skippable && !e.first[NextCharacter()];
  }
  // The character a token read now would begin with, remembered for the position.
  unsigned char NextCharacter() {
    const int position = Tokenizer.Position();
    if (position != nextAt_) {
      nextAt_ = position;
      next_ = Tokenizer.PeekAfterBlanks();
    }
    return next_;
  }
  bool MatchOptional(const GrammarElement& e, int start, size_t mark);
  bool MatchLoop(const GrammarElement& e, int start, size_t mark);
  bool TokenMatches(const GrammarElement& e, std::string_view token) const;
  void TokenAccepted(int tokenBegin) {
    if (error_.provisional && tokenBegin > error_.offset) WithdrawError();
  }
  void WithdrawError();
  // Gives back the input from position on, and with it the lines written since mark.
  void SetBack(int position, size_t mark) {
    NoteGivenBack(position);
    Tokenizer.SetPosition(position);
    lines_.Truncate(mark);
  }
  // Going back before the element that recorded the error gives that attempt up.
  void NoteGivenBack(int position) noexcept {
    if (!error_.message.empty() && !error_.final && position < error_.elementStart) {
      error_.provisional = true;
    }
  }
  void RecordError(const GrammarElement& e, int start);
  void CloseNode(const GrammarElement& e, int start, size_t mark);
  void AppendValue(const GrammarElement& e, std::string_view token);
  void AddValue(uint16_t name, std::string_view text, int position);
  void AppendFragment(std::string_view bracketText);
  void RequireTextEnd();
  void ReportUnclosedText();
  void SetError(std::string_view message, int position, bool final);
  void SpliceUnits(size_t mark, int usesStart);
  void AddUnit(const std::string& name, size_t& mark, int usesStart);
  std::string UnitText(const std::string& name);
  bool LanguageDirective(std::string_view text, int& start);
  void BuildILDocument();

  std::shared_ptr<const TfsPreparedGrammar> grammar_;
  OutputRecords lines_;
  std::vector<std::unique_ptr<TfsXMLItem>> unitTrees_;  // IL of the units spliced
  ErrorSlot error_;
  RecordedError furthest_;  // the recorded error that lies furthest into the text
  std::string token_;  // storage of the token being matched
  int depth_ = 0;
  int nextAt_ = 0;  // the position NextCharacter was last asked at (0: none in this parse)
  unsigned char next_ = 0;
  int keywordAt_ = 0;  // where an ident was last refused for a keyword (0: none yet)
  int64_t steps_ = 0;      // matching steps of this parse
  int64_t stepLimit_ = 0;  // set by ParseToIL
  // Alternatives that cannot begin at the next character are passed over: a rule reference
  // that is skippable fails, with no other effect, when its rule's first set lacks it.
  bool skipImpossible_ = false;
  std::vector<std::pair<std::string, std::unique_ptr<TfsParser>>> unit_sources_;
};

// The text split into lines (at CR LF, LF or CR) and joined with CR LF after each line, as a
// session's Lines give it.
std::string NormalizeLineEnds(std::string_view text);

}  // namespace qor
