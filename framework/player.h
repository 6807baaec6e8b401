// Access to the host's player.
#pragma once

#include "framework/moa/moa_director.h"
#include "framework/values.h"

namespace qor {

class TVQClass;

class IVQPlayer : public virtual IVQUnknown {
public:
  static constexpr MoaID kIID = MoaIDFromText("33F4BA2E-A6CB-4AE4-9424-D0331CCC4FCA");
  // A player property; nil when the host refuses.
  virtual VQPtr<IVQValue> GetProperty(MoaMmSymbol symbol) const = 0;
  virtual MoaError SetProperty(MoaMmSymbol symbol, const IVQValue* value) = 0;
};

class TVQPlayer final : public TVQInterfacedObject, public IVQPlayer {
public:
  TVQPlayer(TVQClass* owner, IMoaDrPlayer* player);

  VQPtr<IVQValue> GetProperty(MoaMmSymbol symbol) const override;
  MoaError SetProperty(MoaMmSymbol symbol, const IVQValue* value) override;
  IMoaDrPlayer* Host() const noexcept { return player_.get(); }

private:
  ~TVQPlayer() override = default;
  TVQClass* owner_;  // not owned: the object that created the wrapper
  MoaPtr<IMoaDrPlayer> player_;
};

} // namespace qor
