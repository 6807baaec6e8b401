// Lingo values, argument lists, lists, property lists, symbols and registry
// dictionaries, wrapped for Xtra code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/moa/moa_values.h"
#include "framework/vq_base.h"

namespace qor {

// Names the field of a value that counts when it is written to the host. There is no boolean kind;
// booleans are stored as vkInteger.
enum ValueKind : uint8_t {
  vkVoid = 0,
  // A host type that ReadHostValue does not handle. Its content is not kept.
  vkOther = 1,
  vkInteger = 2,
  vkString = 3,
  vkFloat = 4,
  vkRect = 5,
  vkPoint = 6,
  vkColor = 7,
  // Comes from SetSymbol. A symbol read from the host gets vkInteger instead, with the symbol
  // number in both fields.
  vkSymbol = 8,
  vkOpaque = 9,
  vkList = 10,
  vkPropList = 11,
};

// x is the horizontal and y the vertical part, the reverse of the order in which the host record
// is filled.
struct TVQPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TVQPoint&, const TVQPoint&) = default;
};

// Starts with left where the host's record starts with top, so the two must be converted field by
// field and not copied as memory.
struct TVQRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const TVQRect&, const TVQRect&) = default;
};

// Two words carried to and from the host unchanged.
struct TVQOpaque {
  uint32_t a = 0;
  uint32_t b = 0;
  friend bool operator==(const TVQOpaque&, const TVQOpaque&) = default;
};

// Declared ahead because values hand out lists and lists hand out values.
class IVQList;
class IVQPropertyList;
class TVQInterfacedObject;

// Reaches the object behind an interface.
class IVQSelf : public virtual IVQUnknown {
public:
  static constexpr MoaID kIID = MoaIDFromText("E60B6BC4-36BB-4ECD-B6C5-67909A774723");
  // Lets code that holds an interface test for a concrete class with dynamic_cast; WriteHostValue
  // finds the host list behind a list interface in this way.
  virtual TVQInterfacedObject* GetSelf() = 0;
};

// A value of one kind at a time, with a getter and a setter for each sort of content. Callers
// should check GetKind first, since TVQValue's getters return a default and do not convert.
class IVQValue : public virtual IVQUnknown {
public:
  virtual bool GetBoolean() const = 0;
  virtual int32_t GetInteger() const = 0;
  virtual double GetFloat() const = 0;
  virtual std::string GetString() const = 0;
  virtual TVQPoint GetPoint() const = 0;
  virtual TVQRect GetRect() const = 0;
  virtual uint32_t GetColor() const = 0;
  virtual MoaMmSymbol GetSymbol() const = 0;
  virtual TVQOpaque GetOpaque() const = 0;
  // A plain pointer that adds no reference, null when no list is held. Wrap it in a VQPtr to keep
  // the list beyond the next change of the value.
  virtual IVQList* GetList() const = 0;
  virtual IVQPropertyList* GetPropList() const = 0;
  virtual ValueKind GetKind() const = 0;
  virtual void SetBoolean(bool b) = 0;
  virtual void SetInteger(int32_t i) = 0;
  virtual void SetFloat(double x) = 0;
  virtual void SetString(const std::string& s) = 0;
  virtual void SetPoint(const TVQPoint& p) = 0;
  virtual void SetRect(const TVQRect& r) = 0;
  virtual void SetColor(uint32_t c) = 0;
  virtual void SetSymbol(MoaMmSymbol s) = 0;
  virtual void SetOpaque(const TVQOpaque& d) = 0;
  virtual void SetList(IVQList* l) = 0;
  virtual void SetPropList(IVQPropertyList* l) = 0;
};

// Arguments in call order; each Add method appends one at the end.
class IVQArgList : public virtual IVQUnknown {
public:
  virtual int32_t Count() const = 0;
  // 0-based. An index outside 0..Count-1 gives a new void value (reads as
  // the empty text), never nil.
  virtual VQPtr<IVQValue> GetItem(int32_t index) const = 0;
  virtual void ClearArgs() = 0;
  virtual void AddInteger(int32_t i) = 0;
  virtual void AddFloat(double x) = 0;
  virtual void AddString(const std::string& s) = 0;
  virtual void AddPoint(const TVQPoint& p) = 0;
  virtual void AddRect(const TVQRect& r) = 0;
  virtual void AddColor(uint32_t c) = 0;
  virtual void AddSymbol(MoaMmSymbol s) = 0;
  virtual void AddOpaque(const TVQOpaque& d) = 0;
  virtual void AddList(IVQList* l) = 0;
  virtual void AddPropList(IVQPropertyList* l) = 0;
};

