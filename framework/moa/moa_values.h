// Host value services: values and symbols, lists and property lists,
// colour values and opaque values. Host values are passed by pointer; the
// float given to FloatToValue by value.
#pragma once

#include "framework/moa/moa_host.h"

namespace qor {

struct IMoaMmValue : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("151A5780-32BD-11D0-8151-00AA005F3C08");
  static constexpr MoaLong kSymbolNameSize = 255;

  virtual MoaError MOA_CALL StringToSymbol(const char* name, MoaMmSymbol* out) = 0;           // 3
  virtual MoaError MOA_CALL SymbolToString(MoaMmSymbol sym, char* buf, MoaLong size) = 0;     // 4
  virtual MoaError MOA_CALL ValueType(const MoaMmValue* v, MoaLong* type) = 0;                // 5
  virtual MoaError MOA_CALL ValueAddRef(const MoaMmValue* v) = 0;                             // 6
  virtual MoaError MOA_CALL ValueRelease(const MoaMmValue* v) = 0;                            // 7
  virtual MoaError MOA_CALL ValueToInteger(const MoaMmValue* v, MoaLong* out) = 0;            // 8
  virtual MoaError MOA_CALL ValueToSymbol(const MoaMmValue* v, MoaMmSymbol* out) = 0;         // 9
  virtual MoaError MOA_CALL ValueToFloat(const MoaMmValue* v, double* out) = 0;               // 10
  virtual MoaError MOA_CALL ValueStringLength(const MoaMmValue* v, MoaLong* length) = 0;      // 11
  virtual MoaError MOA_CALL ValueToString(const MoaMmValue* v, char* buf, MoaLong size) = 0;  // 12
  QOR_MOA_PLACEHOLDER(13)
  QOR_MOA_PLACEHOLDER(14)
  virtual MoaError MOA_CALL ValueToPoint(const MoaMmValue* v, MoaPoint* out) = 0;             // 15
  virtual MoaError MOA_CALL ValueToRect(const MoaMmValue* v, MoaRect* out) = 0;               // 16
  virtual MoaError MOA_CALL IntegerToValue(MoaLong i, MoaMmValue* out) = 0;                   // 17
  virtual MoaError MOA_CALL SymbolToValue(MoaMmSymbol sym, MoaMmValue* out) = 0;              // 18
  virtual MoaError MOA_CALL FloatToValue(double x, MoaMmValue* out) = 0;                      // 19
  virtual MoaError MOA_CALL StringToValue(const char* text, MoaMmValue* out) = 0;             // 20
  QOR_MOA_PLACEHOLDER(21)
  virtual MoaError MOA_CALL PointToValue(const MoaPoint* p, MoaMmValue* out) = 0;             // 22
  virtual MoaError MOA_CALL RectToValue(const MoaRect* r, MoaMmValue* out) = 0;               // 23

protected:
  ~IMoaMmValue() = default;
};

// List services, obtained from the value services. Indexes are 1-based.
struct IMoaMmList : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("AC96CF98-0045-5C0B-0000-0040105023FB");

  QOR_MOA_PLACEHOLDER(3)
  virtual MoaError MOA_CALL AppendValueToList(const MoaMmValue* list, const MoaMmValue* v) = 0;   // 4
  // 5: the element count, returned directly.
  virtual MoaLong MOA_CALL CountElements(const MoaMmValue* list) = 0;
  // 6: a new reference to the element.
  virtual MoaError MOA_CALL GetValueByIndex(const MoaMmValue* list, MoaLong index, MoaMmValue* out) = 0;
  virtual MoaError MOA_CALL SetValueByIndex(const MoaMmValue* list, MoaLong index, const MoaMmValue* v) = 0;  // 7
  QOR_MOA_PLACEHOLDER(8)
  virtual MoaError MOA_CALL AppendValueToPropList(const MoaMmValue* plist, const MoaMmValue* prop,
                                                  const MoaMmValue* v) = 0;                         // 9
  // 10: nonzero when the property is absent.
  virtual MoaError MOA_CALL GetValueByProperty(const MoaMmValue* plist, const MoaMmValue* prop,
                                               MoaMmValue* out) = 0;
  // 11: nonzero when the property is absent.
  virtual MoaError MOA_CALL SetValueByProperty(const MoaMmValue* plist, const MoaMmValue* prop,
                                               const MoaMmValue* v) = 0;
  // 12: the property (a symbol value) at the index.
  virtual MoaError MOA_CALL GetPropertyNameByIndex(const MoaMmValue* plist, MoaLong index,
                                                   MoaMmValue* out) = 0;

protected:
  ~IMoaMmList() = default;
};

// Colour values, obtained from the value services.
struct IMoaMmColor : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("F36721D0-11E7-11D2-9D18-00104B2797F3");

  virtual MoaError MOA_CALL ValueToColor(const MoaMmValue* v, MoaColor* out) = 0;   // 3
  virtual MoaError MOA_CALL ColorToValue(const MoaColor* c, MoaMmValue* out) = 0;   // 4
  QOR_MOA_PLACEHOLDER(5)
  // 6: palette index (low 8 bits of the word) to RGB.
  virtual MoaError MOA_CALL IndexToRGB(MoaLong index, MoaColor* out) = 0;

protected:
  ~IMoaMmColor() = default;
};

// Opaque values, obtained from the value services.
struct IMoaMmOpaque : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("C479AE20-41B2-11D0-96BF-00059A80E82F");

  virtual MoaError MOA_CALL ValueToOpaque(const MoaMmValue* v, MoaOpaque* out) = 0;   // 3
  virtual MoaError MOA_CALL OpaqueToValue(const MoaOpaque* d, MoaMmValue* out) = 0;   // 4

protected:
  ~IMoaMmOpaque() = default;
};

} // namespace qor
