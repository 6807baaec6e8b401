/*
 * Holds the simulated host's values in a table of reference-counted entries and offers them
 * through service interfaces. A MoaMmValue is only a handle: word0 is an entry's number counted
 * from 1, word1 a fixed marker, and two zero words mean void without an entry. The New functions
 * hand out one reference, lists hold references to their elements, and the last Release empties
 * the entry and lets go of its elements. Service methods check their pointers and work on this
 * store, where Live reports misuse to the router; the plain reading functions use the silent Peek.
 */
#include "tools/xtrahost/host_values.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

namespace qor {

namespace {

// Put in word1 of each handle NewEntry makes, so that a value from elsewhere can be told apart.
constexpr uint32_t kValueMagic = 0x51A7E001u;
// Symbol numbers start here; the index into symbolNames_ is the number less 1000.
constexpr MoaMmSymbol kFirstSymbol = 1000;

std::string Lower(std::string s) {
  // tolower is defined only for unsigned char values and EOF, so a negative char has to be
  // converted first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The all-zero value is void. It has no entry and no count, so AddRef and Release accept it
// without effect.
bool IsZero(const MoaMmValue& v) { return v.word0 == 0 && v.word1 == 0; }

const char* TypeName(MoaLong type) {
  switch (type) {
    case kMoaMmValueType_Void: return "void";
    case kMoaMmValueType_Integer: return "integer";
    case kMoaMmValueType_Symbol: return "symbol";
    case kMoaMmValueType_String: return "string";
    case kMoaMmValueType_Float: return "float";
    case kMoaMmValueType_List: return "list";
    case kMoaMmValueType_Point: return "point";
    case kMoaMmValueType_Rect: return "rect";
    case kMoaMmValueType_PropList: return "property list";
    case kMoaMmValueType_Opaque: return "opaque";
    case kMoaMmValueType_Color: return "colour";
    case kHostValueType_Object: return "object";
    default: return "other";
  }
}

// Prints up to fifteen significant digits and adds ".0" where the text would read as an integer: 3
// gives "3.0", while 1e20 gives "1e+20" and stays as it is.
std::string FormatFloat(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", x);
  std::string s = text;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// An entry of the type holding value in field.
template <typename E, typename T>
E EntryOf(MoaLong type, T E::*field, std::type_identity_t<T> value) {
  // T is deduced from field alone, because type_identity_t takes value out of the deduction; an
  // argument that merely converts to the field's type is accepted too.
  E e;
  e.type = type;
  e.*field = std::move(value);
  return e;
}

// Copies field of a live entry of the type into out; false for no entry or another type.
template <typename E, typename T>
bool ReadField(const E* e, MoaLong type, T E::*field, T& out) {
  // On failure out keeps its old content, unlike in Fill, which clears it.
  if (!e || e->type != type) return false;
  out = e->*field;
  return true;
}

} // namespace

// Computes a colour from the low eight bits of index, so -1 counts as 255. Index 1 gives red 254,
// green 7 and blue 18, packed as 0xFE0712.
uint32_t HostPaletteRGB(MoaLong index) {
  auto i = static_cast<uint32_t>(index & 0xFF);
  uint32_t r = 255 - i;
  uint32_t g = (i * 7) & 0xFF;
  uint32_t b = (i * 13 + 5) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

std::string FormatMoaID(const MoaID& id) {
  // The text has 38 characters with its braces and dashes, so it needs 39 bytes with the
  // terminator.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", id.data1, id.data2, id.data3,
                id.data4[0], id.data4[1], id.data4[2], id.data4[3], id.data4[4], id.data4[5], id.data4[6], id.data4[7]);
  return text;
}

HostValues::HostValues(HostServiceRouter& router)
    : router_(router),
      valueServices_(router, *this),
      listServices_(router, *this),
      colorServices_(router, *this),
      opaqueServices_(router, *this) {}

HostValues::~HostValues() = default;

// ---- the store ---------------------------------------------------------------------

MoaMmValue HostValues::NewEntry(Entry entry) {
  // This first reference belongs to the caller, whatever count the entry came with.
  entry.refs = 1;
  // Takes the number freed last. An old handle with that number then names the new value, since
  // nothing in a handle tells the two apart; without reuse a dead number stays dead and Live can
  // report its late use.
  if (ReuseFreedNumbers && !freedNumbers_.empty()) {
    const uint32_t number = freedNumbers_.back();
    freedNumbers_.pop_back();
    entries_[number - 1] = std::move(entry);
    return MoaMmValue{number, kValueMagic};
  }
  entries_.push_back(std::move(entry));
  // The size after the push is the new entry's number, so the first entry is number 1.
  return MoaMmValue{static_cast<uint32_t>(entries_.size()), kValueMagic};
}

// Looks an entry up without reporting anything; void, foreign handles and released entries all
// give nullptr.
const HostValues::Entry* HostValues::Peek(const MoaMmValue& v) const {
  if (v.word1 != kValueMagic || v.word0 == 0 || v.word0 > entries_.size()) return nullptr;
  const Entry& e = entries_[v.word0 - 1];
  return e.refs > 0 ? &e : nullptr;
}

// Like Peek, but a foreign or released handle is reported to the router under the name of the
// operation. Void gives nullptr without a report, so a caller that accepts void must test for it
// first.
const HostValues::Entry* HostValues::Live(const MoaMmValue& v, const char* operation) const {
  if (IsZero(v)) return nullptr;
  if (v.word1 != kValueMagic || v.word0 == 0 || v.word0 > entries_.size()) {
    char text[96];
    std::snprintf(text, sizeof text, "%s: not a host value {%08X %08X}", operation, v.word0, v.word1);
    router_.Problem(text);
    return nullptr;
  }
  const Entry& e = entries_[v.word0 - 1];
  if (e.refs <= 0) {
    router_.Problem(std::string(operation) + ": value #" + std::to_string(v.word0) + " (" + TypeName(e.type) +
                    ") used after its release");
    return nullptr;
  }
  return &e;
}

// Casting const away is allowed because this overload runs on a non-const object.
HostValues::Entry* HostValues::Live(const MoaMmValue& v, const char* operation) {
  return const_cast<Entry*>(static_cast<const HostValues*>(this)->Live(v, operation));
}

// The elements are moved out before the first is released, because Release can come back here for
// nested lists. The type is left in place so that later reports can still name what was released.
void HostValues::Free(Entry& entry) {
  std::vector<MoaMmValue> items = std::move(entry.items);
  std::vector<std::pair<MoaMmValue, MoaMmValue>> props = std::move(entry.props);
  entry.items.clear();
  entry.props.clear();
  // Swapping with an empty string gives up the buffer, which clear() need not do.
  std::string().swap(entry.text);
  for (const MoaMmValue& item : items) Release(item);
  for (const auto& [prop, value] : props) {
    Release(prop);
    Release(value);
  }
}

MoaError HostValues::AddRef(const MoaMmValue& v) {
  if (IsZero(v)) return kMoaErrNone;
  // A released entry cannot be brought back: Live reports it and the call fails.
  Entry* e = Live(v, "ValueAddRef");
  if (e == nullptr) return kHostErrBadValue;
  ++e->refs;
  return kMoaErrNone;
}

MoaError HostValues::Release(const MoaMmValue& v) {
  if (IsZero(v)) return kMoaErrNone;
  // Tested ahead of Live so that one release too many gets its own message instead of the one for
  // late use.
  if (v.word1 == kValueMagic && v.word0 != 0 && v.word0 <= entries_.size() && entries_[v.word0 - 1].refs <= 0) {
    router_.Problem("ValueRelease: value #" + std::to_string(v.word0) + " (" + TypeName(entries_[v.word0 - 1].type) +
                    ") released more often than referenced");
    return kHostErrBadValue;
  }
  Entry* e = Live(v, "ValueRelease");
  if (e == nullptr) return kHostErrBadValue;
  if (--e->refs == 0) {
    Free(entries_[v.word0 - 1]);
    // Elements are queued before their list: freeing list #3 that holds the last references to #1
    // and #2 queues 1, 2, 3, and NewEntry then hands out 3 first.
    if (ReuseFreedNumbers) freedNumbers_.push_back(v.word0);
  }
  return kMoaErrNone;
}

// Unlike the all-zero void, this one has an entry and a count, and its reference must be released.
MoaMmValue HostValues::NewVoid() {
  Entry e;
  e.type = kMoaMmValueType_Void;
  return NewEntry(std::move(e));
}

MoaMmValue HostValues::NewInteger(MoaLong i) {
  return NewEntry(EntryOf(kMoaMmValueType_Integer, &Entry::integer, i));
}

MoaMmValue HostValues::NewFloat(double x) {
  return NewEntry(EntryOf(kMoaMmValueType_Float, &Entry::number, x));
}

MoaMmValue HostValues::NewString(const std::string& text) {
  // The text up to its first NUL, as a C string is.
  return NewEntry(EntryOf(kMoaMmValueType_String, &Entry::text,
                          text.substr(0, std::min(text.size(), std::strlen(text.c_str())))));
}

// Takes the number as given; one that IsSymbol does not know formats as a bare "#".
MoaMmValue HostValues::NewSymbolValue(MoaMmSymbol symbol) {
  return NewEntry(EntryOf(kMoaMmValueType_Symbol, &Entry::symbol, symbol));
}

MoaMmValue HostValues::NewSymbol(const std::string& name) { return NewSymbolValue(Symbol(name)); }

MoaMmValue HostValues::NewPoint(const MoaPoint& p) {
  return NewEntry(EntryOf(kMoaMmValueType_Point, &Entry::point, p));
}

MoaMmValue HostValues::NewRect(const MoaRect& r) {
  return NewEntry(EntryOf(kMoaMmValueType_Rect, &Entry::rect, r));
}

MoaMmValue HostValues::NewColor(uint32_t colorWord) {
  return NewEntry(EntryOf(kMoaMmValueType_Color, &Entry::color, colorWord));
}

MoaMmValue HostValues::NewOpaque(const MoaOpaque& d) {
  return NewEntry(EntryOf(kMoaMmValueType_Opaque, &Entry::opaque, d));
}

MoaMmValue HostValues::NewObject(const void* object) {
  return NewEntry(EntryOf(kHostValueType_Object, &Entry::object, object));
}

// Adds a reference for each item, so the caller still has to release its own. An item that occurs
// twice is counted twice.
MoaMmValue HostValues::NewList(const std::vector<MoaMmValue>& items) {
  Entry e;
  e.type = kMoaMmValueType_List;
  for (const MoaMmValue& item : items) {
    AddRef(item);
    e.items.push_back(item);
  }
  return NewEntry(std::move(e));
}

// Both halves of each pair are referenced. A repeated property is kept, in the order given.
MoaMmValue HostValues::NewPropList(const std::vector<std::pair<MoaMmValue, MoaMmValue>>& items) {
  Entry e;
  e.type = kMoaMmValueType_PropList;
  for (const auto& [prop, value] : items) {
    AddRef(prop);
    AddRef(value);
    e.props.emplace_back(prop, value);
  }
  return NewEntry(std::move(e));
}

// ---- symbols -----------------------------------------------------------------------

MoaMmSymbol HostValues::Symbol(const std::string& name) {
  // Letter case does not matter and the first spelling is kept: once "Foo" has become 1000, "foo"
  // returns 1000 too and SymbolName gives "Foo".
  std::string key = Lower(name);
  auto it = symbolNumbers_.find(key);
  if (it != symbolNumbers_.end()) return it->second;
  // Must be worked out before the push, while the size is still the index the name is about to
  // get.
  auto symbol = static_cast<MoaMmSymbol>(kFirstSymbol + static_cast<MoaMmSymbol>(symbolNames_.size()));
  symbolNames_.push_back(name);
  symbolNumbers_.emplace(std::move(key), symbol);
  return symbol;
}

bool HostValues::IsSymbol(MoaMmSymbol symbol) const {
  return symbol >= kFirstSymbol && symbol - kFirstSymbol < static_cast<MoaMmSymbol>(symbolNames_.size());
}

std::string HostValues::SymbolName(MoaMmSymbol symbol) const {
  return IsSymbol(symbol) ? symbolNames_[static_cast<size_t>(symbol - kFirstSymbol)] : std::string();
}

// ---- reading -----------------------------------------------------------------------

MoaLong HostValues::Type(const MoaMmValue& v) const {
  // Void, foreign and released handles all come back as void; IsLive tells a live void entry from
  // these.
  const Entry* e = Peek(v);
  return e ? e->type : kMoaMmValueType_Void;
}

bool HostValues::IsLive(const MoaMmValue& v) const { return Peek(v) != nullptr; }

// Reads the count directly, so a released entry gives its 0; void and foreign handles give 0 as
// well.
int HostValues::RefCount(const MoaMmValue& v) const {
  if (v.word1 != kValueMagic || v.word0 == 0 || v.word0 > entries_.size()) return 0;
  return entries_[v.word0 - 1].refs;
}

// This getter and those after it need the exact type and convert nothing: an integer entry does
// not pass GetFloat. They do not report misuse.
bool HostValues::GetInteger(const MoaMmValue& v, MoaLong& out) const {
  return ReadField(Peek(v), kMoaMmValueType_Integer, &Entry::integer, out);
}

bool HostValues::GetFloat(const MoaMmValue& v, double& out) const {
  return ReadField(Peek(v), kMoaMmValueType_Float, &Entry::number, out);
}

bool HostValues::GetString(const MoaMmValue& v, std::string& out) const {
  return ReadField(Peek(v), kMoaMmValueType_String, &Entry::text, out);
}

bool HostValues::GetSymbol(const MoaMmValue& v, MoaMmSymbol& out) const {
  return ReadField(Peek(v), kMoaMmValueType_Symbol, &Entry::symbol, out);
}

bool HostValues::GetPoint(const MoaMmValue& v, MoaPoint& out) const {
  return ReadField(Peek(v), kMoaMmValueType_Point, &Entry::point, out);
}

bool HostValues::GetRect(const MoaMmValue& v, MoaRect& out) const {
  return ReadField(Peek(v), kMoaMmValueType_Rect, &Entry::rect, out);
}

bool HostValues::GetColor(const MoaMmValue& v, uint32_t& out) const {
  return ReadField(Peek(v), kMoaMmValueType_Color, &Entry::color, out);
}

bool HostValues::GetOpaque(const MoaMmValue& v, MoaOpaque& out) const {
  return ReadField(Peek(v), kMoaMmValueType_Opaque, &Entry::opaque, out);
}

// The handles are copied without adding references, so they hold only as long as the list or
// another owner keeps the elements alive. A property list gives an empty result, because its pairs
// are in props.
std::vector<MoaMmValue> HostValues::ListItems(const MoaMmValue& v) const {
  const Entry* e = Peek(v);
  return e ? e->items : std::vector<MoaMmValue>();
}

// The pairs are borrowed in the same way as the handles from ListItems.
std::vector<std::pair<MoaMmValue, MoaMmValue>> HostValues::PropItems(const MoaMmValue& v) const {
  const Entry* e = Peek(v);
  return e ? e->props : std::vector<std::pair<MoaMmValue, MoaMmValue>>();
}

void HostValues::FormatTo(const MoaMmValue& v, std::string& out, int depth) const {
  if (IsZero(v)) {
    out += "<Void>";
    return;
  }
  const Entry* e = Peek(v);
  if (e == nullptr) {
    out += "<Released>";
    return;
  }
  // Ends the recursion for a list that contains itself. The outermost value has depth 0, so live
  // elements at depth 9 print as dots.
  if (depth > 8) {
    out += "...";
    return;
  }
  char text[96];
  switch (e->type) {
    case kMoaMmValueType_Void: out += "<Void>"; return;
    case kMoaMmValueType_Integer: out += std::to_string(e->integer); return;
    case kMoaMmValueType_Float: out += FormatFloat(e->number); return;
    case kMoaMmValueType_String: out += "\"" + e->text + "\""; return;
    case kMoaMmValueType_Symbol: out += "#" + SymbolName(e->symbol); return;
    case kMoaMmValueType_Point:
      std::snprintf(text, sizeof text, "point(%d, %d)", e->point.h, e->point.v);
      out += text;
      return;
    case kMoaMmValueType_Rect:
      std::snprintf(text, sizeof text, "rect(%d, %d, %d, %d)", e->rect.left, e->rect.top, e->rect.right,
                    e->rect.bottom);
      out += text;
      return;
    case kMoaMmValueType_Color:
      // A word below 256 is a palette index. Any other prints its low three bytes, so 0xFF8040
      // gives rgb(255, 128, 64), and higher bits are ignored.
      if (e->color < 256)
        std::snprintf(text, sizeof text, "paletteIndex(%u)", e->color);
      else
        std::snprintf(text, sizeof text, "rgb(%u, %u, %u)", (e->color >> 16) & 0xFF, (e->color >> 8) & 0xFF,
                      e->color & 0xFF);
      out += text;
      return;
    case kMoaMmValueType_Opaque:
      std::snprintf(text, sizeof text, "<Opaque %08X %08X>", e->opaque.word0, e->opaque.word1);
      out += text;
      return;
    case kHostValueType_Object: out += "<Xtra child>"; return;
    case kMoaMmValueType_List:
      out += '[';
      for (size_t i = 0; i < e->items.size(); ++i) {
        if (i) out += ", ";
        FormatTo(e->items[i], out, depth + 1);
      }
      out += ']';
      return;
    case kMoaMmValueType_PropList:
      // An empty property list prints as "[:]", which sets it apart from the empty list "[]".
      if (e->props.empty()) {
        out += "[:]";
        return;
      }
      out += '[';
      for (size_t i = 0; i < e->props.size(); ++i) {
        if (i) out += ", ";
        FormatTo(e->props[i].first, out, depth + 1);
        out += ": ";
        FormatTo(e->props[i].second, out, depth + 1);
      }
      out += ']';
      return;
    default: out += "<Other>"; return;
  }
}

std::string HostValues::Format(const MoaMmValue& v) const {
  std::string out;
  FormatTo(v, out, 0);
  return out;
}

std::vector<std::string> HostValues::LiveValues() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].refs <= 0) continue;
    // Rebuilds the handle from the position, just as NewEntry made it, so that Format can look the
    // entry up.
    MoaMmValue v{static_cast<uint32_t>(i + 1), kValueMagic};
    out.push_back("value #" + std::to_string(i + 1) + " " + TypeName(entries_[i].type) + " " + Format(v) + " (" +
                  std::to_string(entries_[i].refs) + (entries_[i].refs == 1 ? " reference)" : " references)"));
  }
  return out;
}

