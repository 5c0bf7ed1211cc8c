// Fuzz target of the text table: the input is a language name, a zero byte and a table file.
// Loading must stay inside the buffer, and every key loaded must be looked up safely.
#include "core/TextTable.h"
#include "support/DebugCaptureGuard.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    static support::DebugCaptureGuard const s_quiet;
    if (size > 1024 * 1024) {
        return 0;
    }
    char const* const text = reinterpret_cast<char const*>(data);
    void const* const zero = std::memchr(text, 0, size);
    size_t const languageLength = zero != nullptr ? static_cast<char const*>(zero) - text : 0;
    char language[64] = "ENGLISH";
    if (zero != nullptr && languageLength < sizeof(language)) {
        std::memcpy(language, text, languageLength + 1);
    }
    size_t const tableStart = zero != nullptr ? languageLength + 1 : 0;
    grelm::TextTable::LoadFromBuffer(text + tableStart, static_cast<int>(size - tableStart),
                                     language);
    for (unsigned i = 0; i < grelm::TextTable::s_uiIds; ++i) {
        grelm::TextTable::GetContent(grelm::TextTable::s_strId + grelm::TextTable::s_lId[i]);
    }
    grelm::TextTable::GetContent("ID");
    grelm::TextTable::Unload();
    return 0;
}
