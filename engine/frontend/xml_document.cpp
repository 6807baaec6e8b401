/*
 * Holds a tree of XML elements in memory, reads it from text or a stream, and writes it back.
 * Elements, names and values lie in a pool's chunks, so a tree is released with its pool; a pool
 * set to free as it is read also gives back child blocks during use. An element has one word for
 * its value or second position, and that word moves in front of the child block or slot list once
 * there are children. The reader stores attribute text as it stands, and it is searched when asked
 * for until a decoded attribute replaces it. FreeAsRead must come before the pool's first
 * allocation, and ShareNames before its first name.
 */
#include "engine/frontend/xml_document.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <iterator>
#include <new>
#include <ostream>

#include "engine/frontend/compile_messages.h"
#include "platform/exceptions.h"
#include "platform/text_compare.h"
#include "platform/text_hash.h"
#include "platform/text_routines.h"

namespace qor {

// --- TfsXMLPool ----------------------------------------------------------------------------

namespace {
constexpr size_t kMaxChunkSize = 64 * 1024;
constexpr uint32_t kMaxNames = 1u << 24;

// A stored value: its length, then its characters.
uint32_t CountedLength(const char* at) noexcept {
  // Values are stored without alignment, so the length is copied out byte by byte instead of being
  // read through a uint32_t pointer.
  uint32_t length;
  std::memcpy(&length, at, sizeof length);
  return length;
}
}  // namespace

// Entry 0 is the empty name. The lookup table stores index + 1, which leaves 0 to mark a free
// slot.
TfsXMLPool::TfsXMLPool() {
  names_.push_back({});
  entries_ = names_.data();
  nameCount_ = 1;
}

// The state of a pool that frees as it is read: the texts' own chunks, the chunks by
// address, the lists of a walk.
struct TfsXMLPool::Freeing {
  struct ChunkStart {
    uintptr_t start;
    uint32_t chunk;
    // The chunk number breaks ties: a search key with chunk 0 sorts before a chunk that starts at
    // the same address, and one with UINT32_MAX sorts after it. FreeChunk and ChunkOf rely on the
    // two cases.
    bool operator<(const ChunkStart& other) const noexcept {
      return start != other.start ? start < other.start : chunk < other.chunk;
    }
  };
  unsigned char* textNext = nullptr;
  size_t textLeft = 0;
  size_t textChunkSize = 4096;
  std::vector<ChunkStart> byAddress;  // the chunks not freed
  uint32_t lastFound = 0;
  std::vector<TfsXMLItem*> walk;
  std::vector<uint32_t> emptied;  // chunks a walk has emptied
};

TfsXMLPool::~TfsXMLPool() = default;

// Chunks grow from 1 KB to 64 KB, so that a small tree takes little and a large one few
// allocations. A large block gets a chunk of its own, and the chunk in use stays.
void* TfsXMLPool::AllocateChunk(size_t size, size_t align) {
  // The request is measured with its worst padding. With chunkSize_ at 4096, a size plus alignment
  // above 2048 gets its own chunk, so the room left in the current one is not thrown away for it.
  if (size + align > chunkSize_ / 2 && next_) {
    unsigned char* own = AddChunk(size + align);
    // The outer remainder turns a padding of a full alignment into 0: for align 8, an address
    // ending in 5 gets 3 bytes and an aligned one gets none.
    return own + (align - reinterpret_cast<uintptr_t>(own) % align) % align;
  }
  const size_t want = std::max(chunkSize_, size + align);
  const uint32_t previous = current_;
  const bool hadChunk = next_ != nullptr;
  next_ = AddChunk(want);
  current_ = static_cast<uint32_t>(chunks_.size() - 1);
  left_ = want;
  chunkSize_ = std::min(chunkSize_ * 2, kMaxChunkSize);
  // FreeChildren never frees the chunk in use, even when its last block is given back. Once
  // another chunk takes over, nothing more can be placed in the old one, so an empty one is freed
  // here.
  if (freeing_ && hadChunk && chunks_[previous].live == 0) FreeChunk(previous);
  const size_t pad = (align - reinterpret_cast<uintptr_t>(next_) % align) % align;
  void* at = next_ + pad;
  next_ += pad + size;
  left_ -= pad + size;
  return at;
}

// A pool that frees as it is read lists its chunks by address, to find the chunk of a block.
unsigned char* TfsXMLPool::AddChunk(size_t size) {
  // The bytes are left uninitialized; whoever places a block there must fill it.
  Chunk chunk;
  chunk.data = std::make_unique_for_overwrite<unsigned char[]>(size);
  chunk.size = size;
  const auto start = reinterpret_cast<uintptr_t>(chunk.data.get());
  chunks_.push_back(std::move(chunk));
  if (freeing_) {
    try {
      std::vector<Freeing::ChunkStart>& byAddress = freeing_->byAddress;
      const auto at = std::lower_bound(byAddress.begin(), byAddress.end(), Freeing::ChunkStart{start, 0});
      byAddress.insert(at, Freeing::ChunkStart{start, static_cast<uint32_t>(chunks_.size() - 1)});
    } catch (...) {
      // If the address list cannot grow, the new chunk is taken back, so that the chunks and the
      // list by address never disagree.
      chunks_.pop_back();
      throw;
    }
  }
  return chunks_.back().data.get();
}

// Takes effect at the next chunk; the chunk in use keeps its size.
void TfsXMLPool::SetChunkSize(size_t bytes) noexcept {
  chunkSize_ = std::clamp<size_t>(bytes, 256, kMaxChunkSize);
}

void TfsXMLPool::FreeAsRead() {
  // Does nothing once a chunk exists: the live counts and the address list must cover the pool's
  // chunks from the first one, or a chunk still in use could count as empty.
  if (chunks_.empty() && !freeing_) freeing_ = std::make_unique<Freeing>();
}

// Counts one more block in the chunk that holds the address. NewSlots and GrowNames count blocks
// that FreeChildren never gives back, so their chunks stay for the life of the pool.
void TfsXMLPool::NoteAllocation(const void* at) noexcept {
  const uint32_t chunk = ChunkOf(at);
  if (chunk < chunks_.size()) ++chunks_[chunk].live;
}

// The chunk that holds the address: mostly the one in use or the one found last; the number
// of chunks when none does.
uint32_t TfsXMLPool::ChunkOf(const void* at) noexcept {
  const auto none = static_cast<uint32_t>(chunks_.size());
  const auto address = reinterpret_cast<uintptr_t>(at);
  auto holds = [&](uint32_t index) {
    const Chunk& chunk = chunks_[index];
    // One unsigned comparison tests both bounds. With a start of 1000 and a size of 256, address
    // 999 wraps round to a huge number and fails just as 1256 does.
    return chunk.data && address - reinterpret_cast<uintptr_t>(chunk.data.get()) < chunk.size;
  };
  if (chunks_.empty()) return none;
  if (holds(current_)) return current_;
  // From here on freeing_ must exist, so a pool with chunks may call this only when it frees as it
  // is read.
  uint32_t& lastFound = freeing_->lastFound;
  if (lastFound < none && holds(lastFound)) return lastFound;
  // A large block has just received a chunk of its own at the end of the list, while current_
  // stayed where it was.
  if (holds(none - 1)) return lastFound = none - 1;
  const std::vector<Freeing::ChunkStart>& byAddress = freeing_->byAddress;
  // Finds the first chunk that starts after the address; the one before it is the only one that
  // can hold the address, and its size still has to be checked.
  const auto after =
      std::upper_bound(byAddress.begin(), byAddress.end(), Freeing::ChunkStart{address, UINT32_MAX});
  if (after == byAddress.begin()) return none;
  const uint32_t index = std::prev(after)->chunk;
  if (!holds(index)) return none;
  return lastFound = index;
}

void TfsXMLPool::FreeChunk(uint32_t index) noexcept {
  // The entry stays in chunks_ with no data and size 0, because current_, lastFound and the
  // address list refer to chunks by index, and removing it would shift the later ones.
  Chunk& chunk = chunks_[index];
  const auto start = reinterpret_cast<uintptr_t>(chunk.data.get());
  std::vector<Freeing::ChunkStart>& byAddress = freeing_->byAddress;
  const auto at = std::lower_bound(byAddress.begin(), byAddress.end(), Freeing::ChunkStart{start, 0});
  if (at != byAddress.end() && at->start == start) byAddress.erase(at);
  chunk.data.reset();
  chunk.size = 0;
}

// Texts have chunks of their own that stay: a text may be shared by elements anywhere in
// the tree.
void* TfsXMLPool::AllocateText(size_t size) {
  Freeing& f = *freeing_;
  // Whatever is left of the old text chunk is given up. No alignment is needed, since lengths and
  // positions are copied in and out with memcpy.
  if (size > f.textLeft) {
    const size_t want = std::max(f.textChunkSize, size);
    f.textNext = AddChunk(want);
    // This count is never lowered, as no child block lies in a text chunk, so the chunk is not
    // taken for an empty one.
    chunks_.back().live = 1;
    f.textLeft = want;
    f.textChunkSize = std::min(f.textChunkSize * 2, kMaxChunkSize);
  }
  void* at = f.textNext;
  f.textNext += size;
  f.textLeft -= size;
  return at;
}

// A chunk whose blocks are all given back is freed once the walk no longer reads it. The
// blocks of a subtree lie in few chunks: the last two found are tried first.
void TfsXMLPool::FreeChildren(TfsXMLItem* item) noexcept {
  // Gives back the child blocks of a whole subtree, using a list instead of recursion. Children
  // listed in slots, and those of an element from another pool, are passed over together with what
  // lies below them.
  if (!freeing_) return;
  std::vector<TfsXMLItem*>& walk = freeing_->walk;
  std::vector<uint32_t>& emptied = freeing_->emptied;
  walk.clear();
  emptied.clear();
  // The address ranges of the last two chunks found. A size of 0 matches no address, so the empty
  // entries fall through to ChunkOf.
  struct Span {
    uintptr_t start = 0;
    size_t size = 0;
    uint32_t chunk = 0;
  } spans[2];
  try {
    walk.push_back(item);
    while (!walk.empty()) {
      TfsXMLItem* at = walk.back();
      walk.pop_back();
      if (at->count_ == 0 || (at->flags_ & TfsXMLItem::kSlots) || at->pool_ != this) continue;
      TfsXMLItem* const block = at->block_;
      TfsXMLItem* const end = block + at->count_;
      for (TfsXMLItem* child = block; child != end; ++child) {
        // The pointer refers into the block being given back. It can still be followed later in
        // the walk because the chunks are freed only after the loop.
        if (child->count_ > 0) walk.push_back(child);
      }
      const auto address = reinterpret_cast<uintptr_t>(block);
      if (address - spans[0].start >= spans[0].size) {
        if (address - spans[1].start < spans[1].size) {
          std::swap(spans[0], spans[1]);
        } else {
          const uint32_t chunk = ChunkOf(block);
          if (chunk >= chunks_.size()) continue;  // not made here: stays
          spans[1] = spans[0];
          spans[0] = {reinterpret_cast<uintptr_t>(chunks_[chunk].data.get()), chunks_[chunk].size, chunk};
        }
      }
      const uint32_t chunk = spans[0].chunk;
      // A count of 1 means this is the chunk's last block. Both lists grow before the count is
      // lowered, so running out of memory here leaves the element with its children and the count
      // correct.
      if (chunks_[chunk].live == 1 && chunk != current_) emptied.push_back(chunk);
      --chunks_[chunk].live;
      // The word may lie in front of the block, so it is read while that memory still exists and
      // then put back into the element, which has no children from here on.
      const TfsXMLItem::Word word = at->GetWord();
      at->count_ = 0;
      at->word_ = word;
      at->flags_ &= ~TfsXMLItem::kFrontWord;
    }
  } catch (...) {
    // Out of memory: what the walk did not reach stays.
  }
  for (const uint32_t chunk : emptied) FreeChunk(chunk);
}

// Makes count elements side by side, with an optional zeroed word directly in front of the first.
// The returned pointer is that of the first element; WordBeforeChildren steps back from it to
// reach the word.
TfsXMLItem* TfsXMLPool::NewItems(uint32_t count, bool frontWord) {
  constexpr size_t kWord = sizeof(TfsXMLItem::Word);
  static_assert(kWord % alignof(TfsXMLItem) == 0);
  const size_t front = frontWord ? kWord : 0;
  auto* at = static_cast<unsigned char*>(Allocate(front + sizeof(TfsXMLItem) * count, alignof(TfsXMLItem)));
  if (frontWord) new (at) TfsXMLItem::Word{};
  auto* items = reinterpret_cast<TfsXMLItem*>(at + front);
  if (freeing_) {
    Chunk& chunk = chunks_[current_];
    // Most blocks come from the chunk in use, so that one is tested before the search. The whole
    // block counts as one, whatever the number of elements, as FreeChildren gives it back as one.
    if (reinterpret_cast<uintptr_t>(items) - reinterpret_cast<uintptr_t>(chunk.data.get()) < chunk.size)
      ++chunk.live;
    else
      NoteAllocation(items);
  }
  for (uint32_t i = 0; i < count; ++i) {
    TfsXMLItem* item = new (&items[i]) TfsXMLItem();
    item->pool_ = this;
  }
  return items;
}

// An open-addressing table of indexes into the names, at most half full.
uint32_t TfsXMLPool::FindName(std::string_view name, uint32_t hash) const noexcept {
  // Returns the index + 1, or 0 when the name is unknown. The comparison is exact, so names that
  // differ only in case get separate entries. The probing ends because a table at most half full
  // has a free slot.
  if (tableCapacity_ == 0) return 0;
  const uint32_t mask = tableCapacity_ - 1;
  for (uint32_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint32_t entry = table_[slot];
    if (entry == 0 || entries_[entry - 1].name == name) return entry;
  }
}

uint32_t TfsXMLPool::InternName(std::string_view name) {
  if (name.empty()) return 0;
  const uint32_t hash = TextHash(name);
  if (const uint32_t found = FindName(name, hash)) return found - 1;
  // The pool is about to add to names borrowed from another one, so it first copies the entries.
  // Their indexes stay the same, which keeps the elements already named correct; the characters
  // stay in the other pool, which sharedNames_ keeps alive.
  if (!ownNames_) {
    names_.assign(entries_, entries_ + nameCount_);
    entries_ = names_.data();
    table_ = nullptr;
    tableCapacity_ = 0;
    ownNames_ = true;
  }
  if (names_.size() >= kMaxNames) throw Exception(std::string(SInvalidFileFormat));
  // A table of 32 takes 15 names besides the empty one: at 16 entries, (16 + 1) * 2 = 34 exceeds
  // 32 and the table grows.
  if ((names_.size() + 1) * 2 > tableCapacity_) GrowNames();
  const char* stored = StoreCounted(name);
  names_.push_back({std::string_view(stored + sizeof(uint32_t), name.size()), IlKindOf(name)});
  // Adding an entry may have moved the vector's storage, so the pointer is taken again.
  entries_ = names_.data();
  nameCount_ = static_cast<uint32_t>(names_.size());
  const uint32_t mask = tableCapacity_ - 1;
  // The slot is searched anew, because GrowNames may have replaced the table FindName looked in.
  uint32_t slot = hash & mask;
  auto* table = const_cast<uint32_t*>(table_);  // made by GrowNames in this pool
  while (table[slot] != 0) slot = (slot + 1) & mask;
  table[slot] = nameCount_;
  return nameCount_ - 1;
}

void TfsXMLPool::GrowNames() {
  // The capacity stays a power of two, since the probing masks the hash with capacity - 1.
  // Doubling may take several steps after names were copied from a shared pool: 100 entries need
  // 202 slots, so 32 grows to 256.
  uint32_t capacity = tableCapacity_ ? tableCapacity_ * 2 : 32;
  while ((names_.size() + 1) * 2 > capacity) capacity *= 2;
  auto* table = static_cast<uint32_t*>(Allocate(sizeof(uint32_t) * capacity, alignof(uint32_t)));
  if (freeing_) NoteAllocation(table);
  std::fill(table, table + capacity, 0u);
  // Entry 0, the empty name, is left out, as InternName answers it without the table. The old
  // table's memory stays in the pool.
  for (uint32_t i = 1; i < names_.size(); ++i) {
    uint32_t slot = TextHash(names_[i].name) & (capacity - 1);
    while (table[slot] != 0) slot = (slot + 1) & (capacity - 1);
    table[slot] = i + 1;
  }
  table_ = table;
  tableCapacity_ = capacity;
}

void TfsXMLPool::ShareNames(std::shared_ptr<const TfsXMLPool> names) {
  // A pool that has names of its own refuses: its elements already hold indexes into them, which
  // would mean other names in the shared list.
  if (!names || nameCount_ > 1) return;
  // These point straight into the other pool's storage, so that pool must not gain names
  // afterwards, as its entries could move.
  entries_ = names->entries_;
  nameCount_ = names->nameCount_;
  table_ = names->table_;
  tableCapacity_ = names->tableCapacity_;
  ownNames_ = false;
  sharedNames_ = std::move(names);
}

const char* TfsXMLPool::StoreCounted(std::string_view text, size_t prefix) {
  // An empty text without a prefix takes no memory and is null, which Value reads as empty.
  if (text.empty() && prefix == 0) return nullptr;
  // The layout is prefix, length, characters, with no NUL at the end: "abc" after a prefix of 8
  // takes 8 + 4 + 3 = 15 bytes. The prefix is left for the caller to fill.
  const size_t size = prefix + sizeof(uint32_t) + text.size();
  auto* at = static_cast<char*>(freeing_ ? AllocateText(size) : Allocate(size, 1));
  const auto length = static_cast<uint32_t>(text.size());
  std::memcpy(at + prefix, &length, sizeof length);
  if (!text.empty()) std::memcpy(at + prefix + sizeof length, text.data(), text.size());
  return at;
}

// The slots follow an element's word (zero) and a count of them.
TfsXMLItem** TfsXMLPool::NewSlots(uint32_t count) {
  constexpr size_t kWord = sizeof(TfsXMLItem::Word);
  static_assert(kWord % alignof(TfsXMLItem*) == 0);
  auto* base = static_cast<unsigned char*>(
      Allocate(kWord + sizeof(TfsXMLItem*) * (count + 1), alignof(TfsXMLItem::Word)));
  if (freeing_) NoteAllocation(base);
  new (base) TfsXMLItem::Word{};
  auto** at = reinterpret_cast<TfsXMLItem**>(base + kWord);
  // The count is kept in the form of a pointer just before the first slot, where SlotCapacity
  // reads it as slots_[-1]. The slots themselves are not set here.
  at[0] = reinterpret_cast<TfsXMLItem*>(static_cast<uintptr_t>(count));
  return at + 1;
}

// The pool becomes the owner; the element is destroyed with the pool, not when it leaves a list of
// children.
void TfsXMLPool::Adopt(std::unique_ptr<TfsXMLItem> item) { adopted_.push_back(std::move(item)); }

TfsXMLItem* TfsXMLPool::AttachedParent(const TfsXMLItem* item) const noexcept {
  for (const auto& [child, parent] : attached_) {
    if (child == item) return parent;
  }
  return nullptr;
}

void TfsXMLPool::SetAttachedParent(const TfsXMLItem* item, TfsXMLItem* parent) {
  // Removing the old entry first keeps a single parent per element, as AttachedParent returns the
  // first match.
  ForgetAttachedParent(item);
  attached_.emplace_back(item, parent);
}

void TfsXMLPool::ForgetAttachedParent(const TfsXMLItem* item) noexcept {
  std::erase_if(attached_, [item](const auto& entry) { return entry.first == item; });
}

// --- TfsXMLItem ----------------------------------------------------------------------------

TfsXMLItem::~TfsXMLItem() {
  // Elements placed in chunks go with the memory, without a destructor call of their own; adopted
  // ones are destroyed through the pool's list.
  if (flags_ & kOwnsPool) delete pool_;
}

TfsXMLPool& TfsXMLItem::MakePool() {
  pool_ = new TfsXMLPool();
  // The owner is where Parent starts its search.
  pool_->owner_ = this;
  flags_ |= kOwnsPool;
  return *pool_;
}

// An element made in a pool and not attached lies below the pool's root, if anywhere.
TfsXMLItem* TfsXMLItem::Parent() const noexcept {
  if (!pool_) return nullptr;
  if (TfsXMLItem* attached = pool_->AttachedParent(this)) return attached;
  TfsXMLItem* root = pool_->owner_;
  if (!root || root == this) return nullptr;
  try {
    std::vector<TfsXMLItem*> pending{root};
    while (!pending.empty()) {
      TfsXMLItem* at = pending.back();
      pending.pop_back();
      for (uint32_t i = 0; i < at->count_; ++i) {
        TfsXMLItem* child = at->Child(static_cast<int>(i));
        if (child == this) return at;
        if (child->count_ > 0) pending.push_back(child);
      }
    }
  } catch (...) {
    // Out of memory: no parent found.
  }
  return nullptr;
}

const TfsXMLItem::Word* TfsXMLItem::WordBeforeChildren() const noexcept {
  // With slots, the memory runs word, count, slots, so the word is one pointer and one word back.
  // With a block it is directly in front, and without kFrontWord there is none, which gives null.
  if (flags_ & kSlots) {
    return reinterpret_cast<const Word*>(reinterpret_cast<const unsigned char*>(slots_) -
                                         sizeof(TfsXMLItem*) - sizeof(Word));
  }
  if (!(flags_ & kFrontWord)) return nullptr;
  return reinterpret_cast<const Word*>(reinterpret_cast<const unsigned char*>(block_) - sizeof(Word));
}

std::string_view TfsXMLItem::Value() const noexcept {
  // The word is a pointer unless it holds pos1 itself. With kHasPos1 but not kPos1Stored it
  // contains two numbers, and following it as a pointer would read from a meaningless address.
  if (!(flags_ & kHasPos1) || (flags_ & kPos1Stored)) {
    const char* at = GetWord().value;
    if (!at) return {};
    if (flags_ & kPos1Stored) at += sizeof(TfsSourcePos);
    return {at + sizeof(uint32_t), CountedLength(at)};
  }
  return {};
}

TfsSourcePos TfsXMLItem::Pos1() const noexcept {
  if (!(flags_ & kHasPos1)) return {};
  const Word word = GetWord();
  if (!(flags_ & kPos1Stored)) return {word.pos1[0], word.pos1[1]};
  TfsSourcePos pos;
  std::memcpy(&pos, word.value, sizeof pos);
  return pos;
}

// An element with both a value and pos1 keeps pos1 in front of the stored value. Room for
// the word is made before.
void TfsXMLItem::StoreValue(std::string_view value, TfsXMLPool& pool) {
  if (flags_ & kHasPos1) {
    // Taken before the word is overwritten, since pos1 may exist nowhere else. The prefix also
    // makes StoreCounted return memory for an empty value, so there is somewhere to copy it.
    const TfsSourcePos pos1 = Pos1();
    char* at = const_cast<char*>(pool.StoreCounted(value, sizeof(TfsSourcePos)));
    std::memcpy(at, &pos1, sizeof pos1);
    WordRef().value = at;
    flags_ |= kPos1Stored;
  } else {
    WordRef().value = pool.StoreCounted(value);
  }
}

void TfsXMLItem::SetName(std::string_view name) { name_ = Pool().InternName(name); }

void TfsXMLItem::SetNameOf(const TfsXMLItem& other) {
  // An index means the same name only in the same list of names; otherwise the name itself is
  // looked up or added.
  if (!other.pool_ || !Pool().HasNamesOf(*other.pool_)) {
    SetName(other.Name());
    return;
  }
  name_ = other.name_;
}

void TfsXMLItem::ShareNames(std::shared_ptr<const TfsXMLPool> names) {
  Pool().ShareNames(std::move(names));
}

// Keeps the attribute text undecoded. Clearing the decoded flags makes the getters search it with
// RawAttribute, and the first decoded attribute set through SetText, SetUnit or SetPos1 discards
// it.
void TfsXMLItem::SetAttrText(std::string_view text) {
  const char* stored = Pool().StoreCounted(text);
  Word& word = WordRoom();
  flags_ &= ~(kDecoded | kPos1Stored);
  word.value = stored;
}

std::string TfsXMLItem::AttrText() const {
  std::string text;
  AppendAttrText(text);
  return text;
}

void TfsXMLItem::AppendAttrText(std::string& out) const {
  if (!Decoded()) {
    out += Value();
    return;
  }
  // The output may already contain other text, so a blank is written only after something this
  // element has added.
  const size_t start = out.size();
  auto separate = [&] {
    if (out.size() > start) out += ' ';
  };
  if (flags_ & kHasText) {
    out += "text=\"";
    AppendEncodedXMLText(Value(), out);
    out += '"';
  }
  if (flags_ & kHasPos) {
    separate();
    out += "pos=\"";
    AppendSourcePos(pos_, out);
    out += '"';
  }
  if (flags_ & kHasPos1) {
    separate();
    out += "pos1=\"";
    AppendSourcePos(Pos1(), out);
    out += '"';
  }
  if (flags_ & kHasUnit) {
    separate();
    out += "unit=\"";
    AppendEncodedXMLText(Value(), out);
    out += '"';
  }
}

void TfsXMLItem::SetText(std::string_view text) {
  Word& word = WordRoom();
  // The raw text is dropped before the flags change. Otherwise, if storing failed, the whole
  // attribute text would pass for the value.
  if (!Decoded()) word.value = nullptr;
  // Text and unit share the one value, so setting either removes the other.
  flags_ = (flags_ & ~kHasUnit) | kHasText;
  StoreValue(text, Pool());
}

void TfsXMLItem::SetTextOf(const TfsXMLItem& other) {
  // The stored characters can be shared only within one pool and when neither element has a pos1,
  // because pos1 lies in front of the value and would be shared with it.
  const bool shared = other.pool_ == &Pool() && (other.flags_ & kHasText) &&
                      !(other.flags_ & kHasPos1) && !(flags_ & kHasPos1);
  if (!shared) {
    SetText(other.Text());
    return;
  }
  Word& word = WordRoom();
  flags_ = (flags_ & ~kHasUnit) | kHasText;
  word.value = other.GetWord().value;
}

void TfsXMLItem::SetUnit(std::string_view unit) {
  Word& word = WordRoom();
  if (!Decoded()) word.value = nullptr;
  flags_ = (flags_ & ~kHasText) | kHasUnit;
  StoreValue(unit, Pool());
}

// Without room for a word, the word reads as zero already.
void TfsXMLItem::DropRawText() noexcept {
  if (WordAt()) WordRef().value = nullptr;
}

void TfsXMLItem::SetPos1(const TfsSourcePos& pos) {
  Word& word = WordRoom();
  if (!Decoded()) word.value = nullptr;
  if (flags_ & (kHasText | kHasUnit)) {
    // Copied before kHasPos1 is set: with that flag but without kPos1Stored, Value returns nothing
    // and the value would be lost.
    const std::string value(Value());
    flags_ |= kHasPos1;
    // The first pos1 needs a new stored value with room in front. Later calls overwrite the
    // position in place.
    if (!(flags_ & kPos1Stored)) {
      char* at = const_cast<char*>(Pool().StoreCounted(value, sizeof(TfsSourcePos)));
      word.value = at;
      flags_ |= kPos1Stored;
    }
    std::memcpy(const_cast<char*>(word.value), &pos, sizeof pos);
    return;
  }
  // Without a value, both numbers fit in the word and nothing is allocated for them.
  flags_ = (flags_ | kHasPos1) & ~kPos1Stored;
  word.pos1[0] = pos.Line;
  word.pos1[1] = pos.Column;
}

std::string TfsXMLItem::Text() const {
  if (!Decoded()) return RawAttribute(Value(), "text");
  return flags_ & kHasText ? std::string(Value()) : std::string();
}

// Does not look into undecoded attribute text: for such an element the view is empty even if there
// is a text attribute, which Text would find.
std::string_view TfsXMLItem::TextView() const noexcept {
  return flags_ & kHasText ? Value() : std::string_view();
}

std::string TfsXMLItem::PosText() const {
  if (!Decoded()) return RawAttribute(Value(), "pos");
  return flags_ & kHasPos ? SourcePosText(pos_) : std::string();
}

std::string TfsXMLItem::Pos1Text() const {
  if (!Decoded()) return RawAttribute(Value(), "pos1");
  return flags_ & kHasPos1 ? SourcePosText(Pos1()) : std::string();
}

bool TfsXMLItem::GetPos(TfsSourcePos& pos) const {
  if (!Decoded()) return ParseSourcePos(RawAttribute(Value(), "pos"), pos);
  if (!(flags_ & kHasPos)) return false;
  pos = pos_;
  return true;
}

bool TfsXMLItem::GetPos1(TfsSourcePos& pos) const {
  if (!Decoded()) return ParseSourcePos(RawAttribute(Value(), "pos1"), pos);
  if (!(flags_ & kHasPos1)) return false;
  pos = Pos1();
  return true;
}

// Names are compared without regard to case. A missing attribute and an empty one give the same
// empty result.
std::string TfsXMLItem::Attribute(std::string_view name) const {
  if (!Decoded()) return RawAttribute(Value(), name);
  switch (name.size()) {
    case 3:
      if (AnsiSameText(name, "pos")) return PosText();
      break;
    case 4:
      if (AnsiSameText(name, "text")) return Text();
      if (AnsiSameText(name, "pos1")) return Pos1Text();
      if (AnsiSameText(name, "unit") && (flags_ & kHasUnit)) return std::string(Value());
      break;
    default:
      break;
  }
  return {};
}

void TfsXMLItem::ExpectTreeSize(size_t bytes) { Pool().SetChunkSize(bytes); }

void TfsXMLItem::FreeAsRead() { Pool().FreeAsRead(); }

void TfsXMLItem::DoneWithChildren() noexcept {
  if (pool_ && count_ > 0 && pool_->FreesAsRead()) pool_->FreeChildren(this);
}

uint32_t TfsXMLItem::SlotCapacity() const noexcept {
  if (!(flags_ & kSlots)) return 0;
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(slots_[-1]));
}

