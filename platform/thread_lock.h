#pragma once
// A recursive lock for the engine's process-wide tables (the language registry, the module
// list, the prepared grammars): the thread that holds it may take it again.

namespace qor {

class RecursiveLock {
 public:
  RecursiveLock();
  ~RecursiveLock();
  RecursiveLock(const RecursiveLock&) = delete;
  RecursiveLock& operator=(const RecursiveLock&) = delete;

  void Acquire() noexcept;
  void Release() noexcept;

 private:
  alignas(8) unsigned char storage_[64];  // the system's lock object
};

// Holds a lock for its lifetime.
class LockHolder {
 public:
  explicit LockHolder(RecursiveLock& lock) noexcept : lock_(lock) { lock_.Acquire(); }
  ~LockHolder() { lock_.Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  RecursiveLock& lock_;
};

}  // namespace qor
