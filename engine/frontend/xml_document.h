#pragma once
// A small XML tree for the language grammars and the IL documents: elements with a name, a
// raw attribute text and ordered children. Character content is not kept; attribute values
// are found by scanning the raw attribute text.

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TfsXMLItem {
 public:
  TfsXMLItem() = default;
  TfsXMLItem(const TfsXMLItem&) = delete;
  TfsXMLItem& operator=(const TfsXMLItem&) = delete;
  // Frees the children (without recursion, so deep trees are safe).
  ~TfsXMLItem();

  void* Data = nullptr;  // for the user of the tree; copied by CopyFrom
  std::string Name;
  std::string AttrText;  // raw, entities still encoded

  TfsXMLItem* Parent() const noexcept { return parent_; }
  int ChildCount() const noexcept { return static_cast<int>(children_.size()); }
  TfsXMLItem* Child(int index) const noexcept { return children_[static_cast<size_t>(index)].get(); }

  // Creates an empty element as the last child.
  TfsXMLItem* NewChild();
  // Appends an element that has no parent; returns it.
  TfsXMLItem* AttachChild(std::unique_ptr<TfsXMLItem> item);
  // Moves an element from its present parent (if any) to the end of this one's children.
  TfsXMLItem* AttachChild(TfsXMLItem* item);
  // AttachChild, then moves the item to index.
  TfsXMLItem* InsertChild(int index, std::unique_ptr<TfsXMLItem> item);
  // Takes the element out of its parent's list and hands it to the caller.
  std::unique_ptr<TfsXMLItem> Detach();
  // Index of the first child of that name (no case), -1 when none.
  int IndexOfChild(std::string_view name) const noexcept;
  // The first child of that name; created and attached when there is none.
  TfsXMLItem* ChildByName(std::string_view name);
  // The first child of that name, or null (never creates one).
  TfsXMLItem* FindChild(std::string_view name) const noexcept;
  // The decoded value of the named attribute (no case), empty when absent.
  std::string Attribute(std::string_view name) const;
  // Frees the children, then copies Name, AttrText, Data and a copy of every child of item.
  void CopyFrom(const TfsXMLItem* item);
  void ClearChildren();

 private:
  TfsXMLItem* parent_ = nullptr;
  std::vector<std::unique_ptr<TfsXMLItem>> children_;
};

class TfsXMLDocument {
 public:
  TfsXMLDocument() : root_(std::make_unique<TfsXMLItem>()) {}

  bool AutoIndent = false;
  TfsXMLItem* Root() const noexcept { return root_.get(); }

  // Reads a document from the stream's current position; the stream is left just after the
  // last character consumed. Raises "Invalid file format" for malformed input.
  void Load(std::istream& stream);
  void LoadFromText(std::string_view text);
  void Save(std::ostream& stream) const;
  std::string SaveToText() const;

 private:
  std::unique_ptr<TfsXMLItem> root_;
};

// Escapes LF, CR, double quote, < and > as character references, and an ampersand that
// would otherwise begin a reference (before "#" or "quot;") as &#38;.
std::string EncodeXMLText(std::string_view text);
// Appends EncodeXMLText(text) to out.
void AppendEncodedXMLText(std::string_view text, std::string& out);
// Replaces character references (&#NN;) and &quot; by their characters.
std::string DecodeXMLText(std::string_view text);

}  // namespace qor
