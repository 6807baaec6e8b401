#pragma once
// One pointer per thread, null on every thread until that thread sets it. Made from the
// system's thread-local storage, so that it needs no thread-exit callbacks: what a slot
// points to is not freed when a thread ends.

namespace qor {

class ThreadSlot {
 public:
  ThreadSlot();
  ~ThreadSlot();
  ThreadSlot(const ThreadSlot&) = delete;
  ThreadSlot& operator=(const ThreadSlot&) = delete;

  void* Get() const noexcept;
  void Set(void* value) noexcept;

 private:
  unsigned long key_;
};

}  // namespace qor
