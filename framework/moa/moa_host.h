// Host interfaces: the base interface, the host callback and allocator, the
// registry and its dictionaries, the registration cache, and the host's
// general services. Slots are declared in table order; slots the framework
// does not use are placeholders that keep the numbering.
#pragma once

#include "framework/moa/moa_types.h"

namespace qor {

// Slot 0 QueryInterface, 1 AddRef, 2 Release. No virtual destructor, so the
// slot tables hold exactly the slots declared.
struct IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("00000000-0000-0000-C000-000000000046");
  virtual MoaError MOA_CALL QueryInterface(const MoaID* iid, void** out) = 0;
  virtual MoaUlong MOA_CALL AddRef() = 0;
  virtual MoaUlong MOA_CALL Release() = 0;

protected:
  ~IMoaUnknown() = default;
};

#define QOR_MOA_PLACEHOLDER(n) \
  virtual MoaError MOA_CALL Reserved##n() { return kMoaErrNotImplemented; }

struct IMoaDict;
struct IMoaHostRegistry;

// Host callback: the interface at offset 8 of a host object record.
struct IMoaHostCallback : IMoaUnknown {
  // 3: creates an instance of a registered class.
  virtual MoaError MOA_CALL NewInstance(const MoaID* classID, const MoaID* iid, void** out) = 0;
  // 4: the host registry itself (carries a reference).
  virtual IMoaHostRegistry* MOA_CALL GetRegistry() = 0;

protected:
  ~IMoaHostCallback() = default;
};

// Host allocator: the interface at offset 12 of a host object record.
struct IMoaHostAllocator : IMoaUnknown {
  virtual void* MOA_CALL Alloc(MoaUlong size) = 0;   // 3: nil when out of memory
  virtual MoaError MOA_CALL Free(void* block) = 0;   // 4

protected:
  ~IMoaHostAllocator() = default;
};

// Registry enumeration callback: returns 1 to stop at a match, 0 to go on.
using MoaRegistryEnumProc = MoaLong(MOA_CALL*)(IMoaDict* dict, const MoaID* classID,
                                               const MoaID* iid, MoaWord refCon);

struct IMoaHostRegistry : IMoaUnknown {
  QOR_MOA_PLACEHOLDER(3)
  QOR_MOA_PLACEHOLDER(4)
  // 5: calls proc once per registry entry.
  virtual MoaError MOA_CALL Enumerate(MoaRegistryEnumProc proc, MoaWord refCon) = 0;

protected:
  ~IMoaHostRegistry() = default;
};

// Registry dictionary.
struct IMoaDict : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("AC41A018-0013-4760-0000-08000737AF92");
  QOR_MOA_PLACEHOLDER(3)
  QOR_MOA_PLACEHOLDER(4)
  // 5: reads an entry into buf.
  virtual MoaError MOA_CALL Get(MoaLong type, void* buf, MoaLong size, const char* key) = 0;
  // 6: writes an entry; size 0 for a string (the stored size includes the terminator).
  virtual MoaError MOA_CALL Put(MoaLong type, const void* data, MoaLong size, const char* key) = 0;
  QOR_MOA_PLACEHOLDER(7)
  QOR_MOA_PLACEHOLDER(8)
  QOR_MOA_PLACEHOLDER(9)
  // 10: stored size of an entry; 0 when the key exists. type and size may be nil.
  virtual MoaError MOA_CALL GetInfo(MoaLong* type, MoaLong* size, const char* key) = 0;

protected:
  ~IMoaDict() = default;
};

// Registration cache: passed by the host to the registration operation.
struct IMoaRegistrationCache : IMoaUnknown {
  QOR_MOA_PLACEHOLDER(3)
  QOR_MOA_PLACEHOLDER(4)
  QOR_MOA_PLACEHOLDER(5)
  QOR_MOA_PLACEHOLDER(6)
  // 7: adds an entry for one class and interface and returns its dictionary.
  virtual MoaError MOA_CALL AddRegistryEntry(MoaDictHandle xtraDict, const MoaID* classID,
                                             const MoaID* iid, IMoaDict** out) = 0;

protected:
  ~IMoaRegistrationCache() = default;
};

// Application information.
struct IMoaAppInfo : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("ACC7E2B8-000A-B4D0-0000-080007160DC3");
  static constexpr MoaLong kProductName = 5;
  static constexpr MoaLong kItemCount = 9;
  // 3: fills buf (size 256) with a zero-terminated text.
  virtual MoaError MOA_CALL GetInfo(MoaLong item, char* buf, MoaLong size) = 0;

protected:
  ~IMoaAppInfo() = default;
};

// Resource context of the Xtra file.
struct IMoaResourceContext : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("D9088161-32BF-11D0-8151-00AA005F3C08");
  QOR_MOA_PLACEHOLDER(3)
  // 4: a host window handle.
  virtual MoaError MOA_CALL GetWindow(MoaLong* word, MoaWord* window) = 0;
  QOR_MOA_PLACEHOLDER(5)
  // 6: makes the Xtra file's resources current, saving the previous state.
  virtual MoaError MOA_CALL Begin(MoaResourceContext* saved) = 0;
  // 7: restores the saved state.
  virtual MoaError MOA_CALL End(const MoaResourceContext* saved) = 0;

protected:
  ~IMoaResourceContext() = default;
};

// Utilities.
struct IMoaUtilities : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("3F698780-32BE-11D0-8151-00AA005F3C08");
  QOR_MOA_PLACEHOLDER(3)
  QOR_MOA_PLACEHOLDER(4)
  QOR_MOA_PLACEHOLDER(5)
  QOR_MOA_PLACEHOLDER(6)
  QOR_MOA_PLACEHOLDER(7)
  QOR_MOA_PLACEHOLDER(8)
  QOR_MOA_PLACEHOLDER(9)
  // 10: palette index to RGB.
  virtual MoaError MOA_CALL PaletteIndexToRGB(MoaLong index, MoaLong* rgb) = 0;

protected:
  ~IMoaUtilities() = default;
};

// Relocatable memory blocks.
struct IMoaHandles : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("AB9D9921-7F02-2F99-487F-080007160DC3");
  virtual MoaHandle MOA_CALL NewHandle(MoaLong size) = 0;   // 3: nil when out of memory
  QOR_MOA_PLACEHOLDER(4)
  virtual MoaError MOA_CALL FreeHandle(MoaHandle h) = 0;    // 5
  virtual MoaLong MOA_CALL GetSize(MoaHandle h) = 0;        // 6
  QOR_MOA_PLACEHOLDER(7)
  virtual void* MOA_CALL Lock(MoaHandle h) = 0;             // 8
  virtual MoaError MOA_CALL Unlock(MoaHandle h) = 0;        // 9

protected:
  ~IMoaHandles() = default;
};

// A host stream, handed to the Xtra by the host.
struct IMoaStream : IMoaUnknown {
  QOR_MOA_PLACEHOLDER(3)
  QOR_MOA_PLACEHOLDER(4)
  // 5: reads count bytes; actual may be nil.
  virtual MoaError MOA_CALL Read(void* buf, MoaLong count, MoaLong* actual) = 0;
  QOR_MOA_PLACEHOLDER(6)
  // 7: writes count bytes; actual may be nil.
  virtual MoaError MOA_CALL Write(const void* buf, MoaLong count, MoaLong* actual) = 0;

protected:
  ~IMoaStream() = default;
};

} // namespace qor
