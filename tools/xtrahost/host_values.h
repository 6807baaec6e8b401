// The simulated host's values: a store of counted values (so that a value
// the Xtra keeps or releases twice shows), symbols, lists and property
// lists, colours and opaque data, and the value, list, colour and opaque
// services over them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/xtrahost/host_com.h"

namespace qor {

// Host type code of an Xtra instance passed as "me" (an "other" kind).
inline constexpr MoaLong kHostValueType_Object = 17;

// The palette of the simulated host: index to 0xRRGGBB.
uint32_t HostPaletteRGB(MoaLong index);

class HostValues {
public:
  explicit HostValues(HostServiceRouter& router);
  HostValues(const HostValues&) = delete;
  HostValues& operator=(const HostValues&) = delete;
  ~HostValues();

  // New values, each with one reference the caller releases.
  MoaMmValue NewVoid();
  MoaMmValue NewInteger(MoaLong i);
  MoaMmValue NewFloat(double x);
  MoaMmValue NewString(const std::string& text);
  MoaMmValue NewSymbol(const std::string& name);
  MoaMmValue NewSymbolValue(MoaMmSymbol symbol);
  MoaMmValue NewPoint(const MoaPoint& p);
  MoaMmValue NewRect(const MoaRect& r);
  MoaMmValue NewColor(uint32_t colorWord);
  MoaMmValue NewOpaque(const MoaOpaque& d);
  MoaMmValue NewObject(const void* object);
  // The list adds references of its own to the elements.
  MoaMmValue NewList(const std::vector<MoaMmValue>& items);
  MoaMmValue NewPropList(const std::vector<std::pair<MoaMmValue, MoaMmValue>>& items);

  MoaError AddRef(const MoaMmValue& v);
  MoaError Release(const MoaMmValue& v);

  // Symbols: interned names, compared without regard to case.
  MoaMmSymbol Symbol(const std::string& name);
  // The name as first interned; empty for an unknown number.
  std::string SymbolName(MoaMmSymbol symbol) const;
  bool IsSymbol(MoaMmSymbol symbol) const;
  // Names the value services refuse to make a symbol of (StringToSymbol fails, as a host
  // out of memory would), compared without regard to case.
  std::set<std::string> RefusedSymbols;
  // Numbers of released values are handed out again, so that the host's own memory stays
  // flat over very many calls (a soak test); a value used after its release then goes
  // unnoticed once its number is reused.
  bool ReuseFreedNumbers = false;

  // Reading values; each gives false (or a default) for a value of another
  // type or no live value.
  MoaLong Type(const MoaMmValue& v) const;
  bool IsLive(const MoaMmValue& v) const;
  bool GetInteger(const MoaMmValue& v, MoaLong& out) const;
  bool GetFloat(const MoaMmValue& v, double& out) const;
  bool GetString(const MoaMmValue& v, std::string& out) const;
  bool GetSymbol(const MoaMmValue& v, MoaMmSymbol& out) const;
  bool GetPoint(const MoaMmValue& v, MoaPoint& out) const;
  bool GetRect(const MoaMmValue& v, MoaRect& out) const;
  bool GetColor(const MoaMmValue& v, uint32_t& out) const;
  bool GetOpaque(const MoaMmValue& v, MoaOpaque& out) const;
  // Elements of a list, properties and values of a property list (no new references).
  std::vector<MoaMmValue> ListItems(const MoaMmValue& v) const;
  std::vector<std::pair<MoaMmValue, MoaMmValue>> PropItems(const MoaMmValue& v) const;
  int RefCount(const MoaMmValue& v) const;

  // The value as Lingo shows it: 42, 1.5, "abc", #sym, [1, 2], [#a: 1],
  // point(1, 2), rect(1, 2, 3, 4), rgb(1, 2, 3), <Void>.
  std::string Format(const MoaMmValue& v) const;

  // Values still holding references, described.
  std::vector<std::string> LiveValues() const;
  size_t LiveCount() const;

  // List operations (1-based indexes), as the list services offer them.
  MoaError Append(const MoaMmValue& list, const MoaMmValue& v);
  MoaLong Count(const MoaMmValue& list) const;
  MoaError GetAt(const MoaMmValue& list, MoaLong index, MoaMmValue& out);
  MoaError SetAt(const MoaMmValue& list, MoaLong index, const MoaMmValue& v);
  MoaError AddProp(const MoaMmValue& plist, const MoaMmValue& prop, const MoaMmValue& v);
  MoaError GetProp(const MoaMmValue& plist, const MoaMmValue& prop, MoaMmValue& out);
  MoaError SetProp(const MoaMmValue& plist, const MoaMmValue& prop, const MoaMmValue& v);
  MoaError GetPropAt(const MoaMmValue& plist, MoaLong index, MoaMmValue& out);

  IMoaMmValue* ValueServices() { return &valueServices_; }
  IMoaMmList* ListServices() { return &listServices_; }
  IMoaMmColor* ColorServices() { return &colorServices_; }
  IMoaMmOpaque* OpaqueServices() { return &opaqueServices_; }
  // The service objects, for the report of references still held.
  std::vector<std::pair<std::string, long>> ServiceRefs() const;

private:
  struct Entry {
    MoaLong type = kMoaMmValueType_Void;
    int refs = 0;
    MoaLong integer = 0;
    double number = 0;
    std::string text;
    MoaMmSymbol symbol = 0;
    MoaPoint point{};
    MoaRect rect{};
    uint32_t color = 0;
    MoaOpaque opaque{};
    const void* object = nullptr;
    std::vector<MoaMmValue> items;
    std::vector<std::pair<MoaMmValue, MoaMmValue>> props;
  };

