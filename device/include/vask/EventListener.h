// Host stand-in for the device platform's event plumbing: the message and listener interfaces
// through which the button and event services deliver notifications to the module.
#pragma once

#include <cstdint>

namespace Halvorin {
namespace Vask {

// An event type is a category in the top four bits and a set of kinds in the low twelve; a
// listener handling a type receives the messages of the same category whose kind bit it holds.
typedef std::uint32_t tEventType;

constexpr tEventType kEventCategoryMask = 0xF0000000;
constexpr tEventType kEventKindMask = 0x00000FFF;

// Every button change, as one message per change of the button word.
constexpr tEventType kEventButtonChange = 0x10000001;
constexpr tEventType kAllButtonEvents = 0x10000FFF;
// Touch screen samples.
constexpr tEventType kEventTouchSample = 0x20000001;
constexpr tEventType kAllTouchEvents = 0x20000FFF;
// Plays of the audio service that completed (AudioVun.h).
constexpr tEventType kAudioCompletedEvent = 0x30000001;

// Whether a listener that handles `handled` takes a message of type `type`.
constexpr bool EventTypeMatches(tEventType const handled, tEventType const type) {
    return (handled & kEventCategoryMask) == (type & kEventCategoryMask) &&
           (handled & type & kEventKindMask) != 0;
}

class IEventMessage {
public:
    explicit IEventMessage(tEventType const type) : m_uiType(type) {}
    virtual ~IEventMessage() {}
    tEventType GetType() const { return m_uiType; }

private:
    tEventType const m_uiType;
};

// A listener names the event types it handles when it is built; the services call Notify on
// their own thread for every matching message while the listener is registered. The listener
// copies the list, so it may be a temporary.
class IEventListener {
public:
    static constexpr unsigned kMaxHandledTypes = 8;

    // Types past kMaxHandledTypes are ignored.
    IEventListener(tEventType const* types, unsigned count);
    virtual ~IEventListener();
    IEventListener(IEventListener const&) = delete;
    IEventListener& operator=(IEventListener const&) = delete;

    // The result tells the service whether the message was handled (non-zero).
    virtual int Notify(IEventMessage const& message) = 0;

    bool Handles(tEventType type) const;

private:
    tEventType m_aTypes[kMaxHandledTypes];
    unsigned m_uiTypeCount;
};

}  // namespace Vask
}  // namespace Halvorin
