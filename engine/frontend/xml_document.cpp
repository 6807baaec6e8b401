#include "engine/frontend/xml_document.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

#include "engine/frontend/compile_messages.h"
#include "platform/exceptions.h"
#include "platform/text_compare.h"
#include "platform/text_routines.h"

namespace qor {

// --- TfsXMLItem ----------------------------------------------------------------------------

TfsXMLItem::~TfsXMLItem() { ClearChildren(); }

void TfsXMLItem::ClearChildren() {
  // Flattened so that destroying a deep tree needs no deep recursion.
  std::vector<std::unique_ptr<TfsXMLItem>> pending = std::move(children_);
  children_.clear();
  while (!pending.empty()) {
    std::unique_ptr<TfsXMLItem> item = std::move(pending.back());
    pending.pop_back();
    for (auto& child : item->children_) pending.push_back(std::move(child));
    item->children_.clear();
  }
}

TfsXMLItem* TfsXMLItem::NewChild() { return AttachChild(std::make_unique<TfsXMLItem>()); }

TfsXMLItem* TfsXMLItem::AttachChild(std::unique_ptr<TfsXMLItem> item) {
  if (item->parent_) return AttachChild(item.release());
  item->parent_ = this;
  children_.push_back(std::move(item));
  return children_.back().get();
}

TfsXMLItem* TfsXMLItem::AttachChild(TfsXMLItem* item) {
  if (!item->parent_) return AttachChild(std::unique_ptr<TfsXMLItem>(item));
  return AttachChild(item->Detach());
}

TfsXMLItem* TfsXMLItem::InsertChild(int index, std::unique_ptr<TfsXMLItem> item) {
  TfsXMLItem* attached = AttachChild(std::move(item));
  const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), children_.size() - 1);
  std::rotate(children_.begin() + static_cast<std::ptrdiff_t>(at), children_.end() - 1,
              children_.end());
  return attached;
}

std::unique_ptr<TfsXMLItem> TfsXMLItem::Detach() {
  TfsXMLItem* parent = parent_;
  if (!parent) return nullptr;
  auto& list = parent->children_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
  std::unique_ptr<TfsXMLItem> self = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  return self;
}

int TfsXMLItem::IndexOfChild(std::string_view name) const noexcept {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (AnsiSameText(children_[i]->Name, name)) return static_cast<int>(i);
  }
  return -1;
}

TfsXMLItem* TfsXMLItem::FindChild(std::string_view name) const noexcept {
  const int index = IndexOfChild(name);
  return index >= 0 ? Child(index) : nullptr;
}

TfsXMLItem* TfsXMLItem::ChildByName(std::string_view name) {
  if (TfsXMLItem* found = FindChild(name)) return found;
  TfsXMLItem* item = NewChild();
  item->Name.assign(name);
  return item;
}

std::string TfsXMLItem::Attribute(std::string_view name) const {
  // The key " NAME=\"" is searched in the upper-cased " " + AttrText.
  const size_t keyLength = name.size() + 3;
  const size_t textLength = AttrText.size() + 1;
  auto folded = [&](size_t i) -> char {
    return i == 0 ? ' ' : AnsiUpperChar(AttrText[i - 1]);
  };
  auto keyChar = [&](size_t k) -> char {
    if (k == 0) return ' ';
    if (k <= name.size()) return AnsiUpperChar(name[k - 1]);
    return k == name.size() + 1 ? '=' : '"';
  };
  for (size_t i = 0; i + keyLength <= textLength; ++i) {
    size_t k = 0;
    while (k < keyLength && folded(i + k) == keyChar(k)) ++k;
    if (k < keyLength) continue;
    const size_t valueStart = i + keyLength - 1;  // index into AttrText
    const size_t quote = AttrText.find('"', valueStart);
    const size_t valueEnd = quote == std::string::npos ? AttrText.size() : quote;
    return DecodeXMLText(std::string_view(AttrText).substr(valueStart, valueEnd - valueStart));
  }
  return {};
}

