// Host stand-in for the event service: listeners registered by priority, touch samples handed
// to them on the thread that feeds them, and the touch queue that collects the samples.
#include "vask/EventVun.h"
#include "vask/InputInjection.h"

#include <pthread.h>

#include <algorithm>

namespace Halvorin {
namespace Vask {

namespace {

// Fixed size so that registering never allocates; once sixteen distinct listeners are held,
// further registrations are dropped without notice.
constexpr unsigned kMaxListeners = 16;

// One registry entry; l_aRegistered keeps these sorted by ascending m_iPriority, so lower numbers
// are notified first.
struct tRegistration {
    IEventListener* m_pListener;
    int m_iPriority;
};

// l_lock guards the registry; l_deliver is held while listeners run, so unregistering waits
// for a delivery in progress.
pthread_mutex_t l_lock = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t l_deliver = PTHREAD_MUTEX_INITIALIZER;
// Only the first l_uiRegisteredCount entries are live; registering and unregistering keep them
// packed from index 0 and in priority order.
tRegistration l_aRegistered[kMaxListeners];
unsigned l_uiRegisteredCount = 0;

// Clamps to the int16 range the touch event holds, so 40000 becomes 32767 and -40000 becomes
// -32768 instead of wrapping.
std::int16_t ToPixel(int const value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

}  // namespace

// Keeps at most kMaxHandledTypes of the given types and ignores the rest; types is read directly,
// so it must point to at least min(count, kMaxHandledTypes) entries.
IEventListener::IEventListener(tEventType const* const types, unsigned const count)
    : m_uiTypeCount(std::min(count, kMaxHandledTypes)) {
    for (unsigned i = 0; i < m_uiTypeCount; ++i) {
        m_aTypes[i] = types[i];
    }
}

IEventListener::~IEventListener() {}

// Compares through EventTypeMatches rather than equality, so a stored value such as
// kAllTouchEvents can match a touch message's own type.
bool IEventListener::Handles(tEventType const type) const {
    for (unsigned i = 0; i < m_uiTypeCount; ++i) {
        if (EventTypeMatches(m_aTypes[i], type)) {
            return true;
        }
    }
    return false;
}

void CEventVun::RegisterEventListener(IEventListener* const listener, int const priority) {
    if (listener == nullptr) {
        return;
    }
    pthread_mutex_lock(&l_lock);
    // A listener already present keeps its first priority; registering it again changes nothing.
    bool known = false;
    for (unsigned i = 0; i < l_uiRegisteredCount; ++i) {
        known = known || l_aRegistered[i].m_pListener == listener;
    }
    if (!known && l_uiRegisteredCount < kMaxListeners) {
        unsigned at = l_uiRegisteredCount;
        // Insertion from the back: entries with a higher priority move up one slot, and an equal
        // priority stops the shift, so among equals the earlier registration is notified first.
        // With priorities 1,5,5, registering at 3 moves both 5s and lands at index 1.
        while (at > 0 && l_aRegistered[at - 1].m_iPriority > priority) {
            l_aRegistered[at] = l_aRegistered[at - 1];
            --at;
        }
        l_aRegistered[at] = {listener, priority};
        ++l_uiRegisteredCount;
    }
    pthread_mutex_unlock(&l_lock);
}

void CEventVun::UnregisterEventListener(IEventListener* const listener) {
    // Taking l_deliver before l_lock, in the same order as HostPushTouch, makes this return only
    // after any delivery in progress ends, so the caller may then destroy the listener; an unknown
    // listener leaves the registry unchanged.
    pthread_mutex_lock(&l_deliver);
    pthread_mutex_lock(&l_lock);
    for (unsigned i = 0; i < l_uiRegisteredCount; ++i) {
        if (l_aRegistered[i].m_pListener == listener) {
            // Shifts the tail down so the survivors stay packed and in priority order.
            for (unsigned j = i + 1; j < l_uiRegisteredCount; ++j) {
                l_aRegistered[j - 1] = l_aRegistered[j];
            }
            --l_uiRegisteredCount;
            break;
        }
    }
    pthread_mutex_unlock(&l_lock);
    pthread_mutex_unlock(&l_deliver);
}

// Listens only to kAllTouchEvents; nothing here registers it, so it receives samples only after
// being passed to RegisterEventListener.
CTouchEventQueue::CTouchEventQueue() : IEventListener(&kAllTouchEvents, 1) {
    pthread_mutex_init(&m_lock, nullptr);
    // Reserved once, so that collecting never allocates on whatever thread feeds the queue.
    m_vArrived.reserve(kCapacity);
    m_vTaken.reserve(kCapacity);
}

// Unregistering first waits for a running delivery, so no Notify can still be using m_lock when it
// is destroyed; for a queue never registered it changes nothing.
CTouchEventQueue::~CTouchEventQueue() {
    CEventVun().UnregisterEventListener(this);
    pthread_mutex_destroy(&m_lock);
}

int CTouchEventQueue::Notify(IEventMessage const& message) {
    if (!EventTypeMatches(kAllTouchEvents, message.GetType())) {
        return 0;
    }
    // The cast relies on the type check above: only touch messages reach it.
    tTouchEvent const& event = static_cast<CTouchMessage const&>(message).GetTouchEvent();
    pthread_mutex_lock(&m_lock);
    // A full queue drops its oldest sample, so the kCapacity newest remain; erasing before pushing
    // stays within the reserved capacity and allocates nothing.
    if (m_vArrived.size() == kCapacity) {
        m_vArrived.erase(m_vArrived.begin());
    }
    m_vArrived.push_back(event);
    pthread_mutex_unlock(&m_lock);
    return 1;
}

std::vector<tTouchEvent> const& CTouchEventQueue::GetQueue() {
    pthread_mutex_lock(&m_lock);
    // Swapping hands the collected samples to m_vTaken, and clearing the previous batch reuses its
    // reserved storage for collecting; the returned reference holds until the next GetQueue
    // replaces its contents.
    m_vTaken.swap(m_vArrived);
    m_vArrived.clear();
    pthread_mutex_unlock(&m_lock);
    return m_vTaken;
}

void HostPushTouch(bool const touching, int const x, int const y) {
    tTouchEvent event{};
    event.m_iState = touching ? 1 : 0;
    event.m_iX = ToPixel(x);
    event.m_iY = ToPixel(y);
    CTouchMessage const message(event);
    // l_deliver is held across the whole delivery so UnregisterEventListener cannot return while a
    // listener from the snapshot is running.
    pthread_mutex_lock(&l_deliver);
    pthread_mutex_lock(&l_lock);
    // Listeners run from a copy with l_lock released, so a Notify that registers another listener
    // does not block on l_lock; the new one first sees the next sample.
    tRegistration aRegistered[kMaxListeners];
    unsigned const count = l_uiRegisteredCount;
    std::copy(l_aRegistered, l_aRegistered + count, aRegistered);
    pthread_mutex_unlock(&l_lock);
    for (unsigned i = 0; i < count; ++i) {
        if (aRegistered[i].m_pListener->Handles(message.GetType())) {
            aRegistered[i].m_pListener->Notify(message);
        }
    }
    pthread_mutex_unlock(&l_deliver);
}

// Read under l_lock so the count reflects only finished registrations and removals.
unsigned HostCountEventListeners() {
    pthread_mutex_lock(&l_lock);
    unsigned const count = l_uiRegisteredCount;
    pthread_mutex_unlock(&l_lock);
    return count;
}

}  // namespace Vask
}  // namespace Halvorin
