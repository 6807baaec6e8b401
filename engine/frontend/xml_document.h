#pragma once
// A small XML tree for the language grammars and the IL documents: elements with a name,
// attributes and ordered children. Character content is not kept.
//
// An element holds its attributes in one of two forms. Read from a text, it keeps the raw
// attribute text, and a value is found by scanning that text. Made by the matcher, it holds
// the IL's attributes decoded: text (or unit) and typed positions, written out in the same
// text form. The elements of a tree, their names and values live in a pool owned by the
// tree's root (a document's root, or an element made on its own).

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frontend/il_kind.h"
#include "engine/frontend/source_pos.h"

namespace qor {

class TfsXMLPool;

class TfsXMLItem {
 public:
  // An element on its own: the root of a tree of its own.
  TfsXMLItem() = default;
  TfsXMLItem(const TfsXMLItem&) = delete;
  TfsXMLItem& operator=(const TfsXMLItem&) = delete;
  ~TfsXMLItem();

  std::string_view Name() const noexcept;
  void SetName(std::string_view name);
  // Takes the name of another element (without a lookup when both pools have the same names).
  void SetNameOf(const TfsXMLItem& other);
  // Sets the name by its index among the names of the element's pool (the empty name for
  // an index outside them).
  void SetNameIndex(uint32_t index) noexcept;
  // A root whose tree has no names yet takes the names of a pool that no longer changes:
  // their indexes are then valid here (see TfsXMLPool::ShareNames).
  void ShareNames(std::shared_ptr<const TfsXMLPool> names);
  // The kind of the name in the IL vocabulary.
  IlKind Kind() const noexcept;

  // The attribute text as it would be written (raw for an element read from a text).
  std::string AttrText() const;
  // Replaces the attributes by a raw attribute text.
  void SetAttrText(std::string_view text);

  // The decoded IL attributes. An element read from a text answers from its raw text.
  // The text attribute (empty when absent).
  std::string Text() const;
  // The text of an element that holds decoded attributes, without a copy (empty when it has
  // none, and for an element read from a text).
  std::string_view TextView() const noexcept;
  // The pos and pos1 attributes as texts ("line:column"; empty when absent).
  std::string PosText() const;
  std::string Pos1Text() const;
  // The pos and pos1 attributes read as positions: false when absent or not "line:column"
  // (pos is then unchanged).
  bool GetPos(TfsSourcePos& pos) const;
  bool GetPos1(TfsSourcePos& pos) const;
  // Sets the decoded attributes (the element then holds no raw text).
  void SetText(std::string_view text);
  // Takes the text of another element, kept once when both share a pool.
  void SetTextOf(const TfsXMLItem& other);
  void SetUnit(std::string_view unit);
  void SetPos(const TfsSourcePos& pos) noexcept {
    // An element read from a text drops its raw text; one without a word has none.
    if (!Decoded() && (count_ != 0 || (flags_ & kSlots) || word_.bits != 0)) DropRawText();
    flags_ |= kHasPos;
    pos_ = pos;
  }
  void SetPos1(const TfsSourcePos& pos);

  // The element whose children list this one: one it was attached to, else found from the
  // root its tree was made in (a search, for the rare uses); null for none.
  TfsXMLItem* Parent() const noexcept;
  int ChildCount() const noexcept { return static_cast<int>(count_); }
  TfsXMLItem* Child(int index) const noexcept {
    return (flags_ & kSlots) ? slots_[index] : &block_[index];
  }

  // Creates an empty element as the last child.
  TfsXMLItem* NewChild();
  // Creates an empty element at index (clamped to 0..ChildCount).
  TfsXMLItem* InsertNewChild(int index);
  // Gives an element that has no children count empty ones at once, side by side in its
  // pool (the form of a tree built in one pass).
  void MakeChildren(int count);
  // Appends an element that has no parent and takes it over; returns it.
  TfsXMLItem* AttachChild(std::unique_ptr<TfsXMLItem> item);
  // Moves an element from its present parent (if any) to the end of this one's children.
  // The element stays in the pool of the tree it was made in.
  TfsXMLItem* AttachChild(TfsXMLItem* item);
  // AttachChild, then moves the item to index.
  TfsXMLItem* InsertChild(int index, std::unique_ptr<TfsXMLItem> item);
  // Takes the element out of its parent's list; it stays in its tree's pool.
  TfsXMLItem* Detach() noexcept;
  // Index of the first child of that name (no case), -1 when none.
  int IndexOfChild(std::string_view name) const noexcept;
  // The first child of that name; created and attached when there is none.
  TfsXMLItem* ChildByName(std::string_view name);
  // The first child of that name, or null (never creates one).
  TfsXMLItem* FindChild(std::string_view name) const noexcept;
  // The decoded value of the named attribute (no case), empty when absent.
  std::string Attribute(std::string_view name) const;
  // Drops the children, then copies the name, the attributes and every child of item.
  void CopyFrom(const TfsXMLItem* item);
  void ClearChildren() noexcept;
  // Makes room for that many children without growing again.
  void ReserveChildren(int count);
  // The tree will take about that many bytes: its pool starts with a chunk of that size.
  void ExpectTreeSize(size_t bytes);
  // On a root whose tree is still empty: from now on the tree frees the storage of the
  // children its reader is done with (DoneWithChildren), chunk by chunk.
  void FreeAsRead();
  // The reader is done with the element's children and everything below them: in a tree
  // that frees as it is read, they are freed and the element has no children left (a list
  // that was edited, and what lies below it, stays). Nothing may point into them any more.
  void DoneWithChildren() noexcept;

