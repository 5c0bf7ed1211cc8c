// Non-recursive mutex over a POSIX mutex: a thread must never lock one it already holds.
#pragma once

#include <pthread.h>

namespace Wug {

class Mutex {
public:
    Mutex();
    ~Mutex();
    Mutex(Mutex const&) = delete;
    Mutex& operator=(Mutex const&) = delete;

    void Lock();
    void Unlock();

private:
    pthread_mutex_t m_mutex;
};

}  // namespace Wug
