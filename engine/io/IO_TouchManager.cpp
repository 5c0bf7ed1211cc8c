// The frame's touch drain.
#include "io/IO_TouchManager.h"

#include "io/IO_Input.h"

namespace io {

TouchManager* TouchManager::m_pInstance = nullptr;

TouchManager::TouchManager() : m_vTouchPosition{0, 0} {
    Halvorin::Vask::CEventVun().RegisterEventListener(&m_queue, 0);
}

void TouchManager::Update(math::Fixed) {
    std::vector<Halvorin::Vask::tTouchEvent> const& samples = m_queue.GetQueue();
    // Each sample overwrites the count and the position, so the last sample decides. For example,
    // a press at (10, 20) followed by a release at (12, 22) in one frame leaves the screen
    // untouched at (12, 22).
    for (Halvorin::Vask::tTouchEvent const& sample : samples) {
        m_uiTouchCount = sample.m_iState != 0 ? 1 : 0;
        m_vTouchPosition = {math::Fixed(sample.m_iX), math::Fixed(sample.m_iY)};
    }
    // The held state and position stay as they were, and only the just-down edge is cleared, so
    // that edge lasts a single frame.
    if (samples.empty()) {
        Input::s_bPointerJustDown = false;
        return;
    }
    bool const touching = m_uiTouchCount != 0;
    Input::s_bPointerJustDown = touching && !Input::s_bPointerDown;
    Input::s_iPointerX = m_vTouchPosition.x.ToInt();
    Input::s_iPointerY = m_vTouchPosition.y.ToInt();
    Input::s_bPointerDown = touching;
}

math::Vec2D TouchManager::GetTouchPosition(int) const {
    return m_vTouchPosition;
}

}  // namespace io
