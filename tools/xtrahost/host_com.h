// Building blocks of the simulated host: interface objects that count the
// references the Xtra holds on them, and the router that answers
// QueryInterface for every service.
#pragma once

#include <string>

#include "framework/moa/moa.h"

namespace qor {

// Answers QueryInterface for the host's services and collects the faults the
// host sees in the Xtra's use of them.
class HostServiceRouter {
public:
  // The service for an interface ID, with one reference; kMoaErrNoInterface
  // when the host has none.
  virtual MoaError QueryService(const MoaID& iid, void** out) = 0;
  // Records a misuse (double release, unknown value, ...).
  virtual void Problem(const std::string& text) = 0;

protected:
  ~HostServiceRouter() = default;
};

// A host interface object that lives as long as the host; its count holds
// only the references handed to the Xtra.
template <class I>
class HostCom : public I {
public:
  HostCom(HostServiceRouter& router, std::string name) : router_(router), name_(std::move(name)) {}
  HostCom(const HostCom&) = delete;
  HostCom& operator=(const HostCom&) = delete;
  virtual ~HostCom() = default;

  MoaError MOA_CALL QueryInterface(const MoaID* iid, void** out) override {
    if (out == nullptr) return kMoaErrNoInterface;
    *out = nullptr;
    if (iid == nullptr) return kMoaErrNoInterface;
    if (*iid == IMoaUnknown::kIID) {
      AddRef();
      *out = static_cast<I*>(this);
      return kMoaErrNone;
    }
    return router_.QueryService(*iid, out);
  }
  MoaUlong MOA_CALL AddRef() override { return static_cast<MoaUlong>(++refs_); }
  MoaUlong MOA_CALL Release() override {
    if (refs_ <= 0) {
      router_.Problem(name_ + " released more often than referenced");
      return 0;
    }
    return static_cast<MoaUlong>(--refs_);
  }

  // References handed out and not yet released.
  long Refs() const noexcept { return refs_; }
  const std::string& Name() const noexcept { return name_; }
  // This object as its interface, with one reference.
  I* Share() {
    AddRef();
    return this;
  }

protected:
  HostServiceRouter& router_;

private:
  std::string name_;
  long refs_ = 0;
};

// Result codes of the simulated host.
inline constexpr MoaError kHostErrBadValue = static_cast<MoaError>(0x80040101u);
inline constexpr MoaError kHostErrWrongType = static_cast<MoaError>(0x80040102u);
inline constexpr MoaError kHostErrBadIndex = static_cast<MoaError>(0x80040103u);
inline constexpr MoaError kHostErrNotFound = static_cast<MoaError>(0x80040104u);
inline constexpr MoaError kHostErrNoHandler = static_cast<MoaError>(0x80040105u);
inline constexpr MoaError kHostErrInjected = static_cast<MoaError>(0x80040106u);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string FormatMoaID(const MoaID& id);

} // namespace qor