class TVQArgList;

// The argument list's identity interface.
class IVQArgListObject : public virtual IVQUnknown {
public:
  static constexpr MoaID kIID = MoaIDFromText("DE11F696-3FE0-4820-83CC-06E5FB24FAF0");
  // Leads from the interface to the class, whose ReadHostArgs and WriteHostArgs are not part of
  // IVQArgList.
  virtual TVQArgList* GetArgList() = 0;
};

// Lists are indexed from 0 here, from 1 at the host.
class IVQList : public virtual IVQUnknown {
public:
  virtual int32_t Count() const = 0;
  virtual VQPtr<IVQValue> GetItem(int32_t index) const = 0;  // nil on a host failure
  // A null value stores a void. The index is not checked here but passed on, so the host decides
  // about positions out of range.
  virtual void SetItem(int32_t index, const IVQValue* value) = 0;
  virtual TVQInterfacedObject* GetSelf() = 0;
  virtual void Append(const IVQValue* value) = 0;
};

// Entries can be reached by 0-based position, by symbol or by name; a name is turned into a symbol
// first, so both lead to the same entry.
class IVQPropertyList : public virtual IVQUnknown {
public:
  virtual int32_t Count() const = 0;
  // Nil when the host fails to give either the name at this position or its value.
  virtual VQPtr<IVQValue> GetItem(int32_t index) const = 0;
  virtual void SetItem(int32_t index, const IVQValue* value) = 0;
  virtual TVQInterfacedObject* GetSelf() = 0;
  virtual VQPtr<IVQValue> GetBySymbol(MoaMmSymbol symbol) const = 0;
  // Overwrites the property, or appends it when the host cannot set it. A null value stores a
  // void.
  virtual void SetBySymbol(MoaMmSymbol symbol, const IVQValue* value) = 0;
  virtual VQPtr<IVQValue> GetByName(const std::string& name) const = 0;
  virtual void SetByName(const std::string& name, const IVQValue* value) = 0;
  // Empty when the host has no name at this position or cannot turn the symbol into text.
  virtual std::string GetPropName(int32_t index) const = 0;
};

class IVQSymbolManager : public virtual IVQUnknown {
public:
  // The host's symbol of the name; 0 when the host makes none.
  virtual MoaMmSymbol SymbolOf(const std::string& name) const = 0;
};

class IVQDictionary : public virtual IVQUnknown {
public:
  virtual bool KeyExists(const std::string& key) const = 0;
  // Empty for a missing entry as well as for an empty one; use KeyExists where the difference
  // matters.
  virtual std::string GetStringEntry(const std::string& key) const = 0;
  // The host's error code is returned and nothing is raised, so a caller who needs the entry
  // stored has to check it.
  virtual MoaError PutStringEntry(const std::string& key, const std::string& text) = 0;
  // 0 for a missing entry.
  virtual int32_t GetIntegerEntry(const std::string& key) const = 0;
  virtual MoaError PutIntegerEntry(const std::string& key, int32_t value) = 0;
};

// A temporary host value that this code was handed and must release once.
// A zeroed (void) record is never released.
class THostValue {
public:
  // services is borrowed without a reference and must outlive this holder, whose destructor may
  // still call it.
  explicit THostValue(IMoaMmValue* services) noexcept : services_(services) {}
  // A copy would hold the same host reference and release it a second time.
  THostValue(const THostValue&) = delete;
  THostValue& operator=(const THostValue&) = delete;
  ~THostValue() { Release(); }

  // For host calls that fill in a value. Whatever is already held gets overwritten without a
  // release, so call Release first when reusing a holder.
  MoaMmValue* out() noexcept { return &value_; }
  const MoaMmValue& value() const noexcept { return value_; }
  // Both words must be zero; a record with just one of them set still counts as held.
  bool IsZero() const noexcept { return value_.word0 == 0 && value_.word1 == 0; }
  void Release() noexcept;

private:
  IMoaMmValue* services_;
  MoaMmValue value_{};
};

// One object with a separate field for each sort of content and a kind that says which one counts.
// Setters clear all fields first, then fill their own. Numbers fill the integer, float and boolean
// fields together, but nothing else is converted: after SetString("12"), GetInteger gives 0.
class TVQValue final : public TVQInterfacedObject, public IVQValue, public IVQSelf {
public:
  TVQValue() = default;

