/*
 * Converts between host values and the objects Xtra code works with. Host data comes in through
 * TVQValue::ReadHostValue, which chooses by host type, and goes out through the free
 * WriteHostValue, which chooses by kind. Argument lists hold converted items, whereas list
 * wrappers keep a reference to the host's own list and convert an element each time it is fetched
 * or stored. A fetched element is therefore a new object, and setting it anew does not change the
 * list until it is stored back. Host values received along the way sit in a THostValue, which
 * releases them.
 */
#include "framework/values.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace qor {

namespace {

// x truncated toward zero, held within the 32-bit range.
int32_t TruncateToInt32(double x) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  // Otherwise 3e9 gives 2147483647 and -2.7 gives -2.
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

} // namespace

void THostValue::Release() noexcept {
  if (!IsZero()) services_->ValueRelease(&value_);
  // Zeroing the record makes a second call harmless, such as the destructor running after an
  // explicit Release.
  value_ = {};
}

// ---- TVQValue ---------------------------------------------------------------

void TVQValue::ClearValue() {
  // The getters return their field whatever the kind is, so a field left out here would show an
  // old value through a new kind.
  kind_ = vkVoid;
  integer_ = 0;
  float_ = 0;
  boolean_ = false;
  text_.clear();
  point_ = {};
  rect_ = {};
  color_ = 0;
  symbol_ = 0;
  opaque_ = {};
  list_.reset();
  propList_.reset();
}

// Keeps the three number fields in step: 5 reads as 5, true and 5.0. The kind is left to the
// caller.
void TVQValue::SetNumberViews(int32_t i) {
  integer_ = i;
  boolean_ = i != 0;
  float_ = i;
}

void TVQValue::SetBoolean(bool b) {
  ClearValue();
  // Booleans have no kind of their own, so a true value goes to the host as the integer 1.
  kind_ = vkInteger;
  boolean_ = b;
  integer_ = b ? 1 : 0;
  float_ = integer_;
}

void TVQValue::SetInteger(int32_t i) {
  ClearValue();
  kind_ = vkInteger;
  SetNumberViews(i);
}

void TVQValue::SetFloat(double x) {
  ClearValue();
  kind_ = vkFloat;
  float_ = x;
  integer_ = TruncateToInt32(x);
  // The truth value follows the truncated integer, so 0.5 reads as false and 0 while float_ keeps
  // 0.5.
  boolean_ = integer_ != 0;
}

void TVQValue::SetString(const std::string& s) {
  std::string copy = s;  // s may be this value's own text
  ClearValue();
  kind_ = vkString;
  text_ = std::move(copy);
}

void TVQValue::SetPoint(const TVQPoint& p) {
  // Taken before ClearValue zeroes point_, in case p refers to that very field. SetRect and
  // SetOpaque copy for the same reason.
  TVQPoint copy = p;
  ClearValue();
  kind_ = vkPoint;
  point_ = copy;
}

void TVQValue::SetRect(const TVQRect& r) {
  TVQRect copy = r;
  ClearValue();
  kind_ = vkRect;
  rect_ = copy;
}

void TVQValue::SetColor(uint32_t c) {
  ClearValue();
  kind_ = vkColor;
  color_ = c;
}

void TVQValue::SetSymbol(MoaMmSymbol s) {
  ClearValue();
  kind_ = vkSymbol;
  symbol_ = s;
}

void TVQValue::SetOpaque(const TVQOpaque& d) {
  TVQOpaque copy = d;
  ClearValue();
  kind_ = vkOpaque;
  opaque_ = copy;
}

void TVQValue::SetList(IVQList* l) {
  VQPtr<IVQList> keep(l);  // l may be the list this value holds
  ClearValue();
  kind_ = vkList;
  list_ = std::move(keep);
}