size_t HostValues::LiveCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.refs > 0; }));
}

// These are the counts of the service objects themselves, separate from those of the values.
std::vector<std::pair<std::string, long>> HostValues::ServiceRefs() const {
  return {{valueServices_.Name(), valueServices_.Refs()},
          {listServices_.Name(), listServices_.Refs()},
          {colorServices_.Name(), colorServices_.Refs()},
          {opaqueServices_.Name(), opaqueServices_.Refs()}};
}

// ---- lists -------------------------------------------------------------------------

bool HostValues::SameProperty(const MoaMmValue& a, const MoaMmValue& b) const {
  // Peek gives nullptr for void, so an all-zero property matches nothing, not even another
  // all-zero one.
  const Entry* x = Peek(a);
  const Entry* y = Peek(b);
  if (x == nullptr || y == nullptr || x->type != y->type) return false;
  switch (x->type) {
    // Symbol numbers already ignore letter case, whereas the strings below must match exactly.
    case kMoaMmValueType_Symbol: return x->symbol == y->symbol;
    case kMoaMmValueType_Integer: return x->integer == y->integer;
    case kMoaMmValueType_String: return x->text == y->text;
    // Other types match by identity only: two float entries that both hold 1.5 are different
    // properties, and an entry matches just itself.
    default: return x == y;
  }
}

