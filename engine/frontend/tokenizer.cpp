/*
 * Reads words, numbers, strings and bracketed text out of a source held in memory, under settings
 * that say what counts as a comment, an identifier character or a keyword. SetText loads the
 * source; the readers then move one shared position, pos_, which counts from 1, so the character
 * there is text_[pos_ - 1]. ReadIdent, ReadNumber and ReadString return an empty result when their
 * token is not there and leave the position before the unread characters, so that a caller can try
 * another reader. The stored text ends in an extra NUL, on which the digit and string loops rely
 * to stop.
 */
#include "engine/frontend/tokenizer.h"

#include <algorithm>
#include <cstring>

#include "platform/string_list.h"
#include "platform/text_compare.h"
#include "platform/text_hash.h"
#include "platform/text_routines.h"

namespace qor {

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(unsigned char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

TfsParser::TfsParser() {
  text_.push_back('\0');
  line_starts_.push_back(0);
  Reset();
}

void TfsParser::Reset() {
  ForgetBlanks();
  keywords_.reset();
  keywordsIndexed_ = false;
  LineComment1 = "//";
  block_[0] = {"{,}", "{", "}"};
  block_[1] = {"(*,*)", "(*", "*)"};
  HexPrefix = "$";
  ident_chars_.fill(false);
  for (int c = '0'; c <= '9'; ++c) ident_chars_[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) ident_chars_[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) ident_chars_[c] = true;
  ident_chars_['_'] = true;
  ContinuationChar.clear();
  SkipLineEnds = true;
  StringQuote = "'";
  SkipBeforeToken = true;
}

// A which of 2 sets the second pair, and other values set the first. The pair is comma text: "{,}"
// gives the opener "{" and the closer "}". A missing item leaves its marker empty; an empty opener
// switches that comment kind off.
void TfsParser::SetBlockComment(int which, std::string_view pair) {
  BlockMarkers& markers = block_[which == 2 ? 1 : 0];
  markers.pair.assign(pair);
  TStringList items;
  items.SetCommaText(pair);
  markers.open = items.Count() > 0 ? items[0] : std::string();
  markers.close = items.Count() > 1 ? items[1] : std::string();
}

void TfsParser::SetIdentChars(std::string_view chars) {
  ident_chars_.fill(false);
  for (char c : chars) ident_chars_[static_cast<unsigned char>(c)] = true;
}

void TfsParser::AddIdentChars(unsigned char first, unsigned char last) {
  // The counter is an int because an unsigned char could never pass a last of 255, and the loop
  // would not end.
  for (int c = first; c <= last; ++c) ident_chars_[static_cast<size_t>(c)] = true;
}

// A list shared with others is copied first; one of its own (always made non-const here)
// is changed in place.
void TfsParser::AddKeyword(std::string_view word) {
  std::shared_ptr<std::vector<std::string>> words;
  // A count of 1 is not enough: a list taken over by CopySettingsFrom may have lost its other
  // holders, yet ownKeywords_ is still false and it is copied.
  if (keywords_ && keywords_.use_count() == 1 && ownKeywords_) {
    words = std::const_pointer_cast<std::vector<std::string>>(keywords_);
  } else {
    words = keywords_ ? std::make_shared<std::vector<std::string>>(*keywords_)
                      : std::make_shared<std::vector<std::string>>();
  }
  // Keeps the list in AnsiCompareText order; a word equal to one already there goes in after it.
  auto at = std::upper_bound(words->begin(), words->end(), word,
                             [](std::string_view w, const std::string& k) {
                               return AnsiCompareText(w, k) < 0;
                             });
  words->emplace(at, word);
  keywords_ = std::move(words);
  ownKeywords_ = true;
  // The index stores places in the list, which the insertion has shifted, so it must be built
  // again.
  keywordsIndexed_ = false;
}

// Takes the words in the order given. They must already be in AnsiCompareText order, because a
// later AddKeyword finds its place by binary search.
void TfsParser::SetSortedKeywords(const std::vector<std::string>& words) {
  keywords_ = std::make_shared<std::vector<std::string>>(words);
  ownKeywords_ = true;
  keywordsIndexed_ = false;
}

const std::vector<std::string>& TfsParser::Keywords() const noexcept {
  static const std::vector<std::string> none;
  return keywords_ ? *keywords_ : none;
}

// Copies settings only; the text and the position stay. The keyword list and its index are shared
// by pointer, which keeps the copy cheap, and clearing ownKeywords_ makes the next AddKeyword here
// work on a list of its own.
void TfsParser::CopySettingsFrom(const TfsParser& other) {
  ForgetBlanks();
  CaseSensitive = other.CaseSensitive;
  LineComment1 = other.LineComment1;
  LineComment2 = other.LineComment2;
  HexPrefix = other.HexPrefix;
  ContinuationChar = other.ContinuationChar;
  SkipLineEnds = other.SkipLineEnds;
  SkipBeforeToken = other.SkipBeforeToken;
  StringQuote = other.StringQuote;
  ident_chars_ = other.ident_chars_;
  block_ = other.block_;
  keywords_ = other.keywords_;
  ownKeywords_ = false;
  keywordsIndexed_ = other.keywordsIndexed_;
  keywordSlots_ = other.keywordSlots_;
}

// Replaces the text and starts again at position 1. Views handed out by ReadWord, ReadIdent and
// ReadBracketText point into text_, so they must not be used after this call.
void TfsParser::SetText(std::string_view text) {
  text_.reserve(text.size() + 1);
  text_.assign(text);
  text_.push_back('\0');
  size_ = static_cast<int>(text.size());
  pos_ = token_start_ = 1;
  unclosed_comment_ = unclosed_string_ = 0;
  line_starts_.clear();
  line_starts_.push_back(0);
  row_hint_ = 0;
  ForgetBlanks();
  // Without line tracking only the entry 0 remains, and RowCol reports row 1 with the position as
  // the column.
  if (!TrackLines) return;
  const char* begin = text_.data();
  const char* end = begin + size_;
  line_starts_.reserve(static_cast<size_t>(std::count(begin, end, '\n')) + 1);
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p)));
       ++p) {
    // The offset after a line feed equals the position of that line feed counted from 1. For
    // "ab\ncd" the entries are 0 and 3, so c at position 4 has column 4 - 3 = 1.
    line_starts_.push_back(static_cast<int>(p - begin) + 1);
  }
}

