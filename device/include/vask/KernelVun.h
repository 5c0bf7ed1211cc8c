// Host stand-in for the device platform's kernel timer: a microsecond counter for the frame
// time and the milliseconds since the device started. The host picks its clock through
// KernelHost.h: the wall clock, or a virtual clock that only moves when told.
#pragma once

#include <cstdint>

namespace Halvorin {
namespace Vask {

// A handle on the one timer; holds nothing of its own.
class CKernelVun {
public:
    // Microseconds since the device started, in 32 bits: the count wraps after about 71
    // minutes, so callers take differences as unsigned.
    std::uint32_t GetElapsedTimeAsUSecs() const;
    // Milliseconds since the device started.
    std::uint32_t GetElapsedTimeAsMSecs() const;
};

}  // namespace Vask
}  // namespace Halvorin