void TVQValue::SetPropList(IVQPropertyList* l) {
  // Held across ClearValue, which may drop the last other reference to l.
  VQPtr<IVQPropertyList> keep(l);
  ClearValue();
  kind_ = vkPropList;
  propList_ = std::move(keep);
}

void TVQValue::ReadHostValue(IMoaMmValue* services, const MoaMmValue& value) {
  ClearValue();
  // Preset to void, so that a ValueType call that fails without writing a type leaves this value
  // void.
  MoaLong type = kMoaMmValueType_Void;
  services->ValueType(&value, &type);
  switch (type) {
    case kMoaMmValueType_Void:
      return;
    case kMoaMmValueType_Integer: {
      MoaLong i = 0;
      services->ValueToInteger(&value, &i);
      kind_ = vkInteger;
      SetNumberViews(i);
      return;
    }
    case kMoaMmValueType_Symbol: {
      // A symbol reads as an integer holding the symbol number.
      MoaMmSymbol s = 0;
      services->ValueToSymbol(&value, &s);
      kind_ = vkInteger;
      // GetSymbol also works on the result, but as the kind is vkInteger, writing the value back
      // produces a host integer, not a symbol.
      symbol_ = s;
      SetNumberViews(s);
      return;
    }
    case kMoaMmValueType_String: {
      // Set before the length is checked, so an empty host string stays a string and does not turn
      // into void.
      kind_ = vkString;
      MoaLong length = 0;
      services->ValueStringLength(&value, &length);
      if (length <= 0) return;
      // One byte more than the text, for the terminator: "ab" has length 2 and needs 3 bytes. The
      // resize below drops it again and also cuts the text at an earlier zero byte.
      text_.assign(static_cast<size_t>(length) + 1, '\0');
      services->ValueToString(&value, text_.data(), length + 1);
      text_.resize(strnlen(text_.data(), static_cast<size_t>(length)));
      return;
    }
    case kMoaMmValueType_Float: {
      double x = 0;
      services->ValueToFloat(&value, &x);
      kind_ = vkFloat;
      float_ = x;
      integer_ = TruncateToInt32(x);
      boolean_ = integer_ != 0;
      return;
    }
    case kMoaMmValueType_List:
      kind_ = vkList;
      // No elements are read here; the wrapper takes its own host reference and fetches them on
      // request.
      list_ = MakeVQ<TVQList>(services, value);
      return;
    case kMoaMmValueType_Point: {
      MoaPoint p{};
      services->ValueToPoint(&value, &p);
      kind_ = vkPoint;
      // The host's horizontal part becomes x and its vertical part y.
      point_ = {p.h, p.v};
      return;
    }
    case kMoaMmValueType_Rect: {
      MoaRect r{};
      services->ValueToRect(&value, &r);
      kind_ = vkRect;
      rect_ = {r.left, r.top, r.right, r.bottom};
      return;
    }
    case kMoaMmValueType_PropList:
      kind_ = vkPropList;
      propList_ = MakeVQ<TVQPropertyList>(services, value);
      return;
    case kMoaMmValueType_Opaque: {
      kind_ = vkOpaque;
      MoaOpaque d{};
      // Opaque data is reached through a separate host interface. Without it the kind is still
      // vkOpaque, with both words zero.
      if (MoaPtr<IMoaMmOpaque> opaque = QueryHost<IMoaMmOpaque>(services)) opaque->ValueToOpaque(&value, &d);
      opaque_ = {d.word0, d.word1};
      return;
    }
    case kMoaMmValueType_Color: {
      kind_ = vkColor;
      MoaColor c{};
      if (MoaPtr<IMoaMmColor> colors = QueryHost<IMoaMmColor>(services)) {
        colors->ValueToColor(&value, &c);
        // A value below 256 is taken as a palette index and replaced by its RGB colour. The mask
        // below then keeps the 24 colour bits.
        if (c.value < 256) colors->IndexToRGB(static_cast<MoaLong>(c.value), &c);
      }
      color_ = c.value & 0xFFFFFFu;
      return;
    }
    default:
      // Just the fact that the type is unknown is kept; WriteHostValue has nothing to write for
      // it.
      kind_ = vkOther;
      return;
  }
}

