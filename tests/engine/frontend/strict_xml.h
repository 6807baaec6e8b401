/*
 * Turns an XML text into a tree of Element nodes, or gives the first problem met. Read takes the
 * header and the root; for each element NextTag cuts out the text between the angle brackets, Open
 * splits it into name and attributes, and ReadChildren recurses up to the matching end tag. These
 * steps share the position, the problem text and selfClosing_, which tells about the latest tag
 * opened. Attributes stay as raw text in the element until HasAttribute or Attribute searches
 * them.
 */
#pragma once
// A strict reader for the XML texts of the front-end tests (grammars, expected IL). It
// accepts less than the engine's XML reader (no character content, every element closed,
// attributes separated by single blanks), so a text that passes here reads the same way
// there.
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qor::test {

struct Element {
  std::string name;
  std::string attrText;
  // Does not own the parent, which owns this element through children. Nodes live on the heap, so
  // the pointer holds when that vector grows; it is null for the root.
  Element* parent = nullptr;
  std::vector<std::unique_ptr<Element>> children;
};

inline std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// Resolves decimal character references and copies everything else, named entities included. The
// code is reduced to one byte: "&#65;" gives 'A', and so does "&#321;", as 321 % 256 is 65.
// Without digits after "&#", stoi throws.
inline std::string Decode(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 2 < text.size() && text[i + 1] == '#') {
      size_t end = text.find(';', i);
      if (end != std::string_view::npos) {
        result += static_cast<char>(std::stoi(std::string(text.substr(i + 2, end - i - 2))) % 256);
        // Stands on the ';', which the loop's own increment then passes.
        i = end;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}

// The attribute lookup of the engine's XML item: a blank, the name, '=' and a
// double quote, found without case; the value runs to the next double quote.
inline bool HasAttribute(const Element& e, std::string_view name) {
  // The blank put in front lets the first attribute match too, and keeps "id" from matching the
  // end of "grid".
  return Upper(" " + e.attrText).find(Upper(" " + std::string(name) + "=\"")) != std::string::npos;
}

inline std::string Attribute(const Element& e, std::string_view name) {
  const std::string key = Upper(" " + std::string(name) + "=\"");
  const std::string text = " " + e.attrText;
  const size_t at = Upper(text).find(key);
  if (at == std::string::npos) return "";
  // Upper keeps the length, so an offset found in the upper-case copy also fits the original text,
  // from which the value is taken in its own case.
  const size_t start = at + key.size();
  return Decode(std::string_view(text).substr(start, text.find('"', start) - start));
}

// Attribute names in the order they are written; false (with the reason) on bad syntax.
inline bool SplitAttributes(const std::string& attrText, std::vector<std::string>* names,
                     std::string* problem) {
  size_t i = 0;
  while (i < attrText.size()) {
    if (i > 0) {
      if (attrText[i] != ' ') { *problem = "attributes not separated by one blank"; return false; }
      ++i;
    }
    size_t eq = attrText.find("=\"", i);
    if (eq == std::string::npos || eq == i) { *problem = "malformed attribute"; return false; }
    std::string name = attrText.substr(i, eq - i);
    // Also catches an attribute without a value: in a b="1" the name reaches up to the '=', and
    // its blank is refused here.
    for (char c : name) {
      if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c))) {
        *problem = "attribute name '" + name + "'";
        return false;
      }
    }
    size_t close = attrText.find('"', eq + 2);
    if (close == std::string::npos) { *problem = "unterminated attribute value"; return false; }
    names->push_back(name);
    i = close + 1;
  }
  return true;
}

class StrictReader {
 public:
  // Keeps a view, so the caller's text must outlive the reader. The position is not reset, so a
  // reader serves for one Read.
  explicit StrictReader(std::string_view text) : text_(text) {}

  // Reads the header and the one outermost element; returns the root or
  // nothing, with the reason in problem().
  std::unique_ptr<Element> Read() {
    std::string tag;
    if (!NextTag(&tag) || tag.rfind("?xml", 0) != 0 || tag.back() != '?') {
      return Fail("no XML header");
    }
    auto root = std::make_unique<Element>();
    if (!NextTag(&tag) || !Open(tag, root.get())) return Fail(problem_.empty() ? "no root" : problem_);
    if (!selfClosing_ && !ReadChildren(root.get())) return nullptr;
    SkipBlank();
    if (pos_ != text_.size()) return Fail("text after the root element");
    return root;
  }

  const std::string& problem() const { return problem_; }

 private:
  // The first reason wins, so an outer caller cannot cover the more exact one from deeper down.
  // The null result lets Read return the call directly.
  std::unique_ptr<Element> Fail(std::string why) {
    if (problem_.empty()) problem_ = std::move(why) + " near offset " + std::to_string(pos_);
    return nullptr;
  }

  void SkipBlank() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  bool NextTag(std::string* tag) {
    SkipBlank();
    if (pos_ >= text_.size() || text_[pos_] != '<') {
      // The end of the text is not reported here, as the caller knows what was still expected.
      if (pos_ < text_.size()) Fail("character content");
      return false;
    }
    // The first '>' ends the tag even inside a quoted value, so a value has to write it as
    // "&#62;".
    size_t end = pos_ + 1;
    while (end < text_.size() && text_[end] != '>') {
      if (text_[end] == '<' || text_[end] == '\n' || text_[end] == '\r') {
        pos_ = end;
        Fail("'<' or line end inside a tag");
        return false;
      }
      ++end;
    }
    if (end >= text_.size()) { Fail("input ends inside a tag"); return false; }
    *tag = std::string(text_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = end + 1;
    return true;
  }

  bool Open(const std::string& tag, Element* e) {
    if (tag.empty() || tag[0] == '/' || tag[0] == '!' || tag[0] == '?') {
      Fail("start tag expected: <" + tag + ">");
      return false;
    }
    selfClosing_ = tag.back() == '/';
    std::string body = selfClosing_ ? tag.substr(0, tag.size() - 1) : tag;
    size_t blank = body.find(' ');
    e->name = body.substr(0, blank);
    e->attrText = blank == std::string::npos ? "" : body.substr(blank + 1);
    std::vector<std::string> names;
    std::string why;
    if (!SplitAttributes(e->attrText, &names, &why)) {
      Fail("<" + e->name + ">: " + why);
      return false;
    }
    return true;
  }

  bool ReadChildren(Element* e) {
    std::string tag;
    while (NextTag(&tag)) {
      if (tag[0] == '/') {
        if (tag.substr(1) != e->name) { Fail("</" + tag.substr(1) + "> closes <" + e->name + ">"); return false; }
        return true;
      }
      auto child = std::make_unique<Element>();
      child->parent = e;
      if (!Open(tag, child.get())) return false;
      // The flag must be tested straight after Open, because reading the children overwrites it.
      if (!selfClosing_ && !ReadChildren(child.get())) return false;
      e->children.push_back(std::move(child));
    }
    // Reached when NextTag fails. If it met character content, that reason is already stored and
    // stays.
    Fail("<" + e->name + "> not closed");
    return false;
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool selfClosing_ = false;
  std::string problem_;
};

}  // namespace qor::test
