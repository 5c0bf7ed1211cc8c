// Host stand-in for the device platform's event plumbing: the message base that every service
// event derives from and the listener base that services deliver their events to.
#pragma once

namespace Halvorin {
namespace Vask {

typedef unsigned tEventType;

class IEventMessage {
public:
    explicit IEventMessage(tEventType const type) : m_uiType(type) {}
    virtual ~IEventMessage() {}

    tEventType GetEventType() const { return m_uiType; }

private:
    tEventType m_uiType;
};

// A listener names the event types it handles when it is built; a service delivers only those.
// Notify runs on the delivering service's thread.
class IEventListener {
public:
    static constexpr unsigned kMaxEventTypes = 8;

    // Up to kMaxEventTypes types are kept; further ones are ignored.
    IEventListener(tEventType const* types, unsigned count);
    virtual ~IEventListener() {}
    IEventListener(IEventListener const&) = delete;
    IEventListener& operator=(IEventListener const&) = delete;

    // The platform ignores the result; listeners return 1 when they handled the message.
    virtual int Notify(IEventMessage const& message) = 0;

    bool HandlesEvent(tEventType type) const;

private:
    tEventType m_auiTypes[kMaxEventTypes];
    unsigned m_uiTypeCount;
};

}  // namespace Vask
}  // namespace Halvorin