bool TfsParser::StartsWith(int position, std::string_view marker) const noexcept {
  if (marker.empty() || position < 1) return false;
  if (static_cast<size_t>(size_ - position + 1) < marker.size()) return false;
  return std::memcmp(text_.data() + position - 1, marker.data(), marker.size()) == 0;
}

// A line-comment marker at the position. A marker that ends in an identifier character
// (such as "rem") is a word: it only counts when no identifier character follows it, so
// that a word beginning with the marker (remainder) stays a word, and it is compared without
// regard to case unless the language is case-sensitive, as keywords are.
bool TfsParser::StartsLineComment(std::string_view marker) const noexcept {
  if (marker.empty()) return false;
  const auto last = static_cast<unsigned char>(marker.back());
  if (!ident_chars_[last] || CaseSensitive) {
    if (!StartsWith(pos_, marker)) return false;
  } else {
    if (static_cast<size_t>(size_ - pos_ + 1) < marker.size()) return false;
    if (!AnsiSameText(std::string_view(text_.data() + pos_ - 1, marker.size()), marker))
      return false;
  }
  // With the marker "rem", "rem x" is a comment but "remainder" is not. For "//" the last
  // character is normally no identifier character, so what follows does not matter.
  const auto next = static_cast<unsigned char>(At(pos_ + static_cast<int>(marker.size())));
  return !(ident_chars_[last] && ident_chars_[next]);
}