// Children side by side are listed in slots once the list changes.
void TfsXMLItem::ReserveChildren(int count) {
  if (count <= 0 || static_cast<uint32_t>(count) <= SlotCapacity()) return;
  // Turning a block into slots must leave room for the children already there, even when fewer
  // were asked for.
  if (!(flags_ & kSlots) && count_ > static_cast<uint32_t>(count)) count = static_cast<int>(count_);
  // The word is read and the new list made before the element changes, so a failed allocation
  // leaves it as it was. The children keep their addresses; only pointers to them are copied.
  const Word word = GetWord();
  TfsXMLItem** slots = Pool().NewSlots(static_cast<uint32_t>(count));
  for (uint32_t i = 0; i < count_; ++i) slots[i] = Child(static_cast<int>(i));
  slots_ = slots;
  flags_ = (flags_ | kSlots) & ~kFrontWord;
  WordRef() = word;
}

// A block has its word in front only when the word is not zero.
void TfsXMLItem::MakeChildren(int count) {
  if (count <= 0 || count_ > 0) return;
  // Read first, as the word may belong to an empty slot list that the new block replaces.
  const Word word = GetWord();
  const bool front = word.bits != 0;
  TfsXMLItem* items = Pool().NewItems(static_cast<uint32_t>(count), front);
  block_ = items;
  count_ = static_cast<uint32_t>(count);
  flags_ = (flags_ & ~(kSlots | kFrontWord)) | (front ? kFrontWord : 0);
  if (front) WordRef() = word;
}

