#include "engine/frontend/il_parser.h"

#include <algorithm>

#include "engine/frontend/language_registry.h"
#include "platform/exceptions.h"
#include "platform/text_compare.h"
#include "platform/text_file.h"
#include "platform/text_routines.h"

namespace qor {

namespace {

// The host option that adds the characters 128..255 to the identifier characters, when
// the host offers it.
template <class Host>
bool AllowsHighChars(const Host* host) {
  if constexpr (requires { host->AllowHighChars; }) {
    return host && host->AllowHighChars;
  } else {
    return false;
  }
}

const TfsXMLDocument& EmptyDocument() {
  static const TfsXMLDocument document;
  return document;
}

// The unit name of a file value element: its text without the quotes of the string token it
// was read from, taken off the text as the IL writes it.
std::string UnitNameOfValue(std::string_view text) {
  const std::string encoded = EncodeXMLText(text);
  if (encoded.size() < 2) return {};
  return DecodeXMLText(std::string_view(encoded).substr(1, encoded.size() - 2));
}

// A UTF-8 byte order mark at the start of a text is no part of the script.
std::string_view WithoutByteOrderMark(std::string_view text) {
  static constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (text.substr(0, kMark.size()) == kMark) text.remove_prefix(kMark.size());
  return text;
}

bool ParseRowCol(std::string_view text, int& row, int& column) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return false;
  auto number = [](std::string_view digits, int& value) {
    value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9' || value > 100000000) return false;
      value = value * 10 + (c - '0');
    }
    return true;
  };
  return number(text.substr(0, colon), row) && number(text.substr(colon + 1), column);
}

}  // namespace

std::string NormalizeLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
    out.append(text.substr(i, j - i));
    out += "\r\n";
    if (j + 1 < text.size() && text[j] == '\r' && text[j + 1] == '\n') ++j;
    i = j + 1;
  }
  return out;
}

// --- Output records ----------------------------------------------------------------------------

void TfsILParser::OutputRecords::AddChunk() {
  chunks_.push_back(std::make_unique_for_overwrite<OutputRecord[]>(kChunkSize));
}

void TfsILParser::OutputRecords::Insert(size_t at, const OutputRecord& record,
                                        std::string_view text) {
  Add(record.type, record.name, text);
  OutputRecord copy = record;
  copy.textOffset = (*this)[count_ - 1].textOffset;
  copy.textLength = static_cast<uint32_t>(text.size());
  for (size_t i = count_ - 1; i > at; --i) (*this)[i] = (*this)[i - 1];
  (*this)[at] = copy;
}

// --- Loading a language ----------------------------------------------------------------------

TfsILParser::TfsILParser(TfsParseHost* host) : Host(host) {}

TfsILParser::~TfsILParser() = default;

const TfsXMLDocument& TfsILParser::Grammar() const noexcept {
  return grammar_ ? grammar_->Document() : EmptyDocument();
}

// Every setting starts from its default, so that nothing carries over from a language
// loaded before.
void TfsILParser::LoadLanguage(const std::string& name) {
  Tokenizer.Reset();
  Tokenizer.CaseSensitive = false;
  Tokenizer.LineComment2.clear();
  VarsMustBeDeclared = true;
  LanguageName = name;
  grammar_ = PreparedGrammarFor(name, SharedLanguageGrammar(name));
  grammar_->Configure(Tokenizer, VarsMustBeDeclared);
  if (AllowsHighChars(Host)) Tokenizer.AddIdentChars(128, 255);
}

// --- Parsing a text --------------------------------------------------------------------------

namespace {

class BlankMemoScope {
 public:
  explicit BlankMemoScope(TfsParser& tokenizer) : tokenizer_(tokenizer) { tokenizer_.RememberBlanks(true); }
  ~BlankMemoScope() { tokenizer_.RememberBlanks(false); }
  BlankMemoScope(const BlankMemoScope&) = delete;
  BlankMemoScope& operator=(const BlankMemoScope&) = delete;