// Whether a line comment with the marker may start with the character (the quick test
// before StartsLineComment).
bool TfsParser::OpensLineComment(char c, std::string_view marker) const noexcept {
  if (marker.empty()) return false;
  if (marker[0] == c) return true;
  const auto last = static_cast<unsigned char>(marker.back());
  return ident_chars_[last] && !CaseSensitive &&
         AnsiFoldUpper(static_cast<unsigned char>(marker[0])) ==
             AnsiFoldUpper(static_cast<unsigned char>(c));
}

// One comment at the position, skipped; false when none starts there. A marker that starts
// on the last character is not seen.
bool TfsParser::SkipComment() {
  if (pos_ >= size_) return false;
  const char c = text_[pos_ - 1];
  auto opensWith = [c](const std::string& marker) { return !marker.empty() && marker[0] == c; };
  // A cheap test on one character, which spares most positions the full marker comparisons below.
  if (!OpensLineComment(c, LineComment1) && !OpensLineComment(c, LineComment2) &&
      !opensWith(block_[0].open) && !opensWith(block_[1].open)) {
    return false;
  }
  if (StartsLineComment(LineComment1) || StartsLineComment(LineComment2)) {
    const char* from = text_.data() + pos_ - 1;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(size_ - pos_ + 1)));
    if (!lf) {
      // No line feed follows, so the comment runs to the end; size_ + 1 is the end position.
      pos_ = size_ + 1;
      return true;
    }
    // The CR of a CR LF line end stays unread, so that a line end after a trailing comment
    // is still seen where line ends are significant.
    if (lf > from && lf[-1] == '\r') --lf;
    pos_ = static_cast<int>(lf - text_.data()) + 1;
    return true;
  }
  const BlockMarkers* markers = nullptr;
  if (!block_[0].open.empty() && StartsWith(pos_, block_[0].open)) {
    markers = &block_[0];
  } else if (!block_[1].open.empty() && StartsWith(pos_, block_[1].open)) {
    markers = &block_[1];
  }
  if (!markers) return false;
  // Kept so that an unclosed comment is reported where it opens, not at the end of the text.
  const int opening = pos_;
  pos_ += static_cast<int>(markers->open.size());
  // With no closer set, the opener alone is the whole comment.
  if (markers->close.empty()) return true;
  const char closeFirst = markers->close[0];
  // The search begins behind the opener, so the star of "(*" cannot also serve as the star of
  // "*)". Each hit on the closer's first character is checked in full, and a lone star just moves
  // the search on by one.
  while (pos_ <= size_) {
    const auto* next = static_cast<const char*>(
        std::memchr(text_.data() + pos_ - 1, closeFirst, static_cast<size_t>(size_ - pos_ + 1)));
    if (!next) {
      pos_ = size_ + 1;
      break;
    }
    pos_ = static_cast<int>(next - text_.data()) + 1;
    if (StartsWith(pos_, markers->close)) break;
    ++pos_;
  }
  if (pos_ > size_) NoteUnclosed(unclosed_comment_, opening);
  // When no closer was found pos_ is already size_ + 1, and the cap keeps the closer's length from
  // pushing it further.
  pos_ = std::min(pos_ + static_cast<int>(markers->close.size()), size_ + 1);
  return true;
}

// Each continuation character owes one run of line ends, skipped once the blanks and
// comments after it are passed (the scan is iterative, so long runs cannot exhaust the stack).
void TfsParser::SkipBlanksHere() {
  // The slot is picked by the low bits of the position, so the size of blanks_ must be a power of
  // two. Positions can share a slot, hence the check of from; the generation rules out entries
  // made before the last ForgetBlanks.
  BlankSkip& memo = blanks_[static_cast<size_t>(pos_) & (blanks_.size() - 1)];
  if (memo.generation == blankGeneration_ && memo.from == pos_) {
    pos_ = token_start_ = memo.to;
    return;
  }
  const int from = pos_;
  int pendingLineEnds = 0;
  // Example with "_" as continuation character and line ends that are not blanks: in "_ // note",
  // line end, "x", the first passes take the "_", the blank and the comment. Then nothing more can
  // be skipped, one run of line ends is owed, and the loop goes past it and on to x.
  for (;;) {
    while (pos_ <= size_ && IsBlank(static_cast<unsigned char>(text_[pos_ - 1]))) ++pos_;
    if (pos_ <= size_ && !ContinuationChar.empty() && text_[pos_ - 1] == ContinuationChar[0]) {
      ++pos_;
      ++pendingLineEnds;
      continue;
    }
    if (!AtTokenChar() && SkipComment()) continue;
    // Tested only after blanks and comments are used up, since a line end is skipped here only on
    // behalf of a continuation character.
    if (pendingLineEnds == 0) break;
    --pendingLineEnds;
    while (pos_ <= size_ && IsLineEnd(text_[pos_ - 1])) ++pos_;
  }
  token_start_ = pos_;
  if (memoBlanks_) memo = {from, pos_, blankGeneration_};
}

