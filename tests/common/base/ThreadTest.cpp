// Thread launcher: the function runs, and a refused real-time policy falls back to the default.
#include "base/Thread.h"

#include "support/DebugCaptureGuard.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace {

struct Signal {
    std::mutex mutex;
    std::condition_variable changed;
    int value = 0;
    bool done = false;
};

void SetSignal(void* argument) {
    Signal* const signal = static_cast<Signal*>(argument);
    std::lock_guard<std::mutex> const lock(signal->mutex);
    signal->value += 42;
    signal->done = true;
    signal->changed.notify_all();
}

bool WaitFor(Signal& signal) {
    std::unique_lock<std::mutex> lock(signal.mutex);
    return signal.changed.wait_for(lock, std::chrono::seconds(10), [&] { return signal.done; });
}

TEST(ThreadTest, LaunchRunsTheFunctionWithItsArgument) {
    Signal signal;
    ASSERT_EQ(Wug::Thread::Launch(SetSignal, &signal), 0);
    ASSERT_TRUE(WaitFor(signal));
    EXPECT_EQ(signal.value, 42);
}

// Runs in the death-test child: drops the real-time allowance and privileges, launches, and
// exits 0 when the function ran and the fallback was reported.
[[noreturn]] void LaunchWithoutRealTimePrivileges() {
    rlimit const noRealTime = {0, 0};
    setrlimit(RLIMIT_RTPRIO, &noRealTime);
    if (geteuid() == 0 && setuid(65534) != 0) {
        _exit(3);
    }
    support::DebugCaptureGuard const quiet;
    Signal signal;
    if (Wug::Thread::Launch(SetSignal, &signal) != 0 || !WaitFor(signal)) {
        _exit(4);
    }
    bool const reported = support::Captured().find("FIFO scheduling refused") != std::string::npos;
    _exit(reported && signal.value == 42 ? 0 : 5);
}

TEST(ThreadDeathTest, RefusedFifoFallsBackToTheDefaultPolicy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LaunchWithoutRealTimePrivileges(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