void TVQValue::WriteHostValue(IMoaMmValue* services, MoaMmValue& out) const {
  // The qor:: prefix is needed because the bare name would find this member and not the free
  // function.
  qor::WriteHostValue(services, *this, out);
}

namespace {

// Null when self is null or is not one of the host list wrappers, as another implementation of the
// list interfaces may be.
const MoaMmValue* WrappedHostList(TVQInterfacedObject* self) {
  auto* list = dynamic_cast<TVQBaseList*>(self);
  return list ? &list->HostValue() : nullptr;
}

void WriteWrappedList(IMoaMmValue* services, const MoaMmValue* wrapped, MoaMmValue& out) {
  if (wrapped == nullptr) return;
  // The copy in out is a second holder of the same host list, so it needs a reference of its own.
  // The list itself is not duplicated.
  services->ValueAddRef(wrapped);
  out = *wrapped;
}

} // namespace

// Reads through the interface, so it serves any IVQValue. Callers should pass a zeroed out,
// because several paths return without touching it: void and other kinds, an absent list, or a
// host without the colour or opaque interface.
void WriteHostValue(IMoaMmValue* services, const IVQValue& value, MoaMmValue& out) {
  switch (value.GetKind()) {
    case vkInteger:
      services->IntegerToValue(value.GetInteger(), &out);
      return;
    case vkString:
      services->StringToValue(value.GetString().c_str(), &out);
      return;
    case vkFloat:
      services->FloatToValue(value.GetFloat(), &out);
      return;
    case vkRect: {
      TVQRect r = value.GetRect();
      // The host record is filled with the vertical part first: left 10, top 20, right 30, bottom
      // 40 becomes {20, 10, 40, 30}. Points are swapped likewise below.
      MoaRect host{r.top, r.left, r.bottom, r.right};
      services->RectToValue(&host, &out);
      return;
    }
    case vkPoint: {
      TVQPoint p = value.GetPoint();
      MoaPoint host{p.y, p.x};
      services->PointToValue(&host, &out);
      return;
    }
    case vkColor: {
      // Masking to 24 bits first keeps stray high bits of the colour from mixing with the added
      // flag.
      MoaColor c{(value.GetColor() & 0xFFFFFFu) + kMoaColorRGBFlag};
      if (MoaPtr<IMoaMmColor> colors = QueryHost<IMoaMmColor>(services)) colors->ColorToValue(&c, &out);
      return;
    }
    case vkSymbol:
      services->SymbolToValue(value.GetSymbol(), &out);
      return;
    case vkOpaque: {
      TVQOpaque d = value.GetOpaque();
      MoaOpaque host{d.a, d.b};
      if (MoaPtr<IMoaMmOpaque> opaque = QueryHost<IMoaMmOpaque>(services)) opaque->OpaqueToValue(&host, &out);
      return;
    }
    case vkList:
      if (IVQList* l = value.GetList()) WriteWrappedList(services, WrappedHostList(l->GetSelf()), out);
      return;
    case vkPropList:
      if (IVQPropertyList* l = value.GetPropList()) WriteWrappedList(services, WrappedHostList(l->GetSelf()), out);
      return;
    case vkVoid:
    case vkOther:
      return;
  }
}

// ---- TVQArgList -------------------------------------------------------------

VQPtr<IVQValue> TVQArgList::GetItem(int32_t index) const {
  if (index < 0 || index >= Count()) return MakeVQ<TVQValue>();
  // The stored item itself is shared, so setting it through the result changes the argument list.
  return items_[static_cast<size_t>(index)];
}

TVQValue& TVQArgList::Add() {
  items_.push_back(MakeVQ<TVQValue>());
  // The reference survives later Add calls, since growing the vector moves the pointers and not
  // the values. ClearArgs ends that.
  return *items_.back();
}