// A character cannot begin a skip when it is no blank and no first character of a marker
// (line comment markers that are words also in the other case, as OpensLineComment sees them).
void TfsParser::RememberBlanks(bool on) noexcept {
  memoBlanks_ = on;
  ForgetBlanks();
  if (!on) return;
  tokenChars_.fill(true);
  for (unsigned c = 0; c <= 32; ++c) tokenChars_[c] = !IsBlank(static_cast<unsigned char>(c));
  auto opener = [this](const std::string& marker) {
    if (!marker.empty()) tokenChars_[static_cast<unsigned char>(marker[0])] = false;
  };
  opener(ContinuationChar);
  opener(block_[0].open);
  opener(block_[1].open);
  for (const std::string* marker : {&LineComment1, &LineComment2}) {
    if (marker->empty()) continue;
    opener(*marker);
    // For a word marker such as "rem" without case sensitivity, both r and R must be cleared, or
    // "REM" would be taken for a token.
    if (!ident_chars_[static_cast<unsigned char>(marker->back())] || CaseSensitive) continue;
    const unsigned char folded = AnsiFoldUpper(static_cast<unsigned char>((*marker)[0]));
    for (unsigned c = 0; c < tokenChars_.size(); ++c) {
      if (AnsiFoldUpper(static_cast<unsigned char>(c)) == folded) tokenChars_[c] = false;
    }
  }
}

// Looks ahead and puts back both the position and the token start. At the end of the text it
// returns 0, the closing NUL.
unsigned char TfsParser::PeekAfterBlanksHere() {
  const int position = pos_;
  const int tokenStart = token_start_;
  SkipBlanks();
  const auto c = static_cast<unsigned char>(text_[pos_ - 1]);
  pos_ = position;
  token_start_ = tokenStart;
  return c;
}

// Takes a whole run of line ends as one. When it returns false, the blanks and comments before the
// position have still been passed.
bool TfsParser::SkipLineEnd() {
  SkipBlanks();
  if (pos_ > size_ || !IsLineEnd(text_[pos_ - 1])) return false;
  while (pos_ <= size_ && IsLineEnd(text_[pos_ - 1])) ++pos_;
  return true;
}

namespace {
}  // namespace

// An open-addressing table at most half full; keywords that differ only in case share a
// probe run.
void TfsParser::IndexKeywords() const {
  // Set before the early return, so that an empty list is not indexed again at each lookup; a null
  // keywordSlots_ then means no keywords.
  keywordsIndexed_ = true;
  keywordSlots_.reset();
  if (!keywords_ || keywords_->empty()) return;
  // A power of two, so that a mask can replace the division: 20 keywords need at least 40 slots
  // and get 64. The free half also guarantees that each probe meets an empty slot and ends.
  size_t capacity = 16;
  while (capacity < keywords_->size() * 2) capacity *= 2;
  auto index = std::make_shared<KeywordIndex>();
  index->slots.assign(capacity, 0);
  for (size_t i = 0; i < keywords_->size(); ++i) {
    const std::string& keyword = (*keywords_)[i];
    size_t slot = FoldedTextHash(keyword) & (capacity - 1);
    while (index->slots[slot] != 0) slot = (slot + 1) & (capacity - 1);
    // Stored as index + 1, because 0 marks a free slot.
    index->slots[slot] = static_cast<uint32_t>(i + 1);
    // One bit for each length; lengths of 63 and above share the last bit.
    index->lengths |= uint64_t{1} << std::min<size_t>(keyword.size(), 63);
    if (!keyword.empty()) index->firsts[AnsiFoldUpper(static_cast<unsigned char>(keyword[0]))] = true;
  }
  keywordSlots_ = std::move(index);
}

