#include "platform/object_scope.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/object_registry.h"

namespace qor {

namespace {

// One pointer per thread, trivially destroyed: no clean-up at thread exit.
thread_local TObjectScope* currentScope = nullptr;

int32_t Key(int64_t ref) noexcept { return static_cast<int32_t>(ref); }

}  // namespace

void TObjectScope::Admit(const TObject& object, bool registered) {
  const uint64_t serial = object_registry_detail::SerialOf(object.Ref());
  if (serial == 0) return;
  auto [it, added] = entries_.try_emplace(Key(object.Ref()), Entry{serial, registered});
  if (!added) {
    if (it->second.serial != serial) it->second = Entry{serial, registered};
    it->second.registered = it->second.registered || registered;
    return;
  }
  if (entries_.size() >= dropAt_) DropDead();
}

const TObjectScope::Entry* TObjectScope::Find(int64_t ref, uint64_t serial) const noexcept {
  for (const TObjectScope* scope = this; scope != nullptr; scope = scope->Parent) {
    auto it = scope->entries_.find(Key(ref));
    if (it != scope->entries_.end() && it->second.serial == serial) return &it->second;
  }
  return nullptr;
}

bool TObjectScope::Reaches(int64_t ref, uint64_t serial) const noexcept {
  return Find(ref, serial) != nullptr;
}

bool TObjectScope::IsRegistered(const TObject& object) const noexcept {
  const Entry* entry = Find(object.Ref(), object_registry_detail::SerialOf(object.Ref()));
  return entry != nullptr && entry->registered;
}

bool TObjectScope::MayFree(const TObject& object) const {
  if (IsRegistered(object)) return false;
  // Freeing an owner frees what it owns: no session of the chain may go that way.
  for (const TObjectScope* scope = this; scope != nullptr; scope = scope->Parent) {
    const TObject* holder = scope->holder_;
    while (holder != nullptr) {
      if (holder == &object) return false;
      const auto* component = dynamic_cast<const TComponent*>(holder);
      holder = component != nullptr ? component->Owner() : nullptr;
    }
  }
  return true;
}

// Entries of objects freed meanwhile go once the scope has doubled, so it stays as large as
// the objects it reaches.
void TObjectScope::DropDead() {
  std::erase_if(entries_, [](const auto& entry) {
    return object_registry_detail::SerialOf(entry.first) != entry.second.serial;
  });
  dropAt_ = std::max<size_t>(64, 2 * entries_.size());
}

TObjectScope* CurrentObjectScope() noexcept { return currentScope; }

TObjectScopeUse::TObjectScopeUse(TObjectScope* scope) noexcept : previous_(currentScope) {
  currentScope = scope;
}

TObjectScopeUse::~TObjectScopeUse() { currentScope = previous_; }

}  // namespace qor
