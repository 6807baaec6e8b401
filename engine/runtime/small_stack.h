#pragma once
// A stack whose first entries stay in place: walking a small tree allocates nothing.

#include <array>
#include <cstddef>
#include <vector>

namespace qor {

template <class T, size_t N = 32>
class TfsSmallStack {
 public:
  bool empty() const noexcept { return size_ == 0; }
  size_t size() const noexcept { return size_; }
  // The entry at a position counted from the bottom.
  T& operator[](size_t index) noexcept { return index < N ? inline_[index] : spill_[index - N]; }
  T& top() noexcept { return (*this)[size_ - 1]; }
  void push(const T& value) {
    if (size_ < N)
      inline_[size_] = value;
    else
      spill_.push_back(value);
    ++size_;
  }
  T pop() {
    --size_;
    if (size_ < N) return inline_[size_];
    T value = spill_.back();
    spill_.pop_back();
    return value;
  }

 private:
  std::array<T, N> inline_{};
  std::vector<T> spill_;  // the entries beyond the first N
  size_t size_ = 0;
};

}  // namespace qor
