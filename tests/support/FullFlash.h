// A full flash for a scope's life: no file grows past a few bytes, as a device's flash with no
// room left refuses a write (the process's file size limit, its signal ignored so that the write
// itself fails).
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace support {

class FullFlash {
public:
    explicit FullFlash(rlim_t const bytes = 16) : m_pBefore(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_cBefore);
        rlimit limit = m_cBefore;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullFlash() {
        setrlimit(RLIMIT_FSIZE, &m_cBefore);
        std::signal(SIGXFSZ, m_pBefore);
    }
    FullFlash(FullFlash const&) = delete;
    FullFlash& operator=(FullFlash const&) = delete;

private:
    rlimit m_cBefore;
    void (*const m_pBefore)(int);
};

}  // namespace support