 private:
  TfsParser& tokenizer_;
};

}  // namespace

bool TfsILParser::ParseToIL(std::string_view text) {
  if (!grammar_) throw Exception(std::string(SInvalidLanguage));
  text = WithoutByteOrderMark(text);
  lines_.Clear();
  lines_.ReserveText(text.size() / 2 + 16);
  unitTrees_.clear();
  error_ = ErrorSlot();
  furthest_ = RecordedError();
  unit_sources_.clear();
  Tokenizer.SetText(text);
  steps_ = 0;
  skipImpossible_ = SkipImpossibleAlternatives && !AllowsHighChars(Host);
  stepLimit_ = std::max(kMinSteps, kMaxStepsPerCharacter * static_cast<int64_t>(text.size()));
  bool built = false;
  try {
    int start = 1;
    LanguageDirective(text, start);
    Tokenizer.SetPosition(start);
    // The settings stay as they are while matching: a blank run is skipped once.
    const BlankMemoScope memo(Tokenizer);
    nextAt_ = 0;
    keywordAt_ = 0;
    const bool matched = Match(grammar_->Program());
    RequireTextEnd();
    ReportUnclosedText();
    if (matched && error_.message.empty()) {
      error_.pos.reset();
      BuildILDocument();
      built = true;
    }
  } catch (const NestingTooDeep&) {
    Tokenizer.SkipBlanks();
    SetError(SExpressionTooComplex, Tokenizer.Position(), true);
  } catch (...) {
    const std::string message = FailureMessage(std::current_exception());
    Tokenizer.SkipBlanks();
    SetError(message, Tokenizer.Position(), true);
  }
  if (Host) {
    Host->SetErrorPos(error_.pos);
    Host->ErrorMsg = error_.message;
  }
  return built;
}

// "#language Name" as the very first text selects another language for the rest.
bool TfsILParser::LanguageDirective(std::string_view text, int& start) {
  Tokenizer.SetPosition(1);
  if (Tokenizer.ReadSymbol() != "#") return false;
  if (!AnsiSameText(Tokenizer.ReadIdent(), "language")) return false;
  const size_t from = static_cast<size_t>(Tokenizer.Position() - 1);
  const size_t cr = text.find('\r', from);
  const std::string name = Trim(text.substr(from, cr == std::string_view::npos ? cr : cr - from));
  LoadLanguage(name);
  const int end = Tokenizer.Size() + 1;
  start = cr == std::string_view::npos ? end : std::min(static_cast<int>(cr) + 3, end);
  return true;
}

// A start rule with an error message must read the whole text: only blanks, line ends and
// comments may follow what it read. Else the parse fails with the error recorded furthest
// into the text, when that lies at or beyond the point reached, or with the rule's message
// there.
void TfsILParser::RequireTextEnd() {
  const GrammarElement& program = grammar_->Program();
  if (!program.hasError || !error_.message.empty()) return;
  while (Tokenizer.SkipLineEnd()) {
  }
  const int stop = Tokenizer.Position();
  if (stop > Tokenizer.Size()) return;
  if (furthest_.message && furthest_.offset >= stop) {
    SetError(*furthest_.message, furthest_.offset, false);
  } else {
    SetError(program.errorMessage, stop, false);
  }
}

// A string or block comment that the tokenizer found open to the end of its line or of the
// text is the error, at its opening, unless an error lies before it.
void TfsILParser::ReportUnclosedText() {
  if (error_.final) return;
  const int comment = Tokenizer.UnclosedCommentAt();
  const int string = Tokenizer.UnclosedStringAt();
  if (comment == 0 && string == 0) return;
  const bool stringFirst = comment == 0 || (string != 0 && string < comment);
  const int at = stringFirst ? string : comment;
  if (!error_.message.empty() && error_.offset < at) return;
  SetError(stringFirst ? SUnterminatedString : SUnterminatedComment, at, false);
}