bool TfsParser::IsKeyword(std::string_view word) const {
  if (!keywordsIndexed_) IndexKeywords();
  if (!keywordSlots_) return false;
  const KeywordIndex& index = *keywordSlots_;
  // The length and first-letter tests turn away many ordinary identifiers before a hash is
  // computed. They can only rule a word out; the probe below decides.
  if (!(index.lengths >> std::min<size_t>(word.size(), 63) & 1)) return false;
  if (!word.empty() && !index.firsts[AnsiFoldUpper(static_cast<unsigned char>(word[0]))]) return false;
  const std::vector<uint32_t>& slots = index.slots;
  const size_t mask = slots.size() - 1;
  for (size_t slot = FoldedTextHash(word) & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
    const std::string& k = (*keywords_)[slots[slot] - 1];
    // A mismatch moves on instead of ending the search, because in a case-sensitive language
    // "Begin" and "BEGIN" lie in the same run.
    if (CaseSensitive ? k == word : AnsiSameText(k, word)) return true;
  }
  return false;
}

std::string_view TfsParser::ReadWord() {
  if (SkipBeforeToken) SkipBlanks();
  const int start = pos_;
  if (pos_ > size_) return {};
  const auto first = static_cast<unsigned char>(text_[pos_ - 1]);
  // A digit may continue a word but not begin one, even though it is among the identifier
  // characters.
  if (!ident_chars_[first] || IsDigit(first)) return {};
  while (pos_ <= size_ && ident_chars_[static_cast<unsigned char>(text_[pos_ - 1])]) ++pos_;
  return {text_.data() + start - 1, static_cast<size_t>(pos_ - start)};
}

std::string_view TfsParser::ReadIdent() {
  std::string_view word = ReadWord();
  if (!word.empty() && IsKeyword(word)) {
    // Steps back to the first letter, so that the keyword can still be read as such.
    SetPosition(pos_ - static_cast<int>(word.size()));
    return {};
  }
  return word;
}

bool TfsParser::ReadDigits() {
  if (!IsDigit(static_cast<unsigned char>(text_[pos_ - 1]))) return false;
  while (IsDigit(static_cast<unsigned char>(text_[pos_ - 1]))) ++pos_;
  return true;
}

bool TfsParser::ReadHexDigits() {
  if (!IsHexDigit(static_cast<unsigned char>(text_[pos_ - 1]))) return false;
  while (IsHexDigit(static_cast<unsigned char>(text_[pos_ - 1]))) ++pos_;
  return true;
}

bool TfsParser::ReadInteger() {
  const int start = pos_;
  if (HexPrefix.empty() || StartsWith(pos_, HexPrefix)) {
    pos_ += static_cast<int>(HexPrefix.size());
    // Once the prefix is seen, hex digits must follow; a "$" alone fails and gives the position
    // back.
    if (ReadHexDigits()) return true;
    pos_ = start;
    return false;
  }
  return ReadDigits();
}

// On failure the position may lie behind the "e" and its sign; ReadFloat puts it back.
bool TfsParser::ReadExponent() {
  const char c = text_[pos_ - 1];
  if (c != 'E' && c != 'e') return false;
  ++pos_;
  if (text_[pos_ - 1] == '+' || text_[pos_ - 1] == '-') ++pos_;
  return ReadDigits();
}