void TfsXMLItem::AppendChildSlot(TfsXMLItem* child) {
  // A block has a slot capacity of 0, so the first append also turns it into slots. Room goes 4,
  // 8, 16 from nothing, while a block of 3 children gets 6.
  if (count_ >= SlotCapacity()) ReserveChildren(static_cast<int>(std::max<uint32_t>(4, count_ * 2)));
  slots_[count_++] = child;
}

void TfsXMLItem::RemoveChildSlot(TfsXMLItem* child) noexcept {
  if (!(flags_ & kSlots)) {
    // The children stay where they are; only the list changes. Out of memory, the list
    // stays as it is.
    try {
      ReserveChildren(static_cast<int>(count_));
    } catch (...) {
      return;
    }
  }
  TfsXMLItem** end = slots_ + count_;
  TfsXMLItem** at = std::find(slots_, end, child);
  if (at == end) return;
  // Closes the gap and keeps the order of the rest. The child's memory is not released.
  std::memmove(at, at + 1, sizeof(TfsXMLItem*) * static_cast<size_t>(end - at - 1));
  --count_;
}

// A block is let go, its word kept; a slot list stays for the children to come.
void TfsXMLItem::ClearChildren() noexcept {
  for (uint32_t i = 0; i < count_; ++i) {
    const TfsXMLItem* child = Child(static_cast<int>(i));
    // Without this, a removed child would still name this element as its parent.
    if (child->pool_) child->pool_->ForgetAttachedParent(child);
  }
  const Word word = GetWord();
  count_ = 0;
  if (!(flags_ & kSlots)) {
    word_ = word;
    flags_ &= ~kFrontWord;
  }
}

