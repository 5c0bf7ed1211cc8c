// The buttons as the game reads them: the device's button events, mapped to ButtonMask bits on
// the platform's event thread, and the copies latched once per frame for game code.
#pragma once

#include "vask/ButtonVun.h"
#include "vask/EventListener.h"

#include <atomic>
#include <cstdint>

// The game's buttons as bits.
typedef std::uint32_t ButtonMask;

namespace io {

constexpr ButtonMask kButtonLeft = 0x1;
constexpr ButtonMask kButtonRight = 0x2;
constexpr ButtonMask kButtonUp = 0x4;
constexpr ButtonMask kButtonDown = 0x8;
constexpr ButtonMask kButtonHome = 0x10;
constexpr ButtonMask kButtonA = 0x20;
constexpr ButtonMask kButtonB = 0x40;
constexpr ButtonMask kButtonHint = 0x200;

// ButtonMask bits of the device's button bits 0x1 to 0x2000 in bit order; 0 where the game
// ignores the button.
constexpr ButtonMask kDeviceButtonMap[14] = {
    kButtonUp, kButtonDown, kButtonRight, kButtonLeft, kButtonA, kButtonB, 0x80,
    0x100,     kButtonHome, kButtonHint,  0x400,       0,        0,        0,
};

// Receives the device's button events on the platform's event thread.
class WugBtnEventListener : public Halvorin::Vask::IEventListener {
public:
    WugBtnEventListener();
    int Notify(Halvorin::Vask::IEventMessage const& message) override;
};

class Input {
public:
    // Creates the listener and registers it with the button service (every engine build).
    static void Init();
    // Unregisters and deletes the listener (every engine teardown). Once it returns no button
    // event arrives until the next Init.
    static void Close();
    static void ClearAllKeys();
    // Once per frame, before anything reads the buttons: the held set and the presses since
    // the previous latch become this frame's sets. The pressed set is taken in one atomic
    // exchange, so a press arriving meanwhile lands in this frame or the next, never nowhere.
    static void Latch();

    // Live sets, written on the event thread.
    static std::atomic<ButtonMask> s_uiUpdate;
    static std::atomic<ButtonMask> s_uiUpdatePressed;
    // This frame's sets, for game code.
    static ButtonMask s_uiQuery;
    static ButtonMask s_uiQueryPressed;

    static Halvorin::Vask::CButtonVun s_pManager;
    static WugBtnEventListener* s_pListener;

    // The pointer as the touch manager last saw it; pixels.
    static bool s_bPointerDown;
    static bool s_bPointerJustDown;
    static int s_iPointerX;
    static int s_iPointerY;
};

}  // namespace io
