/*
 * Implements the initializer's start and close handling and the lookup of module bitmaps.
 * InitNotify has the host create another instance of the notified object's class and keeps it in
 * gInitializers; CloseNotify finds it there by class ID, calls Closing and releases it. The bitmap
 * lookup is separate and goes through a replaceable finder.
 */
#include "framework/media_bases.h"

#include <array>

#include "framework/class_registry.h"
#include "platform/class_builder.h"

namespace qor {

QOR_IMPLEMENT_CLASS(TVQAsset, );
QOR_IMPLEMENT_CLASS(TVQTransitionAsset, );
QOR_IMPLEMENT_CLASS(TVQTransition, );
QOR_IMPLEMENT_CLASS(TVQSprite, );
QOR_IMPLEMENT_CLASS(TVQTool, );
QOR_IMPLEMENT_CLASS(TVQPropertyPage, );
QOR_IMPLEMENT_CLASS(TVQInitializer, );

// ---- initializer ---------------------------------------------------------------

namespace {

// The instances an initializer had the host create, by class ID.
struct InitializerSlot {
  MoaID classID{};
  TVQInitializer* instance = nullptr;  // holds one reference
};
std::array<InitializerSlot, 20> gInitializers;

} // namespace

void* TVQInitializer::FindInterface(const MoaID& iid) {
  // Each base interface has its own address inside the object and the caller gets a bare void
  // pointer, so the cast has to pick the right one.
  if (iid == IMoaInitNotify::kIID) return static_cast<IMoaInitNotify*>(this);
  if (iid == IMoaCloseNotify::kIID) return static_cast<IMoaCloseNotify*>(this);
  return TVQClass::FindInterface(iid);
}

MoaError MOA_CALL TVQInitializer::InitNotify(MoaWord) {
  IMoaHostCallback* callback = GetHostCallback();
  if (callback == nullptr) return kMoaErrNoInterface;
  MoaID classID = FindIDByClass(ClassInfo());
  void* created = nullptr;
  MoaError rc = callback->NewInstance(&classID, &IMoaXtraObject::kIID, &created);
  if (rc != kMoaErrNone || created == nullptr) return rc != kMoaErrNone ? rc : kMoaErrNoInterface;
  // The void pointer must first be read as IMoaXtraObject, the interface asked for, before the
  // casts down to the class.
  auto* instance = dynamic_cast<TVQInitializer*>(static_cast<TVQClass*>(static_cast<IMoaXtraObject*>(created)));
  if (instance == nullptr) {
    static_cast<IMoaXtraObject*>(created)->Release();
    return kMoaErrNoInterface;
  }
  for (InitializerSlot& slot : gInitializers)
    if (slot.instance == nullptr) {
      // Filled before Started runs, so an instance whose Started throws is still kept and gets
      // Closing later.
      slot = {classID, instance};
      try {
        instance->Started();
      } catch (...) {
      }
      return kMoaErrNone;
    }
  // All 20 slots are taken, so the reference obtained from NewInstance is given back.
  instance->TVQClass::Release();
  return kMoaErrOutOfMemory;
}

MoaError MOA_CALL TVQInitializer::CloseNotify(MoaWord) {
  MoaID classID = FindIDByClass(ClassInfo());
  for (InitializerSlot& slot : gInitializers)
    if (slot.instance != nullptr && slot.classID == classID) {
      TVQInitializer* instance = slot.instance;
      // Emptied before Closing runs, so a nested CloseNotify cannot find and release the same
      // instance again.
      slot = {};
      try {
        instance->Closing();
      } catch (...) {
      }
      instance->TVQClass::Release();
      return kMoaErrNone;
    }
  return kMoaErrNone;
}

// ---- module bitmaps ------------------------------------------------------------

namespace media_detail {
bool FindOwnModuleBitmap(const std::string& name, std::vector<uint8_t>& data);
}

namespace {
ModuleBitmapFinder& BitmapFinder() {
  static ModuleBitmapFinder finder;
  return finder;
}
} // namespace

void SetModuleBitmapFinder(ModuleBitmapFinder finder) { BitmapFinder() = std::move(finder); }

bool FindModuleBitmap(const std::string& name, std::vector<uint8_t>& data) {
  if (const ModuleBitmapFinder& finder = BitmapFinder()) return finder(name, data);
  return media_detail::FindOwnModuleBitmap(name, data);
}

} // namespace qor