// The list takes its own reference and the caller keeps the one it had. An all-zero list fails
// without a report, a released one with a report from Live.
MoaError HostValues::Append(const MoaMmValue& list, const MoaMmValue& v) {
  Entry* e = Live(list, "AppendValueToList");
  if (e == nullptr || e->type != kMoaMmValueType_List) return kHostErrWrongType;
  // Taken before the item is stored, so a failure leaves the list unchanged.
  if (AddRef(v) != kMoaErrNone) return kHostErrBadValue;
  entries_[list.word0 - 1].items.push_back(v);
  return kMoaErrNone;
}

// A result of 0 can mean an empty list, a value of another type or no live value at all; only a
// released or foreign handle is reported.
MoaLong HostValues::Count(const MoaMmValue& list) const {
  const Entry* e = Live(list, "CountElements");
  if (e == nullptr) return 0;
  if (e->type == kMoaMmValueType_List) return static_cast<MoaLong>(e->items.size());
  if (e->type == kMoaMmValueType_PropList) return static_cast<MoaLong>(e->props.size());
  return 0;
}

// Indexes run from 1 to the count. For a property list this returns the value of the pair, and
// GetPropAt its property. A live element comes with a reference of its own that the caller must
// release; on failure out is untouched.
MoaError HostValues::GetAt(const MoaMmValue& list, MoaLong index, MoaMmValue& out) {
  Entry* e = Live(list, "GetValueByIndex");
  if (e == nullptr) return kHostErrBadValue;
  MoaMmValue element{};
  if (e->type == kMoaMmValueType_List && index >= 1 && index <= static_cast<MoaLong>(e->items.size()))
    element = e->items[static_cast<size_t>(index - 1)];
  else if (e->type == kMoaMmValueType_PropList && index >= 1 && index <= static_cast<MoaLong>(e->props.size()))
    element = e->props[static_cast<size_t>(index - 1)].second;
  else
    return kHostErrBadIndex;
  AddRef(element);
  out = element;
  return kMoaErrNone;
}