void TfsXMLItem::CopyFrom(const TfsXMLItem* item) {
  ClearChildren();
  if (!item) return;
  Name = item->Name;
  AttrText = item->AttrText;
  Data = item->Data;
  // Iterative: pairs of (source, copy) whose children remain to be copied.
  std::vector<std::pair<const TfsXMLItem*, TfsXMLItem*>> pending{{item, this}};
  while (!pending.empty()) {
    auto [source, target] = pending.back();
    pending.pop_back();
    for (const auto& child : source->children_) {
      TfsXMLItem* copy = target->NewChild();
      copy->Name = child->Name;
      copy->AttrText = child->AttrText;
      copy->Data = child->Data;
      if (!child->children_.empty()) pending.emplace_back(child.get(), copy);
    }
  }
}

// --- Text functions --------------------------------------------------------------------------

namespace {

bool NeedsReference(std::string_view text, size_t i) {
  switch (text[i]) {
    case '\n':
    case '\r':
    case '"':
    case '<':
    case '>':
      return true;
    case '&':
      return text.substr(i + 1, 1) == "#" || text.substr(i + 1, 5) == "quot;";
    default:
      return false;
  }
}

void AppendReference(unsigned char code, std::string& out) {
  out += "&#";
  out += std::to_string(code);
  out += ';';
}

}  // namespace

void AppendEncodedXMLText(std::string_view text, std::string& out) {
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!NeedsReference(text, i)) continue;
    out.append(text.data() + plain, i - plain);
    AppendReference(static_cast<unsigned char>(text[i]), out);
    plain = i + 1;
  }
  out.append(text.data() + plain, text.size() - plain);
}

std::string EncodeXMLText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEncodedXMLText(text, out);
  return out;
}

std::string DecodeXMLText(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i + 1 < text.size()) {
    if (text[i] != '&') {
      out.push_back(text[i++]);
      continue;
    }
    if (text[i + 1] == '#' && i + 3 < text.size()) {
      const size_t semicolon = text.find(';', i + 2);
      if (semicolon == std::string_view::npos) break;  // the rest stays as it is
      const std::string digits(text.substr(i + 2, semicolon - i - 2));
      out.push_back(static_cast<char>(StrToInt(digits) & 0xFF));
      i = semicolon + 1;
    } else if (text.substr(i + 1, 5) == "quot;") {
      out.push_back('"');
      i += 6;
    } else {
      out.push_back(text[i++]);
    }
  }
  out.append(text.substr(std::min(i, text.size())));
  return out;
}

// --- Reader ----------------------------------------------------------------------------------

namespace {

[[noreturn]] void InvalidFormat() { throw Exception(std::string(SInvalidFileFormat)); }

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Reads tags from a text held in memory or from a stream through a 4096-byte buffer.
class TfsXMLReader {
 public:
  explicit TfsXMLReader(std::string_view text) : data_(text.data()), end_(text.size()) {}
  explicit TfsXMLReader(std::istream& stream) : stream_(&stream) {
    start_ = stream.tellg();
    if (start_ != std::streampos(-1)) {
      stream.seekg(0, std::ios::end);
      const std::streampos last = stream.tellg();
      stream.seekg(start_);
      size_ = last - start_;
    }
    data_ = buffer_;
  }
  ~TfsXMLReader() {
    if (stream_ && start_ != std::streampos(-1)) {
      stream_->clear();
      stream_->seekg(start_ + static_cast<std::streamoff>(position_));
    }
  }

  void Load(TfsXMLItem* root);

 private:
  enum class TagKind { End, Empty, Open };

  int Next() {
    if (fill_ == end_ && !Refill()) return -1;
    ++position_;
    return static_cast<unsigned char>(data_[fill_++]);
  }
  bool Refill();
  void ReadTag();
  bool ReadTagText(std::string_view& tag);
  bool ReadTagFromStream(std::string_view& tag);
  TagKind ReadInto(TfsXMLItem* item);
  bool ClosesItem(const TfsXMLItem* item) const;