TfsXMLItem* TfsXMLItem::NewChild() {
  TfsXMLItem* item = Pool().NewItem();
  AppendChildSlot(item);
  return item;
}

TfsXMLItem* TfsXMLItem::InsertNewChild(int index) {
  TfsXMLItem* item = NewChild();
  // The new child is already last in the list. With 3 older children and index 1, two pointers
  // move up from slot 1 and the child goes there; index 9 becomes 3 and moves nothing, and a
  // negative index becomes 0.
  const uint32_t at = std::min(static_cast<uint32_t>(std::max(index, 0)), count_ - 1);
  std::memmove(slots_ + at + 1, slots_ + at, sizeof(TfsXMLItem*) * (count_ - 1 - at));
  slots_[at] = item;
  return item;
}

// The element keeps the pool it has (its names and values are there), or makes one, where
// its parent is noted.
TfsXMLItem* TfsXMLItem::AttachChild(std::unique_ptr<TfsXMLItem> item) {
  // An element that already has a parent is moved, not adopted; release gives up this pointer's
  // ownership so that it is not destroyed at the end of the call.
  if (item->Parent()) return AttachChild(item.release());
  TfsXMLItem* raw = item.get();
  TfsXMLPool& own = raw->Pool();
  own.SetAttachedParent(raw, this);
  try {
    Pool().Adopt(std::move(item));
    AppendChildSlot(raw);
  } catch (...) {
    // Takes back the noted parent, which would otherwise name a list the element never entered. If
    // only the append failed, the pool has already adopted the element and keeps it alive.
    own.ForgetAttachedParent(raw);
    throw;
  }
  return raw;
}