  // Appends the attribute text as it would be written.
  void AppendAttrText(std::string& out) const;

 private:
  friend class TfsXMLPool;

  enum Flags : uint8_t {
    kHasText = 1,
    kHasUnit = 2,
    kHasPos = 4,
    kHasPos1 = 8,
    kDecoded = kHasText | kHasUnit | kHasPos | kHasPos1,
    kPos1Stored = 16,  // pos1 lies before the text in the pool, not in the word
    kSlots = 32,       // the children are listed in slots_, else side by side in block_
    kOwnsPool = 64,    // a root that made its pool
    kFrontWord = 128,  // the word lies in front of the block
  };

  // The stored value (a length, then the characters; null when empty) or pos1 of an element
  // without a value. An element without children holds it itself; else it lies in front of
  // the slots, and in front of the block when there is one (zero otherwise).
  union Word {
    uint64_t bits;
    const char* value;
    int32_t pos1[2];
  };
  const Word* WordAt() const noexcept {
    return !(flags_ & kSlots) && count_ == 0 ? &word_ : WordBeforeChildren();
  }
  const Word* WordBeforeChildren() const noexcept;
  void DropRawText() noexcept;
  Word GetWord() const noexcept {
    const Word* at = WordAt();
    return at ? *at : Word{};
  }
  // The word, with room made for it in front of the children (their block becomes a slot
  // list).
  Word& WordRoom() {
    if (const Word* at = WordAt()) return *const_cast<Word*>(at);
    ReserveChildren(static_cast<int>(count_));
    return *const_cast<Word*>(WordAt());
  }
  // The word, with room made for it.
  Word& WordRef() noexcept { return *const_cast<Word*>(WordAt()); }

  TfsXMLPool& Pool() { return pool_ ? *pool_ : MakePool(); }
  TfsXMLPool& MakePool();
  void AppendChildSlot(TfsXMLItem* child);
  void RemoveChildSlot(TfsXMLItem* child) noexcept;
  void CopyAttributes(const TfsXMLItem& from, TfsXMLPool& pool);
  bool Decoded() const noexcept { return (flags_ & kDecoded) != 0; }
  // The stored value: raw attribute text, or the decoded text or unit.
  std::string_view Value() const noexcept;
  TfsSourcePos Pos1() const noexcept;
  // Stores the value (and pos1 beside it when both are held).
  void StoreValue(std::string_view value, TfsXMLPool& pool);
  uint32_t SlotCapacity() const noexcept;

  TfsXMLPool* pool_ = nullptr;  // where the children, names and values are made
  union {
    Word word_ = {};       // while there are no children
    TfsXMLItem* block_;    // count_ children side by side
    TfsXMLItem** slots_;   // after the word and a count of the slots
  };
  TfsSourcePos pos_;
  uint32_t count_ = 0;
  uint32_t name_ : 24 = 0;  // index in the pool's names (0 is the empty name)
  uint32_t flags_ : 8 = 0;
};

// The storage of a tree: elements, child lists and texts, freed together.
class TfsXMLPool {
 public:
  TfsXMLPool();
  TfsXMLPool(const TfsXMLPool&) = delete;
  TfsXMLPool& operator=(const TfsXMLPool&) = delete;
  ~TfsXMLPool();

