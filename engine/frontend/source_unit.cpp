/*
 * Creates, names and frees the counted block that handles to one unit share.
 */
#include "engine/frontend/source_unit.h"

namespace qor {

TfsUnitRef::TfsUnitRef(std::string_view name) {
  if (!name.empty()) shared_ = new Shared{{1}, std::string(name)};
}

const std::string& TfsUnitRef::Name() const noexcept {
  static const std::string mainText;
  return shared_ ? shared_->name : mainText;
}

void TfsUnitRef::Release() noexcept {
  // Only the handle that takes the count from 1 to 0 deletes.
  if (shared_ && shared_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete shared_;
  shared_ = nullptr;
}

}  // namespace qor
