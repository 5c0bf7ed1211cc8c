#include "base/Mutex.h"

#include <cstring>

namespace Wug {

Mutex::Mutex() {
    std::memset(&m_mutex, 0, sizeof(m_mutex));
    pthread_mutex_init(&m_mutex, nullptr);
}

Mutex::~Mutex() { pthread_mutex_destroy(&m_mutex); }

// Results are not checked: the only failure of a default mutex is misuse.
void Mutex::Lock() { pthread_mutex_lock(&m_mutex); }

void Mutex::Unlock() { pthread_mutex_unlock(&m_mutex); }

}  // namespace Wug
