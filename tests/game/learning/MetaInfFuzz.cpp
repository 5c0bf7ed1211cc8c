// Fuzz target: any bytes as the package's meta.inf. The reader stays within the bytes, and the
// part number and version it leaves are terminated texts of at most 11 and 10 characters (or the
// built-in text) without control characters.
#include "learning/Logger.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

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
    // And through the file beside the title's archive, as the title start reads it.
    support::ScratchTitle const& title = support::FuzzTitle("metainffuzz");
    if (title.WriteTitle("meta.inf", data, size)) {
        CLogger fromFile;
        fromFile.LoadMetaInf();
        if (std::strcmp(fromFile.m_szPartNumber, logger.m_szPartNumber) != 0 ||
            std::strcmp(fromFile.m_szVersion, logger.m_szVersion) != 0 ||
            fromFile.m_uiProductID != logger.m_uiProductID) {
            std::abort();
        }
    }
    // The same bytes as a text of hexadecimal digits: no read past its terminator.
    std::vector<char> text(bytes);
    text.push_back('\0');
    CLogger::Hex32StrToUInt(text.data());
    return 0;
}
