#include "framework/player.h"

#include "framework/xtra_class.h"

namespace qor {

TVQPlayer::TVQPlayer(TVQClass* owner, IMoaDrPlayer* player)
    : owner_(owner), player_(MoaPtr<IMoaDrPlayer>::Share(player)) {}

VQPtr<IVQValue> TVQPlayer::GetProperty(MoaMmSymbol symbol) const {
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  if (!services) return nullptr;
  THostValue value(services.get());
  if (player_->GetProp(symbol, value.out()) != kMoaErrNone) return nullptr;
  auto result = MakeVQ<TVQValue>();
  result->ReadHostValue(services.get(), value.value());
  return result;
}

MoaError TVQPlayer::SetProperty(MoaMmSymbol symbol, const IVQValue* value) {
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  if (!services) return kMoaErrNoInterface;
  THostValue temp(services.get());
  if (value) WriteHostValue(services.get(), *value, *temp.out());
  return player_->SetProp(symbol, &temp.value());
}

} // namespace qor
