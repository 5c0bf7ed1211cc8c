// Fuzz target of the text table: the input is a language name, a zero byte and a table file.
// Loading must stay inside the buffer; every key loaded must find the text of a row with that
// very key; loading the same bytes from a file must give the same table.
#include "core/TextTable.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using grelm::TextTable;

void Check(bool const condition) {
    if (!condition) {
        std::abort();
    }
}

char const* Key(unsigned const row) {
    return TextTable::s_strId + TextTable::s_lId[row];
}

char const* Content(unsigned const row) {
    return TextTable::s_strContent + TextTable::s_lContent[row];
}

// Each key's lookup lands on a row holding that very key. Rows need not be sorted, so a key may
// also be missed.
void CheckLookups() {
    for (unsigned i = 0; i < TextTable::s_uiIds; ++i) {
        char const* const found = TextTable::GetContent(Key(i));
        if (found == nullptr) {
            continue;
        }
        bool own = false;
        for (unsigned j = 0; j < TextTable::s_uiIds && !own; ++j) {
            own = found == Content(j) && std::strcmp(Key(i), Key(j)) == 0;
        }
        Check(own);
    }
    TextTable::GetContent("ID");
    Check(TextTable::GetContent(nullptr) == nullptr);
}

std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (unsigned i = 0; i < TextTable::s_uiIds; ++i) {
        rows.emplace_back(std::string(Key(i)) + '\t' + Content(i));
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    static support::DebugCaptureGuard const s_quiet;
    if (size > 1024 * 1024) {
        return 0;
    }
    char const* const text = reinterpret_cast<char const*>(data);
    void const* const zero = std::memchr(text, 0, size);
    std::size_t const languageLength = zero != nullptr ? static_cast<char const*>(zero) - text : 0;
    char language[64] = "ENGLISH";
    if (zero != nullptr && languageLength < sizeof(language)) {
        std::memcpy(language, text, languageLength + 1);
    }
    std::size_t const tableStart = zero != nullptr ? languageLength + 1 : 0;
    TextTable::LoadFromBuffer(text + tableStart, static_cast<int>(size - tableStart), language);
    CheckLookups();
    std::vector<std::string> const fromBuffer = Rows();

    support::ScratchTitle const& title = support::FuzzTitle("fuzz_text");
    Check(title.WriteTitle("text.txt", text + tableStart, size - tableStart));
    TextTable::Load("text.txt", language);
    Check(Rows() == fromBuffer);
    TextTable::Load("missing.txt", language);
    Check(TextTable::s_uiIds == 0 && TextTable::GetContent("ID") == nullptr);
    TextTable::Unload();
    return 0;
}
