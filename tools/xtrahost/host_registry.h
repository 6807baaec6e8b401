// The simulated host's registry: dictionaries of typed entries, the
// registry of (class ID, interface ID, dictionary) entries that the Xtra can
// enumerate, and the registration cache through which it adds entries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/xtrahost/host_com.h"

namespace qor {

class HostDict final : public HostCom<IMoaDict> {
public:
  struct Entry {
    std::string key;
    MoaLong type = 0;
    std::vector<uint8_t> data;  // a string's stored bytes include the terminator
  };

  explicit HostDict(HostServiceRouter& router) : HostCom(router, "IMoaDict") {}

  MoaError MOA_CALL Get(MoaLong type, void* buf, MoaLong size, const char* key) override;
  MoaError MOA_CALL Put(MoaLong type, const void* data, MoaLong size, const char* key) override;
  MoaError MOA_CALL GetInfo(MoaLong* type, MoaLong* size, const char* key) override;

  // Every write in order (a key written twice appears twice).
  const std::vector<Entry>& Writes() const noexcept { return writes_; }
  const Entry* Find(const std::string& key) const;
  // Writes of this key fail from now on.
  void FailPutOf(const std::string& key) { failingKey_ = key; }

  // The entry as text: "msgTable (string): ...".
  static std::string Describe(const Entry& entry);

private:
  std::vector<Entry> entries_;
  std::vector<Entry> writes_;
  std::string failingKey_;
};

class HostRegistry final : public HostCom<IMoaHostRegistry> {
public:
  struct Entry {
    MoaID classID{};
    MoaID iid{};
    std::unique_ptr<HostDict> dict;
  };

  explicit HostRegistry(HostServiceRouter& router) : HostCom(router, "registry") {}

  MoaError MOA_CALL Enumerate(MoaRegistryEnumProc proc, MoaWord refCon) override;

  HostDict& Add(const MoaID& classID, const MoaID& iid);
  // The entry's dictionary; nil when none.
  HostDict* Find(const MoaID& classID, const MoaID& iid) const;
  const std::vector<std::unique_ptr<Entry>>& Entries() const noexcept { return entries_; }
  std::vector<std::pair<std::string, long>> DictRefs() const;

private:
  std::vector<std::unique_ptr<Entry>> entries_;
};

class HostRegistrationCache final : public HostCom<IMoaRegistrationCache> {
public:
  HostRegistrationCache(HostServiceRouter& router, HostRegistry& registry)
      : HostCom(router, "registration cache"), registry_(registry) {}

  MoaError MOA_CALL AddRegistryEntry(MoaDictHandle xtraDict, const MoaID* classID, const MoaID* iid,
                                     IMoaDict** out) override;

  // The handle the host passes to the registration operation.
  MoaDictHandle XtraDictHandle() { return &handleMarker_; }
  // The entries added, in order.
  const std::vector<const HostRegistry::Entry*>& Added() const noexcept { return added_; }
  void ClearAdded() { added_.clear(); }
  // The nth addition from now (1-based) fails; 0 for none.
  void FailAddition(int n) noexcept { failAt_ = n; }
  // Writes of this key fail in the dictionaries added from now on.
  void FailPutOf(const std::string& key) { failingKey_ = key; }

private:
  HostRegistry& registry_;
  std::vector<const HostRegistry::Entry*> added_;
  int handleMarker_ = 0;
  int failAt_ = 0;
  std::string failingKey_;
};

} // namespace qor