// Replaces an element and does not grow the list: with three items, index 4 fails with
// kHostErrBadIndex.
MoaError HostValues::SetAt(const MoaMmValue& list, MoaLong index, const MoaMmValue& v) {
  Entry* e = Live(list, "SetValueByIndex");
  if (e == nullptr) return kHostErrBadValue;
  MoaMmValue* slot = nullptr;
  if (e->type == kMoaMmValueType_List && index >= 1 && index <= static_cast<MoaLong>(e->items.size()))
    slot = &e->items[static_cast<size_t>(index - 1)];
  else if (e->type == kMoaMmValueType_PropList && index >= 1 && index <= static_cast<MoaLong>(e->props.size()))
    slot = &e->props[static_cast<size_t>(index - 1)].second;
  else
    return kHostErrBadIndex;
  // The new reference must come before the old one is released. If v already sits in the slot with
  // a count of 1, the count goes 1, 2, 1; the other way round the entry would be freed while still
  // in use.
  if (AddRef(v) != kMoaErrNone) return kHostErrBadValue;
  MoaMmValue old = *slot;
  *slot = v;
  Release(old);
  return kMoaErrNone;
}

// Appends the pair without looking for the property, so it can occur twice; GetProp and SetProp
// then find the first.
MoaError HostValues::AddProp(const MoaMmValue& plist, const MoaMmValue& prop, const MoaMmValue& v) {
  Entry* e = Live(plist, "AppendValueToPropList");
  if (e == nullptr || e->type != kMoaMmValueType_PropList) return kHostErrWrongType;
  if (AddRef(prop) != kMoaErrNone) return kHostErrBadValue;
  if (AddRef(v) != kMoaErrNone) {
    // Takes back the reference just added to prop, so a failure leaves no count raised.
    Release(prop);
    return kHostErrBadValue;
  }
  entries_[plist.word0 - 1].props.emplace_back(prop, v);
  return kMoaErrNone;
}

