// Host-only feed of the input stand-ins: the host program's window and script and the tests
// push the device's button words and touch samples here, as the device's drivers would.
#pragma once

#include <cstdint>

namespace Halvorin {
namespace Vask {

// Queues one button event (the held word and the word of buttons that changed) for the button
// service's event thread, which hands it to every registered listener. False, and nothing
// queued, while no listener is registered.
bool HostPushButtons(std::uint32_t state, std::uint32_t transition);
// Waits until every queued button event has been delivered.
void HostFlushButtonEvents();

// Delivers one touch sample to the registered event listeners on the calling thread. x and y
// are screen pixels; they are clamped to the 16-bit range of the record.
void HostPushTouch(bool touching, int x, int y);

// What the module last set through CButtonVun::SetTouchSamplingRate (0 before that).
unsigned HostGetTouchSamplingRate();

// Number of listeners registered with the button and with the event service.
unsigned HostCountButtonListeners();
unsigned HostCountEventListeners();

}  // namespace Vask
}  // namespace Halvorin