void TVQArgList::ReadHostArgs(IMoaMmValue* services, MoaLong count, const MoaMmValue* args) {
  ClearArgs();
  for (MoaLong i = 0; i < count; ++i) Add().ReadHostValue(services, args[i]);
}

void TVQArgList::WriteHostArgs(IMoaMmValue* services, MoaMmValue* out) const {
  // out must have room for Count records. A void item leaves its slot as it was, which is why the
  // slots have to start zeroed.
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->WriteHostValue(services, out[i]);
}

// ---- lists ------------------------------------------------------------------

TVQBaseList::TVQBaseList(IMoaMmValue* services, const MoaMmValue& list)
    : services_(MoaPtr<IMoaMmValue>::Share(services)), lists_(QueryHost<IMoaMmList>(services)), value_(list) {
  // This reference belongs to the wrapper and is paired with the release in the destructor; the
  // caller's own reference is not used up.
  services_->ValueAddRef(&value_);
}

TVQBaseList::~TVQBaseList() { services_->ValueRelease(&value_); }

int32_t TVQBaseList::CountElements() const { return lists_ ? lists_->CountElements(&value_) : 0; }

VQPtr<IVQValue> TVQBaseList::TakeValue(MoaMmValue& hostValue) const {
  // held takes over the reference, and zeroing hostValue keeps the caller from releasing it again.
  // The release comes after ReadHostValue has copied the data, or, for a nested list, after the
  // new wrapper has added its own reference.
  THostValue held(services_.get());
  *held.out() = hostValue;
  hostValue = {};
  auto v = MakeVQ<TVQValue>();
  v->ReadHostValue(services_.get(), held.value());
  return v;
}

VQPtr<IVQValue> TVQBaseList::ElementAt(MoaLong hostIndex) const {
  if (!lists_) return nullptr;
  MoaMmValue element{};
  if (lists_->GetValueByIndex(&value_, hostIndex, &element) != kMoaErrNone) return nullptr;
  return TakeValue(element);
}

void TVQBaseList::StoreAt(MoaLong hostIndex, const IVQValue* value) {
  if (!lists_) return;
  // With a null value temp stays zeroed, so a void is stored. Its reference is released on return,
  // after the host call has used it.
  THostValue temp(services_.get());
  if (value) WriteHostValue(services_.get(), *value, *temp.out());
  lists_->SetValueByIndex(&value_, hostIndex, &temp.value());
}

void TVQList::Append(const IVQValue* value) {
  if (!lists_) return;
  THostValue temp(services_.get());
  if (value) WriteHostValue(services_.get(), *value, *temp.out());
  lists_->AppendValueToList(&value_, &temp.value());
}

VQPtr<IVQValue> TVQPropertyList::GetItem(int32_t index) const {
  if (!lists_) return nullptr;
  THostValue prop(services_.get());
  // The item is found in two steps: index 0 asks for the property name at host position 1, then
  // for the value under that name.
  if (lists_->GetPropertyNameByIndex(&value_, index + 1, prop.out()) != kMoaErrNone) return nullptr;
  MoaMmValue element{};
  if (lists_->GetValueByProperty(&value_, &prop.value(), &element) != kMoaErrNone) return nullptr;
  return TakeValue(element);
}

VQPtr<IVQValue> TVQPropertyList::GetBySymbol(MoaMmSymbol symbol) const {
  if (!lists_) return nullptr;
  THostValue prop(services_.get());
  // The host looks properties up by value, so the symbol is first wrapped as one.
  services_->SymbolToValue(symbol, prop.out());
  MoaMmValue element{};
  if (lists_->GetValueByProperty(&value_, &prop.value(), &element) != kMoaErrNone) return nullptr;
  return TakeValue(element);
}