  // Elements whose children are made here too, side by side (after room for an element's
  // word). The pool's elements are freed with it and own nothing themselves.
  TfsXMLItem* NewItems(uint32_t count, bool frontWord = false);
  TfsXMLItem* NewItem() { return NewItems(1); }
  // An element name kept once per pool: its index, and its kind.
  uint32_t InternName(std::string_view name);
  std::string_view NameAt(uint32_t index) const noexcept { return entries_[index].name; }
  IlKind KindAt(uint32_t index) const noexcept { return entries_[index].kind; }
  uint32_t NameCount() const noexcept { return nameCount_; }
  // Takes the names of another pool, which must no longer change, instead of a table of its
  // own (only while this one has no names yet): the names and kinds are found once for all
  // the trees that share them. A name added later makes this pool a copy of its own.
  void ShareNames(std::shared_ptr<const TfsXMLPool> names);
  // The same index stands for the same name in both pools.
  bool HasNamesOf(const TfsXMLPool& other) const noexcept { return entries_ == other.entries_; }
  // The storage an element takes in a pool, for estimates.
  static constexpr size_t kItemSize = sizeof(TfsXMLItem);
  // A copy of the text kept here, after its length (prefix bytes before it); null for an
  // empty text without prefix.
  const char* StoreCounted(std::string_view text, size_t prefix = 0);
  TfsXMLItem** NewSlots(uint32_t count);
  // The size of the next chunk (at most 64 KB).
  void SetChunkSize(size_t bytes) noexcept;
  // Keeps an element made elsewhere alive as long as the pool.
  void Adopt(std::unique_ptr<TfsXMLItem> item);
  // The parents of this pool's elements that were attached to a list (see
  // TfsXMLItem::Parent); null for none.
  TfsXMLItem* AttachedParent(const TfsXMLItem* item) const noexcept;
  void SetAttachedParent(const TfsXMLItem* item, TfsXMLItem* parent);
  void ForgetAttachedParent(const TfsXMLItem* item) noexcept;
  // See TfsXMLItem::FreeAsRead (ignored once the pool holds something).
  void FreeAsRead();
  bool FreesAsRead() const noexcept { return freeing_ != nullptr; }
  // Frees the children blocks of the item and of everything below it (see
  // TfsXMLItem::DoneWithChildren).
  void FreeChildren(TfsXMLItem* item) noexcept;

 private:
  void* Allocate(size_t size, size_t align) {
    const size_t pad = (align - reinterpret_cast<uintptr_t>(next_) % align) % align;
    if (!next_ || pad + size > left_) return AllocateChunk(size, align);
    void* at = next_ + pad;
    next_ += pad + size;
    left_ -= pad + size;
    return at;
  }
  void* AllocateChunk(size_t size, size_t align);
  // A pool that frees as it is read: the chunk of a block, its texts apart.
  unsigned char* AddChunk(size_t size);
  uint32_t ChunkOf(const void* at) noexcept;
  void NoteAllocation(const void* at) noexcept;
  void FreeChunk(uint32_t index) noexcept;
  void* AllocateText(size_t size);

  struct Chunk {
    std::unique_ptr<unsigned char[]> data;  // null once freed
    size_t size = 0;
    uint32_t live = 0;  // allocations not yet freed (while freeing as read)
  };
  std::vector<Chunk> chunks_;
  unsigned char* next_ = nullptr;
  size_t left_ = 0;
  size_t chunkSize_ = 1024;
  uint32_t current_ = 0;  // the chunk next_ points into
  struct Freeing;
  std::unique_ptr<Freeing> freeing_;  // while the pool frees as it is read
  struct NameEntry {
    std::string_view name;
    IlKind kind = IlKind::Other;
  };
  void GrowNames();
  uint32_t FindName(std::string_view name, uint32_t hash) const noexcept;
  std::vector<NameEntry> names_;        // the names of its own
  const NameEntry* entries_ = nullptr;  // names_, or the shared pool's
  uint32_t nameCount_ = 0;
  const uint32_t* table_ = nullptr;  // index + 1 of a name, 0 for a free slot
  uint32_t tableCapacity_ = 0;
  bool ownNames_ = true;                           // entries_ and table_ are this pool's
  std::shared_ptr<const TfsXMLPool> sharedNames_;  // keeps the shared names alive
  std::vector<std::unique_ptr<TfsXMLItem>> adopted_;
  friend class TfsXMLItem;
  TfsXMLItem* owner_ = nullptr;  // the root that made the pool
  std::vector<std::pair<const TfsXMLItem*, TfsXMLItem*>> attached_;  // element, parent
};

inline std::string_view TfsXMLItem::Name() const noexcept {
  return pool_ ? pool_->NameAt(name_) : std::string_view();
}

inline IlKind TfsXMLItem::Kind() const noexcept {
  return pool_ ? pool_->KindAt(name_) : IlKind::Other;
}

inline void TfsXMLItem::SetNameIndex(uint32_t index) noexcept {
  name_ = pool_ && index < pool_->NameCount() ? index : 0;
}

class TfsXMLDocument {
 public:
  TfsXMLDocument() : root_(std::make_unique<TfsXMLItem>()) {}

  bool AutoIndent = false;
  TfsXMLItem* Root() const noexcept { return root_.get(); }
  // Frees the tree and starts an empty root.
  void Clear() { root_ = std::make_unique<TfsXMLItem>(); }
  // Hands the tree over to the caller and starts an empty root.
  std::unique_ptr<TfsXMLItem> TakeRoot() {
    std::unique_ptr<TfsXMLItem> root = std::move(root_);
    Clear();
    return root;
  }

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
// The decoded value of the named attribute (no case) in a raw attribute text; empty when
// absent.
std::string RawAttribute(std::string_view attrText, std::string_view name);

}  // namespace qor
