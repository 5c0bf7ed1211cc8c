// Host-only side of the application manager stand-in: what the running application asked of it.
#pragma once

extern "C" {

// True once the application called CAppManager::PopApp since the last reset.
bool HostHasAppPopped();
// The module path and parameters of the latest PushApp; empty texts when there was none. The
// texts stay valid until the next PushApp or reset.
char const* HostGetPushedAppPath();
char const* HostGetPushedAppParameters();
// The number of PushApp calls since the last reset.
unsigned HostCountPushedApps();
// The exit reason the application reads (default 0, unknown).
void HostSetExitReason(unsigned char reason);
// The current player's learning-log file (as CLogFile appends to it, whether or not it exists
// yet). The text stays valid until the next call.
char const* HostGetLearningLogPath();
// Forgets the pop, the pushes and the exit reason: a new application starts.
void HostResetAppManager();
}
