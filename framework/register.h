// TVQRegister: writes the Xtra's registry entries when the host scans its
// Xtras.
#pragma once

#include "framework/xtra_class.h"

namespace qor {

class TVQRegister : public TVQClass, public IMoaRegister {
  QOR_CLASS(TVQRegister, TVQClass)
public:
  TVQRegister() = default;
  ~TVQRegister() override = default;

  // Runs after every entry was written; false makes registration fail with
  // kMoaErrOutOfMemory.
  virtual bool CustomRegister() { return true; }

  QOR_VQ_FORWARD_UNKNOWN(TVQClass)
  MoaError MOA_CALL Register(IMoaRegistrationCache* cache, MoaDictHandle xtraDict) override;

protected:
  void* FindInterface(const MoaID& iid) override;

private:
  MoaError RegisterAll(IMoaRegistrationCache* cache, MoaDictHandle xtraDict);
};

} // namespace qor