TfsXMLItem* TfsXMLItem::AttachChild(TfsXMLItem* item) {
  // Leaves the old list first, so the element is never listed under two parents. Ownership does
  // not change, so its memory must last as long as it is listed here.
  item->Detach();
  item->Pool().SetAttachedParent(item, this);
  AppendChildSlot(item);
  return item;
}

TfsXMLItem* TfsXMLItem::InsertChild(int index, std::unique_ptr<TfsXMLItem> item) {
  TfsXMLItem* attached = AttachChild(std::move(item));
  const uint32_t at = std::min(static_cast<uint32_t>(std::max(index, 0)), count_ - 1);
  std::memmove(slots_ + at + 1, slots_ + at, sizeof(TfsXMLItem*) * (count_ - 1 - at));
  slots_[at] = attached;
  return attached;
}

TfsXMLItem* TfsXMLItem::Detach() noexcept {
  // The parent has to be found before its note is forgotten, since for an attached element the
  // note is how it is found.
  if (TfsXMLItem* parent = Parent()) parent->RemoveChildSlot(this);
  if (pool_) pool_->ForgetAttachedParent(this);
  return this;
}

int TfsXMLItem::IndexOfChild(std::string_view name) const noexcept {
  for (uint32_t i = 0; i < count_; ++i) {
    if (AnsiSameText(Child(static_cast<int>(i))->Name(), name)) return static_cast<int>(i);
  }
  return -1;
}

