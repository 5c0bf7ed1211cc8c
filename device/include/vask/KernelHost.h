// Host-only controls of the kernel timer stand-in: which clock it reads, and moving the
// virtual one.
#pragma once

#include <cstdint>

namespace Halvorin {
namespace Vask {

enum tKernelClock {
    // Time passes only through HostAdvanceKernelClock: the default, for tests and scripted
    // runs with a fixed frame time.
    kKernelClockVirtual = 0,
    // The monotonic wall clock, as on a device.
    kKernelClockRealTime = 1,
};

// Switching keeps the time read so far: the new clock continues from it.
void HostSetKernelClock(tKernelClock clock);
tKernelClock HostGetKernelClock();
// Virtual clock only (ignored otherwise).
void HostAdvanceKernelClock(std::uint64_t microseconds);
// The virtual clock back to 0 (a fresh device), and the clock back to virtual.
void HostResetKernelClock();

}  // namespace Vask
}  // namespace Halvorin
