#pragma once
// The character-level scanner of the script engine. It holds one source text and a current
// position and offers readers that each try to read one kind of token there. It knows no
// language syntax: the grammar-driven parser configures it and calls the readers.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frontend/source_pos.h"

namespace qor {

class TfsParser {
 public:
  TfsParser();

  // --- Configuration ------------------------------------------------------------------
  // Clears Keywords and restores the defaults; LineComment2 and CaseSensitive keep their
  // values.
  void Reset();
  // Stores a pair text "open,close" as BlockComment1 (which = 1) or BlockComment2.
  void SetBlockComment(int which, std::string_view pair);
  // IdentChars becomes exactly the characters of the text.
  void SetIdentChars(std::string_view chars);
  // Adds the characters of codes first..last to IdentChars.
  void AddIdentChars(unsigned char first, unsigned char last);
  // Adds a keyword; the list stays sorted without regard to case.
  void AddKeyword(std::string_view word);
  // Replaces the keywords by a list already sorted as AddKeyword keeps it.
  void SetSortedKeywords(const std::vector<std::string>& words);
  // The same, sharing a list that does not change.
  void SetSortedKeywords(std::shared_ptr<const std::vector<std::string>> words) {
    keywords_ = std::move(words);
    ownKeywords_ = false;
    keywordsIndexed_ = false;
  }
  void ClearKeywords() {
    keywords_.reset();
    keywordsIndexed_ = false;
  }
  const std::vector<std::string>& Keywords() const noexcept;
  // Takes over every setting of another tokenizer (not its text, position or TrackLines).
  void CopySettingsFrom(const TfsParser& other);

  bool CaseSensitive = false;
  std::string LineComment1 = "//";
  std::string LineComment2;
  std::string HexPrefix = "$";
  std::string ContinuationChar;  // first character used
  bool SkipLineEnds = true;
  bool SkipBeforeToken = true;
  std::string StringQuote = "'";  // first character used; must not be empty
  bool TrackLines = true;

  const std::string& BlockComment1() const noexcept { return block_[0].pair; }
  const std::string& BlockComment2() const noexcept { return block_[1].pair; }
  bool IsIdentChar(unsigned char c) const noexcept { return ident_chars_[c]; }

  // --- Text and position --------------------------------------------------------------
  // Takes a copy of the text; Position = TokenStart = 1; rebuilds the line table.
  void SetText(std::string_view text);
  // The source text without the appended NUL.
  std::string_view Text() const noexcept { return {text_.data(), static_cast<size_t>(size_)}; }
  int Size() const noexcept { return size_; }
  // 1-based, 1..Size+1.
  int Position() const noexcept { return pos_; }
  // Also sets TokenStart. Values outside 1..Size+1 are clamped.
  void SetPosition(int position) noexcept {
    pos_ = position < 1 ? 1 : position > size_ + 1 ? size_ + 1 : position;
    token_start_ = pos_;
  }
  int TokenStart() const noexcept { return token_start_; }
  // The character at a 1-based position; 0 at Size+1 and beyond.
  char At(int position) const noexcept {
    return position >= 1 && position <= size_ ? text_[static_cast<size_t>(position - 1)] : '\0';
  }
  const std::vector<int>& LineStarts() const noexcept { return line_starts_; }

  // --- Readers: each returns the token, empty when none is there ----------------------
  // Views point into the text and stay valid until the next SetText.
  std::string_view ReadWord();
  std::string_view ReadIdent();
  std::string_view ReadSymbol() {
    const auto c = static_cast<unsigned char>(text_[static_cast<size_t>(pos_) - 1]);
    if (!((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126)))
      return {};
    return {text_.data() + pos_++ - 1, 1};
  }
  std::string ReadNumber();
  std::string ReadString();
  std::string_view ReadBracketText();

  // Skips blanks, comments and continuation characters; sets TokenStart.
  void SkipBlanks() {
    if (AtTokenChar()) {
      token_start_ = pos_;
      return;
    }
    if (const BlankSkip* memo = Remembered()) {
      pos_ = token_start_ = memo->to;
      return;
    }
    SkipBlanksHere();
  }
  // On: SkipBlanks remembers where the last skip from a position ended, for as long as
  // neither the text nor a setting changes (the parser turns it on while it matches).
  void RememberBlanks(bool on) noexcept;
  // The character a token read now would begin with (0 at the end), without moving.
  unsigned char PeekAfterBlanks() {
    if (AtTokenChar()) return static_cast<unsigned char>(text_[static_cast<size_t>(pos_) - 1]);
    if (const BlankSkip* memo = Remembered()) return static_cast<unsigned char>(text_[static_cast<size_t>(memo->to) - 1]);
    return PeekAfterBlanksHere();
  }
  // SkipBlanks, then the whole run of CR and LF characters at the position, if any.
  bool SkipLineEnd();
  // Where the first block comment that runs to the end of the text, or the first string part
  // that reaches a line end or the end of the text, opens (0 when none was met). The readers
  // note them as they meet them; SetText forgets them.
  int UnclosedCommentAt() const noexcept { return unclosed_comment_; }
  int UnclosedStringAt() const noexcept { return unclosed_string_; }
  bool IsKeyword(std::string_view word) const;
  // Makes the keyword lookup now: a tokenizer read by several threads must not make it at
  // its first lookup.
  void PrepareKeywordLookup() const {
    if (!keywordsIndexed_) IndexKeywords();
  }