// Replaces the recorded error. A final error is kept whatever the matcher does after it.
void TfsILParser::SetError(std::string_view message, int position, bool final) {
  error_ = ErrorSlot();
  error_.message = message;
  error_.pos = Tokenizer.SourcePosAt(position);
  error_.offset = position;
  error_.elementStart = position;
  error_.final = final;
}

namespace {

// The value elements made so far, by their texts: a text is stored once per tree.
class ValueTexts {
 public:
  const TfsXMLItem* Find(std::string_view text) const noexcept {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t slot = Hash(text) & mask; slots_[slot]; slot = (slot + 1) & mask) {
      const TfsXMLItem* item = slots_[slot];
      if (item->TextView() == text) return item;
    }
    return nullptr;
  }
  void Add(const TfsXMLItem* item) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    size_t slot = Hash(item->TextView()) & mask;
    while (slots_[slot]) slot = (slot + 1) & mask;
    slots_[slot] = item;
    ++count_;
  }

 private:
  static size_t Hash(std::string_view text) noexcept {
    uint32_t hash = 2166136261u;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
  }
  void Grow() {
    std::vector<const TfsXMLItem*> old(std::max<size_t>(64, slots_.size() * 2), nullptr);
    old.swap(slots_);
    count_ = 0;
    for (const TfsXMLItem* item : old) {
      if (item) Add(item);
    }
  }

  std::vector<const TfsXMLItem*> slots_;
  size_t count_ = 0;
};

}  // namespace

namespace {
// The element bytes above which a tree is freed as it is read.
constexpr size_t kFreedAsReadTree = 256 * 1024;
}  // namespace

// The tree is made from the records in two passes: the first counts the children of each
// node, the second makes them side by side and fills them in, freeing the records read.
void TfsILParser::BuildILDocument() {
  using Type = OutputRecord::Type;
  const size_t count = lines_.Count();
  uint32_t rootChildren = 0;
  uint32_t unitChildren = 0;  // a unit block's are attached, not counted
  std::vector<size_t> open;
  open.reserve(64);
  for (size_t i = 0; i < count; ++i) {
    OutputRecord& r = lines_[i];
    switch (r.type) {
      case Type::Reserved:
        continue;
      case Type::Close:
        if (!open.empty()) open.pop_back();
        continue;
      default:
        break;
    }
    if (open.empty()) {
      ++rootChildren;
    } else {
      OutputRecord& parent = lines_[open.back()];
      ++(parent.type == Type::Open ? parent.textLength : unitChildren);
    }
    if (r.type == Type::Open || r.type == Type::Uses) open.push_back(i);
  }
  ILDocument.Clear();
  TfsXMLItem* root = ILDocument.Root();
  root->ShareNames(grammar_->IlNames());
  // An element per record at most, with names, texts and the types section. A large tree
  // is freed as the builder reads it.
  root->ExpectTreeSize(count * TfsXMLPool::kItemSize + 2048);
  if (count * TfsXMLPool::kItemSize > kFreedAsReadTree) root->FreeAsRead();
  root->SetName("program");
  root->MakeChildren(static_cast<int>(rootChildren) + 1);  // and the types section
  struct Frame {
    TfsXMLItem* item;
    int next;
  };
  std::vector<Frame> parents;
  parents.reserve(64);
  parents.push_back({root, 0});
  ValueTexts values;
  for (size_t i = 0; i < count; ++i) {
    if ((i & 4095) == 0) lines_.ReleaseBefore(i);
    const OutputRecord& r = lines_[i];
    switch (r.type) {
      case Type::Reserved:
        break;
      case Type::Close:
        if (parents.size() > 1) parents.pop_back();
        break;
      case Type::UnitTree:
        parents.back().item->AttachChild(std::move(unitTrees_[static_cast<size_t>(r.pos1)]));
        break;
      case Type::Uses: {
        Frame& parent = parents.back();
        TfsXMLItem* item = parent.item->Child(parent.next++);
        item->SetNameIndex(r.name);
        item->SetUnit(lines_.TextOf(r));
        parents.push_back({item, 0});
        break;
      }
      case Type::Open:
      case Type::Value: {
        Frame& parent = parents.back();
        TfsXMLItem* item = parent.item->Child(parent.next++);
        item->SetNameIndex(r.name);
        if (r.type == Type::Value) {
          const std::string_view text = lines_.TextOf(r);
          if (const TfsXMLItem* same = values.Find(text)) {
            item->SetTextOf(*same);
          } else {
            item->SetText(text);
            values.Add(item);
          }
        }
        item->SetPos(Tokenizer.SourcePosAt(r.pos));
        if (r.type == Type::Open) {
          if (r.hasPos1) item->SetPos1(Tokenizer.SourcePosAt(r.pos1));
          item->MakeChildren(static_cast<int>(r.textLength));
          parents.push_back({item, 0});
        }
        break;
      }
    }
  }
  root->Child(static_cast<int>(rootChildren))->CopyFrom(&grammar_->IlTypes());
  lines_.Release();
  unitTrees_.clear();
}

