// Launcher for detached worker threads (the system itself starts none).
#pragma once

namespace Wug {

class Thread {
public:
    typedef void (*Function)(void* argument);

    // Starts function(argument) on a new detached thread with a 128 KiB stack, asking for the
    // lowest real-time FIFO priority and falling back to the default policy where that is
    // refused. Returns the POSIX create result (0 on success).
    static int Launch(Function function, void* argument);
};

// Entry point of every launched thread: takes the heap record {function, argument} that
// Launch made, deletes it and runs the function.
void* ThreadThunk(void* record);

}  // namespace Wug
