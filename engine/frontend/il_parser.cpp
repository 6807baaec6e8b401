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

// The unit name of a file value line: the text attribute without the quotes of the string
// token it was read from.
std::string UnitNameOfLine(std::string_view line) {
  static constexpr std::string_view kKey = "text=\"";
  const size_t at = line.find(kKey);
  if (at == std::string::npos) return {};
  const size_t from = at + kKey.size();
  size_t to = line.find("\" ", from);
  if (to == std::string::npos) to = line.size();
  if (to - from < 2) return {};
  return DecodeXMLText(line.substr(from + 1, to - from - 2));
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

// --- Output lines ------------------------------------------------------------------------------

void TfsILParser::OutputLines::Insert(size_t at, std::string_view line) {
  const size_t offset = text_.size();
  text_ += line;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), {offset, offset, line.size()});
}

// Lines of a failed element all began after its first line did, and lines written since
// belong to elements nested in it, so the text from that point on is no longer used.
void TfsILParser::OutputLines::Truncate(size_t count) noexcept {
  if (count >= lines_.size()) return;
  text_.resize(lines_[count].created);
  lines_.resize(count);
}

std::string TfsILParser::OutputLines::Join(std::string_view prefix, std::string_view separator,
                                           std::string_view suffix) const {
  size_t size = prefix.size() + suffix.size();
  for (const Range& line : lines_) size += line.length + separator.size();
  std::string text;
  text.reserve(size);
  text += prefix;
  for (const Range& line : lines_) {
    text.append(text_, line.offset, line.length);
    text += separator;
  }
  text += suffix;
  return text;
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
  grammar_ = PreparedGrammarFor(name, LanguageGrammar(name));
  grammar_->Configure(Tokenizer, VarsMustBeDeclared);
  if (AllowsHighChars(Host)) Tokenizer.AddIdentChars(128, 255);
}

// --- Parsing a text --------------------------------------------------------------------------