TfsXMLItem* TfsXMLItem::FindChild(std::string_view name) const noexcept {
  const int index = IndexOfChild(name);
  return index >= 0 ? Child(index) : nullptr;
}

// A lookup that fails changes the tree: it appends a new child with that name. When several
// children match, the first one is returned.
TfsXMLItem* TfsXMLItem::ChildByName(std::string_view name) {
  if (TfsXMLItem* found = FindChild(name)) return found;
  TfsXMLItem* item = NewChild();
  item->SetName(name);
  return item;
}

void TfsXMLItem::CopyAttributes(const TfsXMLItem& from, TfsXMLPool& pool) {
  name_ = from.pool_ && pool.HasNamesOf(*from.pool_) ? from.name_ : pool.InternName(from.Name());
  pos_ = from.pos_;
  Word& word = WordRoom();
  // Flags about this element's own memory stay, while the attribute flags come from the source.
  // kPos1Stored is not copied, because the source's layout does not apply to the emptied word.
  flags_ = (flags_ & (kSlots | kOwnsPool | kFrontWord)) | (from.flags_ & kDecoded);
  word.bits = 0;
  // The position goes into the word first. If a value follows, StoreValue picks it up there and
  // puts it in front of the stored characters.
  if (flags_ & kHasPos1) {
    const TfsSourcePos pos1 = from.Pos1();
    word.pos1[0] = pos1.Line;
    word.pos1[1] = pos1.Column;
  }
  if (!Decoded() || (flags_ & (kHasText | kHasUnit))) {
    StoreValue(from.Value(), pool);
  }
}

