/*
 * Keeps the list of classes an Xtra library offers and answers the host's calls about them. The
 * host reads the table from DllGetClassInfo, asks DllGetClassForm for the create and destroy
 * procedures, and calls those with a MoaHostObject record. CreateInstance looks the class up, runs
 * its one-time initialisation and stores the new instance in the record, where DllGetInterface and
 * DestroyInstance find it again. These steps share the registry entries, so a class has to be
 * registered before the host can find it.
 */
#include "framework/class_registry.h"

#include <cstring>
#include <new>

#include "framework/moa/moa_exports.h"
#include "platform/exceptions.h"

namespace qor {

namespace {

struct Registry {
  // Reserving the full capacity up front means push_back never moves an entry, because
  // RegisterXtraClass refuses the 51st. Pointers from FindClassByID therefore stay good while
  // class hooks run inside CreateInstance.
  Registry() { entries.reserve(kClassRegistryCapacity); }
  std::vector<TVQClassEntry> entries;
  bool hasRegisterID = false;
  MoaID registerID{};
};

Registry& TheRegistry() {
  // Built on first use, so start code in another source file can register classes whatever the
  // order in which statics are set up.
  static Registry registry;
  return registry;
}

} // namespace

std::vector<TVQClassEntry>& ClassRegistry() { return TheRegistry().entries; }

TVQClassKind TVQClassRef::Kind() const {
  const TClassInfo* info = Info();
  if (info->InheritsFrom(TVQRegister::StaticClassInfo())) return TVQClassKind::Register;
  if (info->InheritsFrom(TVQInitializer::StaticClassInfo())) return TVQClassKind::Initializer;
  if (info->InheritsFrom(TVQScript::StaticClassInfo())) return TVQClassKind::Script;
  if (info->InheritsFrom(TVQTool::StaticClassInfo())) return TVQClassKind::Tool;
  if (info->InheritsFrom(TVQPropertyPage::StaticClassInfo())) return TVQClassKind::PropertyPage;
  // Must be tested before TVQAsset: TVQTransitionAsset derives from it, so in the other order a
  // transition asset would come out as Asset.
  if (info->InheritsFrom(TVQTransitionAsset::StaticClassInfo())) return TVQClassKind::TransitionAsset;
  if (info->InheritsFrom(TVQAsset::StaticClassInfo())) return TVQClassKind::Asset;
  if (info->InheritsFrom(TVQTransition::StaticClassInfo())) return TVQClassKind::Transition;
  if (info->InheritsFrom(TVQSprite::StaticClassInfo())) return TVQClassKind::Sprite;
  return TVQClassKind::Other;
}

bool RegisterXtraClass(const TVQClassRef& cls, const MoaID& classID) {
  Registry& registry = TheRegistry();
  if (registry.entries.size() >= kClassRegistryCapacity) return false;
  // Keeps the address of cls, which must outlive the registry; ClassRefOf supplies a function
  // static for this. A repeated class ID is not refused, but FindClassByID returns only the first.
  registry.entries.push_back(TVQClassEntry{&cls, classID, false, nullptr});
  if (cls.Kind() == TVQClassKind::Register) {
    registry.hasRegisterID = true;
    registry.registerID = classID;
  }
  return true;
}

TVQClassEntry* FindClassByID(const MoaID& classID, int* index) {
  std::vector<TVQClassEntry>& entries = ClassRegistry();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].ClassID == classID) {
      if (index) *index = static_cast<int>(i);
      return &entries[i];
    }
  return nullptr;
}

MoaID FindIDByClass(const TClassInfo* cls) {
  for (const TVQClassEntry& entry : ClassRegistry())
    if (entry.Class->Info() == cls) return entry.ClassID;
  return MoaID{};
}

const MoaID* RegisterClassID() {
  Registry& registry = TheRegistry();
  return registry.hasRegisterID ? &registry.registerID : nullptr;
}

// ---- create and destroy ------------------------------------------------------------