// Searches from the front with SameProperty. Without a match out is left alone; with one it
// receives the value and a reference that the caller must release.
MoaError HostValues::GetProp(const MoaMmValue& plist, const MoaMmValue& prop, MoaMmValue& out) {
  Entry* e = Live(plist, "GetValueByProperty");
  if (e == nullptr || e->type != kMoaMmValueType_PropList) return kHostErrWrongType;
  for (const auto& [p, value] : e->props)
    if (SameProperty(p, prop)) {
      AddRef(value);
      out = value;
      return kMoaErrNone;
    }
  return kHostErrNotFound;
}

// Changes an existing property only; a missing one gives kHostErrNotFound and has to be added with
// AddProp. The pair keeps the property entry it was created with, even if prop is another entry
// that matches it.
MoaError HostValues::SetProp(const MoaMmValue& plist, const MoaMmValue& prop, const MoaMmValue& v) {
  Entry* e = Live(plist, "SetValueByProperty");
  if (e == nullptr || e->type != kMoaMmValueType_PropList) return kHostErrWrongType;
  for (auto& [p, value] : e->props)
    if (SameProperty(p, prop)) {
      // Same order as in SetAt, for the case where the old value and v are the same entry.
      if (AddRef(v) != kMoaErrNone) return kHostErrBadValue;
      MoaMmValue old = value;
      value = v;
      Release(old);
      return kMoaErrNone;
    }
  return kHostErrNotFound;
}