void TfsXMLItem::CopyFrom(const TfsXMLItem* item) {
  // The children go before the source is read, so the source must not be this element. A null
  // source removes only the children and leaves the name and attributes.
  ClearChildren();
  if (!item) return;
  TfsXMLPool& pool = Pool();
  CopyAttributes(*item, pool);
  // Iterative: pairs of (source, copy) whose children remain to be copied.
  std::vector<std::pair<const TfsXMLItem*, TfsXMLItem*>> pending{{item, this}};
  while (!pending.empty()) {
    auto [source, target] = pending.back();
    pending.pop_back();
    if (source->count_ == 0) continue;
    // A target without a slot list gets its children as one block, which takes less memory; an
    // existing list is filled again.
    if (target->count_ == 0 && !(target->flags_ & kSlots)) {
      target->MakeChildren(source->ChildCount());
    } else {
      for (uint32_t i = 0; i < source->count_; ++i) target->NewChild();
    }
    const uint32_t first = target->count_ - source->count_;
    for (uint32_t i = 0; i < source->count_; ++i) {
      const TfsXMLItem* child = source->Child(static_cast<int>(i));
      TfsXMLItem* copy = target->Child(static_cast<int>(first + i));
      copy->CopyAttributes(*child, pool);
      if (child->count_ > 0) pending.emplace_back(child, copy);
    }
  }
}