  std::istream* stream_ = nullptr;
  const char* data_ = nullptr;
  char buffer_[4096];
  size_t fill_ = 0;
  size_t end_ = 0;
  int64_t position_ = 0;  // characters consumed
  int64_t size_ = -1;     // stream size from the start, -1 when unknown
  std::streampos start_ = 0;
  std::string tag_;        // a tag read from a stream
  std::string_view name_;  // name of the last tag read
  std::string_view attr_;
};

bool TfsXMLReader::Refill() {
  if (!stream_) return false;
  if (size_ >= 0 && position_ >= size_) return false;
  std::streamsize want = sizeof buffer_;
  if (size_ >= 0) want = static_cast<std::streamsize>(std::min<int64_t>(want, size_ - position_));
  stream_->read(buffer_, want);
  const std::streamsize got = stream_->gcount();
  if (got <= 0) return false;
  fill_ = 0;
  end_ = static_cast<size_t>(got);
  return true;
}

// The text of the next tag, between < and >; false at the end of input outside a tag.
// Comments are skipped.
bool TfsXMLReader::ReadTagText(std::string_view& tag) {
  if (stream_) return ReadTagFromStream(tag);
  const char* s = data_;
  for (;;) {
    const auto* open = static_cast<const char*>(std::memchr(s + fill_, '<', end_ - fill_));
    if (!open) {
      fill_ = end_;
      return false;
    }
    size_t i = static_cast<size_t>(open - s) + 1;
    if (end_ - i >= 3 && std::memcmp(s + i, "!--", 3) == 0) {
      i += 3;
      for (int hyphens = 0; i < end_; ++i) {
        if (s[i] == '>' && hyphens >= 2) break;
        hyphens = s[i] == '-' ? hyphens + 1 : 0;
      }
      fill_ = std::min(i + 1, end_);
      continue;
    }
    size_t j = i;
    while (j < end_ && s[j] != '>' && s[j] != '<') ++j;
    if (j == end_ || s[j] == '<') InvalidFormat();
    tag = std::string_view(s + i, j - i);
    fill_ = j + 1;
    return true;
  }
}

bool TfsXMLReader::ReadTagFromStream(std::string_view& tag) {
  tag_.clear();
  bool inTag = false;
  for (;;) {
    const int c = Next();
    if (c < 0) {
      if (inTag) InvalidFormat();
      return false;
    }
    if (!inTag) {
      if (c == '<') inTag = true;
      continue;
    }
    if (c == '>') break;
    if (c == '<') InvalidFormat();
    tag_.push_back(static_cast<char>(c));
    if (tag_.size() == 3 && tag_ == "!--") {
      tag_.clear();
      inTag = false;
      for (int hyphens = 0;;) {
        const int d = Next();
        if (d < 0) break;
        if (d == '>' && hyphens >= 2) break;
        hyphens = d == '-' ? hyphens + 1 : 0;
      }
    }
  }
  tag = tag_;
  return true;
}

// One tag split into name and attribute text at its first blank, after dropping one
// trailing blank; an empty name at the end of input.
void TfsXMLReader::ReadTag() {
  std::string_view tag;
  if (!ReadTagText(tag)) {
    name_ = attr_ = {};
    return;
  }
  if (!tag.empty() && IsBlank(tag.back())) tag.remove_suffix(1);
  const auto blank = std::find_if(tag.begin(), tag.end(), IsBlank);
  const auto split = static_cast<size_t>(blank - tag.begin());
  name_ = tag.substr(0, split);
  attr_ = split < tag.size() ? tag.substr(split + 1) : std::string_view();
}

TfsXMLReader::TagKind TfsXMLReader::ReadInto(TfsXMLItem* item) {
  ReadTag();
  item->Name = name_;
  item->AttrText = attr_;
  if (item->Name.empty() || item->Name[0] == '/') return TagKind::End;
  if (item->Name.back() == '/') {
    item->Name.pop_back();
    return TagKind::Empty;
  }
  if (!item->AttrText.empty() && item->AttrText.back() == '/') {
    item->AttrText.pop_back();
    return TagKind::Empty;
  }
  return TagKind::Open;
}

// The last tag read ends the item, or input ended (missing end tags are accepted).
bool TfsXMLReader::ClosesItem(const TfsXMLItem* item) const {
  if (name_.empty()) return true;
  return name_[0] == '/' && AnsiSameText(name_.substr(1), item->Name);
}

void TfsXMLReader::Load(TfsXMLItem* root) {
  ReadTag();
  if (name_.substr(0, 4) != "?xml") InvalidFormat();
  if (ReadInto(root) != TagKind::Open) return;
  std::vector<TfsXMLItem*> open{root};
  auto child = std::make_unique<TfsXMLItem>();
  while (!open.empty()) {
    const TagKind kind = ReadInto(child.get());
    if (kind == TagKind::End) {
      if (!ClosesItem(open.back())) InvalidFormat();
      open.pop_back();
      continue;
    }
    TfsXMLItem* attached = open.back()->AttachChild(std::move(child));
    if (kind == TagKind::Open) open.push_back(attached);
    child = std::make_unique<TfsXMLItem>();
  }
}

// --- Writer ----------------------------------------------------------------------------------

class TfsXMLWriter {
 public:
  TfsXMLWriter(bool autoIndent, std::ostream* stream) : auto_indent_(autoIndent), stream_(stream) {}

