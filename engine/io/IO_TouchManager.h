// The touch screen as the game reads it: the platform's touch queue drained once per frame
// into whether the screen is touched and where.
#pragma once

#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "vask/EventVun.h"

#include <cstdint>

namespace io {

class TouchManager {
public:
    // Registers the queue with the event service; nothing is touched yet.
    TouchManager();
    ~TouchManager() = default;
    TouchManager(TouchManager const&) = delete;
    TouchManager& operator=(TouchManager const&) = delete;

    // Takes every sample that arrived since the previous frame (the last one wins) and
    // updates the pointer state of io::Input. dt is not used.
    void Update(math::Fixed dt);

    // Screen pixels; one touch point, so the index is ignored.
    math::Vec2D GetTouchPosition(int index) const;
    bool IsTouchDoubleTap(int) const { return false; }
    bool IsDoubleTap() const { return false; }

    // Created and deleted by the engine build and teardown.
    static TouchManager* m_pInstance;

    // Collects the samples between frames; it unregisters itself when it goes.
    Halvorin::Vask::CTouchEventQueue m_queue;
    // 1 while the screen is touched, else 0.
    std::uint8_t m_uiTouchCount = 0;
    math::Vec2D m_vTouchPosition;
};

}  // namespace io
