// Host stand-in for the platform's debug channel: writes each line to standard error with a
// plain write() and keeps a copy in a static capture buffer. Nothing here allocates, because a
// caller may have a private heap current (or an exhausted one) while it prints.
#include "vask/DebugCapture.h"
#include "vask/DebugVun.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Halvorin {
namespace Vask {

namespace {

constexpr unsigned kLineSize = 1024;

// Guards the capture state and keeps lines from different threads whole on standard error.
pthread_mutex_t l_lock = PTHREAD_MUTEX_INITIALIZER;
char l_aCapture[kDebugCaptureSize];
unsigned l_uiCaptureLength = 0;
int l_iLastLevel = -1;
unsigned l_uiLastModule = 0;
bool l_bEcho = true;

void WriteAll(char const* text, size_t length) {
    while (length > 0) {
        ssize_t const written = write(STDERR_FILENO, text, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

// Appends to the capture buffer, dropping the oldest bytes when it would overflow.
void Capture(char const* text, size_t length) {
    if (length >= kDebugCaptureSize) {
        text += length - kDebugCaptureSize;
        length = kDebugCaptureSize;
        l_uiCaptureLength = 0;
    } else if (l_uiCaptureLength + length > kDebugCaptureSize) {
        unsigned const drop = l_uiCaptureLength + static_cast<unsigned>(length) - kDebugCaptureSize;
        std::memmove(l_aCapture, l_aCapture + drop, l_uiCaptureLength - drop);
        l_uiCaptureLength -= drop;
    }
    std::memcpy(l_aCapture + l_uiCaptureLength, text, length);
    l_uiCaptureLength += static_cast<unsigned>(length);
}

void Emit(tDebugLevel const level, unsigned const module, char const* text, size_t const length) {
    pthread_mutex_lock(&l_lock);
    l_iLastLevel = level;
    l_uiLastModule = module;
    Capture(text, length);
    if (l_bEcho) {
        WriteAll(text, length);
    }
    pthread_mutex_unlock(&l_lock);
}

}  // namespace

void CDebugVun::DebugOut(tDebugLevel level, char const* format, ...) const {
    if (format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    char aLine[kLineSize];
    char const* text = aLine;
    size_t length = 0;
    if (std::strcmp(format, "%s") == 0) {
        // The module's own output always comes this way: pass it through whole, uncopied.
        text = va_arg(args, char const*);
        if (text == nullptr) {
            text = "(null)";
        }
        length = std::strlen(text);
    } else {
        int const result = std::vsnprintf(aLine, sizeof(aLine), format, args);
        if (result > 0) {
            length = static_cast<size_t>(result) < sizeof(aLine) ? static_cast<size_t>(result)
                                                                 : sizeof(aLine) - 1;
        }
    }
    va_end(args);
    Emit(level, m_uiModule, text, length);
}

unsigned CopyDebugCapture(char* buf, unsigned size) {
    if (buf == nullptr || size == 0) {
        return 0;
    }
    pthread_mutex_lock(&l_lock);
    unsigned const length = l_uiCaptureLength < size - 1 ? l_uiCaptureLength : size - 1;
    std::memcpy(buf, l_aCapture + l_uiCaptureLength - length, length);
    buf[length] = 0;
    pthread_mutex_unlock(&l_lock);
    return length;
}

unsigned GetDebugCaptureLength() {
    pthread_mutex_lock(&l_lock);
    unsigned const length = l_uiCaptureLength;
    pthread_mutex_unlock(&l_lock);
    return length;
}

void ClearDebugCapture() {
    pthread_mutex_lock(&l_lock);
    l_uiCaptureLength = 0;
    l_iLastLevel = -1;
    l_uiLastModule = 0;
    pthread_mutex_unlock(&l_lock);
}

int GetLastDebugLevel() {
    pthread_mutex_lock(&l_lock);
    int const level = l_iLastLevel;
    pthread_mutex_unlock(&l_lock);
    return level;
}

unsigned GetLastDebugModule() {
    pthread_mutex_lock(&l_lock);
    unsigned const module = l_uiLastModule;
    pthread_mutex_unlock(&l_lock);
    return module;
}

void SetDebugEcho(bool echo) {
    pthread_mutex_lock(&l_lock);
    l_bEcho = echo;
    pthread_mutex_unlock(&l_lock);
}

}  // namespace Vask
}  // namespace Halvorin