  void WriteDocument(const TfsXMLItem* root) {
    WriteLine(0, "<?xml version=\"1.0\"?>");
    WriteTree(root);
    Flush();
  }
  std::string& Buffer() { return buffer_; }

 private:
  void WriteTree(const TfsXMLItem* root);
  void WriteStartTag(const TfsXMLItem* item, int level);
  void WriteLine(int level, std::string_view text) {
    if (auto_indent_) buffer_.append(static_cast<size_t>(level), ' ');
    buffer_.append(text);
    EndLine();
  }
  void EndLine() {
    if (auto_indent_) buffer_ += "\r\n";
    if (stream_ && buffer_.size() > 4096) Flush();
  }
  void Flush() {
    if (!stream_) return;
    stream_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

  bool auto_indent_;
  std::ostream* stream_;
  std::string buffer_;
};

void TfsXMLWriter::WriteStartTag(const TfsXMLItem* item, int level) {
  if (auto_indent_) buffer_.append(static_cast<size_t>(level), ' ');
  buffer_ += '<';
  buffer_ += item->Name;
  if (!item->AttrText.empty()) {
    if (item->AttrText[0] != ' ') buffer_ += ' ';
    buffer_ += item->AttrText;
  }
  if (item->ChildCount() == 0) {
    buffer_ += "/>";
  } else {
    // The reader drops one trailing blank of a tag: keep an attribute text's own.
    if (!item->AttrText.empty() && IsBlank(item->AttrText.back())) buffer_ += ' ';
    buffer_ += '>';
  }
  EndLine();
}

void TfsXMLWriter::WriteTree(const TfsXMLItem* root) {
  struct Frame {
    const TfsXMLItem* item;
    int next;
  };
  std::vector<Frame> stack{{root, 0}};
  WriteStartTag(root, 0);
  while (!stack.empty()) {
    Frame& top = stack.back();
    const int level = auto_indent_ ? static_cast<int>(stack.size() - 1) * 2 : 0;
    if (top.next < top.item->ChildCount()) {
      const TfsXMLItem* child = top.item->Child(top.next++);
      WriteStartTag(child, level + 2);
      if (child->ChildCount() > 0) stack.push_back({child, 0});
      continue;
    }
    if (top.item->ChildCount() > 0) {
      if (auto_indent_) buffer_.append(static_cast<size_t>(level), ' ');
      buffer_ += "</";
      buffer_ += top.item->Name;
      buffer_ += '>';
      EndLine();
    }
    stack.pop_back();
  }
}

}  // namespace

// --- TfsXMLDocument ------------------------------------------------------------------------

void TfsXMLDocument::Load(std::istream& stream) {
  root_->ClearChildren();
  TfsXMLReader reader(stream);
  reader.Load(root_.get());
}

void TfsXMLDocument::LoadFromText(std::string_view text) {
  root_->ClearChildren();
  TfsXMLReader reader(text);
  reader.Load(root_.get());
}

void TfsXMLDocument::Save(std::ostream& stream) const {
  TfsXMLWriter writer(AutoIndent, &stream);
  writer.WriteDocument(root_.get());
}

std::string TfsXMLDocument::SaveToText() const {
  TfsXMLWriter writer(AutoIndent, nullptr);
  writer.WriteDocument(root_.get());
  return std::move(writer.Buffer());
}

}  // namespace qor