  bool GetBoolean() const override { return boolean_; }
  int32_t GetInteger() const override { return integer_; }
  double GetFloat() const override { return float_; }
  std::string GetString() const override { return text_; }
  // Avoids the copy GetString makes, but the reference shows the text of the moment and changes
  // with the next setter.
  const std::string& Text() const noexcept { return text_; }
  TVQPoint GetPoint() const override { return point_; }
  TVQRect GetRect() const override { return rect_; }
  uint32_t GetColor() const override { return color_; }
  MoaMmSymbol GetSymbol() const override { return symbol_; }
  TVQOpaque GetOpaque() const override { return opaque_; }
  IVQList* GetList() const override { return list_.get(); }
  IVQPropertyList* GetPropList() const override { return propList_.get(); }
  ValueKind GetKind() const override { return kind_; }

  // Back to a void value; references to held lists are dropped.
  void ClearValue();
  void SetBoolean(bool b) override;
  void SetInteger(int32_t i) override;
  void SetFloat(double x) override;
  void SetString(const std::string& s) override;
  void SetPoint(const TVQPoint& p) override;
  void SetRect(const TVQRect& r) override;
  void SetColor(uint32_t c) override;
  void SetSymbol(MoaMmSymbol s) override;
  void SetOpaque(const TVQOpaque& d) override;
  void SetList(IVQList* l) override;
  void SetPropList(IVQPropertyList* l) override;

  TVQInterfacedObject* GetSelf() override { return this; }

  // Reads a host value by its host type (clearing first).
  void ReadHostValue(IMoaMmValue* services, const MoaMmValue& value);
  // Writes the value as a new host value into out; void and other kinds
  // write nothing, so out keeps what it held.
  void WriteHostValue(IMoaMmValue* services, MoaMmValue& out) const;

private:
  // Private, so outside code can neither put a value on the stack nor delete it; its life is
  // governed by its references.
  ~TVQValue() override = default;
  void SetNumberViews(int32_t i);

  // Must be set together with its field, as WriteHostValue goes by the kind and does not look at
  // the others.
  ValueKind kind_ = vkVoid;
  int32_t integer_ = 0;
  double float_ = 0;
  bool boolean_ = false;
  std::string text_;
  TVQPoint point_;
  TVQRect rect_;
  uint32_t color_ = 0;
  MoaMmSymbol symbol_ = 0;
  TVQOpaque opaque_;
  // Counted, so the list lives at least as long as this value holds it.
  VQPtr<IVQList> list_;
  VQPtr<IVQPropertyList> propList_;
};

// Writes any value as a new host value into out (TVQValue::WriteHostValue).
void WriteHostValue(IMoaMmValue* services, const IVQValue& value, MoaMmValue& out);

// Arguments as owned values: ReadHostArgs fills it from a host call, or the Add methods build it
// up, and WriteHostArgs turns it back into host records.
class TVQArgList final : public TVQInterfacedObject, public IVQArgList, public IVQArgListObject {
public:
  TVQArgList() = default;

  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  VQPtr<IVQValue> GetItem(int32_t index) const override;
  void ClearArgs() override { items_.clear(); }
  // Add appends a void value and the setter then gives it its kind; the methods below work alike.
  void AddInteger(int32_t i) override { Add().SetInteger(i); }
  void AddFloat(double x) override { Add().SetFloat(x); }
  void AddString(const std::string& s) override { Add().SetString(s); }
  void AddPoint(const TVQPoint& p) override { Add().SetPoint(p); }
  void AddRect(const TVQRect& r) override { Add().SetRect(r); }
  void AddColor(uint32_t c) override { Add().SetColor(c); }
  void AddSymbol(MoaMmSymbol s) override { Add().SetSymbol(s); }
  void AddOpaque(const TVQOpaque& d) override { Add().SetOpaque(d); }
  void AddList(IVQList* l) override { Add().SetList(l); }
  void AddPropList(IVQPropertyList* l) override { Add().SetPropList(l); }
  TVQArgList* GetArgList() override { return this; }

  // Unlike GetItem this does not check the index, which must lie within 0..Count-1.
  const TVQValue& Item(int32_t index) const { return *items_[static_cast<size_t>(index)]; }
  TVQValue& Add();

  // Reads the host arguments first to last (clearing first).
  void ReadHostArgs(IMoaMmValue* services, MoaLong count, const MoaMmValue* args);
  // Writes the items in order into out[0..Count-1]; out starts zeroed.
  void WriteHostArgs(IMoaMmValue* services, MoaMmValue* out) const;

private:
  ~TVQArgList() override = default;
  // Pointers and not plain values, so GetItem can share an item and references from Add stay valid
  // as the vector grows.
  std::vector<VQPtr<TVQValue>> items_;
};

