// Writing a whole buffer to a file descriptor, for the stand-ins that write files themselves.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace device {

// Writes all of the bytes, going on after an interrupted or partial write; false on an error.
inline bool WriteAll(int const fd, char const* data, std::size_t length) {
    while (length > 0) {
        ssize_t const written = write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace device