  class ValueServicesImpl;
  class ListServicesImpl;
  class ColorServicesImpl;
  class OpaqueServicesImpl;

  class ValueServicesImpl final : public HostCom<IMoaMmValue> {
  public:
    ValueServicesImpl(HostServiceRouter& router, HostValues& values)
        : HostCom(router, "IMoaMmValue"), values_(values) {}
    MoaError MOA_CALL StringToSymbol(const char* name, MoaMmSymbol* out) override;
    MoaError MOA_CALL SymbolToString(MoaMmSymbol sym, char* buf, MoaLong size) override;
    MoaError MOA_CALL ValueType(const MoaMmValue* v, MoaLong* type) override;
    MoaError MOA_CALL ValueAddRef(const MoaMmValue* v) override;
    MoaError MOA_CALL ValueRelease(const MoaMmValue* v) override;
    MoaError MOA_CALL ValueToInteger(const MoaMmValue* v, MoaLong* out) override;
    MoaError MOA_CALL ValueToSymbol(const MoaMmValue* v, MoaMmSymbol* out) override;
    MoaError MOA_CALL ValueToFloat(const MoaMmValue* v, double* out) override;
    MoaError MOA_CALL ValueStringLength(const MoaMmValue* v, MoaLong* length) override;
    MoaError MOA_CALL ValueToString(const MoaMmValue* v, char* buf, MoaLong size) override;
    MoaError MOA_CALL ValueToPoint(const MoaMmValue* v, MoaPoint* out) override;
    MoaError MOA_CALL ValueToRect(const MoaMmValue* v, MoaRect* out) override;
    MoaError MOA_CALL IntegerToValue(MoaLong i, MoaMmValue* out) override;
    MoaError MOA_CALL SymbolToValue(MoaMmSymbol sym, MoaMmValue* out) override;
    MoaError MOA_CALL FloatToValue(double x, MoaMmValue* out) override;
    MoaError MOA_CALL StringToValue(const char* text, MoaMmValue* out) override;
    MoaError MOA_CALL PointToValue(const MoaPoint* p, MoaMmValue* out) override;
    MoaError MOA_CALL RectToValue(const MoaRect* r, MoaMmValue* out) override;

  private:
    HostValues& values_;
  };

  class ListServicesImpl final : public HostCom<IMoaMmList> {
  public:
    ListServicesImpl(HostServiceRouter& router, HostValues& values)
        : HostCom(router, "IMoaMmList"), values_(values) {}
    MoaError MOA_CALL AppendValueToList(const MoaMmValue* list, const MoaMmValue* v) override;
    MoaLong MOA_CALL CountElements(const MoaMmValue* list) override;
    MoaError MOA_CALL GetValueByIndex(const MoaMmValue* list, MoaLong index, MoaMmValue* out) override;
    MoaError MOA_CALL SetValueByIndex(const MoaMmValue* list, MoaLong index, const MoaMmValue* v) override;
    MoaError MOA_CALL AppendValueToPropList(const MoaMmValue* plist, const MoaMmValue* prop,
                                            const MoaMmValue* v) override;
    MoaError MOA_CALL GetValueByProperty(const MoaMmValue* plist, const MoaMmValue* prop, MoaMmValue* out) override;
    MoaError MOA_CALL SetValueByProperty(const MoaMmValue* plist, const MoaMmValue* prop,
                                         const MoaMmValue* v) override;
    MoaError MOA_CALL GetPropertyNameByIndex(const MoaMmValue* plist, MoaLong index, MoaMmValue* out) override;

  private:
    HostValues& values_;
  };

  class ColorServicesImpl final : public HostCom<IMoaMmColor> {
  public:
    ColorServicesImpl(HostServiceRouter& router, HostValues& values)
        : HostCom(router, "IMoaMmColor"), values_(values) {}
    MoaError MOA_CALL ValueToColor(const MoaMmValue* v, MoaColor* out) override;
    MoaError MOA_CALL ColorToValue(const MoaColor* c, MoaMmValue* out) override;
    MoaError MOA_CALL IndexToRGB(MoaLong index, MoaColor* out) override;

  private:
    HostValues& values_;
  };

  class OpaqueServicesImpl final : public HostCom<IMoaMmOpaque> {
  public:
    OpaqueServicesImpl(HostServiceRouter& router, HostValues& values)
        : HostCom(router, "IMoaMmOpaque"), values_(values) {}
    MoaError MOA_CALL ValueToOpaque(const MoaMmValue* v, MoaOpaque* out) override;
    MoaError MOA_CALL OpaqueToValue(const MoaOpaque* d, MoaMmValue* out) override;

  private:
    HostValues& values_;
  };

  MoaMmValue NewEntry(Entry entry);
  // The live entry of a value; nil (and a recorded problem naming the
  // operation) for a released or unknown value. The zero record is void.
  Entry* Live(const MoaMmValue& v, const char* operation);
  const Entry* Live(const MoaMmValue& v, const char* operation) const;
  const Entry* Peek(const MoaMmValue& v) const;
  void Free(Entry& entry);
  bool SameProperty(const MoaMmValue& a, const MoaMmValue& b) const;
  void FormatTo(const MoaMmValue& v, std::string& out, int depth) const;

  HostServiceRouter& router_;
  std::vector<Entry> entries_;  // value n is entries_[n - 1]; numbers are reused only on request
  std::vector<uint32_t> freedNumbers_;  // with ReuseFreedNumbers, the numbers to hand out again
  std::vector<std::string> symbolNames_;
  std::map<std::string, MoaMmSymbol> symbolNumbers_;  // by lower-case name
  ValueServicesImpl valueServices_;
  ListServicesImpl listServices_;
  ColorServicesImpl colorServices_;
  OpaqueServicesImpl opaqueServices_;
};

} // namespace qor
