// TVQClass, the base of every object the host creates: it lives in memory
// the host allocates, belongs to one host object record, counts its
// references in that record and gives its descendants the host's services.
#pragma once

#include <cstdint>
#include <string>

#include "framework/moa/moa_xtra.h"
#include "framework/player.h"
#include "framework/values.h"
#include "platform/object.h"

namespace qor {

class IVQMovie;
struct TVQScriptInfo;
struct TVQAssetInfo;
struct TVQTransitionInfo;
struct TVQToolInfo;
struct TVQPropertyPageInfo;

// What a class receives when it is initialised, once, at its first instance.
struct TVQInitializeClassInfo {
  VQPtr<IVQSymbolManager> Symbols;
  VQPtr<IVQDictionary> Dictionary;  // the Xtra's own registry dictionary; nil when absent
  MoaWord WindowHandle = 0;
};

// The host information items read at the first instance in the process.
struct TVQAppInfo {
  std::string Items[IMoaAppInfo::kItemCount];
  const std::string& ProductName() const { return Items[IMoaAppInfo::kProductName]; }
  bool IsAuthorware() const;
};

// Kinds of class, in the order in which they are tested.
enum class TVQClassKind {
  Register,
  Initializer,
  Script,
  Tool,
  PropertyPage,
  TransitionAsset,
  Asset,
  Transition,
  Sprite,
  Other,
};

class TVQClass;

// A framework class reference: its class information and its class
// operations (those the class's kind has; the others are nil).
struct TVQClassRef {
  const TClassInfo* (*Info)() = nullptr;
  // A new instance in memory from the current host object's allocator.
  TVQClass* (*Construct)() = nullptr;
  void (*GetScriptInfo)(TVQScriptInfo&) = nullptr;
  void (*InitializeClass)(TVQInitializeClassInfo&) = nullptr;
  void (*InitializeAssetClass)(TVQInitializeClassInfo&) = nullptr;
  void (*GetAssetInfo)(TVQAssetInfo&) = nullptr;
  void (*GetTransitionInfo)(TVQTransitionInfo&) = nullptr;
  void (*GetToolInfo)(TVQToolInfo&) = nullptr;
  void (*GetPropertyPageInfo)(TVQPropertyPageInfo&) = nullptr;

  TVQClassKind Kind() const;
};

class TVQClass : public TObject, public IMoaXtraObject {
  QOR_CLASS(TVQClass, TObject)
public:
  // Takes the current host object (set by the create procedure).
  TVQClass();
  TVQClass(const TVQClass&) = delete;
  TVQClass& operator=(const TVQClass&) = delete;
  ~TVQClass() override;

  // The record this instance belongs to; nil once the host destroyed it.
  MoaHostObject* HostObject() const noexcept { return hostObject_; }
  TVQValue* ResultValue() const noexcept { return resultValue_.get(); }

  IMoaHostCallback* GetHostCallback() const noexcept { return callback_; }
  // Asked from the host callback each time.
  MoaPtr<IMoaMmValue> GetValueServices() const;
  VQPtr<IVQSymbolManager> GetSymbols() const;
  VQPtr<IVQArgList> NewArgList() const;
  VQPtr<IVQValue> NewValue() const;
  void* AllocHostMemory(MoaUlong size) const;
  void FreeHostMemory(void* block) const;

  // Cached wrappers, created on first use; nil when the host has none.
  IVQPlayer* GetPlayer();
  TVQPlayer* Player();
  IVQMovie* GetMovie();
  IVQDictionary* GetRegistryDictionary();

  MoaResourceContext& ResourceContext() noexcept { return resourceContext_; }

  // The host-facing interface: the one stored in the record's framework slot.
  IMoaUnknown* HostInterface() noexcept { return static_cast<IMoaXtraObject*>(this); }
  MoaError MOA_CALL QueryInterface(const MoaID* iid, void** out) override;
  MoaUlong MOA_CALL AddRef() override;
  MoaUlong MOA_CALL Release() override;
  MoaError MOA_CALL Unused3(MoaWord, MoaWord, MoaWord) override { return kMoaErrNone; }
  MoaError MOA_CALL Unused4(MoaWord) override { return kMoaErrNone; }

  // The host destroyed the record: stop writing to it.
  void DetachHostObject() noexcept { hostObject_ = nullptr; }

protected:
  // The interface of this object for an ID, without a reference; nil when none.
  virtual void* FindInterface(const MoaID& iid);

private:
  void FreeInstance() noexcept;

  MoaHostObject* hostObject_;
  IMoaHostCallback* callback_;
  IMoaHostAllocator* allocator_;
  MoaLong refCount_ = 0;
  VQPtr<TVQValue> resultValue_;
  VQPtr<TVQPlayer> player_;
  VQPtr<IVQMovie> movie_;
  VQPtr<IVQDictionary> registryDictionary_;
  MoaResourceContext resourceContext_{};
};

// Repeats TVQClass's IMoaUnknown slots in a class that adds host interfaces,
// so that every interface of the object shares one reference count.
#define QOR_VQ_FORWARD_UNKNOWN(Base)                                                             \
  MoaError MOA_CALL QueryInterface(const ::qor::MoaID* iid, void** out) override {              \
    return Base::QueryInterface(iid, out);                                                      \
  }                                                                                             \
  ::qor::MoaUlong MOA_CALL AddRef() override { return Base::AddRef(); }                         \
  ::qor::MoaUlong MOA_CALL Release() override { return Base::Release(); }

// Process-wide state.
int32_t LiveObjects() noexcept;
const TVQAppInfo& AppInfo() noexcept;
// Symbols of "width", "height" and "frame", looked up at the first instance.
MoaMmSymbol WidthSymbol() noexcept;
MoaMmSymbol HeightSymbol() noexcept;
MoaMmSymbol FrameSymbol() noexcept;

namespace xtra_class_detail {
// The record whose allocator serves the next instance.
void SetCurrentHostObject(MoaHostObject* object) noexcept;
// Reads the host information and the media symbols, on the first call only.
void ReadHostInformationOnce(IMoaHostCallback* callback);
// The Xtra's own registry dictionary: the host registry's entry for the
// registration class and interface; nil when none.
VQPtr<IVQDictionary> FindXtraDictionary(IMoaHostCallback* callback);
// Memory for a new instance from the current host object's allocator;
// raises EOutOfMemory when the host has none.
void* AllocateInstance(size_t size);
void FreeUnconstructed(void* block) noexcept;
} // namespace xtra_class_detail

template <class T>
TVQClass* ConstructInHostMemory() {
  void* block = xtra_class_detail::AllocateInstance(sizeof(T));
  try {
    return ::new (block) T();
  } catch (...) {
    xtra_class_detail::FreeUnconstructed(block);
    throw;
  }
}

} // namespace qor
