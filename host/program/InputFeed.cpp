// Feeding the input stand-ins as the device's drivers would.
#include "InputFeed.h"

#include "io/IO_Keyboard.h"
#include "script/Script.h"
#include "vask/InputInjection.h"

#include <algorithm>

namespace host {

// A repeat of the current state pushes nothing. Otherwise the XOR flips just this button's bit,
// and both the new held mask and the changed bit are pushed. For example, held 0b01 with button
// 0b10 going down becomes held 0b11 and pushes (0b11, 0b10).
void InputFeed::Button(std::uint32_t const button, bool const down) {
    bool const held = (m_uiHeld & button) != 0;
    if (held == down) {
        return;
    }
    m_uiHeld ^= button;
    Halvorin::Vask::HostPushButtons(m_uiHeld, button);
}

void InputFeed::Touch(bool const touching, int const x, int const y) {
    m_bTouching = touching;
    // The clamped position is stored so that ReleaseAll can lift the touch where it last was. For
    // example, x = 400 becomes 319.
    m_iX = std::clamp(x, 0, script::kScreenWidth - 1);
    m_iY = std::clamp(y, 0, script::kScreenHeight - 1);
    Halvorin::Vask::HostPushTouch(touching, m_iX, m_iY);
}

void InputFeed::Key(int const key) {
    if (key == script::kKeyEnter) {
        io::Keyboard::EnterPressed();
    } else if (key == script::kKeyBackspace) {
        io::Keyboard::BackspacePressed();
    } else if (key > 0 && key < io::Keyboard::kKeyCount) {
        io::Keyboard::KeyPressed(key);
        io::Keyboard::KeyUp(key);
    }
}

// All held buttons are let go in a single push, with the changed mask equal to what was held. The
// touch, if any, is then lifted at its last clamped point.
void InputFeed::ReleaseAll() {
    if (m_uiHeld != 0) {
        std::uint32_t const released = m_uiHeld;
        m_uiHeld = 0;
        Halvorin::Vask::HostPushButtons(0, released);
    }
    if (m_bTouching) {
        Touch(false, m_iX, m_iY);
    }
}

}  // namespace host