bool TfsParser::ReadFloat() {
  const int start = pos_;
  if (!ReadInteger()) return false;
  if (text_[pos_ - 1] == '.') {
    ++pos_;
    // A dot without digits makes the whole float fail. In "1..5" ReadFloat gives up, and
    // ReadNumber then takes just "1" as an integer, leaving the two dots for the next token.
    if (!ReadDigits()) {
      pos_ = start;
      return false;
    }
  }
  const int beforeExponent = pos_;
  // The exponent is optional: from "2ex" only "2" is taken.
  if (!ReadExponent()) pos_ = beforeExponent;
  return true;
}

std::string TfsParser::ReadNumber() {
  if (SkipBeforeToken) SkipBlanks();
  const int start = pos_;
  if (!ReadFloat() && !ReadInteger()) {
    SetPosition(start);
    return {};
  }
  std::string token(text_.data() + start - 1, static_cast<size_t>(pos_ - start));
  // Rewrites the language's own prefix to "$", the form the rest of the program gets: with "0x"
  // set, "0x1F" becomes "$1F".
  if (HexPrefix != "$" && !HexPrefix.empty()) {
    for (size_t at = token.find(HexPrefix); at != std::string::npos;
         at = token.find(HexPrefix, at + 1)) {
      token.replace(at, HexPrefix.size(), "$");
    }
  }
  return token;
}

// "\x" followed by hex digits: the character of that code modulo 256. The position is left
// on the last character consumed.
void TfsParser::AppendHexEscape(std::string& out) {
  ++pos_;  // onto the x
  const int digits = pos_ + 1;
  int end = digits;
  while (IsHexDigit(static_cast<unsigned char>(text_[end - 1]))) ++end;
  if (end == digits) return;  // no digits: backslash and x are dropped
  const std::string number = "$" + std::string(text_.data() + digits - 1, end - digits);
  // Keeps the low byte: "\x141" gives hex 41, the letter A.
  out.push_back(static_cast<char>(StrToInt(number) & 0xFF));
  pos_ = end - 1;
}

// Starts on the opening quote and appends the decoded contents, without the quotes, to out. Each
// pass leaves pos_ on the last character it consumed, and the next pass steps forward first. On
// failure both pos_ and out go back to what they were.
bool TfsParser::ReadQuotedPart(std::string& out, char quote, bool cStyle) {
  const int start = pos_;
  const size_t outStart = out.size();
  unsigned char c;
  do {
    ++pos_;
    const char ch = text_[pos_ - 1];
    if (cStyle && ch == '\\') {
      const char next = AnsiLowerChar(text_[pos_]);
      if (next == 'n') {
        out.push_back('\n');
        ++pos_;
      } else if (next == 'r') {
        out.push_back('\r');
        ++pos_;
      } else if (next == 'x') {
        AppendHexEscape(out);
      } else {
        ++pos_;
        out.push_back(text_[pos_ - 1]);
      }
    } else if (ch == quote) {
      // In the doubled-quote style 'it''s' yields it's: a quote followed by another is content, a
      // single one closes. In the backslash style the first bare quote closes.
      if (cStyle || At(pos_ + 1) != quote) break;
      out.push_back(quote);
      ++pos_;
    } else {
      out.push_back(ch);
    }
    // Tests the source character, not the one appended, so an escaped \n does not end the loop
    // while a real line end does. A string therefore cannot run over several lines.
    c = static_cast<unsigned char>(text_[pos_ - 1]);
  } while (pos_ <= size_ && (c == 9 || c >= 32));
  if (pos_ <= size_ && text_[pos_ - 1] == quote) {
    ++pos_;
    return true;
  }
  NoteUnclosed(unclosed_string_, start);
  pos_ = start;
  out.resize(outStart);
  return false;
}

// Reads a character code after "#": "#65" and, with the prefix "$", "#$41" both append A. Only the
// low byte counts, so "#300" gives the character 44.
bool TfsParser::ReadCharCode(std::string& out) {
  const int start = pos_;
  ++pos_;
  const int digits = pos_;
  if (!ReadInteger()) {
    pos_ = start;
    return false;
  }
  const std::string number(text_.data() + digits - 1, static_cast<size_t>(pos_ - digits));
  out.push_back(static_cast<char>(StrToInt(number) & 0xFF));
  return true;
}