MoaError HostValues::GetPropAt(const MoaMmValue& plist, MoaLong index, MoaMmValue& out) {
  Entry* e = Live(plist, "GetPropertyNameByIndex");
  if (e == nullptr || e->type != kMoaMmValueType_PropList) return kHostErrWrongType;
  // Checked in signed arithmetic before the cast below, where an index of 0 would become a huge
  // position.
  if (index < 1 || index > static_cast<MoaLong>(e->props.size())) return kHostErrBadIndex;
  MoaMmValue prop = e->props[static_cast<size_t>(index - 1)].first;
  AddRef(prop);
  out = prop;
  return kMoaErrNone;
}

// ---- value services ----------------------------------------------------------------

namespace {

template <class T>
MoaError Fill(bool ok, T* out, const T& value) {
  // On a mismatch out is cleared, so no stale value is left in it. The value argument is evaluated
  // before the call, so callers must test their entry pointer themselves before they read a field
  // for it.
  if (out == nullptr) return kHostErrBadValue;
  *out = ok ? value : T{};
  return ok ? kMoaErrNone : kHostErrWrongType;
}

MoaError Store(MoaMmValue* out, const MoaMmValue& v) {
  // A value fresh from a New function carries one reference, which passes to whoever receives out;
  // ValueRelease gives it back.
  if (out == nullptr) return kHostErrBadValue;
  *out = v;
  return kMoaErrNone;
}

} // namespace

MoaError MOA_CALL HostValues::ValueServicesImpl::StringToSymbol(const char* name, MoaMmSymbol* out) {
  if (name == nullptr || out == nullptr) return kHostErrBadValue;
  // Refusals are tested before Symbol is called, so a refused name does not get a number here.
  // Both sides are lowered, so letter case does not matter.
  for (const std::string& refused : values_.RefusedSymbols)
    if (Lower(refused) == Lower(name)) return kHostErrNotFound;
  *out = values_.Symbol(name);
  return kMoaErrNone;
}

// Cuts the name to size - 1 characters without an error. An unknown number gives an empty text and
// kHostErrNotFound.
MoaError MOA_CALL HostValues::ValueServicesImpl::SymbolToString(MoaMmSymbol sym, char* buf, MoaLong size) {
  if (buf == nullptr || size <= 0) return kHostErrBadValue;
  if (!values_.IsSymbol(sym)) {
    buf[0] = '\0';
    return kHostErrNotFound;
  }
  std::string name = values_.SymbolName(sym);
  size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, name.data(), n);
  buf[n] = '\0';
  return kMoaErrNone;
}

MoaError MOA_CALL HostValues::ValueServicesImpl::ValueType(const MoaMmValue* v, MoaLong* type) {
  if (v == nullptr || type == nullptr) return kHostErrBadValue;
  *type = kMoaMmValueType_Void;
  // Void has no entry, so it must be answered before Live, whose nullptr would turn it into an
  // error.
  if (IsZero(*v)) return kMoaErrNone;
  const Entry* e = values_.Live(*v, "ValueType");
  if (e == nullptr) return kHostErrBadValue;
  *type = e->type;
  return kMoaErrNone;
}

