// The button listener and the frame latch.
#include "io/IO_Input.h"

namespace io {

namespace {

// The one event type the listener subscribes to; the constructor passes it with a count of 1.
constexpr Halvorin::Vask::tEventType kHandledTypes[] = {Halvorin::Vask::kAllButtonEvents};

}  // namespace

std::atomic<ButtonMask> Input::s_uiUpdate{0};
std::atomic<ButtonMask> Input::s_uiUpdatePressed{0};
ButtonMask Input::s_uiQuery = 0;
ButtonMask Input::s_uiQueryPressed = 0;
Halvorin::Vask::CButtonVun Input::s_pManager;
WugBtnEventListener* Input::s_pListener = nullptr;
bool Input::s_bPointerDown = false;
bool Input::s_bPointerJustDown = false;
int Input::s_iPointerX = 0;
int Input::s_iPointerY = 0;

WugBtnEventListener::WugBtnEventListener() : IEventListener(kHandledTypes, 1) {}

int WugBtnEventListener::Notify(Halvorin::Vask::IEventMessage const& message) {
    // Messages of any other type return 0 and leave the sets alone.
    if (!Halvorin::Vask::EventTypeMatches(Halvorin::Vask::kAllButtonEvents, message.GetType())) {
        return 0;
    }
    Halvorin::Vask::tButtonState const& buttons =
        static_cast<Halvorin::Vask::CButtonMessage const&>(message).GetButtonState();
    ButtonMask down = 0;
    ButtonMask up = 0;
    // Only bits with a transition change the sets: transition 0x11 with state 0x01 sets kButtonUp
    // (bit 0 down) and clears kButtonA (bit 4 up) from the held set.
    for (unsigned bit = 0; bit < 14; ++bit) {
        std::uint32_t const device = 1u << bit;
        if ((buttons.m_uiTransition & device) == 0) {
            continue;
        }
        if ((buttons.m_uiState & device) != 0) {
            // Unmapped bits map to 0 and change nothing.
            down |= kDeviceButtonMap[bit];
        } else {
            up |= kDeviceButtonMap[bit];
        }
    }
    // Bit operations, never a read and a store, so the latch's exchange on the game thread
    // cannot slip between them and lose or repeat a press.
    Input::s_uiUpdate.fetch_or(down);
    Input::s_uiUpdate.fetch_and(~up);
    // The pressed set only gains bits here; only Latch and ClearAllKeys clear it, so a press
    // released within one frame still shows as pressed.
    Input::s_uiUpdatePressed.fetch_or(down);
    return 1;
}

void Input::Init() {
    s_pListener = new WugBtnEventListener;
    s_pManager.RegisterEventListener(s_pListener);
}

void Input::Close() {
    if (s_pListener == nullptr) {
        return;
    }
    s_pManager.UnregisterEventListener(s_pListener);
    delete s_pListener;
    s_pListener = nullptr;
}

void Input::ClearAllKeys() {
    s_uiUpdate = 0;
    s_uiUpdatePressed = 0;
    s_uiQuery = 0;
    s_uiQueryPressed = 0;
}

void Input::Latch() {
    // The held set is copied, not cleared; its bits stay until release events clear them.
    s_uiQuery = s_uiUpdate.load();
    s_uiQueryPressed = s_uiUpdatePressed.exchange(0);
}

}  // namespace io
