/*
 * Maps a slot to one pthread key, stored as unsigned long so that the header needs no pthread.h.
 */
#include <pthread.h>

#include <new>

#include "platform/thread_slot.h"

namespace qor {

static_assert(sizeof(pthread_key_t) <= sizeof(unsigned long));

ThreadSlot::ThreadSlot() {
  pthread_key_t key;
  // Each failure, such as running out of keys, is reported as bad_alloc.
  if (pthread_key_create(&key, nullptr) != 0) throw std::bad_alloc();
  key_ = static_cast<unsigned long>(key);
}

ThreadSlot::~ThreadSlot() {
  pthread_key_delete(static_cast<pthread_key_t>(key_));
}

void* ThreadSlot::Get() const noexcept {
  return pthread_getspecific(static_cast<pthread_key_t>(key_));
}

void ThreadSlot::Set(void* value) noexcept {
  pthread_setspecific(static_cast<pthread_key_t>(key_), value);
}

}  // namespace qor
