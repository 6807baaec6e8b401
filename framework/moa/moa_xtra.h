// Interfaces the Xtra implements for the host, the interface IDs of the
// Xtra kinds, and the procedures handed out by DllGetClassForm.
#pragma once

#include "framework/moa/moa_host.h"

namespace qor {

// Interface every framework object answers; the two slots after Release do
// nothing and return 0.
struct IMoaXtraObject : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("00000001-0000-0000-C000-000000000046");
  virtual MoaError MOA_CALL Unused3(MoaWord a, MoaWord b, MoaWord c) = 0;
  virtual MoaError MOA_CALL Unused4(MoaWord a) = 0;

protected:
  ~IMoaXtraObject() = default;
};

// Registration: the host calls Register once when it scans its Xtras.
struct IMoaRegister : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("AC3E7803-0002-8FE5-0000-080007160DC3");
  virtual MoaError MOA_CALL Register(IMoaRegistrationCache* cache, MoaDictHandle xtraDict) = 0;

protected:
  ~IMoaRegister() = default;
};

// A scripting Xtra's method calls.
struct IMoaMmXScript : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("AC401FB6-0001-F9B0-0000-0800072C6326");
  virtual MoaError MOA_CALL Call(MoaCallRecord* call) = 0;

protected:
  ~IMoaMmXScript() = default;
};

// A further scripting interface whose operations succeed and do nothing.
struct IMoaMmXScriptAux : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("18DBCCF2-3671-11D0-82A3-080007F78FBF");
  virtual MoaError MOA_CALL Op3(MoaLong* out) = 0;  // sets *out to 0
  virtual MoaError MOA_CALL Op4(MoaWord a) = 0;
  virtual MoaError MOA_CALL Op5(MoaWord a) = 0;

protected:
  ~IMoaMmXScriptAux() = default;
};

// Initializer notifications.
struct IMoaInitNotify : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("AA3E3B1E-4773-11CF-824E-00009403C70F");
  virtual MoaError MOA_CALL InitNotify(MoaWord a) = 0;

protected:
  ~IMoaInitNotify() = default;
};

struct IMoaCloseNotify : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("D74E09F4-4773-11CF-824E-00009403C70F");
  virtual MoaError MOA_CALL CloseNotify(MoaWord a) = 0;

protected:
  ~IMoaCloseNotify() = default;
};

// Interface IDs of the media kinds (their tables are the media bases').
inline constexpr MoaID kIID_MoaToolXtra = MoaIDFromText("ACCFF6D4-0018-10D5-0000-080007FC20C1");
inline constexpr MoaID kIID_MoaPropertyPage = MoaIDFromText("35F34993-6FB8-11D3-B85E-00902754C68C");
inline constexpr MoaID kIID_MoaAssetXtra = MoaIDFromText("AC401E5C-0001-A855-0000-0800072C6326");
inline constexpr MoaID kIID_MoaTransitionXtra = MoaIDFromText("AC401E9C-0001-B768-0000-0800072C6326");
inline constexpr MoaID kIID_MoaSpriteXtra = MoaIDFromText("AC401E76-0001-AEA7-0000-0800072C6326");

// Procedures that DllGetClassForm hands out.
using MoaCreateProc = MoaError(MOA_CALL*)(MoaHostObject* object);
using MoaDestroyProc = MoaError(MOA_CALL*)(MoaHostObject* object);

} // namespace qor
