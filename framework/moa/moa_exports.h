// The five entry points the host looks up in the Xtra library, with their
// plain names.
#pragma once

#include "framework/moa/moa_xtra.h"

extern "C" {
MOA_EXPORT qor::MoaError MOA_CALL DllGetClassForm(const qor::MoaID* classID, qor::MoaUlong* size,
                                                  qor::MoaCreateProc* create, qor::MoaDestroyProc* destroy);
MOA_EXPORT qor::MoaError MOA_CALL DllGetClassObject(const qor::MoaID* classID, const qor::MoaID* iid,
                                                    void** out);
MOA_EXPORT qor::MoaError MOA_CALL DllGetInterface(qor::MoaHostObject* object, qor::MoaWord ignored,
                                                  const qor::MoaID* iid, void** out);
MOA_EXPORT qor::MoaError MOA_CALL DllGetClassInfo(qor::IMoaHostAllocator* allocator,
                                                  qor::MoaClassInfoRecord** table);
MOA_EXPORT qor::MoaError MOA_CALL DllCanUnloadNow();
}

namespace qor {

// Function types of the exports, as the host resolves them.
using DllGetClassFormProc = MoaError(MOA_CALL*)(const MoaID*, MoaUlong*, MoaCreateProc*, MoaDestroyProc*);
using DllGetClassObjectProc = MoaError(MOA_CALL*)(const MoaID*, const MoaID*, void**);
using DllGetInterfaceProc = MoaError(MOA_CALL*)(MoaHostObject*, MoaWord, const MoaID*, void**);
using DllGetClassInfoProc = MoaError(MOA_CALL*)(IMoaHostAllocator*, MoaClassInfoRecord**);
using DllCanUnloadNowProc = MoaError(MOA_CALL*)();

} // namespace qor
