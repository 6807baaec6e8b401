// Class IDs of the test Xtra library.
#pragma once

#include "framework/moa/moa_types.h"

namespace qor::test_xtra {

inline constexpr MoaID kScriptClassID = MoaIDFromText("6A1C0F10-3B2D-4E5F-9A01-0C0FFEE00001");
inline constexpr MoaID kEmptyScriptClassID = MoaIDFromText("6A1C0F10-3B2D-4E5F-9A01-0C0FFEE00002");
inline constexpr MoaID kRegisterClassID = MoaIDFromText("6A1C0F10-3B2D-4E5F-9A01-0C0FFEE00003");

// The declared methods, in order; the method table adds new and forget
// before them, so the first has index 2.
enum Method : MoaLong {
  kNew = 0,
  kForget,
  kEcho,
  kDescribe,
  kAdd,
  kFail,
  kCall,
  kListGet,
  kListSet,
  kListAppend,
  kPropGetByName,
  kPropSetByName,
  kPropName,
  kMake,
  kScriptInfoCount,
  kUnhandled,
  kUnpublished,
  kDictPut,
  kDictGet,
  kMovieFrame,
  kMemberText,
  kSetMemberText,
  kLiveObjects,
  kCodeError,
  kLeak,
  kMethodCount,
};

} // namespace qor::test_xtra
