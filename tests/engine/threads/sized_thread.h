#pragma once
// Runs a function on a new thread with a stack of a given size and waits for it.

#include <cstddef>
#include <functional>

namespace qor::testing {

// False when the system would not start such a thread.
bool RunOnThread(size_t stackSize, const std::function<void()>& work);

}  // namespace qor::testing
