// Reference counting of the framework's own interfaces, and smart pointers
// for them and for host interfaces.
#pragma once

#include <cstdint>
#include <utility>

#include "framework/moa/moa_host.h"

namespace qor {

// Base of every framework interface. Interfaces derive from it virtually so
// that one object implementing several of them has one reference count.
class IVQUnknown {
public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;

protected:
  ~IVQUnknown() = default;
};

// A reference-counted object on the process heap; freed when its count drops
// to zero. Objects start without references.
class TVQInterfacedObject : public virtual IVQUnknown {
public:
  TVQInterfacedObject() = default;
  TVQInterfacedObject(const TVQInterfacedObject&) = delete;
  TVQInterfacedObject& operator=(const TVQInterfacedObject&) = delete;

  void AddRef() noexcept override { ++refCount_; }
  void Release() noexcept override {
    if (--refCount_ == 0) delete this;
  }
  int32_t RefCount() const noexcept { return refCount_; }

protected:
  virtual ~TVQInterfacedObject() = default;

private:
  int32_t refCount_ = 0;
};

// Holds one reference to a framework interface (or object).
template <class T>
class VQPtr {
public:
  VQPtr() noexcept = default;
  VQPtr(std::nullptr_t) noexcept {}
  VQPtr(T* p) noexcept : p_(p) {
    if (p_) p_->AddRef();
  }
  VQPtr(const VQPtr& o) noexcept : VQPtr(o.p_) {}
  VQPtr(VQPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  VQPtr(const VQPtr<U>& o) noexcept : VQPtr(o.get()) {}
  ~VQPtr() { reset(); }

  VQPtr& operator=(VQPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  void reset() noexcept {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  friend bool operator==(const VQPtr& p, std::nullptr_t) noexcept { return p.p_ == nullptr; }

private:
  T* p_ = nullptr;
};

template <class T, class... Args>
VQPtr<T> MakeVQ(Args&&... args) {
  return VQPtr<T>(new T(std::forward<Args>(args)...));
}

// Holds one reference to a host interface.
template <class T>
class MoaPtr {
public:
  MoaPtr() noexcept = default;
  MoaPtr(std::nullptr_t) noexcept {}
  // Takes over a reference the caller already holds.
  static MoaPtr Adopt(T* p) noexcept {
    MoaPtr r;
    r.p_ = p;
    return r;
  }
  // Adds a reference of its own.
  static MoaPtr Share(T* p) noexcept {
    if (p) p->AddRef();
    return Adopt(p);
  }
  MoaPtr(const MoaPtr& o) noexcept : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  MoaPtr(MoaPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~MoaPtr() { reset(); }
  MoaPtr& operator=(MoaPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  void reset() noexcept {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  // Out argument for a slot that hands out an interface with a reference.
  T** put() noexcept {
    reset();
    return &p_;
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  friend bool operator==(const MoaPtr& p, std::nullptr_t) noexcept { return p.p_ == nullptr; }

private:
  T* p_ = nullptr;
};

// QueryInterface for T::kIID; nil when the host has none.
template <class T>
MoaPtr<T> QueryHost(IMoaUnknown* from) {
  if (from == nullptr) return nullptr;
  void* out = nullptr;
  if (from->QueryInterface(&T::kIID, &out) != kMoaErrNone || out == nullptr) return nullptr;
  return MoaPtr<T>::Adopt(static_cast<T*>(out));
}

} // namespace qor
