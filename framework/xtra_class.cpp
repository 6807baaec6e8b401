/*
 * Gives host-created objects their memory, reference count and access to host services. The
 * creator sets the current host object first; AllocateInstance takes a block from that record's
 * allocator, and the TVQClass constructor copies the record, callback and allocator pointers. From
 * then on the object uses its own copies, wraps host interfaces on request and mirrors its count
 * into the record until Release frees it.
 */
#include "framework/xtra_class.h"

#include <new>

#include "framework/class_registry.h"
#include "framework/movie.h"
#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "platform/text_compare.h"

namespace qor {

QOR_IMPLEMENT_CLASS(TVQClass, );

namespace {

int32_t gLiveObjects = 0;
MoaHostObject* gCurrentHostObject = nullptr;
bool gHostInformationRead = false;
TVQAppInfo gAppInfo;
MoaMmSymbol gWidthSymbol = 0;
MoaMmSymbol gHeightSymbol = 0;
MoaMmSymbol gFrameSymbol = 0;

// The registry enumeration callback gets no context word of ours, so the
// search it serves is kept here.
struct DictionarySearch {
  const MoaID* classID = nullptr;
  VQPtr<IVQDictionary> found;
} gSearch;

// An entry counts only when its class is the one searched for and its interface is IMoaRegister; 1
// reports the match, 0 anything else.
MoaLong MOA_CALL MatchXtraEntry(IMoaDict* dict, const MoaID* classID, const MoaID* iid, MoaWord) {
  if (dict == nullptr || classID == nullptr || iid == nullptr) return 0;
  if (!(*classID == *gSearch.classID) || !(*iid == IMoaRegister::kIID)) return 0;
  gSearch.found = MakeVQ<TVQDictionary>(dict);
  return 1;
}

MoaMmSymbol SymbolOf(IMoaMmValue* services, const char* name) {
  MoaMmSymbol s = 0;
  if (services) services->StringToSymbol(name, &s);
  return s;
}

} // namespace

bool TVQAppInfo::IsAuthorware() const { return AnsiSameText(ProductName(), "authorware"); }

int32_t LiveObjects() noexcept { return gLiveObjects; }
const TVQAppInfo& AppInfo() noexcept { return gAppInfo; }
MoaMmSymbol WidthSymbol() noexcept { return gWidthSymbol; }
MoaMmSymbol HeightSymbol() noexcept { return gHeightSymbol; }
MoaMmSymbol FrameSymbol() noexcept { return gFrameSymbol; }

namespace xtra_class_detail {

void SetCurrentHostObject(MoaHostObject* object) noexcept { gCurrentHostObject = object; }

void ReadHostInformationOnce(IMoaHostCallback* callback) {
  if (gHostInformationRead || callback == nullptr) return;
  // Set before the queries, so a host that lacks an interface is not asked again; a null callback
  // returns earlier and leaves the one attempt unused.
  gHostInformationRead = true;
  if (MoaPtr<IMoaAppInfo> info = QueryHost<IMoaAppInfo>(callback)) {
    for (MoaLong item = 0; item < IMoaAppInfo::kItemCount; ++item) {
      // Cleared for each item, so one that GetInfo leaves unwritten is stored as an empty string;
      // the forced last zero bounds text that fills all 256 bytes.
      char text[256] = {};
      info->GetInfo(item, text, sizeof text);
      text[255] = '\0';
      gAppInfo.Items[item] = text;
    }
  }
  MoaPtr<IMoaMmValue> services = QueryHost<IMoaMmValue>(callback);
  gWidthSymbol = SymbolOf(services.get(), "width");
  gHeightSymbol = SymbolOf(services.get(), "height");
  gFrameSymbol = SymbolOf(services.get(), "frame");
}

VQPtr<IVQDictionary> FindXtraDictionary(IMoaHostCallback* callback) {
  const MoaID* registerID = RegisterClassID();
  if (callback == nullptr || registerID == nullptr) return nullptr;
  MoaPtr<IMoaHostRegistry> registry = MoaPtr<IMoaHostRegistry>::Adopt(callback->GetRegistry());
  if (!registry) return nullptr;
  // Saved and restored so that a search started during another one's enumeration leaves the outer
  // search intact; the result is moved out before the restore overwrites it.
  DictionarySearch saved = gSearch;
  gSearch = {registerID, nullptr};
  registry->Enumerate(&MatchXtraEntry, 0);
  VQPtr<IVQDictionary> found = std::move(gSearch.found);
  gSearch = std::move(saved);
  return found;
}

void* AllocateInstance(size_t size) {
  MoaHostObject* object = gCurrentHostObject;
  void* block = object && object->allocator ? object->allocator->Alloc(static_cast<MoaUlong>(size)) : nullptr;
  if (block == nullptr) throw EOutOfMemory("Out of memory");
  return block;
}

// Called when a constructor throws; the current host object must still be the one AllocateInstance
// used, or the block would go to another allocator.
void FreeUnconstructed(void* block) noexcept {
  if (gCurrentHostObject && gCurrentHostObject->allocator) gCurrentHostObject->allocator->Free(block);
}

} // namespace xtra_class_detail

// ---- TVQClass ------------------------------------------------------------------

TVQClass::TVQClass()
    : hostObject_(gCurrentHostObject),
      callback_(hostObject_ ? hostObject_->callback : nullptr),
      allocator_(hostObject_ ? hostObject_->allocator : nullptr),
      resultValue_(MakeVQ<TVQValue>()) {
  // Counted last: if creating the result value throws, the destructor does not run and the count
  // stays balanced.
  ++gLiveObjects;
}

TVQClass::~TVQClass() { --gLiveObjects; }

MoaPtr<IMoaMmValue> TVQClass::GetValueServices() const { return QueryHost<IMoaMmValue>(callback_); }

VQPtr<IVQSymbolManager> TVQClass::GetSymbols() const {
  MoaPtr<IMoaMmValue> services = GetValueServices();
  if (!services) return nullptr;
  return MakeVQ<TVQSymbolManager>(services.get());
}

VQPtr<IVQArgList> TVQClass::NewArgList() const { return MakeVQ<TVQArgList>(); }
VQPtr<IVQValue> TVQClass::NewValue() const { return MakeVQ<TVQValue>(); }

void* TVQClass::AllocHostMemory(MoaUlong size) const { return allocator_ ? allocator_->Alloc(size) : nullptr; }

void TVQClass::FreeHostMemory(void* block) const {
  if (allocator_ && block) allocator_->Free(block);
}

TVQPlayer* TVQClass::Player() {
  if (!player_) {
    if (MoaPtr<IMoaDrPlayer> player = QueryHost<IMoaDrPlayer>(callback_))
      player_ = MakeVQ<TVQPlayer>(this, player.get());
  }
  return player_.get();
}

IVQPlayer* TVQClass::GetPlayer() { return Player(); }

IVQMovie* TVQClass::GetMovie() {
  if (!movie_) {
    TVQPlayer* player = Player();
    if (player == nullptr) return nullptr;
    MoaPtr<IMoaDrMovie> movie;
    if (player->Host()->GetActiveMovie(movie.put()) == kMoaErrNone && movie)
      movie_ = MakeVQ<TVQMovie>(this, movie.get());
  }
  return movie_.get();
}

IVQDictionary* TVQClass::GetRegistryDictionary() {
  if (!registryDictionary_) registryDictionary_ = xtra_class_detail::FindXtraDictionary(callback_);
  return registryDictionary_.get();
}

void* TVQClass::FindInterface(const MoaID& iid) {
  // The cast matters because the result travels as void*: the IMoaXtraObject part need not start
  // at the object's own address.
  if (iid == IMoaUnknown::kIID || iid == IMoaXtraObject::kIID) return static_cast<IMoaXtraObject*>(this);
  return nullptr;
}

MoaError MOA_CALL TVQClass::QueryInterface(const MoaID* iid, void** out) {
  if (out == nullptr) return kMoaErrNoInterface;
  *out = iid ? FindInterface(*iid) : nullptr;
  if (*out == nullptr) return kMoaErrNoInterface;
  AddRef();
  return kMoaErrNone;
}

MoaUlong MOA_CALL TVQClass::AddRef() {
  ++refCount_;
  if (hostObject_) hostObject_->refCount = refCount_;
  return static_cast<MoaUlong>(refCount_);
}

// There are two ways to the end. When the record's slot holds this object, a drop from 2 to 1
// leaves just the slot's own reference, so object and record are freed and 0 is returned.
// Otherwise the object goes when the count reaches 0.
MoaUlong MOA_CALL TVQClass::Release() {
  MoaLong remaining = refCount_ - 1;
  if (hostObject_) hostObject_->refCount = remaining;
  if (remaining == 1 && hostObject_ && hostObject_->framework == HostInterface()) {
    // Only the record's own slot holds the object: the object and the
    // record both go.
    MoaHostObject* record = hostObject_;
    // Read before the record is freed; the record goes last, since destructors run by FreeInstance
    // can still reach it through HostObject.
    IMoaHostAllocator* recordAllocator = record->allocator;
    record->framework = nullptr;
    record->refCount = 0;
    refCount_ = 0;
    FreeInstance();
    if (recordAllocator) recordAllocator->Free(record);
    return 0;
  }
  refCount_ = remaining;
  if (remaining == 0) FreeInstance();
  return static_cast<MoaUlong>(remaining > 0 ? remaining : 0);
}

void TVQClass::FreeInstance() noexcept {
  // Both values are taken before the destructor ends the members and the dynamic type;
  // dynamic_cast to void* yields the start of the whole object, the address the allocator handed
  // out.
  IMoaHostAllocator* allocator = allocator_;
  void* block = dynamic_cast<void*>(this);
  this->~TVQClass();
  if (allocator) allocator->Free(block);
}

} // namespace qor
