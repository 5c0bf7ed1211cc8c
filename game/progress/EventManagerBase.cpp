/*
 * Holds the event manager singleton pointer and its queue of posted message texts. Each text is
 * copied when it is posted, and the queue is freed together with the message parameter on
 * destruction. At this level, resetting the current event only prints a debug line.
 */
#include "progress/EventManagerBase.h"

#include "base/Debug.h"
#include "base/Str.h"

EventManagerBase* EventManagerBase::s_pInstance = nullptr;

EventManagerBase::EventManagerBase() : m_lMessages(nullptr) {}

EventManagerBase::~EventManagerBase() {
    for (Wug::ListIterator it = m_lMessages.First(); !it.IsEnd(); ++it) {
        delete[] static_cast<char*>(*it);
    }
    m_lMessages.Clear();
    delete[] m_sMessageParam;
    m_sMessageParam = nullptr;
}

void EventManagerBase::PostMessage(char const* const text) {
    m_lMessages.PushBack(str::dup(text));
}

void EventManagerBase::ResetCurrentEvent(char const* const activator) {
    DebugPrintf("EventManagerBase: no manager to reset to %s\n",
                activator != nullptr ? activator : "");
}
