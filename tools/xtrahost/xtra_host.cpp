/*
 * Plays the host for one Xtra: it keeps the Xtra's entry points, answers its requests for services
 * through QueryService, and creates instances in memory taken from its own allocator. NewInstance
 * records each interface it gives out in interfaces_ and counts it in instances_; ReleaseInstance
 * reads both to find the record and to see when its last interface goes. Load or Attach has to
 * come before the protocol calls, which otherwise find no entry points. Faults noticed on the way
 * are collected by Problem, and Report lists them with whatever is still held.
 */
#include "tools/xtrahost/xtra_host.h"

#include <algorithm>
#include <cstring>

namespace qor {

namespace {
constexpr MoaWord kHostWord0 = 0x484F5354;  // the host's own words of a record
constexpr MoaWord kHostWord1 = 0x52454344;
} // namespace

// Members are built in the header's declaration order, so registry_ exists before cache_ and
// callback_ take it, and values_ and handles_ before player_. Reordering the declarations would
// hand out references to members not yet built.
XtraHost::XtraHost(const std::string& product)
    : values_(*this),
      allocator_(*this),
      handles_(*this),
      registry_(*this),
      cache_(*this, registry_),
      player_(*this, values_, handles_),
      appInfo_(*this),
      resources_(*this),
      utilities_(*this),
      callback_(*this, registry_, [this](const MoaID& classID, const MoaID& iid, void** out) {
        return NewInstance(classID, iid, out);
      }) {
  appInfo_.Items[IMoaAppInfo::kProductName] = product;
}

XtraHost::~XtraHost() {
  // The player's values go while the library is still loaded. Unlike Unload, the destructor does
  // not ask canUnloadNow.
  ReleaseHostValues();
  module_.reset();
}

bool XtraHost::Load(const std::string& path, std::string& error) {
  module_ = XtraModule::Load(path, error);
  if (!module_) return false;
  xtra_ = module_->EntryPoints();
  return true;
}

void XtraHost::Attach(const XtraEntryPoints& entryPoints) { xtra_ = entryPoints; }

bool XtraHost::Unload() {
  // With no entry point to ask, unloading goes ahead. After Attach module_ is empty, so only the
  // entry points are cleared.
  if (xtra_.canUnloadNow && xtra_.canUnloadNow() != kMoaErrNone) return false;
  module_.reset();
  xtra_ = {};
  return true;
}

MoaError XtraHost::QueryService(const MoaID& iid, void** out) {
  *out = nullptr;
  // Checked before the table of services, so a disabled service is refused although the host has
  // it.
  if (std::find(disabled_.begin(), disabled_.end(), iid) != disabled_.end()) return kMoaErrNoInterface;
  if (iid == IMoaMmValue::kIID) *out = static_cast<HostCom<IMoaMmValue>*>(values_.ValueServices())->Share();
  else if (iid == IMoaMmList::kIID) *out = static_cast<HostCom<IMoaMmList>*>(values_.ListServices())->Share();
  else if (iid == IMoaMmColor::kIID) *out = static_cast<HostCom<IMoaMmColor>*>(values_.ColorServices())->Share();
  else if (iid == IMoaMmOpaque::kIID) *out = static_cast<HostCom<IMoaMmOpaque>*>(values_.OpaqueServices())->Share();
  else if (iid == IMoaDrPlayer::kIID) *out = player_.Share();
  else if (iid == IMoaAppInfo::kIID) *out = appInfo_.Share();
  else if (iid == IMoaResourceContext::kIID) *out = resources_.Share();
  else if (iid == IMoaUtilities::kIID) *out = utilities_.Share();
  else if (iid == IMoaHandles::kIID) *out = handles_.Share();
  return *out ? kMoaErrNone : kMoaErrNoInterface;
}

// ---- the host's protocol ------------------------------------------------------------

MoaError XtraHost::ClassInfo(std::vector<MoaClassInfoRecord>& out) {
  out.clear();
  if (!xtra_.getClassInfo) return kMoaErrNoInterface;
  MoaClassInfoRecord* table = nullptr;
  MoaError rc = xtra_.getClassInfo(&allocator_, &table);
  // A null table with kMoaErrNone is an Xtra that lists nothing: success, with out empty.
  if (rc != kMoaErrNone || table == nullptr) return rc;
  const MoaID zero{};
  // The table carries no count. It ends at the record whose class and interface IDs are both zero;
  // one zero ID alone does not end it.
  for (MoaClassInfoRecord* r = table; !(r->classID == zero && r->interfaceID == zero); ++r) out.push_back(*r);
  // The Xtra was given allocator_ to make the table with, so the table goes back to the same
  // allocator once copied.
  allocator_.Free(table);
  return kMoaErrNone;
}

std::vector<MoaID> XtraHost::ClassesWith(const MoaID& iid) {
  std::vector<MoaClassInfoRecord> table;
  std::vector<MoaID> out;
  // The error code is dropped: ClassInfo clears the table first, so a failure gives an empty list,
  // which Register reports as kMoaErrClassNotFound.
  ClassInfo(table);
  for (const MoaClassInfoRecord& r : table)
    if (r.interfaceID == iid) out.push_back(r.classID);
  return out;
}

// Works in the order form, record, create, interface, and each failure undoes just the steps
// already done. The maps are filled last, so a failed call leaves no entry in them.
MoaError XtraHost::NewInstance(const MoaID& classID, const MoaID& iid, void** out) {
  if (out == nullptr) return kHostErrBadValue;
  *out = nullptr;
  if (!xtra_.getClassForm) return kMoaErrClassNotFound;
  MoaUlong size = 0;
  MoaCreateProc create = nullptr;
  MoaDestroyProc destroy = nullptr;
  MoaError rc = xtra_.getClassForm(&classID, &size, &create, &destroy);
  if (rc != kMoaErrNone) return rc;
  // The host writes the MoaHostObject fields itself, so a smaller block would be overrun.
  if (size < sizeof(MoaHostObject) || create == nullptr || destroy == nullptr) {
    Problem("DllGetClassForm: a size below the host object record, or no create or destroy procedure");
    return kMoaErrClassNotFound;
  }
  auto* record = static_cast<MoaHostObject*>(allocator_.Alloc(size));
  if (record == nullptr) return kMoaErrOutOfMemory;
  std::memset(record, 0, size);
  // The record keeps a pointer to its class ID. A deque leaves its elements in place when it grows
  // at the end, where a vector could move them and leave older records pointing at freed memory.
  classIDs_.push_back(classID);
  record->host0 = kHostWord0;
  record->host1 = kHostWord1;
  record->callback = &callback_;
  record->allocator = &allocator_;
  record->classID = &classIDs_.back();
  rc = create(record);
  // Creation failed, so destroy is not called; only the memory is given back.
  if (rc != kMoaErrNone) {
    allocator_.Free(record);
    return rc;
  }
  rc = xtra_.getInterface(record, 0, &iid, out);
  if (rc != kMoaErrNone || *out == nullptr) {
    // The destroy procedure may free the record itself, so ownership is asked again before
    // freeing, or the block would be freed twice.
    destroy(record);
    if (allocator_.Owns(record)) allocator_.Free(record);
    return rc != kMoaErrNone ? rc : kMoaErrNoInterface;
  }
  interfaces_[*out] = record;
  Instance& instance = instances_[record];
  instance.record = record;
  instance.destroy = destroy;
  ++instance.interfaces;
  return kMoaErrNone;
}

MoaHostObject* XtraHost::RecordOf(void* iface) const {
  auto it = interfaces_.find(iface);
  return it == interfaces_.end() ? nullptr : it->second;
}

void XtraHost::ReleaseInstance(void* iface) {
  auto it = interfaces_.find(iface);
  if (it == interfaces_.end()) {
    Problem("ReleaseInstance: not an interface the host created");
    return;
  }
  MoaHostObject* record = it->second;
  interfaces_.erase(it);
  // A copy, because the map entry is erased below before destroy is called.
  Instance instance = instances_[record];
  // This may run the Xtra's own clean-up and free the record. From here on the pointer serves only
  // as a key until Owns confirms the block is still there.
  static_cast<IMoaUnknown*>(iface)->Release();
  if (--instance.interfaces > 0) {
    instances_[record] = instance;
    return;
  }
  instances_.erase(record);
  if (allocator_.Owns(record)) {
    // The Xtra kept the record: the host destroys and frees it.
    instance.destroy(record);
    if (allocator_.Owns(record)) allocator_.Free(record);
  }
}

MoaError XtraHost::Register() {
  std::vector<MoaID> classes = ClassesWith(IMoaRegister::kIID);
  if (classes.empty()) return kMoaErrClassNotFound;
  void* iface = nullptr;
  MoaError rc = NewInstance(classes.front(), IMoaRegister::kIID, &iface);
  if (rc != kMoaErrNone) return rc;
  // Leaves in Added() only what this registration writes.
  cache_.ClearAdded();
  rc = static_cast<IMoaRegister*>(iface)->Register(&cache_, cache_.XtraDictHandle());
  // Runs whether or not the registration succeeded, so the instance does not outlive the call.
  ReleaseInstance(iface);
  return rc;
}

std::string XtraHost::MsgTable(const MoaID& classID) const {
  HostDict* dict = registry_.Find(classID, IMoaMmXScript::kIID);
  const HostDict::Entry* entry = dict ? dict->Find("msgTable") : nullptr;
  if (entry == nullptr || entry->type != kMoaDictType_CString) return {};
  std::string text(entry->data.begin(), entry->data.end());
  // Going through c_str() cuts the text at its first zero byte: stored data of 'a', 'b', 0 gives
  // "ab".
  return text.c_str();
}

MoaError XtraHost::CallMethod(IMoaMmXScript* script, MoaLong methodIndex, const std::vector<MoaMmValue>& args,
                              MoaMmValue& result) {
  // The Xtra gets a copy, so the caller's values stay as they were and serve afterwards to show
  // whether the array was written to.
  std::vector<MoaMmValue> argv = args;
  MoaCallRecord call{};
  call.host0 = kHostWord0;
  call.host1 = kHostWord1;
  call.methodIndex = methodIndex;
  call.result = result;
  call.argCount = static_cast<MoaLong>(argv.size());
  call.args = argv.empty() ? nullptr : argv.data();
  MoaError rc = script->Call(&call);
  if (std::memcmp(argv.data(), args.data(), args.size() * sizeof(MoaMmValue)) != 0)
    Problem("Call: the Xtra changed the host's argument array");
  // Different bytes mean the Xtra replaced the preset. The line below overwrites the last copy of
  // it, so it is released first; an unchanged preset is kept.
  if (std::memcmp(&call.result, &result, sizeof result) != 0) values_.Release(result);  // the host's preset
  result = call.result;
  return rc;
}

// ---- accounting ---------------------------------------------------------------------

void XtraHost::ReleaseHostValues() { player_.ClearValues(); }

// Only reads the accounts and releases nothing, so ReleaseHostValues is a separate step. An empty
// list means nothing is held and no fault was recorded.
std::vector<std::string> XtraHost::Report() const {
  std::vector<std::string> out;
  for (const std::string& v : values_.LiveValues()) out.push_back("host value still held: " + v);
  if (allocator_.LiveBlocks() > 0)
    out.push_back("host memory still held: " + std::to_string(allocator_.LiveBlocks()) + " blocks, " +
                  std::to_string(allocator_.LiveBytes()) + " bytes");
  if (handles_.LiveHandles() > 0) out.push_back("host handles still held: " + std::to_string(handles_.LiveHandles()));
  std::vector<std::pair<std::string, long>> refs = values_.ServiceRefs();
  refs.insert(refs.end(), {{allocator_.Name(), allocator_.Refs()}, {handles_.Name(), handles_.Refs()},
                           {registry_.Name(), registry_.Refs()},   {cache_.Name(), cache_.Refs()},
                           {player_.Name(), player_.Refs()},       {appInfo_.Name(), appInfo_.Refs()},
                           {resources_.Name(), resources_.Refs()}, {utilities_.Name(), utilities_.Refs()},
                           {callback_.Name(), callback_.Refs()}});
  for (const auto& r : registry_.DictRefs()) refs.push_back(r);
  for (const auto& r : player_.Movie().Refs()) refs.push_back(r);
  for (const auto& [name, count] : refs)
    if (count > 0) out.push_back("interface still referenced: " + name + " (" + std::to_string(count) + ")");
  if (resources_.Depth() > 0) out.push_back("resource context not restored: " + std::to_string(resources_.Depth()));
  for (const std::string& p : problems_) out.push_back("fault: " + p);
  return out;
}

} // namespace qor
