// GoogleTest on Windows watches every thread that uses its per-thread state (a SCOPED_TRACE,
// a failure) from a thread of its own, started at that first use. A program that ends while
// that thread is still starting makes Wine fault after the program's last line (about one
// run in 1,000 of a short suite). So the main thread's watcher starts before the first test,
// and the program does not end before the watcher has had ample time to start.

#include <gtest/gtest.h>
#include <windows.h>

namespace {

class WatcherStart : public ::testing::Environment {
public:
    void SetUp() override {
        { SCOPED_TRACE("watcher start"); }
        started_ = GetTickCount();
    }

    void TearDown() override {
        const DWORD elapsed = GetTickCount() - started_;
        if (elapsed < kStartMillis) Sleep(kStartMillis - elapsed);
    }

private:
    static constexpr DWORD kStartMillis = 200;
    DWORD started_ = 0;
};

[[maybe_unused]] ::testing::Environment* const watcherStart =
    ::testing::AddGlobalTestEnvironment(new WatcherStart);

}  // namespace