// Joins adjacent quoted parts and character codes, as in 'ab'#13'cd', with no blanks allowed
// between them. The result is wrapped in single quotes whatever the language's quote is, and
// quotes inside are not doubled. An empty literal thus returns two quotes, which tells it apart
// from an empty result for no string.
std::string TfsParser::ReadString() {
  if (SkipBeforeToken) SkipBlanks();
  const bool cStyle = StringQuote == "\"";
  const bool quoted = !StringQuote.empty();
  const char quote = quoted ? StringQuote[0] : '\0';
  std::string result(1, '\'');
  bool any = false;
  for (;;) {
    const char c = text_[pos_ - 1];
    // A part that fails ends the token but keeps the parts before it, with the position at the
    // failed part.
    if (pos_ <= size_ && quoted && c == quote && ReadQuotedPart(result, quote, cStyle)) {
      any = true;
    } else if (pos_ <= size_ && c == '#' && ReadCharCode(result)) {
      any = true;
    } else {
      break;
    }
  }
  if (!any) return {};
  result.push_back('\'');
  return result;
}

std::string_view TfsParser::ReadBracketText() {
  const int start = pos_;
  // Starts at 1 because the caller has already passed the opening bracket. In "a[1]>" the depth
  // goes 2, 1, 0, and the result is "a[1]" with the position left on ">". If nothing closes it,
  // the rest of the text is returned.
  int depth = 1;
  bool outsideSingle = true;
  bool outsideDouble = true;
  int p = start;
  for (; p <= size_; ++p) {
    const char c = text_[p - 1];
    if (outsideSingle && outsideDouble) {
      if (c == '<' || c == '[') {
        ++depth;
      } else if (c == '>' || c == ']') {
        if (--depth == 0) break;
      }
    }
    // A quote of one kind is plain text inside the other kind, so each toggles only while the
    // other is closed.
    if (c == '"' && outsideSingle) {
      outsideDouble = !outsideDouble;
    } else if (c == '\'' && outsideDouble) {
      outsideSingle = !outsideSingle;
    }
  }
  pos_ = p;
  return {text_.data() + start - 1, static_cast<size_t>(p - start)};
}

void TfsParser::RowCol(int position, int& row, int& column) const {
  const int n = static_cast<int>(line_starts_.size());
  if (n == 0) {
    row = 1;
    column = position;
    return;
  }
  // Row r holds the positions line_starts_[r-1]+1 .. line_starts_[r] (the LF ending it).
  auto fits = [&](size_t r) {
    return r >= 1 && r <= line_starts_.size() && line_starts_[r - 1] < position &&
           (r == line_starts_.size() || position <= line_starts_[r]);
  };
  size_t r = row_hint_;
  // Lookups tend to move forward through the text, so the last row and the one after it are tried
  // before the binary search.
  if (!fits(r) && fits(r + 1)) row_hint_ = ++r;
  if (!fits(r)) {
    // The first entry not below the position is the end of its row. With entries 0 and 3, position
    // 3, the line feed, gives row 1 and column 3, and position 4 gives row 2.
    r = static_cast<size_t>(std::lower_bound(line_starts_.begin(), line_starts_.end(), position) -
                            line_starts_.begin());
    if (r == 0) r = 1;
    row_hint_ = r;
  }
  row = static_cast<int>(r);
  column = position - line_starts_[r - 1];
}

void TfsParser::AppendRowCol(int position, std::string& out) const {
  AppendSourcePos(SourcePosAt(position), out);
}

std::string TfsParser::RowColText() const {
  std::string text;
  AppendRowCol(pos_, text);
  return text;
}

// The reverse of RowCol, with the column first: entries 0 and 3 turn column 1 of row 2 into
// position 4. An unknown row gives -1, but the column is not checked against the row's length.
int TfsParser::OffsetOfRowCol(int column, int row) const noexcept {
  if (row - 1 < 0 || row - 1 >= static_cast<int>(line_starts_.size())) return -1;
  return line_starts_[static_cast<size_t>(row - 1)] + column;
}

}  // namespace qor
