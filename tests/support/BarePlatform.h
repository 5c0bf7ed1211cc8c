// A platform object without a GL surface, the current platform while it lives: for the tests and
// benchmarks that read the screen's size and orientation or the stand-in paths for missing files
// and draw nothing (GL calls then do nothing).
#pragma once

#include "platform/TobbPlatform.h"

namespace support {

class BarePlatform : public grelm::TobbPlatform {
public:
    BarePlatform() : TobbPlatform(60) { m_pPlatform = this; }
    ~BarePlatform() override { m_pPlatform = nullptr; }
    BarePlatform(BarePlatform const&) = delete;
    BarePlatform& operator=(BarePlatform const&) = delete;
};

}  // namespace support
