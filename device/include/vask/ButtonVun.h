// Host stand-in for the device platform's button service: button changes reach registered
// listeners on the service's own event thread, as on the device; the touch sampling rate is set
// here too. The host feeds it through InputInjection.h.
#pragma once

#include "vask/EventListener.h"

#include <cstdint>

namespace Halvorin {
namespace Vask {

// The device's button word: one bit per button, 0x1 to 0x2000.
struct tButtonState {
    std::uint32_t m_uiState;       // bit set: the button is held
    std::uint32_t m_uiTransition;  // bit set: the button changed in this event
};

// Device button bits.
constexpr std::uint32_t kDeviceButtonUp = 0x1;
constexpr std::uint32_t kDeviceButtonDown = 0x2;
constexpr std::uint32_t kDeviceButtonRight = 0x4;
constexpr std::uint32_t kDeviceButtonLeft = 0x8;
constexpr std::uint32_t kDeviceButtonA = 0x10;
constexpr std::uint32_t kDeviceButtonB = 0x20;
constexpr std::uint32_t kDeviceButtonHome = 0x100;
constexpr std::uint32_t kDeviceButtonHint = 0x200;

class CButtonMessage : public IEventMessage {
public:
    explicit CButtonMessage(tButtonState const& state)
        : IEventMessage(kEventButtonChange), m_state(state) {}
    tButtonState const& GetButtonState() const { return m_state; }

private:
    tButtonState const m_state;
};

// A handle on the one button service; every handle reaches the same listeners. Holds no
// resources of its own, so a static handle may outlive the service's users.
class CButtonVun {
public:
    // The listener receives button messages on the event thread until it is unregistered.
    // Registering a listener twice has no further effect.
    void RegisterEventListener(IEventListener* listener);
    // Returns once no call into the listener is running, so the caller may delete it
    // afterwards. Must not be called from inside a Notify.
    void UnregisterEventListener(IEventListener* listener);

    // Touch samples per second that the touch screen delivers while it is touched.
    void SetTouchSamplingRate(unsigned samplesPerSecond);
    unsigned GetTouchSamplingRate() const;
};

}  // namespace Vask
}  // namespace Halvorin