// A host list value with the services to reach it; holds one host reference
// on the value.
class TVQBaseList : public TVQInterfacedObject, public IVQSelf {
public:
  // Adds a host reference of its own, so the caller still has to release the one it holds.
  TVQBaseList(IMoaMmValue* services, const MoaMmValue& list);

  // Lends the record without adding a reference; whoever stores a copy must call ValueAddRef, as
  // WriteWrappedList does.
  const MoaMmValue& HostValue() const noexcept { return value_; }
  IMoaMmValue* Services() const noexcept { return services_.get(); }
  TVQInterfacedObject* GetSelf() override { return this; }

protected:
  ~TVQBaseList() override;
  int32_t CountElements() const;
  // The element value at a 1-based index; nil on a host failure.
  VQPtr<IVQValue> ElementAt(MoaLong hostIndex) const;
  // Stores at a 1-based index; a null value is stored as void.
  void StoreAt(MoaLong hostIndex, const IVQValue* value);
  // A new value read from a host value; the host value is released.
  VQPtr<IVQValue> TakeValue(MoaMmValue& hostValue) const;
  void ReleaseHost(MoaMmValue& hostValue) const;

  MoaPtr<IMoaMmValue> services_;
  // Null when the host offers no list interface. The list methods then count 0, return nil or do
  // nothing.
  MoaPtr<IMoaMmList> lists_;
  MoaMmValue value_{};
};

// Shifts the index for the host: item 0 here is element 1 there.
class TVQList final : public TVQBaseList, public IVQList {
public:
  using TVQBaseList::TVQBaseList;

  int32_t Count() const override { return CountElements(); }
  VQPtr<IVQValue> GetItem(int32_t index) const override { return ElementAt(index + 1); }
  void SetItem(int32_t index, const IVQValue* value) override { StoreAt(index + 1, value); }
  // One override serves both IVQSelf and IVQList. The version in TVQBaseList does not cover the
  // one IVQList declares, so without this the class would be abstract.
  TVQInterfacedObject* GetSelf() override { return this; }
  void Append(const IVQValue* value) override;

private:
  ~TVQList() override = default;
};

class TVQPropertyList final : public TVQBaseList, public IVQPropertyList {
public:
  using TVQBaseList::TVQBaseList;

  int32_t Count() const override { return CountElements(); }
  VQPtr<IVQValue> GetItem(int32_t index) const override;
  // Stores by position, while GetItem finds the value through the property's name.
  void SetItem(int32_t index, const IVQValue* value) override { StoreAt(index + 1, value); }
  TVQInterfacedObject* GetSelf() override { return this; }
  VQPtr<IVQValue> GetBySymbol(MoaMmSymbol symbol) const override;
  void SetBySymbol(MoaMmSymbol symbol, const IVQValue* value) override;
  VQPtr<IVQValue> GetByName(const std::string& name) const override;
  void SetByName(const std::string& name, const IVQValue* value) override;
  std::string GetPropName(int32_t index) const override;

private:
  ~TVQPropertyList() override = default;
  // The symbol for a name, shared by GetByName and SetByName.
  MoaMmSymbol Symbol(const std::string& name) const;
};

class TVQSymbolManager final : public TVQInterfacedObject, public IVQSymbolManager {
public:
  // Shares the services, so they stay available for as long as the manager lives.
  explicit TVQSymbolManager(IMoaMmValue* services) : services_(MoaPtr<IMoaMmValue>::Share(services)) {}
  MoaMmSymbol SymbolOf(const std::string& name) const override;

private:
  ~TVQSymbolManager() override = default;
  MoaPtr<IMoaMmValue> services_;
};

// A thin layer over a host dictionary. Nothing is cached, so each call asks the host again and
// sees changes made elsewhere.
class TVQDictionary final : public TVQInterfacedObject, public IVQDictionary {
public:
  explicit TVQDictionary(IMoaDict* dict) : dict_(MoaPtr<IMoaDict>::Share(dict)) {}

  bool KeyExists(const std::string& key) const override;
  std::string GetStringEntry(const std::string& key) const override;
  MoaError PutStringEntry(const std::string& key, const std::string& text) override;
  int32_t GetIntegerEntry(const std::string& key) const override;
  MoaError PutIntegerEntry(const std::string& key, int32_t value) override;

private:
  ~TVQDictionary() override = default;
  // Used without a null check, so the dictionary passed to the constructor must not be null.
  MoaPtr<IMoaDict> dict_;
};

} // namespace qor