  // The current position as "row:column".
  std::string RowColText() const;
  // Appends "row:column" of a position to out.
  void AppendRowCol(int position, std::string& out) const;
  void RowCol(int position, int& row, int& column) const;
  // Positions near the last one asked for are found without a search.
  TfsSourcePos SourcePosAt(int position) const {
    const size_t r = row_hint_;
    if (r >= 1 && r < line_starts_.size() && line_starts_[r - 1] < position && position <= line_starts_[r])
      return {static_cast<int32_t>(r), position - line_starts_[r - 1]};
    TfsSourcePos pos;
    RowCol(position, pos.Line, pos.Column);
    return pos;
  }
  // LineStarts[row - 1] + column, or -1 when row is outside the line table.
  int OffsetOfRowCol(int column, int row) const noexcept;

 private:
  struct BlockMarkers {
    std::string pair, open, close;
  };

  // While blanks are remembered: the character at the position cannot begin a blank run,
  // a comment or a continuation, so there is nothing to skip.
  bool AtTokenChar() const noexcept {
    return memoBlanks_ && tokenChars_[static_cast<unsigned char>(text_[static_cast<size_t>(pos_) - 1])];
  }
  struct BlankSkip {
    int from = 0;
    int to = 0;
    uint32_t generation = 0;  // known while it equals blankGeneration_
  };
  // The remembered skip from the position, or null.
  const BlankSkip* Remembered() const noexcept {
    const BlankSkip& memo = blanks_[static_cast<size_t>(pos_) & (blanks_.size() - 1)];
    return memo.generation == blankGeneration_ && memo.from == pos_ ? &memo : nullptr;
  }
  void SkipBlanksHere();
  unsigned char PeekAfterBlanksHere();
  bool IsBlank(unsigned char c) const noexcept {
    return c <= 32 && (c != 13 || SkipLineEnds);
  }
  bool StartsWith(int position, std::string_view marker) const noexcept;
  bool StartsLineComment(std::string_view marker) const noexcept;
  bool OpensLineComment(char c, std::string_view marker) const noexcept;
  static void NoteUnclosed(int& at, int position) noexcept {
    if (at == 0 || position < at) at = position;
  }
  bool SkipComment();
  bool ReadDigits();
  bool ReadHexDigits();
  bool ReadInteger();
  bool ReadFloat();
  bool ReadExponent();
  bool ReadQuotedPart(std::string& out, char quote, bool cStyle);
  bool ReadCharCode(std::string& out);
  void AppendHexEscape(std::string& out);
  void IndexKeywords() const;

  std::array<bool, 256> ident_chars_{};
  std::array<BlockMarkers, 2> block_;
  std::shared_ptr<const std::vector<std::string>> keywords_;  // null for none
  bool ownKeywords_ = false;  // keywords_ was made here, not handed in
  // The keywords by the hash of their upper-case fold: index + 1, 0 for a free slot; made
  // at the first lookup, and shared by the tokenizers that copy the settings.
  struct KeywordIndex {
    std::vector<uint32_t> slots;
    // The lengths of the keywords (bit 63 for 63 and more) and their first characters,
    // folded: a word outside them is none without a lookup.
    uint64_t lengths = 0;
    std::array<bool, 256> firsts{};
  };
  mutable std::shared_ptr<const KeywordIndex> keywordSlots_;
  mutable bool keywordsIndexed_ = false;
  std::string text_;  // the source with a NUL appended
  int size_ = 0;
  int pos_ = 1;
  int token_start_ = 1;
  std::vector<int> line_starts_;
  int unclosed_comment_ = 0;
  int unclosed_string_ = 0;
  mutable size_t row_hint_ = 0;  // last row found, speeds up nearby lookups
  void ForgetBlanks() noexcept { ++blankGeneration_; }
  // The last SkipBlanks from positions that differ in their low bits, while memoBlanks_.
  std::array<BlankSkip, 64> blanks_{};
  uint32_t blankGeneration_ = 1;
  bool memoBlanks_ = false;
  std::array<bool, 256> tokenChars_{};  // see AtTokenChar, set by RememberBlanks
};

}  // namespace qor
