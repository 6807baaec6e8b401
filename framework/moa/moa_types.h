// Basic types of the host interfaces: calling convention, result codes,
// 16-byte identifiers and the records that cross the host boundary.
//
// The records keep the 32-bit Windows layout the hosts use. On 64-bit builds
// the same fields stay in the same order; words that hold a pointer become
// pointer-sized, counts and indexes stay 32-bit, alignment is natural.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define MOA_CALL __stdcall
#else
#define MOA_CALL
#endif

#if defined(_WIN32)
#define MOA_EXPORT __declspec(dllexport)
#else
#define MOA_EXPORT __attribute__((visibility("default")))
#endif

namespace qor {

using MoaError = int32_t;    // 0 success, negative codes failures
using MoaLong = int32_t;     // counts, indexes, integers
using MoaUlong = uint32_t;   // reference counts
using MoaMmSymbol = int32_t; // interned host identifier
using MoaWord = uintptr_t;   // a word that may carry a pointer on 32-bit hosts

inline constexpr MoaError kMoaErrNone = 0;
inline constexpr MoaError kMoaErrOutOfMemory = static_cast<MoaError>(0x80040002u);
inline constexpr MoaError kMoaErrObjectsAlive = static_cast<MoaError>(0x80040003u);
inline constexpr MoaError kMoaErrNoInterface = static_cast<MoaError>(0x80040004u);
inline constexpr MoaError kMoaErrClassNotFound = static_cast<MoaError>(0x80040005u);
// An operation that failed for another reason (for example a constructor that raised).
inline constexpr MoaError kMoaErrFailure = static_cast<MoaError>(0x80004005u);
// Answer of the placeholder slots the framework never calls.
inline constexpr MoaError kMoaErrNotImplemented = static_cast<MoaError>(0x80040001u);

// Class and interface identifiers: the Windows GUID layout.
struct MoaID {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];

  friend constexpr bool operator==(const MoaID& a, const MoaID& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.data4[i] != b.data4[i]) return false;
    return true;
  }
};
static_assert(sizeof(MoaID) == 16);

namespace moa_detail {
constexpr uint32_t HexDigit(char c) {
  return c >= '0' && c <= '9'   ? static_cast<uint32_t>(c - '0')
         : c >= 'A' && c <= 'F' ? static_cast<uint32_t>(c - 'A' + 10)
         : c >= 'a' && c <= 'f' ? static_cast<uint32_t>(c - 'a' + 10)
                                : throw "bad hex digit";
}
constexpr uint32_t Hex(const char* s, int pos, int digits) {
  uint32_t v = 0;
  for (int i = 0; i < digits; ++i) v = v * 16 + HexDigit(s[pos + i]);
  return v;
}
} // namespace moa_detail

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (braces optional) as a MoaID.
constexpr MoaID MoaIDFromText(const char* text) {
  const char* s = text[0] == '{' ? text + 1 : text;
  MoaID id{};
  id.data1 = moa_detail::Hex(s, 0, 8);
  id.data2 = static_cast<uint16_t>(moa_detail::Hex(s, 9, 4));
  id.data3 = static_cast<uint16_t>(moa_detail::Hex(s, 14, 4));
  id.data4[0] = static_cast<uint8_t>(moa_detail::Hex(s, 19, 2));
  id.data4[1] = static_cast<uint8_t>(moa_detail::Hex(s, 21, 2));
  for (int i = 0; i < 6; ++i) id.data4[2 + i] = static_cast<uint8_t>(moa_detail::Hex(s, 24 + 2 * i, 2));
  return id;
}

// A host value: two words owned and counted by the host. A zeroed record is
// a valid void value.
struct MoaMmValue {
  uint32_t word0;
  uint32_t word1;
};
static_assert(sizeof(MoaMmValue) == 8);

// Host value type codes.
inline constexpr MoaLong kMoaMmValueType_Void = 0;
inline constexpr MoaLong kMoaMmValueType_Integer = 1;
inline constexpr MoaLong kMoaMmValueType_Symbol = 2;
inline constexpr MoaLong kMoaMmValueType_String = 3;
inline constexpr MoaLong kMoaMmValueType_Float = 6;
inline constexpr MoaLong kMoaMmValueType_List = 7;
inline constexpr MoaLong kMoaMmValueType_Point = 8;
inline constexpr MoaLong kMoaMmValueType_Rect = 9;
inline constexpr MoaLong kMoaMmValueType_PropList = 10;
inline constexpr MoaLong kMoaMmValueType_Opaque = 11;
inline constexpr MoaLong kMoaMmValueType_Color = 18;

