// Host-only test access to what the debug channel stand-in has written. The capture buffer is
// fixed-size and static; when it fills, the oldest text is dropped so the latest output stays.
#pragma once

#include "vask/DebugVun.h"

#include <string>

namespace Halvorin {
namespace Vask {

// Bytes the capture buffer holds at most (the newest output wins).
constexpr unsigned kDebugCaptureSize = 64 * 1024;

// Copies the captured text into buf (terminated, at most size - 1 bytes, the newest kept) and
// returns the number of bytes copied. size 0 copies nothing.
unsigned CopyDebugCapture(char* buf, unsigned size);
// The captured text as a string, for tests (the stand-in itself never allocates).
inline std::string CapturedDebugText() {
    static char s_aText[kDebugCaptureSize + 1];
    unsigned const length = CopyDebugCapture(s_aText, sizeof(s_aText));
    return std::string(s_aText, length);
}
// Number of bytes currently captured.
unsigned GetDebugCaptureLength();
// Forgets everything captured so far.
void ClearDebugCapture();
// Level and module of the most recent DebugOut call (-1 and 0 before any).
int GetLastDebugLevel();
unsigned GetLastDebugModule();
// Turns the copy to standard error on or off (on by default); capturing always goes on.
void SetDebugEcho(bool echo);

}  // namespace Vask
}  // namespace Halvorin
