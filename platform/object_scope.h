#pragma once
// The objects one script may reach: those its host registered or handed to it (through a
// property, a component, a function result) and those it created. A script sees objects as
// numbers; with its scope current on the thread, a number outside the scope is refused like
// a stale one (platform/object_registry.h), so a script cannot reach other live objects by
// counting. A script may not free what its host registered, nor the session it runs in (or an
// owner of it).

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace qor {

class TObject;

class TObjectScope {
 public:
  // holder: the object that owns the scope (the session), which a script may never free.
  explicit TObjectScope(const TObject* holder = nullptr) noexcept : holder_(holder) {}
  TObjectScope(const TObjectScope&) = delete;
  TObjectScope& operator=(const TObjectScope&) = delete;

  // Makes a live object reachable; a registered one is also kept from being freed.
  void Admit(const TObject& object, bool registered = false);
  // True when the reference, whose live object has the serial, was admitted here or in a
  // parent scope.
  bool Reaches(int64_t ref, uint64_t serial) const noexcept;
  // False for registered objects, and for the holders of this scope and its parents with
  // their owners.
  bool MayFree(const TObject& object) const;

  // A scope whose objects this one reaches too (the parent session's); not owned.
  const TObjectScope* Parent = nullptr;

 private:
  struct Entry {
    uint64_t serial;
    bool registered;
  };
  const Entry* Find(int64_t ref, uint64_t serial) const noexcept;
  bool IsRegistered(const TObject& object) const noexcept;
  void DropDead();

  const TObject* holder_;
  std::unordered_map<int32_t, Entry> entries_;
  size_t dropAt_ = 64;
};

// The scope of the script compiling or running on this thread; null outside.
TObjectScope* CurrentObjectScope() noexcept;

// Makes a scope current for its lifetime (null: none, as for host code), then restores the
// previous one.
class TObjectScopeUse {
 public:
  explicit TObjectScopeUse(TObjectScope* scope) noexcept;
  ~TObjectScopeUse();
  TObjectScopeUse(const TObjectScopeUse&) = delete;
  TObjectScopeUse& operator=(const TObjectScopeUse&) = delete;

 private:
  TObjectScope* previous_;
};

}  // namespace qor