namespace {

bool IsAssetKind(TVQClassKind kind) { return kind == TVQClassKind::Asset || kind == TVQClassKind::TransitionAsset; }

// Once per class, at its first instance: the class's own initialisation and,
// for a script class, the method list used for dispatch.
void InitializeClassOnce(TVQClassEntry& entry, IMoaHostCallback* callback) {
  TVQClassKind kind = entry.Class->Kind();
  if ((kind != TVQClassKind::Script && !IsAssetKind(kind)) || entry.Initialized) return;
  // Set before any hook runs: a hook that throws is not retried at the next instance, and one that
  // creates an instance of its own class does not start the initialisation again.
  entry.Initialized = true;

  TVQInitializeClassInfo info;
  MoaPtr<IMoaMmValue> services = QueryHost<IMoaMmValue>(callback);
  if (services) info.Symbols = MakeVQ<TVQSymbolManager>(services.get());
  info.Dictionary = xtra_class_detail::FindXtraDictionary(callback);
  MoaPtr<IMoaResourceContext> resources = QueryHost<IMoaResourceContext>(callback);
  MoaResourceContext saved{};
  if (resources) {
    MoaLong word = 0;
    resources->GetWindow(&word, &info.WindowHandle);
    // Begin and End bracket the hooks so that they run with the Xtra file's resources current.
    // Exceptions from the hooks are swallowed, so a hook that throws still leads on to End.
    resources->Begin(&saved);
  }
  if (kind == TVQClassKind::Script) {
    try {
      if (entry.Class->InitializeClass) entry.Class->InitializeClass(info);
    } catch (...) {
    }
    entry.Methods = MakeVQ<TVQScriptFunctions>();
    TVQScriptInfo scriptInfo;
    scriptInfo.Methods = entry.Methods;
    try {
      if (entry.Class->GetScriptInfo) entry.Class->GetScriptInfo(scriptInfo);
    } catch (...) {
    }
  } else {
    try {
      if (entry.Class->InitializeAssetClass) entry.Class->InitializeAssetClass(info);
    } catch (...) {
    }
  }
  if (resources) resources->End(&saved);
}

} // namespace

MoaError MOA_CALL CreateInstance(MoaHostObject* object) {
  if (object == nullptr) return kMoaErrClassNotFound;
  // An exception must not cross into the host, so each one becomes an error code; both
  // out-of-memory types give the same code.
  try {
    xtra_class_detail::ReadHostInformationOnce(object->callback);
    TVQClassEntry* entry = object->classID ? FindClassByID(*object->classID) : nullptr;
    if (entry == nullptr || entry->Class->Construct == nullptr) return kMoaErrClassNotFound;
    InitializeClassOnce(*entry, object->callback);
    // Comes after the class initialisation, whose hooks could create objects of their own, and
    // directly before Construct, so that this record is the current one during construction.
    xtra_class_detail::SetCurrentHostObject(object);
    TVQClass* instance = entry->Class->Construct();
    object->framework = instance->HostInterface();
    // This reference belongs to the host record; DestroyInstance gives it back.
    instance->AddRef();
    return kMoaErrNone;
  } catch (const std::bad_alloc&) {
    return kMoaErrOutOfMemory;
  } catch (const EOutOfMemory&) {
    return kMoaErrOutOfMemory;
  } catch (...) {
    return kMoaErrFailure;
  }
}

MoaError MOA_CALL DestroyInstance(MoaHostObject* object) {
  if (object == nullptr || object->framework == nullptr) return kMoaErrNone;
  auto* instance = static_cast<TVQClass*>(static_cast<IMoaXtraObject*>(object->framework));
  // Cleared first, so a second call for the same record returns at the top without another
  // Release.
  object->framework = nullptr;
  // A count above zero means other holders keep the instance alive beyond its record, so it is
  // detached; at zero it must not be touched again.
  if (instance->Release() > 0) instance->DetachHostObject();
  return kMoaErrNone;
}

} // namespace qor

using namespace qor;

extern "C" void qorFrameworkLinkExports() {}

// ---- exports ------------------------------------------------------------------------

