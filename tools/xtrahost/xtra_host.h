// The simulated host: loads an Xtra library through its entry points and
// offers it the host's services, as Director or Authorware would, keeping
// account of every host value, block of host memory and interface reference
// the Xtra holds.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/xtrahost/host_memory.h"
#include "tools/xtrahost/host_player.h"
#include "tools/xtrahost/host_registry.h"
#include "tools/xtrahost/host_services.h"
#include "tools/xtrahost/host_values.h"
#include "tools/xtrahost/xtra_module.h"

namespace qor {

class XtraHost final : public HostServiceRouter {
public:
  // product: the application's product name (information item 5).
  explicit XtraHost(const std::string& product = "Director");
  XtraHost(const XtraHost&) = delete;
  XtraHost& operator=(const XtraHost&) = delete;
  ~XtraHost();

  // Loads a library file; false with a message when it does not load.
  bool Load(const std::string& path, std::string& error);
  // Uses entry points already in this program.
  void Attach(const XtraEntryPoints& entryPoints);
  const XtraEntryPoints& Xtra() const noexcept { return xtra_; }
  // Unloads the library when it answers that it can be unloaded; false
  // (and the library kept) otherwise.
  bool Unload();

  // ---- the host's protocol ----
  // The class-info table, without its terminating record.
  MoaError ClassInfo(std::vector<MoaClassInfoRecord>& out);
  // The classes that list an interface in the class-info table.
  std::vector<MoaID> ClassesWith(const MoaID& iid);
  // Creates an instance: its record in host memory, the create procedure,
  // then the interface through DllGetInterface (one reference).
  MoaError NewInstance(const MoaID& classID, const MoaID& iid, void** out);
  // Releases an interface NewInstance gave; when it was the instance's last,
  // the record is destroyed and freed unless the Xtra already freed it.
  void ReleaseInstance(void* iface);
  // The record behind an interface NewInstance gave; nil when unknown.
  MoaHostObject* RecordOf(void* iface) const;
  // Has the registration class register the Xtra; the entries written are
  // Cache().Added().
  MoaError Register();
  // The msgTable text registered for a class; empty when none.
  std::string MsgTable(const MoaID& classID) const;
  // Calls a method by index; result holds what the host preset and receives
  // what the Xtra writes.
  MoaError CallMethod(IMoaMmXScript* script, MoaLong methodIndex, const std::vector<MoaMmValue>& args,
                      MoaMmValue& result);

  // ---- services ----
  HostValues& Values() noexcept { return values_; }
  HostAllocator& Memory() noexcept { return allocator_; }
  HostHandles& Handles() noexcept { return handles_; }
  HostRegistry& Registry() noexcept { return registry_; }
  HostRegistrationCache& Cache() noexcept { return cache_; }
  HostPlayer& Player() noexcept { return player_; }
  HostAppInfo& AppInfo() noexcept { return appInfo_; }
  HostResourceContext& Resources() noexcept { return resources_; }
  HostCallback& Callback() noexcept { return callback_; }
  // The service is answered no more (QueryInterface fails).
  void DisableService(const MoaID& iid) { disabled_.push_back(iid); }

  MoaError QueryService(const MoaID& iid, void** out) override;
  void Problem(const std::string& text) override { problems_.push_back(text); }
  const std::vector<std::string>& Problems() const noexcept { return problems_; }

  // Releases the values the host itself holds (player, movie, casts).
  void ReleaseHostValues();
  // Everything still held: live values, memory blocks, handles, interface
  // references, unrestored resource contexts, and the problems seen.
  std::vector<std::string> Report() const;

private:
  struct Instance {
    MoaHostObject* record = nullptr;
    MoaDestroyProc destroy = nullptr;
    int interfaces = 0;
  };

  HostValues values_;
  HostAllocator allocator_;
  HostHandles handles_;
  HostRegistry registry_;
  HostRegistrationCache cache_;
  HostPlayer player_;
  HostAppInfo appInfo_;
  HostResourceContext resources_;
  HostUtilities utilities_;
  HostCallback callback_;

  std::unique_ptr<XtraModule> module_;
  XtraEntryPoints xtra_;
  std::deque<MoaID> classIDs_;                 // the IDs records point to
  std::map<void*, MoaHostObject*> interfaces_;  // interface given -> its record
  std::map<MoaHostObject*, Instance> instances_;
  std::vector<MoaID> disabled_;
  std::vector<std::string> problems_;
};

} // namespace qor
