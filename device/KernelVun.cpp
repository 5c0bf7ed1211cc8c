// Host stand-in for the kernel timer: a 64-bit microsecond count, from the monotonic clock or a
// virtual one, handed out cut to the device's 32 bits.
#include "vask/KernelHost.h"
#include "vask/KernelVun.h"

#include <pthread.h>
#include <time.h>

namespace Halvorin {
namespace Vask {

namespace {

// The frame loop reads the timer and the host moves it from the same thread, but tests may
// read from others.
pthread_mutex_t l_lock = PTHREAD_MUTEX_INITIALIZER;
tKernelClock l_eClock = kKernelClockVirtual;
// Virtual: the time itself. Real time: what is added to the monotonic clock, so that a switch
// continues from the time read so far.
std::uint64_t l_uiVirtual = 0;
std::int64_t l_iRealOffset = 0;

std::int64_t Monotonic() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Called with the lock held.
std::uint64_t Now() {
    if (l_eClock == kKernelClockVirtual) {
        return l_uiVirtual;
    }
    return static_cast<std::uint64_t>(Monotonic() + l_iRealOffset);
}

std::uint64_t Read() {
    pthread_mutex_lock(&l_lock);
    std::uint64_t const now = Now();
    pthread_mutex_unlock(&l_lock);
    return now;
}

}  // namespace

std::uint32_t CKernelVun::GetElapsedTimeAsUSecs() const {
    return static_cast<std::uint32_t>(Read());
}

std::uint32_t CKernelVun::GetElapsedTimeAsMSecs() const {
    return static_cast<std::uint32_t>(Read() / 1000);
}

void HostSetKernelClock(tKernelClock const clock) {
    pthread_mutex_lock(&l_lock);
    std::uint64_t const now = Now();
    l_eClock = clock;
    if (clock == kKernelClockVirtual) {
        l_uiVirtual = now;
    } else {
        l_iRealOffset = static_cast<std::int64_t>(now) - Monotonic();
    }
    pthread_mutex_unlock(&l_lock);
}

tKernelClock HostGetKernelClock() {
    pthread_mutex_lock(&l_lock);
    tKernelClock const clock = l_eClock;
    pthread_mutex_unlock(&l_lock);
    return clock;
}

void HostAdvanceKernelClock(std::uint64_t const microseconds) {
    pthread_mutex_lock(&l_lock);
    if (l_eClock == kKernelClockVirtual) {
        l_uiVirtual += microseconds;
    }
    pthread_mutex_unlock(&l_lock);
}

void HostResetKernelClock() {
    pthread_mutex_lock(&l_lock);
    l_eClock = kKernelClockVirtual;
    l_uiVirtual = 0;
    pthread_mutex_unlock(&l_lock);
}

}  // namespace Vask
}  // namespace Halvorin