extern "C" MOA_EXPORT MoaError MOA_CALL DllGetClassForm(const MoaID* classID, MoaUlong* size, MoaCreateProc* create,
                                                        MoaDestroyProc* destroy) {
  if (classID == nullptr || FindClassByID(*classID) == nullptr) return kMoaErrClassNotFound;
  if (size) *size = sizeof(MoaHostObject);
  if (create) *create = &CreateInstance;
  if (destroy) *destroy = &DestroyInstance;
  return kMoaErrNone;
}

extern "C" MOA_EXPORT MoaError MOA_CALL DllGetClassObject(const MoaID*, const MoaID*, void**) {
  return kMoaErrClassNotFound;
}

extern "C" MOA_EXPORT MoaError MOA_CALL DllGetInterface(MoaHostObject* object, MoaWord, const MoaID* iid, void** out) {
  if (object == nullptr || object->framework == nullptr || iid == nullptr || out == nullptr) return kMoaErrNoInterface;
  return object->framework->QueryInterface(iid, out) == kMoaErrNone ? kMoaErrNone : kMoaErrNoInterface;
}

namespace {

// The record parameter is a reference to the caller's pointer, so the step at the end carries over
// to the next call.
void PutClassInfo(MoaClassInfoRecord*& record, const MoaID& classID, const MoaID& iid) {
  record->classID = classID;
  record->classVersion = 1;
  record->interfaceID = iid;
  record->interfaceVersion = 1;
  ++record;
}

void PutKindInterfaces(MoaClassInfoRecord*& record, const MoaID& classID, TVQClassKind kind) {
  switch (kind) {
    case TVQClassKind::Register: PutClassInfo(record, classID, IMoaRegister::kIID); break;
    case TVQClassKind::Initializer:
      PutClassInfo(record, classID, IMoaInitNotify::kIID);
      PutClassInfo(record, classID, IMoaCloseNotify::kIID);
      break;
    case TVQClassKind::Script: PutClassInfo(record, classID, IMoaMmXScript::kIID); break;
    case TVQClassKind::Tool: PutClassInfo(record, classID, kIID_MoaToolXtra); break;
    case TVQClassKind::PropertyPage: PutClassInfo(record, classID, kIID_MoaPropertyPage); break;
    case TVQClassKind::TransitionAsset:
    case TVQClassKind::Asset: PutClassInfo(record, classID, kIID_MoaAssetXtra); break;
    case TVQClassKind::Transition: PutClassInfo(record, classID, kIID_MoaTransitionXtra); break;
    case TVQClassKind::Sprite: PutClassInfo(record, classID, kIID_MoaSpriteXtra); break;
    case TVQClassKind::Other: break;
  }
}

} // namespace

extern "C" MOA_EXPORT MoaError MOA_CALL DllGetClassInfo(IMoaHostAllocator* allocator, MoaClassInfoRecord** table) {
  if (allocator == nullptr || table == nullptr) return kMoaErrOutOfMemory;
  try {
    const std::vector<TVQClassEntry>& entries = ClassRegistry();
    // Room for the largest case: one IMoaXtraObject record plus two for an initializer, and one
    // terminator at the end. With a Script and a Register class that is 3 * 2 + 1 = 7 records, of
    // which 4 are filled and 3 stay zero.
    size_t count = 3 * entries.size() + 1;
    auto* records = static_cast<MoaClassInfoRecord*>(allocator->Alloc(static_cast<MoaUlong>(count * sizeof(MoaClassInfoRecord))));
    if (records == nullptr) return kMoaErrOutOfMemory;
    std::memset(records, 0, count * sizeof(MoaClassInfoRecord));
    MoaClassInfoRecord* next = records;
    for (const TVQClassEntry& entry : entries) {
      PutClassInfo(next, entry.ClassID, IMoaXtraObject::kIID);
      PutKindInterfaces(next, entry.ClassID, entry.Class->Kind());
    }
    *table = records;  // the remaining records, the terminator among them, are zero
    return kMoaErrNone;
  } catch (...) {
    return kMoaErrOutOfMemory;
  }
}

extern "C" MOA_EXPORT MoaError MOA_CALL DllCanUnloadNow() {
  return LiveObjects() > 0 ? kMoaErrObjectsAlive : kMoaErrNone;
}
