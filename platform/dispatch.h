// Portable late-bound automation interfaces. An object is kept alive by its
// reference count; holders call AddRef when they take a reference and
// Release when they drop it, and never delete it themselves.
#pragma once

#include <cstdint>
#include <string>

namespace qor {

class Variant;

// Invoke flags and the named-argument id of a property assignment.
inline constexpr uint16_t DISPATCH_METHOD = 1;
inline constexpr uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr uint16_t DISPATCH_PROPERTYPUT = 4;
inline constexpr uint16_t DISPATCH_PROPERTYPUTREF = 8;
inline constexpr int32_t DISPID_UNKNOWN = -1;
inline constexpr int32_t DISPID_VALUE = 0;
inline constexpr int32_t DISPID_PROPERTYPUT = -3;

// Result codes of GetIDsOfNames and Invoke (0 is success).
inline constexpr int32_t DISP_S_OK = 0;
inline constexpr int32_t DISP_E_MEMBERNOTFOUND = static_cast<int32_t>(0x80020003u);
inline constexpr int32_t DISP_E_UNKNOWNNAME = static_cast<int32_t>(0x80020006u);
inline constexpr int32_t DISP_E_EXCEPTION = static_cast<int32_t>(0x80020009u);
inline constexpr int32_t DISP_E_TYPEMISMATCH = static_cast<int32_t>(0x80020005u);
inline constexpr int32_t DISP_E_BADPARAMCOUNT = static_cast<int32_t>(0x8002000Eu);

// Filled by Invoke when it returns DISP_E_EXCEPTION.
struct DispatchException {
  std::string source;
  std::string description;
  std::string helpFile;
  int32_t code = 0;
};

// A reference-counted object without a late-bound interface (varUnknown).
class IUnknownObj {
 public:
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IUnknownObj() = default;
};

// A late-bound automation object (varDispatch).
class IDispatch : public IUnknownObj {
 public:
  virtual int32_t GetIDsOfNames(const std::string& name, int32_t* dispId) = 0;
  // args holds argCount values, the last argument first; namedArgIds gives the
  // ids of the first namedCount entries of args. result may be null.
  virtual int32_t Invoke(int32_t dispId, uint16_t flags, Variant* args, int argCount,
                         const int32_t* namedArgIds, int namedCount, Variant* result,
                         DispatchException* excep) = 0;

 protected:
  ~IDispatch() = default;
};

}  // namespace qor
