// Fuzz target: any bytes as the package's meta.inf. The reader stays within the bytes, and the
// part number and version it leaves are terminated texts of at most 11 and 10 characters (or the
// built-in text) without control characters.
#include "learning/Logger.h"
#include "support/DebugCaptureGuard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void CheckText(char const* field, std::size_t const maxLength) {
    void const* const end = std::memchr(field, '\0', 16);
    if (end == nullptr) {
        std::abort();
    }
    std::size_t const length = static_cast<char const*>(end) - field;
    if (length > maxLength && std::strcmp(field, "Here Be Dragons") != 0) {
        std::abort();
    }
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char const ch = static_cast<unsigned char>(field[i]);
        if (ch < 0x20 || ch == 0x7F) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    static support::DebugCaptureGuard const s_quiet;
    // A copy of exactly the input's size, so that the sanitizers catch a read past its end.
    std::vector<char> const bytes(data, data + size);
    CLogger logger;
    logger.ReadMetaInf(bytes.data(), static_cast<int>(bytes.size()));
    CheckText(logger.m_szPartNumber, 11);
    CheckText(logger.m_szVersion, 10);
    return 0;
}
