// The simulated host's general services: application information, the
// resource context, utilities, and the host callback every host object
// record carries.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/xtrahost/host_com.h"

namespace qor {

class HostRegistry;

class HostAppInfo final : public HostCom<IMoaAppInfo> {
public:
  explicit HostAppInfo(HostServiceRouter& router) : HostCom(router, "IMoaAppInfo") {}
  MoaError MOA_CALL GetInfo(MoaLong item, char* buf, MoaLong size) override;

  // Item 5: "Director" or "Authorware".
  std::string Items[IMoaAppInfo::kItemCount] = {"Macromedia",   "Director 8.5", "8.5.1", "Windows", "Simulated host",
                                                "Director",     "English",      "xtrahost", "1"};
  int Reads() const noexcept { return reads_; }

private:
  int reads_ = 0;
};

class HostResourceContext final : public HostCom<IMoaResourceContext> {
public:
  explicit HostResourceContext(HostServiceRouter& router) : HostCom(router, "IMoaResourceContext") {}
  MoaError MOA_CALL GetWindow(MoaLong* word, MoaWord* window) override;
  MoaError MOA_CALL Begin(MoaResourceContext* saved) override;
  MoaError MOA_CALL End(const MoaResourceContext* saved) override;

  // Begin without its End.
  int Depth() const noexcept { return depth_; }
  int Begins() const noexcept { return begins_; }
  static constexpr MoaWord kWindow = 0x5A5A;

private:
  int depth_ = 0;
  int begins_ = 0;
};

class HostUtilities final : public HostCom<IMoaUtilities> {
public:
  explicit HostUtilities(HostServiceRouter& router) : HostCom(router, "IMoaUtilities") {}
  MoaError MOA_CALL PaletteIndexToRGB(MoaLong index, MoaLong* rgb) override;
};

// A stream over bytes in memory, as the host hands one to an Xtra that saves
// or loads its data.
class HostStream final : public HostCom<IMoaStream> {
public:
  explicit HostStream(HostServiceRouter& router) : HostCom(router, "IMoaStream") {}
  MoaError MOA_CALL Read(void* buf, MoaLong count, MoaLong* actual) override;
  MoaError MOA_CALL Write(const void* buf, MoaLong count, MoaLong* actual) override;

  std::vector<uint8_t> Bytes;
  size_t Position = 0;      // of the next read
  int WritesAllowed = -1;   // writes that succeed before they fail; -1 for all
  int Calls = 0;            // reads and writes asked for
};

class HostCallback final : public HostCom<IMoaHostCallback> {
public:
  using NewInstanceFn = std::function<MoaError(const MoaID& classID, const MoaID& iid, void** out)>;

  HostCallback(HostServiceRouter& router, HostRegistry& registry, NewInstanceFn newInstance)
      : HostCom(router, "host callback"), registry_(registry), newInstance_(std::move(newInstance)) {}

  MoaError MOA_CALL NewInstance(const MoaID* classID, const MoaID* iid, void** out) override;
  IMoaHostRegistry* MOA_CALL GetRegistry() override;

private:
  HostRegistry& registry_;
  NewInstanceFn newInstance_;
};

} // namespace qor