// Point: vertical word first, then horizontal.
struct MoaPoint {
  int32_t v;
  int32_t h;
};
static_assert(sizeof(MoaPoint) == 8);

// Rect: top, left, bottom, right.
struct MoaRect {
  int32_t top;
  int32_t left;
  int32_t bottom;
  int32_t right;
};
static_assert(sizeof(MoaRect) == 16);

// Colour: below 256 a palette index; otherwise the low 24 bits are RGB and
// bit 24 marks the word as RGB.
struct MoaColor {
  uint32_t value;
};
static_assert(sizeof(MoaColor) == 4);
inline constexpr uint32_t kMoaColorRGBFlag = 0x1000000u;

// Opaque datum: handled only by the host.
struct MoaOpaque {
  uint32_t word0;
  uint32_t word1;
};
static_assert(sizeof(MoaOpaque) == 8);

struct IMoaUnknown;
struct IMoaHostCallback;
struct IMoaHostAllocator;

// The record the host allocates for each framework object.
struct MoaHostObject {
  MoaWord host0;                 // the host's
  MoaWord host1;                 // the host's
  IMoaHostCallback* callback;    // host callback interface
  IMoaHostAllocator* allocator;  // host allocator interface
  const MoaID* classID;          // the object's class ID
  MoaLong refCount;              // kept up to date by the framework
  IMoaUnknown* framework;        // the framework's slot: the object's interface
};

// The record of one Lingo method call, owned by the host.
struct MoaCallRecord {
  MoaWord host0;
  MoaWord host1;
  MoaLong methodIndex;
  MoaMmValue result;
  MoaLong argCount;
  MoaMmValue* args;
};

// One record of the class-info table (DllGetClassInfo).
struct MoaClassInfoRecord {
  MoaID classID;
  uint32_t classVersion;
  MoaID interfaceID;
  uint32_t interfaceVersion;
};
static_assert(sizeof(MoaClassInfoRecord) == 40);

// Cast member reference: cast number and member number.
struct MoaDrMemberRef {
  MoaLong cast;
  MoaLong member;
};
static_assert(sizeof(MoaDrMemberRef) == 8);

// Media record passed to a cast member's media slots.
struct MoaDrMediaInfo {
  MoaMmSymbol label;
  MoaMmSymbol format;
  MoaWord mediaData;
  MoaLong options;
  MoaLong reserved0;
  MoaLong reserved1;
};

// State saved when the Xtra file's resources are made current.
struct MoaResourceContext {
  MoaWord words[4];
};

// Opaque handle of the Xtra's dictionary passed to registration, and of
// memory blocks of the handle service.
using MoaDictHandle = void*;
using MoaHandle = void*;

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(MoaHostObject) == 28);
static_assert(offsetof(MoaHostObject, callback) == 8);
static_assert(offsetof(MoaHostObject, allocator) == 12);
static_assert(offsetof(MoaHostObject, classID) == 16);
static_assert(offsetof(MoaHostObject, refCount) == 20);
static_assert(offsetof(MoaHostObject, framework) == 24);
static_assert(sizeof(MoaCallRecord) == 28);
static_assert(offsetof(MoaCallRecord, methodIndex) == 8);
static_assert(offsetof(MoaCallRecord, result) == 12);
static_assert(offsetof(MoaCallRecord, argCount) == 20);
static_assert(offsetof(MoaCallRecord, args) == 24);
static_assert(sizeof(MoaDrMediaInfo) == 24);
#else
static_assert(offsetof(MoaHostObject, callback) == 2 * sizeof(void*));
static_assert(offsetof(MoaHostObject, framework) % alignof(void*) == 0);
static_assert(offsetof(MoaCallRecord, methodIndex) == 2 * sizeof(void*));
static_assert(offsetof(MoaCallRecord, args) % alignof(void*) == 0);
#endif

// Registry entry types (IMoaDict).
inline constexpr MoaLong kMoaDictType_Integer = 3;
inline constexpr MoaLong kMoaDictType_Bool = 6;
inline constexpr MoaLong kMoaDictType_Bytes = 8;
inline constexpr MoaLong kMoaDictType_CString = 9;

} // namespace qor
