#pragma once
// The unit a source position lies in, as a shared handle on its name: the items, statements
// and errors of one unit share a single copy of the name. The main text is the empty handle.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace qor {

class TfsUnitRef {
 public:
  TfsUnitRef() noexcept = default;
  // The unit of that name; the main text for an empty name.
  explicit TfsUnitRef(std::string_view name);
  TfsUnitRef(const TfsUnitRef& other) noexcept : shared_(other.shared_) { Acquire(); }
  TfsUnitRef(TfsUnitRef&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
  TfsUnitRef& operator=(const TfsUnitRef& other) noexcept {
    TfsUnitRef copy(other);
    std::swap(shared_, copy.shared_);
    return *this;
  }
  TfsUnitRef& operator=(TfsUnitRef&& other) noexcept {
    std::swap(shared_, other.shared_);
    return *this;
  }
  ~TfsUnitRef() { Release(); }

  // The unit's name; empty for the main text.
  const std::string& Name() const noexcept;
  bool IsMainText() const noexcept { return shared_ == nullptr; }

 private:
  struct Shared {
    std::atomic<uint32_t> refs;
    std::string name;
  };

  void Acquire() const noexcept {
    if (shared_) shared_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void Release() noexcept;

  Shared* shared_ = nullptr;
};

}  // namespace qor