// --- Matching ----------------------------------------------------------------------------------

namespace {

class NestingScope {
 public:
  explicit NestingScope(int& depth) : depth_(depth) { ++depth_; }
  ~NestingScope() { --depth_; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;

 private:
  int& depth_;
};

}  // namespace

inline void TfsILParser::CountStep() {
  if (depth_ >= kMaxNesting || ++steps_ > stepLimit_) throw NestingTooDeep();
}

inline void TfsILParser::AddValue(uint16_t name, std::string_view text, int position) {
  lines_.Add(OutputRecord::Type::Value, name, text).pos = position;
}

inline void TfsILParser::AppendValue(const GrammarElement& e, std::string_view token) {
  AddValue(e.addId, e.addText.empty() ? token : std::string_view(e.addText), Tokenizer.Position());
}

// A rule that writes nothing of its own is matched as Match would match it: its children,
// the step and the nesting counted.
inline bool TfsILParser::MatchRule(const GrammarElement& rule) {
  if (!rule.onlyChildren) return Match(rule);
  CountStep();
  NestingScope nesting(depth_);
  const int start = Tokenizer.Position();
  const size_t mark = lines_.Count();
  if (MatchChildren(rule)) return true;
  SetBack(start, mark);
  return false;
}

// A plain rule reference: Match of the reference and of its rule in one, the steps and the
// nesting counted as there.
bool TfsILParser::MatchReference(const GrammarElement& e) {
  CountStep();
  NestingScope nesting(depth_);
  if (!e.rule) throw Exception(std::string(SInvalidLanguage));
  if (CannotStartHere(e, e.skippable)) {
    const int start = Tokenizer.Position();
    NoteGivenBack(start);
    Tokenizer.SetPosition(start);
    return false;
  }
  return MatchRule(*e.rule);
}

inline bool TfsILParser::TokenMatches(const GrammarElement& e, std::string_view token) const {
  if (token.empty()) return false;
  if (!e.hasText) return true;
  if (token.size() != e.text.size()) return false;
  if (Tokenizer.CaseSensitive) return token == e.text;
  for (size_t i = 0; i < token.size(); ++i) {
    if (AnsiFoldUpper(static_cast<unsigned char>(token[i])) !=
        AnsiFoldUpper(static_cast<unsigned char>(e.text[i])))
      return false;
  }
  return true;
}

// The token of a token element (char to string), and where it begins.
inline std::string_view TfsILParser::ReadToken(const GrammarElement& e, int& tokenBegin) {
  switch (e.kind) {
    case GrammarKind::Char:
      if (e.skipBlanks) Tokenizer.SkipBlanks();
      tokenBegin = Tokenizer.Position();
      return Tokenizer.ReadSymbol();
    case GrammarKind::Keyword: {
      const std::string_view word = Tokenizer.ReadWord();
      tokenBegin = Tokenizer.TokenStart();
      return word;
    }
    case GrammarKind::Ident: {
      const std::string_view ident = Tokenizer.ReadIdent();
      tokenBegin = Tokenizer.TokenStart();
      return ident;
    }
    case GrammarKind::Number:
      token_ = Tokenizer.ReadNumber();
      break;
    default:
      token_ = Tokenizer.ReadString();
      break;
  }
  tokenBegin = Tokenizer.TokenStart();
  return token_;
}

// A token element with no node and no children, as Match matches it: it nests nothing, so
// the nesting is only tested.
bool TfsILParser::MatchLeaf(const GrammarElement& e) {
  CountStep();
  const int start = Tokenizer.Position();
  int tokenBegin = start;
  const std::string_view token = ReadToken(e, tokenBegin);
  if (TokenMatches(e, token)) {
    TokenAccepted(tokenBegin);
    if (e.addId != 0) AppendValue(e, token);
    return true;
  }
  if (e.kind == GrammarKind::Ident) NoteKeyword(start);
  if (e.hasError) RecordError(e, start);
  SetBack(start, lines_.Count());
  return false;
}

// An ident refused at a word is refused for a keyword; the next alternatives that can only
// begin with idents are then passed over from the same position.
void TfsILParser::NoteKeyword(int start) {
  const auto c = static_cast<unsigned char>(Tokenizer.At(Tokenizer.Position()));
  if (Tokenizer.IsIdentChar(c) && (c < '0' || c > '9')) keywordAt_ = start;
}

// Match of a switch, an optional or a loop.
bool TfsILParser::MatchStructure(const GrammarElement& e) {
  CountStep();
  NestingScope nesting(depth_);
  const int start = Tokenizer.Position();
  switch (e.kind) {
    case GrammarKind::Switch:
    case GrammarKind::OptionalSwitch:
      return MatchSwitch(e, start);
    case GrammarKind::Optional:
      return MatchOptional(e, start, lines_.Count());
    default:
      return MatchLoop(e, start, lines_.Count());
  }
}

bool TfsILParser::Match(const GrammarElement& e) {
  if (e.entry == GrammarElement::Entry::Structure) return MatchStructure(e);
  CountStep();
  NestingScope nesting(depth_);
  const int start = Tokenizer.Position();
  const size_t mark = lines_.Count();
  // The start tag of a node goes here; it is written once the element has succeeded.
  if (e.nodeId != 0 && !e.nodeIsUses) lines_.Reserve();

  std::string_view token;
  bool readsToken = true;
  int tokenBegin = start;
  bool ok = true;
  switch (e.kind) {
    case GrammarKind::Char:
    case GrammarKind::Keyword:
    case GrammarKind::Ident:
    case GrammarKind::Number:
    case GrammarKind::String:
      token = ReadToken(e, tokenBegin);
      break;
    case GrammarKind::FrString:
      token = Tokenizer.ReadBracketText();
      AppendFragment(token);
      break;
    case GrammarKind::Eol:
      readsToken = false;
      ok = Tokenizer.SkipLineEnd();
      break;
    case GrammarKind::RuleReference:
      readsToken = false;
      if (!e.rule) throw Exception(std::string(SInvalidLanguage));
      ok = !CannotStartHere(e, e.skippable) && MatchRule(*e.rule);
      break;
    default:  // sequence, rule definition
      readsToken = false;
      break;
  }
  if (readsToken) {
    ok = TokenMatches(e, token);
    if (ok) TokenAccepted(tokenBegin);
  }
  const bool closes = e.nodeId != 0 || e.nodeIsUses;
  if (!ok) {
    if (e.hasError) RecordError(e, start);
  } else {
    if (!e.isRule && closes) CloseNode(e, start, mark);
    if (e.addId != 0) AppendValue(e, token);
    ok = e.childCount == 0 || MatchChildren(e);
  }
  if (!ok) {
    SetBack(start, mark);
  } else if (e.isRule && closes) {
    CloseNode(e, start, mark);
  }
  return ok;
}

// A child whose outcome the next character decides is not tried.
bool TfsILParser::MatchChildren(const GrammarElement& e) {
  using Outside = GrammarElement::Outside;
  for (uint32_t i = 0; i < e.childCount; ++i) {
    const GrammarElement& child = grammar_->Child(e, i);
    if (CannotStartHere(child, child.outside != Outside::Unknown)) {
      NoteGivenBack(Tokenizer.Position());
      if (child.outside == Outside::Fails) return false;
      continue;
    }
    if (!MatchElement(child)) return false;
  }
  return true;
}

// An alternative that cannot begin here is passed over as a failed attempt would be.
bool TfsILParser::MatchSwitch(const GrammarElement& e, int start) {
  const bool skip = skipImpossible_;
  int next = -1;
  for (uint32_t i = 0; i < e.childCount; ++i) {
    const GrammarElement& alternative = grammar_->Child(e, i);
    if (skip && alternative.skippable) {
      if (next < 0) next = NextCharacter();
      if (!alternative.first[static_cast<size_t>(next)]) {
        NoteGivenBack(start);  // as a failed attempt would
        continue;
      }
      if (alternative.identsOnly && keywordAt_ == start) {
        NoteGivenBack(start);
        continue;
      }
      if (alternative.pairSecond != 0 && PairFails(alternative, start)) continue;
      if (alternative.identLead != 0 && LeadFails(alternative, start)) continue;
    }
    if (MatchElement(alternative)) return true;
  }
  if (e.kind == GrammarKind::OptionalSwitch || e.childCount == 0) return true;
  RecordError(e, start);
  return false;
}

// A sequence whose first symbol is to be followed at once by pairSecond fails when another
// character follows; its first symbol is read (and accepted) as the attempt would read it.
bool TfsILParser::PairFails(const GrammarElement& e, int start) {
  Tokenizer.SkipBlanks();
  const int symbol = Tokenizer.Position();
  Tokenizer.SetPosition(start);
  if (Tokenizer.At(symbol + 1) == e.pairSecond) return false;
  TokenAccepted(symbol);
  NoteGivenBack(start);
  return true;
}

// An element that begins with idents fails when one of them is not there or no token that
// may follow them does; the idents before are read (and accepted) as the attempt reads them.
bool TfsILParser::LeadFails(const GrammarElement& e, int start) {
  int accepted = 0;
  bool fails = false;
  for (int i = 0; i < e.identLead && !fails; ++i) {
    fails = Tokenizer.ReadIdent().empty();
    if (!fails) accepted = Tokenizer.TokenStart();
    if (fails && i == 0) NoteKeyword(start);
  }
  if (!fails) fails = !e.afterIdents[Tokenizer.PeekAfterBlanks()];
  Tokenizer.SetPosition(start);
  if (!fails) return false;
  if (accepted != 0) TokenAccepted(accepted);
  NoteGivenBack(start);
  return true;
}

// True when the children, in sequence, are sure to fail at the next character without any
// other effect; the giving back of a failed attempt is noted.
bool TfsILParser::BodyCannotStart(const GrammarElement& e, int position) {
  if (!CannotStartHere(e, e.bodySkippable)) return false;
  NoteGivenBack(position);
  return true;
}

bool TfsILParser::MatchOptional(const GrammarElement& e, int start, size_t mark) {
  if (BodyCannotStart(e, start)) return true;
  if (!MatchChildren(e)) SetBack(start, mark);
  return true;
}

bool TfsILParser::MatchLoop(const GrammarElement& e, int start, size_t mark) {
  int repetitions = 0;
  int end = start;
  bool complete = true;
  for (;;) {
    ++repetitions;
    const int repetitionStart = Tokenizer.Position();
    if (BodyCannotStart(e, repetitionStart)) {
      complete = false;
      end = repetitionStart;
      break;
    }
    complete = MatchChildren(e);
    end = Tokenizer.Position();
    if (complete && e.hasText) {
      Tokenizer.SkipBlanks();
      if (Tokenizer.ReadSymbol() != e.text) {
        Tokenizer.SetPosition(end);
        break;
      }
    }
    if (!complete || Tokenizer.Position() == repetitionStart) break;
  }
  if (repetitions > 1) {
    // The failure that ended the list is its normal end; an error taken over from a unit
    // is not.
    if ((e.loopSkip || error_.terminator) && !error_.final) {
      error_.message.clear();
      error_.provisional = false;
    }
    Tokenizer.SetPosition(end);
    return true;
  }
  if (complete) return true;
  SetBack(start, mark);
  return e.kind == GrammarKind::OptionalLoop;
}

// A token read beyond the position of an abandoned error: the text there has been read
// another way, so the error is withdrawn.
void TfsILParser::WithdrawError() {
  error_.message.clear();
  error_.pos.reset();
  error_.terminator = false;
  error_.provisional = false;
}

void TfsILParser::RecordError(const GrammarElement& e, int start) {
  if (!e.hasError || !error_.message.empty()) return;
  error_.message = e.errorMessage;
  Tokenizer.SetPosition(start);
  Tokenizer.SkipBlanks();
  error_.pos = Tokenizer.SourcePosAt(Tokenizer.Position());
  error_.offset = Tokenizer.Position();
  error_.elementStart = start;
  error_.terminator = e.term;
  error_.provisional = false;
  error_.final = false;
  if (!error_.message.empty() && (!furthest_.message || error_.offset > furthest_.offset))
    furthest_ = {error_.offset, &e.errorMessage};
}

void TfsILParser::CloseNode(const GrammarElement& e, int start, size_t mark) {
  if (e.nodeIsUses) {
    SpliceUnits(mark, start);
    return;
  }
  if (e.nodeId == 0) return;
  const int here = Tokenizer.Position();
  Tokenizer.SetPosition(start);
  Tokenizer.SkipBlanks();
  const int first = Tokenizer.Position();
  Tokenizer.SetPosition(here);
  OutputRecord& open = lines_[mark];
  open.type = OutputRecord::Type::Open;
  open.name = e.nodeId;
  open.pos = first;
  if (e.nodeIsExpr) {
    open.hasPos1 = true;
    open.pos1 = here;
  }
  lines_.Add(OutputRecord::Type::Close, e.nodeId);
}

// A bracket text is a call of the script function Get with the text as its argument.
void TfsILParser::AppendFragment(std::string_view bracketText) {
  using Type = OutputRecord::Type;
  using Name = TfsPreparedGrammar::FixedName;
  const int pos = Tokenizer.Position();
  lines_.Add(Type::Open, Name::kDsgnName).pos = pos;
  AddValue(Name::kNodeName, "Get", pos);
  lines_.Add(Type::Open, Name::kExprName).pos = pos;
  std::string quoted;
  quoted.reserve(bracketText.size() + 2);
  quoted += '\'';
  quoted += bracketText;
  quoted += '\'';
  AddValue(Name::kStringName, quoted, pos);
  lines_.Add(Type::Close, Name::kExprName);
  lines_.Add(Type::Close, Name::kDsgnName);
}

// --- Units -------------------------------------------------------------------------------------

// The file lines written by a uses clause are replaced by unit blocks, taken from the last
// line to the first.
void TfsILParser::SpliceUnits(size_t mark, int usesStart) {
  while (lines_.Count() > mark) {
    const OutputRecord& last = lines_[lines_.Count() - 1];
    const std::string name =
        last.type == OutputRecord::Type::Value ? UnitNameOfValue(lines_.TextOf(last)) : std::string();
    AddUnit(name, mark, usesStart);
    lines_.DropLast();
  }
}

std::string TfsILParser::UnitText(const std::string& name) {
  if (Host) return Host->UnitSource(name);
  return LoadUnitFile(name);
}

// A unit that cannot be read fails the parse at the clause that names it.
void TfsILParser::AddUnit(const std::string& name, size_t& mark, int usesStart) {
  const bool used = std::any_of(UsedUnits.begin(), UsedUnits.end(),
                                [&](const std::string& u) { return AnsiSameText(u, name); });
  if (used) return;
  UsedUnits.push_back(name);
  std::string text;
  try {
    text = UnitText(name);
  } catch (...) {
    const std::string message = FailureMessage(std::current_exception());
    if (!error_.final) {
      const int here = Tokenizer.Position();
      Tokenizer.SetPosition(usesStart);
      Tokenizer.SkipBlanks();
      SetError(message, Tokenizer.Position(), true);
      Tokenizer.SetPosition(here);
    }
  }
  std::unique_ptr<TfsXMLItem> il;
  if (!text.empty()) {
    TfsILParser child(Host);
    child.UnitName = name;
    child.depth_ = depth_;
    child.LoadLanguage(LanguageName);
    child.UsedUnits = UsedUnits;
    const bool parsed = child.ParseToIL(NormalizeLineEnds(text));
    // What the unit spliced counts as spliced also when it failed, so that no unit is
    // parsed twice in one compile.
    UsedUnits = std::move(child.UsedUnits);
    if (parsed) {
      il = child.ILDocument.TakeRoot();
      unit_sources_.emplace_back(name, std::make_unique<TfsParser>(std::move(child.Tokenizer)));
      for (auto& source : child.unit_sources_) unit_sources_.push_back(std::move(source));
    } else {
      // The first unit error stands; the unit it lies in is the innermost one named.
      if (Host && !error_.final) {
        error_ = ErrorSlot();
        error_.message = child.error_.message;
        error_.pos = child.error_.pos;
        error_.final = !error_.message.empty();
      }
      if (Host && Host->ErrorUnit.empty()) Host->ErrorUnit = name;
    }
  }
  OutputRecord block{};
  block.type = OutputRecord::Type::Uses;
  block.name = TfsPreparedGrammar::kUsesName;
  lines_.Insert(mark, block, name);
  size_t at = mark + 1;
  if (il) {
    OutputRecord tree{};
    tree.type = OutputRecord::Type::UnitTree;
    tree.pos1 = static_cast<int32_t>(unitTrees_.size());
    unitTrees_.push_back(std::move(il));
    lines_.Insert(at++, tree);
  }
  OutputRecord close{};
  close.type = OutputRecord::Type::Close;
  close.name = TfsPreparedGrammar::kUsesName;
  lines_.Insert(at, close);
  mark = at + 1;
}

// --- Source texts ------------------------------------------------------------------------------

const TfsParser* TfsILParser::SourceTokenizer(std::string_view unitName) const noexcept {
  if (unitName.empty()) return &Tokenizer;
  for (const auto& [name, tokenizer] : unit_sources_) {
    if (AnsiSameText(name, unitName)) return tokenizer.get();
  }
  return nullptr;
}

std::string TfsILParser::SourceText(std::string_view unitName, std::string_view pos,
                                    std::string_view pos1) const {
  const TfsParser* source = SourceTokenizer(unitName);
  int row = 0, column = 0, row1 = 0, column1 = 0;
  if (!source || !ParseRowCol(pos, row, column) || !ParseRowCol(pos1, row1, column1)) return {};
  const int from = source->OffsetOfRowCol(column, row);
  const int to = source->OffsetOfRowCol(column1, row1);
  if (from < 0 || to < 0) return {};
  return Copy(source->Text(), from, to - from);
}

}  // namespace qor