MoaError MOA_CALL HostValues::ValueServicesImpl::ValueAddRef(const MoaMmValue* v) {
  return v ? values_.AddRef(*v) : kHostErrBadValue;
}

MoaError MOA_CALL HostValues::ValueServicesImpl::ValueRelease(const MoaMmValue* v) {
  return v ? values_.Release(*v) : kHostErrBadValue;
}

// With a valid out, a null v, void and any other type all store 0 and give kHostErrWrongType; a
// released or foreign value is also reported by Live.
MoaError MOA_CALL HostValues::ValueServicesImpl::ValueToInteger(const MoaMmValue* v, MoaLong* out) {
  const Entry* e = v ? values_.Live(*v, "ValueToInteger") : nullptr;
  return Fill(e && e->type == kMoaMmValueType_Integer, out, e ? e->integer : 0);
}

MoaError MOA_CALL HostValues::ValueServicesImpl::ValueToSymbol(const MoaMmValue* v, MoaMmSymbol* out) {
  const Entry* e = v ? values_.Live(*v, "ValueToSymbol") : nullptr;
  return Fill(e && e->type == kMoaMmValueType_Symbol, out, e ? e->symbol : 0);
}

// An integer value is refused here too, not converted.
MoaError MOA_CALL HostValues::ValueServicesImpl::ValueToFloat(const MoaMmValue* v, double* out) {
  const Entry* e = v ? values_.Live(*v, "ValueToFloat") : nullptr;
  return Fill(e && e->type == kMoaMmValueType_Float, out, e ? e->number : 0.0);
}

// The length leaves out the terminator: "abc" gives 3, so ValueToString needs a size of 4 to
// return it whole.
MoaError MOA_CALL HostValues::ValueServicesImpl::ValueStringLength(const MoaMmValue* v, MoaLong* length) {
  const Entry* e = v ? values_.Live(*v, "ValueStringLength") : nullptr;
  bool ok = e && e->type == kMoaMmValueType_String;
  return Fill(ok, length, ok ? static_cast<MoaLong>(e->text.size()) : 0);
}

MoaError MOA_CALL HostValues::ValueServicesImpl::ValueToString(const MoaMmValue* v, char* buf, MoaLong size) {
  if (buf == nullptr || size <= 0) return kHostErrBadValue;
  // Set before the type test, so the buffer holds an empty string when the value is not a string.
  buf[0] = '\0';
  const Entry* e = v ? values_.Live(*v, "ValueToString") : nullptr;
  if (!e || e->type != kMoaMmValueType_String) return kHostErrWrongType;
  // A text that is too long is cut without an error: size 3 turns "hello" into "he".
  size_t n = std::min(e->text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, e->text.data(), n);
  buf[n] = '\0';
  return kMoaErrNone;
}

MoaError MOA_CALL HostValues::ValueServicesImpl::ValueToPoint(const MoaMmValue* v, MoaPoint* out) {
  const Entry* e = v ? values_.Live(*v, "ValueToPoint") : nullptr;
  return Fill(e && e->type == kMoaMmValueType_Point, out, e ? e->point : MoaPoint{});
}

MoaError MOA_CALL HostValues::ValueServicesImpl::ValueToRect(const MoaMmValue* v, MoaRect* out) {
  const Entry* e = v ? values_.Live(*v, "ValueToRect") : nullptr;
  return Fill(e && e->type == kMoaMmValueType_Rect, out, e ? e->rect : MoaRect{});
}

// Each call makes a new entry, even for a number already stored, and each result needs its own
// release.
MoaError MOA_CALL HostValues::ValueServicesImpl::IntegerToValue(MoaLong i, MoaMmValue* out) {
  return Store(out, values_.NewInteger(i));
}

MoaError MOA_CALL HostValues::ValueServicesImpl::SymbolToValue(MoaMmSymbol sym, MoaMmValue* out) {
  return Store(out, values_.NewSymbolValue(sym));
}

MoaError MOA_CALL HostValues::ValueServicesImpl::FloatToValue(double x, MoaMmValue* out) {
  return Store(out, values_.NewFloat(x));
}

MoaError MOA_CALL HostValues::ValueServicesImpl::StringToValue(const char* text, MoaMmValue* out) {
  if (text == nullptr) return kHostErrBadValue;
  return Store(out, values_.NewString(text));
}

MoaError MOA_CALL HostValues::ValueServicesImpl::PointToValue(const MoaPoint* p, MoaMmValue* out) {
  if (p == nullptr) return kHostErrBadValue;
  return Store(out, values_.NewPoint(*p));
}

