// Automation through the system's COM: objects created from programmatic identifiers and
// reached through their IDispatch interface, adapted to the portable dispatch interface.
// Values cross as VARIANTs; text is converted between the 8-bit ANSI code page and BSTRs.

#include "platform/automation.h"
#include "platform/automation_internal.h"
#include "platform/exceptions.h"
#include "platform/variant.h"

// The Windows headers define the dispatch constants as macros of the same values, so the
// code below uses them unqualified.
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <array>
#include <cwchar>
#include <string>
#include <vector>

namespace qor {

namespace {

// Identifies the COM face of a portable object, so that it can be unwrapped again.
const GUID kPortableDispatchIID = {
    0x5f0c6d2a, 0x93b1, 0x4c57, {0xa4, 0x0e, 0x71, 0x2b, 0x8d, 0x36, 0xc9, 0x14}};

// Converts in two calls, one for the length and one to fill the string. The explicit size keeps
// zero characters inside the text. Empty text returns early because the system call rejects a
// length of 0.
std::wstring ToWide(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// Counterpart of ToWide; length counts wide characters, not bytes. Characters the ANSI code page
// lacks are replaced, so a text may change on a round trip.
std::string FromWide(const wchar_t* text, int length) {
  if (!text || length <= 0) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

// Uses the length stored with the BSTR, so embedded zeros do not end the text. A null BSTR counts
// as an empty string.
std::string FromBstr(BSTR text) {
  return text ? FromWide(text, static_cast<int>(SysStringLen(text))) : std::string();
}

// The caller owns the new BSTR and must free it or pass it on in a VARIANT or EXCEPINFO. Empty
// text gives a string of length 0, not null.
BSTR ToBstr(const std::string& text) {
  const std::wstring wide = ToWide(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

[[noreturn]] void RaiseOle(HRESULT code) {
  throw EOleSysError(OleErrorText(static_cast<int32_t>(code)), static_cast<int32_t>(code));
}

// Makes sure the calling thread has entered COM once; the thread stays in it.
void EnsureComInitialized() {
  static thread_local bool initialized = false;
  if (initialized) return;
  const HRESULT code = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // RPC_E_CHANGED_MODE means that the thread already entered COM under another threading model.
  // COM is usable then, so this does not count as a failure.
  if (FAILED(code) && code != RPC_E_CHANGED_MODE) RaiseOle(code);
  initialized = true;
}

// A VARIANT that clears itself.
struct ScopedVariant {
  VARIANT value;
  ScopedVariant() { VariantInit(&value); }
  ~ScopedVariant() { VariantClear(&value); }
  // A copied VARIANT would share its BSTR, array or interface pointer, and both destructors would
  // release it.
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
};

// Declared ahead because the dispatch adapters and the array code call them, while they in turn
// create adapters and arrays.
Variant FromVariant(const VARIANT& source);
void ToVariant(const Variant& source, VARIANT& target);

// --- The portable face of a COM object ---------------------------------------------------

class ComDispatch final : public IDispatch {
 public:
  // Holds one reference on the COM object for the adapter's lifetime. The adapter's own count
  // starts at 1 and belongs to its creator, who releases it after handing the adapter on, as
  // FromComDispatch does.
  explicit ComDispatch(::IDispatch* object) : object_(object) { object_->AddRef(); }

  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // Asks for a single name in the thread's locale. dispId is written even when the lookup fails,
  // so callers have to judge by the returned code.
  int32_t GetIDsOfNames(const std::string& name, int32_t* dispId) override {
    std::wstring wide = ToWide(name);
    LPOLESTR names[1] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT code = object_->GetIDsOfNames(IID_NULL, names, 1, GetThreadLocale(), &id);
    if (dispId) *dispId = static_cast<int32_t>(id);
    return static_cast<int32_t>(code);
  }

  int32_t Invoke(int32_t dispId, uint16_t flags, Variant* args, int argCount,
                 const int32_t* namedArgIds, int namedCount, Variant* result,
                 DispatchException* excep) override {
    // Arguments keep their positions on the way through, so args must already be in DISPPARAMS
    // order: last argument first, with the named ones at the front matching namedArgIds.
    std::vector<VARIANTARG> arguments(static_cast<size_t>(argCount > 0 ? argCount : 0));
    // Every slot is emptied before the first conversion, so if ToVariant throws halfway, Clearer
    // can still clear the whole list.
    for (VARIANTARG& argument : arguments) VariantInit(&argument);
    struct Clearer {
      std::vector<VARIANTARG>& list;
      ~Clearer() {
        for (VARIANTARG& argument : list) VariantClear(&argument);
      }
    } clearer{arguments};
    for (int i = 0; i < argCount; ++i) ToVariant(args[i], arguments[static_cast<size_t>(i)]);
    std::vector<DISPID> named(static_cast<size_t>(namedCount > 0 ? namedCount : 0));
    for (int i = 0; i < namedCount; ++i) named[static_cast<size_t>(i)] = namedArgIds[i];

    DISPPARAMS params{};
    params.rgvarg = arguments.empty() ? nullptr : arguments.data();
    params.cArgs = static_cast<UINT>(arguments.size());
    params.rgdispidNamedArgs = named.empty() ? nullptr : named.data();
    params.cNamedArgs = static_cast<UINT>(named.size());

    ScopedVariant answer;
    EXCEPINFO info{};
    const HRESULT code = object_->Invoke(static_cast<DISPID>(dispId), IID_NULL, 0, flags, &params,
                                         result ? &answer.value : nullptr, &info, nullptr);
    if (code == DISP_E_EXCEPTION) {
      // The object may postpone filling in the texts, so this call has to come before they are
      // read.
      if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
      if (excep) {
        excep->source = FromBstr(info.bstrSource);
        excep->description = FromBstr(info.bstrDescription);
        excep->helpFile = FromBstr(info.bstrHelpFile);
        // An object reports its error in scode or in wCode. With scode 0 and wCode 1004 the
        // portable code becomes 1004.
        excep->code = info.scode != 0 ? static_cast<int32_t>(info.scode) : info.wCode;
      }
    }
    // These strings belong to the caller of Invoke and are freed even when excep is null;
    // SysFreeString accepts null.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    if (SUCCEEDED(code) && result) *result = FromVariant(answer.value);
    return static_cast<int32_t>(code);
  }

  ::IDispatch* Object() const noexcept { return object_; }

 private:
  ~ComDispatch() { object_->Release(); }

  ::IDispatch* object_;
  uint32_t refs_ = 1;
};

// The portable face of a COM object without a dispatch interface.
class ComUnknown final : public IUnknownObj {
 public:
  explicit ComUnknown(::IUnknown* object) : object_(object) { object_->AddRef(); }

  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  ::IUnknown* Object() const noexcept { return object_; }

 private:
  ~ComUnknown() { object_->Release(); }

  ::IUnknown* object_;
  uint32_t refs_ = 1;
};

// --- The COM face of a portable object ---------------------------------------------------

class PortableDispatch final : public ::IDispatch {
 public:
  // The starting count of 1 passes to the VARIANT that ToVariant fills, so no Release follows the
  // construction there.
  explicit PortableDispatch(qor::IDispatch* object) : object_(object) { object_->AddRef(); }

  // Besides the two standard interfaces it answers the private identifier by which UnwrapPortable
  // recognizes these adapters. A successful query adds a reference that the caller must release.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, kPortableDispatchIID)) {
      *out = static_cast<::IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    int32_t id = DISPID_UNKNOWN;
    // The portable interface takes one name, so only the member name is looked up. For {"Add",
    // "Key"}, with Add known, ids receives Add's id and DISPID_UNKNOWN, and the result is
    // DISP_E_UNKNOWNNAME.
    const int32_t code =
        object_->GetIDsOfNames(FromWide(names[0], static_cast<int>(wcslen(names[0]))), &id);
    ids[0] = id;
    for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return count > 1 && code == 0 ? DISP_E_UNKNOWNNAME : static_cast<HRESULT>(code);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* info, UINT*) override {
    // C++ exceptions must not cross a COM boundary. The conversions of arguments and answer lie
    // inside the block too, so an Exception raised there also reaches the caller as
    // DISP_E_EXCEPTION with class name and message.
    try {
      const UINT count = params ? params->cArgs : 0;
      std::vector<Variant> arguments(count);
      for (UINT i = 0; i < count; ++i) arguments[i] = FromVariant(params->rgvarg[i]);
      const UINT namedCount = params ? params->cNamedArgs : 0;
      std::vector<int32_t> named(namedCount);
      for (UINT i = 0; i < namedCount; ++i) named[i] = params->rgdispidNamedArgs[i];
      Variant answer;
      DispatchException excep;
      const int32_t code =
          object_->Invoke(id, flags, arguments.data(), static_cast<int>(count), named.data(),
                          static_cast<int>(namedCount), result ? &answer : nullptr, &excep);
      if (code == DISP_E_EXCEPTION && info) FillException(*info, excep);
      if (code == 0 && result) {
        VariantInit(result);
        ToVariant(answer, *result);
      }
      return static_cast<HRESULT>(code);
    } catch (const Exception& error) {
      if (info) {
        DispatchException excep;
        excep.source = error.ClassName();
        excep.description = error.Message();
        FillException(*info, excep);
      }
      return DISP_E_EXCEPTION;
    } catch (...) {
      return E_UNEXPECTED;
    }
  }

  qor::IDispatch* Object() const noexcept { return object_; }

 private:
  ~PortableDispatch() { object_->Release(); }

  static void FillException(EXCEPINFO& info, const DispatchException& excep) {
    // Zeroes wCode as well, since only one of wCode and scode may be set. The new strings pass to
    // the caller, who frees them.
    info = EXCEPINFO{};
    info.bstrSource = excep.source.empty() ? nullptr : ToBstr(excep.source);
    info.bstrDescription = excep.description.empty() ? nullptr : ToBstr(excep.description);
    info.bstrHelpFile = excep.helpFile.empty() ? nullptr : ToBstr(excep.helpFile);
    info.scode = excep.code != 0 ? excep.code : E_FAIL;
  }

  qor::IDispatch* object_;
  ULONG refs_ = 1;
};

// The portable object behind a COM pointer that is one of ours, else null (no reference).
qor::IDispatch* UnwrapPortable(::IUnknown* object) {
  // PortableDispatch answers the private identifier, so a successful query tells which class is
  // behind the pointer.
  void* face = nullptr;
  if (!object || FAILED(object->QueryInterface(kPortableDispatchIID, &face)) || !face)
    return nullptr;
  // QueryInterface stored an ::IDispatch pointer in face, so the void pointer has to go back
  // through that same type before the downcast.
  auto* ours = static_cast<PortableDispatch*>(static_cast<::IDispatch*>(face));
  qor::IDispatch* inner = ours->Object();
  // Drops the reference from QueryInterface. inner stays valid as long as the caller's own
  // reference keeps the adapter alive.
  ours->Release();
  return inner;
}

// A portable object that travelled through COM comes back as itself instead of being wrapped a
// second time.
Variant FromComDispatch(::IDispatch* object) {
  if (!object) return Variant::FromDispatch(nullptr);
  if (qor::IDispatch* portable = UnwrapPortable(object)) return Variant::FromDispatch(portable);
  auto* face = new ComDispatch(object);
  Variant result = Variant::FromDispatch(face);
  face->Release();
  return result;
}

// Prefers the dispatch interface, so a VT_UNKNOWN value becomes a Dispatch Variant when its object
// supports IDispatch. Other objects get a ComUnknown.
Variant FromComUnknown(::IUnknown* object) {
  if (!object) return Variant::FromUnknown(nullptr);
  ::IDispatch* dispatch = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) &&
      dispatch) {
    Variant result = FromComDispatch(dispatch);
    dispatch->Release();
    return result;
  }
  auto* face = new ComUnknown(object);
  Variant result = Variant::FromUnknown(face);
  face->Release();
  return result;
}

// --- Arrays --------------------------------------------------------------------------------

Variant FromSafeArray(SAFEARRAY* array, VARTYPE elemType) {
  // A null array counts as 0 dimensions and is refused, as is one with more than three, the size
  // of the fixed buffers below.
  const UINT dims = array ? SafeArrayGetDim(array) : 0;
  if (dims < 1 || dims > 3) throw EVariantArrayCreateError(kMsgVarArrayCreate);
  std::array<int32_t, 6> bounds{};
  std::array<int64_t, 3> counts{};
  for (UINT d = 0; d < dims; ++d) {
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, d + 1, &low);
    SafeArrayGetUBound(array, d + 1, &high);
    bounds[2 * d] = low;
    bounds[2 * d + 1] = high;
    counts[d] = static_cast<int64_t>(high) - low + 1;
  }
  // Bounds go in as low and high pairs per dimension: 1..3 by 0..1 becomes {1, 3, 0, 1}.
  Variant result = Variant::ArrayCreate(std::span<const int32_t>(bounds.data(), 2 * dims));
  // An empty dimension makes total 0, so the loop does not run and the modulo by a zero count is
  // not reached.
  int64_t total = 1;
  for (UINT d = 0; d < dims; ++d) total *= counts[d];
  std::array<LONG, 3> index{};
  for (int64_t n = 0; n < total; ++n) {
    // Splits n into one index per dimension, the first changing fastest. With lows 1 and 0 and
    // counts 3 and 2, n = 4 gives 1 + 4 % 3 = 2 with rest 1, then 0 + 1 % 2 = 1: element (2, 1).
    int64_t rest = n;
    for (UINT d = 0; d < dims; ++d) {
      index[d] = static_cast<LONG>(bounds[2 * d] + rest % counts[d]);
      rest /= counts[d];
    }
    ScopedVariant element;
    if (elemType == VT_VARIANT) {
      if (FAILED(SafeArrayGetElement(array, index.data(), &element.value)))
        throw EVariantBadIndexError(kMsgVarBadIndex);
    } else if (elemType == VT_DECIMAL) {
      // A DECIMAL takes up more of the VARIANT than its value field, so it cannot be fetched like
      // the types below.
      throw EVariantTypeCastError("Could not convert variant of type (Decimal) into type (Variant)");
    } else {
      // The element lands in the VARIANT's value field; the VARIANT then owns it.
      if (FAILED(SafeArrayGetElement(array, index.data(), &element.value.llVal)))
        throw EVariantBadIndexError(kMsgVarBadIndex);
      element.value.vt = elemType;
    }
    std::array<int32_t, 3> at{};
    for (UINT d = 0; d < dims; ++d) at[d] = index[d];
    result.ArrayAt(std::span<const int32_t>(at.data(), dims)) = FromVariant(element.value);
  }
  return result;
}

// Makes an array of VARIANTs whatever the source holds, so each element carries its own type. The
// caller owns the array; the buffers allow three dimensions at most.
SAFEARRAY* ToSafeArray(const Variant& source) {
  const int dims = source.ArrayDimCount();
  std::array<SAFEARRAYBOUND, 3> bounds{};
  std::array<int64_t, 3> counts{};
  for (int d = 0; d < dims; ++d) {
    const int32_t low = source.ArrayLowBound(d + 1);
    counts[d] = static_cast<int64_t>(source.ArrayHighBound(d + 1)) - low + 1;
    bounds[d].lLbound = low;
    bounds[d].cElements = static_cast<ULONG>(counts[d]);
  }
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, static_cast<UINT>(dims), bounds.data());
  if (!array) throw EOutOfMemory("Out of memory");
  try {
    const std::span<const Variant> elements = source.ArrayElements();
    std::array<LONG, 3> index{};
    for (size_t n = 0; n < elements.size(); ++n) {
      int64_t rest = static_cast<int64_t>(n);
      for (int d = 0; d < dims; ++d) {
        // The split must match the order of ArrayElements, here first dimension fastest, or values
        // land at the wrong index.
        index[d] = static_cast<LONG>(bounds[d].lLbound + rest % counts[d]);
        rest /= counts[d];
      }
      ScopedVariant element;
      ToVariant(elements[n], element.value);
      // SafeArrayPutElement stores a copy, so the local element is still cleared at the end of
      // each pass.
      const HRESULT code = SafeArrayPutElement(array, index.data(), &element.value);
      if (FAILED(code)) RaiseOle(code);
    }
  } catch (...) {
    SafeArrayDestroy(array);
    throw;
  }
  return array;
}

// --- VARIANT conversions -------------------------------------------------------------------

Variant FromVariant(const VARIANT& source) {
  // Has to come before the array test: a by-reference VARIANT holds a pointer to its value, so
  // parray would be misread. VariantCopyInd makes an owned copy, which is then converted.
  if (source.vt & VT_BYREF) {
    ScopedVariant plain;
    const HRESULT code = VariantCopyInd(&plain.value, const_cast<VARIANT*>(&source));
    if (FAILED(code)) RaiseOle(code);
    return FromVariant(plain.value);
  }
  // The mask strips the array flag: 0x2003 leaves 3, which is VT_I4.
  if (source.vt & VT_ARRAY) return FromSafeArray(source.parray, source.vt & VT_TYPEMASK);
  switch (source.vt) {
    case VT_EMPTY: return Variant();
    case VT_NULL: return Variant::Null();
    case VT_I2: return Variant::FromSmallint(source.iVal);
    case VT_I4: return Variant(static_cast<int32_t>(source.lVal));
    case VT_INT: return Variant(static_cast<int32_t>(source.intVal));
    case VT_R4: return Variant::FromSingle(source.fltVal);
    case VT_R8: return Variant(source.dblVal);
    // Currency is an integer scaled by 10000: 1.5 is held as 15000.
    case VT_CY: return Variant::FromCurrencyScaled(source.cyVal.int64);
    case VT_DATE: return Variant::FromDate(source.date);
    case VT_BSTR: return Variant::FromOleStr(FromBstr(source.bstrVal));
    case VT_DISPATCH: return FromComDispatch(source.pdispVal);
    case VT_ERROR: return Variant::FromError(static_cast<int32_t>(source.scode));
    case VT_BOOL: return Variant(source.boolVal != VARIANT_FALSE);
    case VT_UNKNOWN: return FromComUnknown(source.punkVal);
    case VT_I1: return Variant::FromShortInt(static_cast<int8_t>(source.cVal));
    case VT_UI1: return Variant::FromByte(source.bVal);
    case VT_UI2: return Variant::FromWord(source.uiVal);
    case VT_UI4: return Variant::FromLongWord(source.ulVal);
    case VT_UINT: return Variant::FromLongWord(source.uintVal);
    case VT_I8: return Variant::FromInt64(source.llVal);
    case VT_UI8: return Variant(source.ullVal);
    default: {
      // Types without a case are tried as Double. A single VT_DECIMAL goes this way and can lose
      // digits, while FromSafeArray refuses elements of that type.
      ScopedVariant number;
      if (FAILED(VariantChangeType(&number.value, const_cast<VARIANT*>(&source), 0, VT_R8)))
        throw EVariantTypeCastError("Could not convert variant of type (" +
                                    std::to_string(source.vt) + ") into type (Double)");
      return Variant(number.value.dblVal);
    }
  }
}

void ToVariant(const Variant& source, VARIANT& target) {
  // Overwrites target without releasing anything, so it must hold no owned value on entry. The
  // caller clears it afterwards.
  VariantInit(&target);
  if (source.IsArray()) {
    // The array is made before vt is set: if ToSafeArray throws, target is still VT_EMPTY and
    // clearing it does nothing.
    target.parray = ToSafeArray(source);
    target.vt = VT_ARRAY | VT_VARIANT;
    return;
  }
  switch (source.VType()) {
    case varEmpty: target.vt = VT_EMPTY; return;
    case varNull: target.vt = VT_NULL; return;
    case varSmallint: target.vt = VT_I2; target.iVal = static_cast<SHORT>(source.AsInteger()); return;
    case varInteger: target.vt = VT_I4; target.lVal = source.IntRef(); return;
    case varSingle: target.vt = VT_R4; target.fltVal = source.SingleRef(); return;
    case varDouble: target.vt = VT_R8; target.dblVal = source.DoubleRef(); return;
    case varCurrency: target.vt = VT_CY; target.cyVal.int64 = source.CurrencyRef(); return;
    case varDate: target.vt = VT_DATE; target.date = source.DateRef(); return;
    case varString:
    case varOleStr:
    case varStrArg:
      // All three string kinds become a BSTR, which FromVariant reads back as an OleStr, so the
      // original kind is not kept.
      target.bstrVal = ToBstr(source.StrRef());
      target.vt = VT_BSTR;
      return;
    case varDispatch: {
      IDispatch* object = source.DispatchRef();
      target.vt = VT_DISPATCH;
      if (!object) {
        target.pdispVal = nullptr;
      } else if (auto* com = dynamic_cast<ComDispatch*>(object)) {
        // Hands back the COM object itself, not an adapter around an adapter. The added reference
        // belongs to target.
        target.pdispVal = com->Object();
        target.pdispVal->AddRef();
      } else {
        target.pdispVal = new PortableDispatch(object);
      }
      return;
    }
    case varError: target.vt = VT_ERROR; target.scode = source.ErrorRef(); return;
    case varBoolean:
      target.vt = VT_BOOL;
      target.boolVal = source.BoolRef() ? VARIANT_TRUE : VARIANT_FALSE;
      return;
    case varUnknown: {
      IUnknownObj* object = source.UnknownRef();
      if (!object) {
        target.vt = VT_UNKNOWN;
        target.punkVal = nullptr;
        return;
      }
      if (auto* com = dynamic_cast<ComUnknown*>(object)) {
        target.vt = VT_UNKNOWN;
        target.punkVal = com->Object();
        target.punkVal->AddRef();
        return;
      }
      // A ComUnknown has a COM pointer to give back; other portable objects of this kind have no
      // COM adapter here and are refused.
      throw EVariantTypeCastError("Could not convert variant of type (Unknown) into type (OleVariant)");
    }
    case varShortInt: target.vt = VT_I1; target.cVal = static_cast<CHAR>(source.AsInteger()); return;
    case varByte: target.vt = VT_UI1; target.bVal = static_cast<BYTE>(source.AsInteger()); return;
    case varWord: target.vt = VT_UI2; target.uiVal = static_cast<USHORT>(source.AsInteger()); return;
    // Read through 64 bits because values above 2147483647, such as 4000000000, do not fit a
    // signed 32-bit integer.
    case varLongWord: target.vt = VT_UI4; target.ulVal = static_cast<ULONG>(source.AsInt64()); return;
    case varInt64: target.vt = VT_I8; target.llVal = source.Int64Ref(); return;
    default:
      throw EVariantTypeCastError("Could not convert variant of type (" +
                                  VarTypeName(source.VType()) + ") into type (OleVariant)");
  }
}

}  // namespace

Variant CreateSystemOleObject(const std::string& progId) {
  EnsureComInitialized();
  const std::wstring wide = ToWide(progId);
  CLSID classId{};
  HRESULT code = CLSIDFromProgID(wide.c_str(), &classId);
  if (FAILED(code)) RaiseOle(code);
  ::IDispatch* object = nullptr;
  code = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                          IID_IDispatch, reinterpret_cast<void**>(&object));
  // A success code without an object is reported as E_NOINTERFACE, since the text of a success
  // code would mislead.
  if (FAILED(code) || !object) RaiseOle(FAILED(code) ? code : E_NOINTERFACE);
  Variant result = FromComDispatch(object);
  object->Release();
  return result;
}

std::string SystemOleErrorText(int32_t code) {
  char* buffer = nullptr;
  // The system allocates buffer, hence the LocalFree below. Inserts are ignored because no
  // arguments are supplied for placeholders such as %1. A code without a message gives an empty
  // text, which sends OleErrorText to StandardOleErrorText.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = length > 0 && buffer ? std::string(buffer, length) : std::string();
  if (buffer) LocalFree(buffer);
  return text;
}

}  // namespace qor
