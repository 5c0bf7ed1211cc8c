// The listener base of the host's event plumbing.
#include "vask/EventListener.h"

namespace Halvorin {
namespace Vask {

IEventListener::IEventListener(tEventType const* types, unsigned const count)
    : m_auiTypes(), m_uiTypeCount(0) {
    for (unsigned i = 0; types != nullptr && i < count && i < kMaxEventTypes; ++i) {
        m_auiTypes[m_uiTypeCount++] = types[i];
    }
}

bool IEventListener::HandlesEvent(tEventType const type) const {
    for (unsigned i = 0; i < m_uiTypeCount; ++i) {
        if (m_auiTypes[i] == type) {
            return true;
        }
    }
    return false;
}

}  // namespace Vask
}  // namespace Halvorin
