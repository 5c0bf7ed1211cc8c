// Host stand-in for the device platform's event service and its touch queue: touch samples are
// delivered to registered listeners, and a CTouchEventQueue collects them until the game takes
// them once per frame. The host feeds it through InputInjection.h.
#pragma once

#include "vask/EventListener.h"

#include <pthread.h>

#include <cstdint>
#include <vector>

namespace Halvorin {
namespace Vask {

// One touch sample, 16 bytes as the device lays it out.
struct tTouchEvent {
    std::int16_t m_iState;  // non-zero while the screen is touched
    std::int16_t m_iX;      // screen pixels
    std::int16_t m_iY;
    std::uint8_t m_aUnused[10];
};
static_assert(sizeof(tTouchEvent) == 16, "the touch record is 16 bytes");

class CTouchMessage : public IEventMessage {
public:
    explicit CTouchMessage(tTouchEvent const& event)
        : IEventMessage(kEventTouchSample), m_event(event) {}
    tTouchEvent const& GetTouchEvent() const { return m_event; }

private:
    tTouchEvent const m_event;
};

// A handle on the one event service.
class CEventVun {
public:
    // Listeners are notified in ascending priority, equal priorities in registration order.
    // Registering a listener twice has no further effect.
    void RegisterEventListener(IEventListener* listener, int priority);
    // Returns once no call into the listener is running; must not be called from a Notify.
    void UnregisterEventListener(IEventListener* listener);
};

// Collects touch samples as they arrive (any thread) for the game thread. Unregisters itself
// when destroyed.
class CTouchEventQueue : public IEventListener {
public:
    // Samples kept at most between two takes; past that the oldest go.
    static constexpr unsigned kCapacity = 1024;

    CTouchEventQueue();
    ~CTouchEventQueue() override;

    int Notify(IEventMessage const& message) override;

    // The samples that arrived since the previous call, oldest first. Takes them: the queue
    // starts collecting afresh. The vector stays valid until the next call or the queue's end;
    // only the queue's own code changes it.
    std::vector<tTouchEvent> const& GetQueue();

private:
    pthread_mutex_t m_lock;
    std::vector<tTouchEvent> m_vArrived;
    std::vector<tTouchEvent> m_vTaken;
};

}  // namespace Vask
}  // namespace Halvorin