void TVQPropertyList::SetBySymbol(MoaMmSymbol symbol, const IVQValue* value) {
  if (!lists_) return;
  THostValue prop(services_.get());
  services_->SymbolToValue(symbol, prop.out());
  THostValue temp(services_.get());
  if (value) WriteHostValue(services_.get(), *value, *temp.out());
  // Setting is tried first, so an existing property is overwritten in place; the pair is appended
  // when the host refuses.
  if (lists_->SetValueByProperty(&value_, &prop.value(), &temp.value()) != kMoaErrNone)
    lists_->AppendValueToPropList(&value_, &prop.value(), &temp.value());
}

MoaMmSymbol TVQPropertyList::Symbol(const std::string& name) const {
  // The status is not looked at, so 0 is the result when the host leaves s alone.
  MoaMmSymbol s = 0;
  services_->StringToSymbol(name.c_str(), &s);
  return s;
}

VQPtr<IVQValue> TVQPropertyList::GetByName(const std::string& name) const { return GetBySymbol(Symbol(name)); }

void TVQPropertyList::SetByName(const std::string& name, const IVQValue* value) {
  SetBySymbol(Symbol(name), value);
}

std::string TVQPropertyList::GetPropName(int32_t index) const {
  if (!lists_) return {};
  THostValue prop(services_.get());
  if (lists_->GetPropertyNameByIndex(&value_, index + 1, prop.out()) != kMoaErrNone) return {};
  MoaMmSymbol s = 0;
  services_->ValueToSymbol(&prop.value(), &s);
  // One byte larger than the size given to the host. The zero stored at the end below terminates
  // even a name that fills the whole size.
  char name[IMoaMmValue::kSymbolNameSize + 1] = {};
  if (services_->SymbolToString(s, name, IMoaMmValue::kSymbolNameSize) != kMoaErrNone) return {};
  name[IMoaMmValue::kSymbolNameSize] = '\0';
  return name;
}

// ---- symbols and dictionaries -------------------------------------------------

MoaMmSymbol TVQSymbolManager::SymbolOf(const std::string& name) const {
  MoaMmSymbol s = 0;
  if (services_->StringToSymbol(name.c_str(), &s) != kMoaErrNone) return 0;
  return s;
}

bool TVQDictionary::KeyExists(const std::string& key) const {
  MoaLong size = 0;
  // Existence is judged by the status alone; the size is asked for but not used.
  return dict_->GetInfo(nullptr, &size, key.c_str()) == kMoaErrNone;
}

std::string TVQDictionary::GetStringEntry(const std::string& key) const {
  MoaLong size = 0;
  // The size counts the terminator: "abc" has size 4 and is cut to 3 below. Size 1 is the empty
  // text, which needs no Get call.
  if (dict_->GetInfo(nullptr, &size, key.c_str()) != kMoaErrNone || size <= 0) return {};
  std::string text(static_cast<size_t>(size), '\0');
  if (size > 1 && dict_->Get(kMoaDictType_CString, text.data(), size, key.c_str()) != kMoaErrNone) return {};
  text.resize(static_cast<size_t>(size) - 1);
  return text;
}

MoaError TVQDictionary::PutStringEntry(const std::string& key, const std::string& text) {
  return dict_->Put(kMoaDictType_CString, text.c_str(), 0, key.c_str());
}

int32_t TVQDictionary::GetIntegerEntry(const std::string& key) const {
  int32_t value = 0;
  // A stored 0 and a failed read look alike here; KeyExists tells them apart.
  if (dict_->Get(kMoaDictType_Integer, &value, 4, key.c_str()) != kMoaErrNone) return 0;
  return value;
}

MoaError TVQDictionary::PutIntegerEntry(const std::string& key, int32_t value) {
  // The 4 is the byte size of value and matches the size that GetIntegerEntry asks for.
  return dict_->Put(kMoaDictType_Integer, &value, 4, key.c_str());
}

} // namespace qor