std::string RawAttribute(std::string_view attrText, std::string_view name) {
  // The first " NAME=\"" (no case) of " " + attrText: a name begins at the start of the text
  // or just after a blank.
  const size_t keyLength = name.size() + 2;  // NAME="
  // The bound keeps the equals sign and the quote after the name inside the text. For pos in
  // text="a" pos="1:2", the test at 0 fails, the blank at 8 moves it to 9, and the value starts at
  // 14.
  for (size_t at = 0; at + keyLength <= attrText.size();) {
    size_t k = 0;
    while (k < name.size() && AnsiUpperChar(attrText[at + k]) == AnsiUpperChar(name[k])) ++k;
    if (k == name.size() && attrText[at + k] == '=' && attrText[at + k + 1] == '"') {
      const size_t valueStart = at + keyLength;
      const size_t quote = attrText.find('"', valueStart);
      // A value without a closing quote runs to the end of the text.
      const size_t valueEnd = quote == std::string_view::npos ? attrText.size() : quote;
      return DecodeXMLText(attrText.substr(valueStart, valueEnd - valueStart));
    }
    // Only a space separates here; a tab or line end before a name does not start a new attribute.
    const size_t blank = attrText.find(' ', at);
    if (blank == std::string_view::npos) break;
    at = blank + 1;
  }
  return {};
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
      // An ampersand is encoded only where DecodeXMLText would take it for a reference. "a & b"
      // stays as it is, while "&#10;" becomes "&#38;#10;" and decodes back to the original five
      // characters.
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
  // Start of the run not yet copied, so plain characters are appended in runs and not one by one.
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
  // Stops before the last character, which cannot begin a reference; the append after the loop
  // copies it.
  while (i + 1 < text.size()) {
    if (text[i] != '&') {
      out.push_back(text[i++]);
      continue;
    }
    // The shortest accepted form is four characters, such as "&#9;". Decoding is a single pass, so
    // an ampersand that comes out of a reference does not start another.
    if (text[i + 1] == '#' && i + 3 < text.size()) {
      const size_t semicolon = text.find(';', i + 2);
      if (semicolon == std::string_view::npos) break;  // the rest stays as it is
      const std::string digits(text.substr(i + 2, semicolon - i - 2));
      // A code becomes one byte: 233 gives that byte, and 256 wraps to 0.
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
  // The text is not copied. It must outlive the reader, as the tags are views into it.
  explicit TfsXMLReader(std::string_view text) : data_(text.data()), end_(text.size()) {}
  explicit TfsXMLReader(std::istream& stream) : stream_(&stream) {
    start_ = stream.tellg();
    // A stream that cannot tell its position keeps size_ at -1 and is read until it delivers
    // nothing more.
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
      // The buffer reads ahead, so the stream is put back just behind the last character consumed:
      // after a 300-byte document, at start + 300, even if 4096 bytes were read. The error state
      // is cleared first because seekg fails on a failed stream.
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
    // The cast keeps the byte 255 apart from the -1 that means the end of input.
    return static_cast<unsigned char>(data_[fill_++]);
  }
  bool Refill();
  void ReadTag();
  bool ReadTagText(std::string_view& tag);
  bool ReadTagFromStream(std::string_view& tag);
  TagKind ReadElementTag();
  void Assign(TfsXMLItem* item) const;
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
  // Asking for no more than the measured rest avoids running into the end of the stream.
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
  // The two paths must accept the same input; the one for memory returns views without copying.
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
      // A comment ends at a > after at least two hyphens in a row, counted after the opening, so
      // "<!-->" is still open. An unclosed comment runs to the end of input and is not an error.
      for (int hyphens = 0; i < end_; ++i) {
        if (s[i] == '>' && hyphens >= 2) break;
        hyphens = s[i] == '-' ? hyphens + 1 : 0;
      }
      fill_ = std::min(i + 1, end_);
      continue;
    }
    size_t j = i;
    while (j < end_ && s[j] != '>' && s[j] != '<') ++j;
    // A tag cut off by the end of input or by another < is an error. Quotes are not considered, so
    // a > inside a value would end the tag; the writer encodes both characters.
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
    // Tested as soon as the third character arrives, so characters inside a comment never count as
    // part of a tag.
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
  // Points into tag_, which the next call overwrites.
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

// Reads the next tag into name_ and attr_, without the slash of an empty element.
TfsXMLReader::TagKind TfsXMLReader::ReadElementTag() {
  ReadTag();
  // The end of input counts as an end tag too; ClosesItem tells the two apart by the empty name.
  if (name_.empty() || name_[0] == '/') return TagKind::End;
  // The slash can sit in either part: "a/" has it at the end of the name, while "a /" splits into
  // the name "a" and the attribute text "/".
  if (name_.back() == '/') {
    name_.remove_suffix(1);
    return TagKind::Empty;
  }
  if (!attr_.empty() && attr_.back() == '/') {
    attr_.remove_suffix(1);
    return TagKind::Empty;
  }
  return TagKind::Open;
}

void TfsXMLReader::Assign(TfsXMLItem* item) const {
  // Both calls store copies in the item's pool, as the views are gone after the next tag.
  item->SetName(name_);
  item->SetAttrText(attr_);
}

// The last tag read ends the item, or input ended (missing end tags are accepted).
bool TfsXMLReader::ClosesItem(const TfsXMLItem* item) const {
  if (name_.empty()) return true;
  // End tags match without regard to case.
  return name_[0] == '/' && AnsiSameText(name_.substr(1), item->Name());
}

void TfsXMLReader::Load(TfsXMLItem* root) {
  ReadTag();
  // The first tag after any comments must begin with exactly ?xml, in lower case; what follows in
  // it is ignored.
  if (name_.substr(0, 4) != "?xml") InvalidFormat();
  const TagKind rootKind = ReadElementTag();
  Assign(root);
  if (rootKind != TagKind::Open) return;
  // The open elements from the root down to the current one; the list replaces recursion, so deep
  // nesting does not use up the call stack. Reading stops at the root's end tag and leaves what
  // follows unread.
  std::vector<TfsXMLItem*> open{root};
  while (!open.empty()) {
    const TagKind kind = ReadElementTag();
    if (kind == TagKind::End) {
      if (!ClosesItem(open.back())) InvalidFormat();
      // At the end of input each further read gives an empty name again, so the remaining open
      // elements are closed one after another.
      open.pop_back();
      continue;
    }
    TfsXMLItem* child = open.back()->NewChild();
    Assign(child);
    if (kind == TagKind::Open) open.push_back(child);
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
    // Without indenting nothing is written between the tags, not even line ends.
    if (auto_indent_) buffer_ += "\r\n";
    // With no stream the whole document collects in the buffer, where SaveToText takes it.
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
  std::string attr_;  // the attribute text of the tag being written
};

void TfsXMLWriter::WriteStartTag(const TfsXMLItem* item, int level) {
  if (auto_indent_) buffer_.append(static_cast<size_t>(level), ' ');
  buffer_ += '<';
  buffer_ += item->Name();
  attr_.clear();
  item->AppendAttrText(attr_);
  if (!attr_.empty()) {
    // Undecoded attribute text may bring its own leading blank, and a second one is not added.
    if (attr_[0] != ' ') buffer_ += ' ';
    buffer_ += attr_;
  }
  if (item->ChildCount() == 0) {
    buffer_ += "/>";
  } else {
    // The reader drops one trailing blank of a tag: keep an attribute text's own.
    if (!attr_.empty() && IsBlank(attr_.back())) buffer_ += ' ';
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
    // Two blanks per level: with the root at 0, its child gets 2 and a grandchild 4. The end tag
    // uses the level of its own frame and so lines up with the start tag.
    const int level = auto_indent_ ? static_cast<int>(stack.size() - 1) * 2 : 0;
    if (top.next < top.item->ChildCount()) {
      // The index advances before the push below, which may move the frames and leave top invalid.
      const TfsXMLItem* child = top.item->Child(top.next++);
      WriteStartTag(child, level + 2);
      if (child->ChildCount() > 0) stack.push_back({child, 0});
      continue;
    }
    // An element without children was already closed by its start tag. Only a childless root gets
    // this far.
    if (top.item->ChildCount() > 0) {
      if (auto_indent_) buffer_.append(static_cast<size_t>(level), ' ');
      buffer_ += "</";
      buffer_ += top.item->Name();
      buffer_ += '>';
      EndLine();
    }
    stack.pop_back();
  }
}

}  // namespace

// --- TfsXMLDocument ------------------------------------------------------------------------

void TfsXMLDocument::Load(std::istream& stream) {
  // The old content goes before reading starts, so an exception on invalid input leaves the part
  // read so far.
  Clear();
  TfsXMLReader reader(stream);
  reader.Load(root_.get());
}

void TfsXMLDocument::LoadFromText(std::string_view text) {
  Clear();
  // The text is needed only during this call, because names and attributes are copied into the
  // tree.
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
  // Moves the finished text out of the writer, which is not used again.
  return std::move(writer.Buffer());
}

}  // namespace qor