bool TfsILParser::ParseToIL(std::string_view text) {
  if (!grammar_) throw Exception(std::string(SInvalidLanguage));
  lines_.Clear();
  error_ = ErrorSlot();
  unit_sources_.clear();
  Tokenizer.SetText(text);
  steps_ = 0;
  stepLimit_ = std::max(kMinSteps, kMaxStepsPerCharacter * static_cast<int64_t>(text.size()));
  int start = 1;
  LanguageDirective(text, start);
  Tokenizer.SetPosition(start);
  bool matched = false;
  try {
    matched = Match(grammar_->Program());
  } catch (const NestingTooDeep&) {
    error_ = ErrorSlot();
    error_.message = SExpressionTooComplex;
    Tokenizer.SkipBlanks();
    error_.pos = Tokenizer.RowColText();
    error_.final = true;
  }
  const bool built = matched && error_.message.empty();
  if (built) {
    error_.pos.clear();
    BuildILDocument();
  }
  if (Host) {
    Host->ErrorPos = error_.pos;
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

void TfsILParser::BuildILDocument() {
  ILDocument.LoadFromText(
      lines_.Join("<?xml version=\"1.0\"?>\r\n<program>\r\n", "\r\n", "</program>"));
  ILDocument.Root()->NewChild()->CopyFrom(&grammar_->Types());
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

bool TfsILParser::Match(const GrammarElement& e) {
  if (depth_ >= kMaxNesting || ++steps_ > stepLimit_) throw NestingTooDeep();
  NestingScope nesting(depth_);
  const int start = Tokenizer.Position();
  const size_t mark = lines_.Count();
  switch (e.kind) {
    case GrammarKind::Switch:
    case GrammarKind::OptionalSwitch:
      return MatchSwitch(e, start);
    case GrammarKind::Optional:
      return MatchOptional(e, start, mark);
    case GrammarKind::Loop:
    case GrammarKind::OptionalLoop:
      return MatchLoop(e, start, mark);
    default:
      break;
  }
  // The start tag of a node goes here; it is written once the element has succeeded.
  if (!e.node.empty() && !e.nodeIsUses) lines_.Reserve();

  std::string_view token;
  bool readsToken = true;
  int tokenBegin = start;
  bool ok = true;
  switch (e.kind) {
    case GrammarKind::Char:
      if (e.skipBlanks) Tokenizer.SkipBlanks();
      tokenBegin = Tokenizer.Position();
      token = Tokenizer.ReadSymbol();
      break;
    case GrammarKind::Keyword:
      token = Tokenizer.ReadWord();
      tokenBegin = Tokenizer.TokenStart();
      break;
    case GrammarKind::Ident:
      token = Tokenizer.ReadIdent();
      tokenBegin = Tokenizer.TokenStart();
      break;
    case GrammarKind::Number:
      token_ = Tokenizer.ReadNumber();
      token = token_;
      tokenBegin = Tokenizer.TokenStart();
      break;
    case GrammarKind::String:
      token_ = Tokenizer.ReadString();
      token = token_;
      tokenBegin = Tokenizer.TokenStart();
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
      ok = CanStartHere(e) && Match(*e.rule);
      break;
    default:  // sequence, rule definition
      readsToken = false;
      break;
  }
  if (readsToken) {
    ok = TokenMatches(e, token);
    if (ok) TokenAccepted(tokenBegin);
  }
  if (!ok) {
    RecordError(e, start);
  } else {
    if (!e.isRule) CloseNode(e, start, mark);
    if (!e.add.empty()) AppendValue(e, token);
    ok = MatchChildren(e);
  }
  if (!ok) {
    SetBack(start, mark);
  } else if (e.isRule) {
    CloseNode(e, start, mark);
  }
  return ok;
}

bool TfsILParser::MatchChildren(const GrammarElement& e) {
  for (uint32_t i = 0; i < e.childCount; ++i) {
    if (!Match(grammar_->Child(e, i))) return false;
  }
  return true;
}

// False when the element is sure to fail at the next character without any other effect.
bool TfsILParser::CanStartHere(const GrammarElement& e) {
  if (!e.skippable || !SkipImpossibleAlternatives || AllowsHighChars(Host)) return true;
  return e.first[Tokenizer.PeekAfterBlanks()];
}

bool TfsILParser::MatchSwitch(const GrammarElement& e, int start) {
  const bool skip = SkipImpossibleAlternatives && !AllowsHighChars(Host);
  int next = -1;
  for (uint32_t i = 0; i < e.childCount; ++i) {
    const GrammarElement& alternative = grammar_->Child(e, i);
    if (skip && alternative.skippable) {
      if (next < 0) next = Tokenizer.PeekAfterBlanks();
      if (!alternative.first[static_cast<size_t>(next)]) {
        NoteGivenBack(start);  // as a failed attempt would
        continue;
      }
    }
    if (Match(alternative)) return true;
  }
  if (e.kind == GrammarKind::OptionalSwitch || e.childCount == 0) return true;
  RecordError(e, start);
  return false;
}

bool TfsILParser::MatchOptional(const GrammarElement& e, int start, size_t mark) {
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

bool TfsILParser::TokenMatches(const GrammarElement& e, std::string_view token) const {
  if (token.empty()) return false;
  if (!e.hasText) return true;
  return Tokenizer.CaseSensitive ? token == e.text : AnsiSameText(token, e.text);
}

// A token read beyond the position of an abandoned error: the text there has been read
// another way, so the error is withdrawn.
void TfsILParser::TokenAccepted(int tokenBegin) {
  if (!error_.provisional || tokenBegin <= error_.offset) return;
  error_.message.clear();
  error_.pos.clear();
  error_.terminator = false;
  error_.provisional = false;
}

// Gives back the input from position on, and with it the lines written since mark.
void TfsILParser::SetBack(int position, size_t mark) {
  NoteGivenBack(position);
  Tokenizer.SetPosition(position);
  lines_.Truncate(mark);
}

// Going back before the element that recorded the error gives that attempt up.
void TfsILParser::NoteGivenBack(int position) noexcept {
  if (!error_.message.empty() && !error_.final && position < error_.elementStart) {
    error_.provisional = true;
  }
}

void TfsILParser::RecordError(const GrammarElement& e, int start) {
  if (!e.hasError || !error_.message.empty()) return;
  error_.message = e.errorMessage;
  Tokenizer.SetPosition(start);
  Tokenizer.SkipBlanks();
  error_.pos = Tokenizer.RowColText();
  error_.offset = Tokenizer.Position();
  error_.elementStart = start;
  error_.terminator = e.term;
  error_.provisional = false;
  error_.final = false;
}

void TfsILParser::CloseNode(const GrammarElement& e, int start, size_t mark) {
  if (e.nodeIsUses) {
    SpliceUnits(mark);
    return;
  }
  if (e.node.empty()) return;
  const int here = Tokenizer.Position();
  Tokenizer.SetPosition(start);
  Tokenizer.SkipBlanks();
  const int first = Tokenizer.Position();
  Tokenizer.SetPosition(here);
  std::string& tag = lines_.RestartLine(mark);
  tag += '<';
  tag += e.node;
  tag += " pos=\"";
  Tokenizer.AppendRowCol(first, tag);
  if (e.nodeIsExpr) {
    tag += "\" pos1=\"";
    Tokenizer.AppendRowCol(here, tag);
  }
  tag += "\">";
  lines_.EndLine();
  std::string& end = lines_.StartLine();
  end += "</";
  end += e.node;
  end += '>';
  lines_.EndLine();
}

void TfsILParser::AppendValue(const GrammarElement& e, std::string_view token) {
  std::string& line = lines_.StartLine();
  line += '<';
  line += e.add;
  line += " text=\"";
  if (!e.addTextEncoded.empty()) {
    line += e.addTextEncoded;
  } else {
    AppendEncodedXMLText(token, line);
  }
  line += "\" pos=\"";
  Tokenizer.AppendRowCol(Tokenizer.Position(), line);
  line += "\"/>";
  lines_.EndLine();
}

// A bracket text is a call of the script function Get with the text as its argument.
void TfsILParser::AppendFragment(std::string_view bracketText) {
  std::string pos = "pos=\"";
  Tokenizer.AppendRowCol(Tokenizer.Position(), pos);
  pos += '"';
  auto line = [this](std::initializer_list<std::string_view> parts) {
    std::string& text = lines_.StartLine();
    for (std::string_view part : parts) text += part;
    lines_.EndLine();
  };
  line({"<dsgn ", pos, ">"});
  line({"<node text=\"Get\" ", pos, "/>"});
  line({"<expr ", pos, ">"});
  std::string& value = lines_.StartLine();
  value += "<string text=\"'";
  AppendEncodedXMLText(bracketText, value);
  value.append("'\" ").append(pos).append("/>");
  lines_.EndLine();
  line({"</expr>"});
  line({"</dsgn>"});
}

// --- Units -------------------------------------------------------------------------------------

// The file lines written by a uses clause are replaced by unit blocks, taken from the last
// line to the first.
void TfsILParser::SpliceUnits(size_t mark) {
  while (lines_.Count() > mark) {
    const std::string name = UnitNameOfLine(lines_.Line(lines_.Count() - 1));
    AddUnit(name, mark);
    lines_.DropLast();
  }
}

std::string TfsILParser::UnitText(const std::string& name) {
  if (Host) return Host->UnitSource(name);
  return LoadTextFile(name);
}

void TfsILParser::AddUnit(const std::string& name, size_t& mark) {
  const bool used = std::any_of(UsedUnits.begin(), UsedUnits.end(),
                                [&](const std::string& u) { return AnsiSameText(u, name); });
  if (used) return;
  UsedUnits.push_back(name);
  const std::string text = UnitText(name);
  std::string il;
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
      il = child.ILDocument.SaveToText();
      il.erase(0, il.find("?>") + 2);
      unit_sources_.emplace_back(name, std::make_unique<TfsParser>(std::move(child.Tokenizer)));
      for (auto& source : child.unit_sources_) unit_sources_.push_back(std::move(source));
    } else {
      // The first unit error stands; the unit it lies in is the innermost one named.
      if (Host && !error_.final) {
        error_ = ErrorSlot();
        error_.message = Host->ErrorMsg;
        error_.pos = Host->ErrorPos;
        error_.final = !error_.message.empty();
      }
      if (Host && Host->ErrorUnit.empty()) Host->ErrorUnit = name;
    }
  }
  std::string open = "<uses unit=\"";
  AppendEncodedXMLText(name, open);
  open += "\">";
  lines_.Insert(mark, open);
  lines_.Insert(mark + 1, il);
  lines_.Insert(mark + 2, "</uses>");
  mark += 3;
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