MoaError MOA_CALL HostValues::ValueServicesImpl::RectToValue(const MoaRect* r, MoaMmValue* out) {
  if (r == nullptr) return kHostErrBadValue;
  return Store(out, values_.NewRect(*r));
}

// ---- list services -----------------------------------------------------------------

MoaError MOA_CALL HostValues::ListServicesImpl::AppendValueToList(const MoaMmValue* list, const MoaMmValue* v) {
  // Null pointers are stopped here because the store's functions take references.
  if (list == nullptr || v == nullptr) return kHostErrBadValue;
  return values_.Append(*list, *v);
}

// There is no error code to return, so a null list counts as empty.
MoaLong MOA_CALL HostValues::ListServicesImpl::CountElements(const MoaMmValue* list) {
  return list ? values_.Count(*list) : 0;
}

MoaError MOA_CALL HostValues::ListServicesImpl::GetValueByIndex(const MoaMmValue* list, MoaLong index,
                                                               MoaMmValue* out) {
  if (list == nullptr || out == nullptr) return kHostErrBadValue;
  return values_.GetAt(*list, index, *out);
}

MoaError MOA_CALL HostValues::ListServicesImpl::SetValueByIndex(const MoaMmValue* list, MoaLong index,
                                                               const MoaMmValue* v) {
  if (list == nullptr || v == nullptr) return kHostErrBadValue;
  return values_.SetAt(*list, index, *v);
}

MoaError MOA_CALL HostValues::ListServicesImpl::AppendValueToPropList(const MoaMmValue* plist, const MoaMmValue* prop,
                                                                     const MoaMmValue* v) {
  if (plist == nullptr || prop == nullptr || v == nullptr) return kHostErrBadValue;
  return values_.AddProp(*plist, *prop, *v);
}

MoaError MOA_CALL HostValues::ListServicesImpl::GetValueByProperty(const MoaMmValue* plist, const MoaMmValue* prop,
                                                                  MoaMmValue* out) {
  if (plist == nullptr || prop == nullptr || out == nullptr) return kHostErrBadValue;
  return values_.GetProp(*plist, *prop, *out);
}

MoaError MOA_CALL HostValues::ListServicesImpl::SetValueByProperty(const MoaMmValue* plist, const MoaMmValue* prop,
                                                                  const MoaMmValue* v) {
  if (plist == nullptr || prop == nullptr || v == nullptr) return kHostErrBadValue;
  return values_.SetProp(*plist, *prop, *v);
}

MoaError MOA_CALL HostValues::ListServicesImpl::GetPropertyNameByIndex(const MoaMmValue* plist, MoaLong index,
                                                                      MoaMmValue* out) {
  if (plist == nullptr || out == nullptr) return kHostErrBadValue;
  return values_.GetPropAt(*plist, index, *out);
}

// ---- colour and opaque services ----------------------------------------------------

MoaError MOA_CALL HostValues::ColorServicesImpl::ValueToColor(const MoaMmValue* v, MoaColor* out) {
  const Entry* e = v ? values_.Live(*v, "ValueToColor") : nullptr;
  return Fill(e && e->type == kMoaMmValueType_Color, out, MoaColor{e ? e->color : 0});
}

MoaError MOA_CALL HostValues::ColorServicesImpl::ColorToValue(const MoaColor* c, MoaMmValue* out) {
  if (c == nullptr) return kHostErrBadValue;
  // A word at or above 256 is RGB; the host keeps the colour without its flag.
  uint32_t word = c->value < 256 ? c->value : (c->value & 0xFFFFFFu) | kMoaColorRGBFlag;
  return Store(out, values_.NewColor(word));
}

MoaError MOA_CALL HostValues::ColorServicesImpl::IndexToRGB(MoaLong index, MoaColor* out) {
  if (out == nullptr) return kHostErrBadValue;
  // The flag marks the word as RGB; HostUtilities::PaletteIndexToRGB reads the same palette but
  // returns it without the flag.
  out->value = HostPaletteRGB(index & 0xFF) | kMoaColorRGBFlag;
  return kMoaErrNone;
}

MoaError MOA_CALL HostValues::OpaqueServicesImpl::ValueToOpaque(const MoaMmValue* v, MoaOpaque* out) {
  const Entry* e = v ? values_.Live(*v, "ValueToOpaque") : nullptr;
  // The data is copied as a whole and not interpreted; a value of another type clears out.
  return Fill(e && e->type == kMoaMmValueType_Opaque, out, e ? e->opaque : MoaOpaque{});
}

MoaError MOA_CALL HostValues::OpaqueServicesImpl::OpaqueToValue(const MoaOpaque* d, MoaMmValue* out) {
  if (d == nullptr) return kHostErrBadValue;
  return Store(out, values_.NewOpaque(*d));
}

} // namespace qor
