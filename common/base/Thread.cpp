// Thread launcher. The record handed to the new thread lives on the current heap until the
// thread has read it.
#include "base/Thread.h"

#include "base/Debug.h"

#include <pthread.h>
#include <sched.h>

namespace Wug {

namespace {

constexpr size_t kStackSize = 0x20000;

struct ThreadRecord {
    Thread::Function m_pFunction;
    void* m_pArgument;
};

// Attributes of a detached thread with the system's stack size; with realTime, the lowest
// FIFO priority is asked for explicitly (otherwise the creator's policy is inherited).
void PrepareAttributes(pthread_attr_t& attributes, bool const realTime) {
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, kStackSize);
    if (realTime) {
        sched_param parameter = {};
        parameter.sched_priority = sched_get_priority_min(SCHED_FIFO);
        pthread_attr_setinheritsched(&attributes, PTHREAD_EXPLICIT_SCHED);
        pthread_attr_setschedpolicy(&attributes, SCHED_FIFO);
        pthread_attr_setschedparam(&attributes, &parameter);
    }
}

int Create(ThreadRecord* record, bool const realTime) {
    pthread_attr_t attributes;
    PrepareAttributes(attributes, realTime);
    pthread_t thread;
    int const result = pthread_create(&thread, &attributes, ThreadThunk, record);
    pthread_attr_destroy(&attributes);
    return result;
}

}  // namespace

int Thread::Launch(Function function, void* argument) {
    ThreadRecord* const record = new ThreadRecord{function, argument};
    int result = Create(record, true);
    if (result != 0) {
        // Real-time scheduling needs privileges the process usually lacks.
        DebugPrintf(
            "Wug::Thread::Launch: FIFO scheduling refused (error %d), using the default policy\n",
            result);
        result = Create(record, false);
    }
    if (result != 0) {
        delete record;
    }
    return result;
}

void* ThreadThunk(void* record) {
    ThreadRecord const* const launched = static_cast<ThreadRecord*>(record);
    Thread::Function const function = launched->m_pFunction;
    void* const argument = launched->m_pArgument;
    delete launched;
    function(argument);
    return nullptr;
}

}  // namespace Wug
