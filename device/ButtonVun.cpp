// Host stand-in for the button service: a registry of listeners and one event thread that hands
// them the queued button events. The thread runs while at least one listener is registered.
#include "vask/ButtonVun.h"
#include "vask/InputInjection.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace Halvorin {
namespace Vask {

namespace {

constexpr unsigned kMaxListeners = 16;
constexpr unsigned kQueueSize = 256;

// l_lock guards everything below; l_deliver is held while a listener runs, so unregistering
// waits for the call in flight.
pthread_mutex_t l_lock = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t l_deliver = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t l_changed = PTHREAD_COND_INITIALIZER;
IEventListener* l_apListeners[kMaxListeners];
unsigned l_uiListenerCount = 0;
tButtonState l_aQueue[kQueueSize];
unsigned l_uiQueueHead = 0;
unsigned l_uiQueueCount = 0;
// Set while the event thread holds an event it has taken from the queue but not yet delivered.
bool l_bDelivering = false;
bool l_bThreadRunning = false;
// Each event thread serves one generation; stopping it starts the next, so a thread that is
// still winding down never serves a later registration.
std::uintptr_t l_uiGeneration = 0;
pthread_t l_thread;
std::atomic<unsigned> l_uiTouchSamplingRate{0};

void Deliver(tButtonState const& state) {
    CButtonMessage const message(state);
    pthread_mutex_lock(&l_deliver);
    pthread_mutex_lock(&l_lock);
    IEventListener* aListeners[kMaxListeners];
    unsigned const count = l_uiListenerCount;
    for (unsigned i = 0; i < count; ++i) {
        aListeners[i] = l_apListeners[i];
    }
    pthread_mutex_unlock(&l_lock);
    // Unregistering needs l_deliver, so none of these can go away meanwhile.
    for (unsigned i = 0; i < count; ++i) {
        if (aListeners[i]->Handles(message.GetType())) {
            aListeners[i]->Notify(message);
        }
    }
    pthread_mutex_unlock(&l_deliver);
}

void* EventThread(void* const generation) {
    pthread_mutex_lock(&l_lock);
    for (;;) {
        if (reinterpret_cast<std::uintptr_t>(generation) != l_uiGeneration) {
            break;
        }
        if (l_uiQueueCount == 0) {
            pthread_cond_wait(&l_changed, &l_lock);
            continue;
        }
        tButtonState const state = l_aQueue[l_uiQueueHead];
        l_uiQueueHead = (l_uiQueueHead + 1) % kQueueSize;
        --l_uiQueueCount;
        l_bDelivering = true;
        pthread_mutex_unlock(&l_lock);
        Deliver(state);
        pthread_mutex_lock(&l_lock);
        if (reinterpret_cast<std::uintptr_t>(generation) == l_uiGeneration) {
            l_bDelivering = false;
        }
        pthread_cond_broadcast(&l_changed);
    }
    pthread_mutex_unlock(&l_lock);
    return nullptr;
}

}  // namespace

void CButtonVun::RegisterEventListener(IEventListener* const listener) {
    if (listener == nullptr) {
        return;
    }
    pthread_mutex_lock(&l_lock);
    bool known = false;
    for (unsigned i = 0; i < l_uiListenerCount; ++i) {
        known = known || l_apListeners[i] == listener;
    }
    if (!known && l_uiListenerCount < kMaxListeners) {
        l_apListeners[l_uiListenerCount++] = listener;
    }
    if (!l_bThreadRunning && l_uiListenerCount > 0) {
        void* const generation = reinterpret_cast<void*>(l_uiGeneration);
        l_bThreadRunning = pthread_create(&l_thread, nullptr, EventThread, generation) == 0;
    }
    pthread_mutex_unlock(&l_lock);
}

void CButtonVun::UnregisterEventListener(IEventListener* const listener) {
    pthread_mutex_lock(&l_deliver);
    pthread_mutex_lock(&l_lock);
    for (unsigned i = 0; i < l_uiListenerCount; ++i) {
        if (l_apListeners[i] == listener) {
            for (unsigned j = i + 1; j < l_uiListenerCount; ++j) {
                l_apListeners[j - 1] = l_apListeners[j];
            }
            --l_uiListenerCount;
            break;
        }
    }
    bool const stop = l_uiListenerCount == 0 && l_bThreadRunning;
    pthread_t const thread = l_thread;
    if (stop) {
        // Nobody is left to hear what is still queued.
        l_uiQueueCount = 0;
        ++l_uiGeneration;
        l_bThreadRunning = false;
        l_bDelivering = false;
        pthread_cond_broadcast(&l_changed);
    }
    pthread_mutex_unlock(&l_lock);
    pthread_mutex_unlock(&l_deliver);
    if (stop) {
        pthread_join(thread, nullptr);
    }
}

void CButtonVun::SetTouchSamplingRate(unsigned const samplesPerSecond) {
    l_uiTouchSamplingRate = samplesPerSecond;
}

unsigned CButtonVun::GetTouchSamplingRate() const {
    return l_uiTouchSamplingRate;
}

bool HostPushButtons(std::uint32_t const state, std::uint32_t const transition) {
    pthread_mutex_lock(&l_lock);
    // A full queue waits for the event thread, as a driver's buffer would.
    while (l_bThreadRunning && l_uiQueueCount == kQueueSize) {
        pthread_cond_wait(&l_changed, &l_lock);
    }
    bool const queued = l_bThreadRunning;
    if (queued) {
        l_aQueue[(l_uiQueueHead + l_uiQueueCount) % kQueueSize] = {state, transition};
        ++l_uiQueueCount;
        pthread_cond_broadcast(&l_changed);
    }
    pthread_mutex_unlock(&l_lock);
    return queued;
}

void HostFlushButtonEvents() {
    pthread_mutex_lock(&l_lock);
    while (l_bThreadRunning && (l_uiQueueCount > 0 || l_bDelivering)) {
        pthread_cond_wait(&l_changed, &l_lock);
    }
    pthread_mutex_unlock(&l_lock);
}

unsigned HostGetTouchSamplingRate() {
    return l_uiTouchSamplingRate;
}

unsigned HostCountButtonListeners() {
    pthread_mutex_lock(&l_lock);
    unsigned const count = l_uiListenerCount;
    pthread_mutex_unlock(&l_lock);
    return count;
}

}  // namespace Vask
}  // namespace Halvorin
