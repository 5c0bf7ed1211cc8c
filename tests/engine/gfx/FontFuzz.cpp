// Fuzz target: a font metrics file, and a text laid out in it. Input: one byte of flags (bit 0
// auto-shrink, bit 1 drop shadow, bit 2 Japanese line breaking, bit 3 the same file as the
// outline font, bits 4 to 7 the font size in steps of 4 from 8), one byte of box width, the
// text length (16 bits, little-endian), the text, then the .fnt file.
#include "core/TextTable.h"
#include "gfx/Font.h"
#include "gfx/TextBox.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kPrefixBytes = 4;
constexpr std::size_t kMaxText = 512;

void SetLanguage(char const* const language) {
    std::snprintf(grelm::TextTable::s_strLanguage, grelm::TextTable::kLanguageSize, "%s", language);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size < kPrefixBytes) {
        return 0;
    }
    support::ScratchTitle const& title = support::FuzzTitle("fuzz_font");
    unsigned const flags = data[0];
    int const width = data[1];
    std::size_t textLength = static_cast<std::size_t>(data[2]) | static_cast<std::size_t>(data[3])
                                                                     << 8;
    if (textLength > size - kPrefixBytes) {
        textLength = size - kPrefixBytes;
    }
    if (textLength > kMaxText) {
        textLength = kMaxText;
    }
    std::string const text(reinterpret_cast<char const*>(data + kPrefixBytes), textLength);
    std::uint8_t const* const font = data + kPrefixBytes + textLength;
    std::size_t const fontSize = size - kPrefixBytes - textLength;

    SetLanguage("ENGLISH");
    if (!title.WriteTitle("F_ENGLISH.fnt", font, fontSize)) {
        std::abort();
    }
    std::string const outline = title.Title("F_outline_ENGLISH.fnt");
    if ((flags & 8) != 0) {
        if (!support::WriteFile(outline, font, fontSize)) {
            std::abort();
        }
    } else {
        std::remove(outline.c_str());
    }
    support::ClearCaptured();

    gfx::Font* const loaded = gfx::FontManager::CreateFont("F");
    for (unsigned const code : {0x20u, 0x41u, 0xE9u, 0x65E5u, 0xFFFFu}) {
        for (unsigned slot = 0; slot < gfx::Font::kSlotCount; ++slot) {
            gfx::Font::tMetric const* const metric =
                loaded->GetMetrics(static_cast<unsigned short>(code), code < 0x80 ? 7 : 16, slot);
            if (metric == nullptr) {
                std::abort();
            }
        }
    }
    math::Fixed scale;
    int const slot = loaded->GetFontSizeIndex(static_cast<unsigned>(width), &scale);
    if (slot < 0 || slot >= static_cast<int>(gfx::Font::kSlotCount)) {
        std::abort();
    }

    if ((flags & 4) != 0) {
        SetLanguage("JAPANESE");
    }
    {
        gfx::TextBox box;
        box.SetFont(loaded);
        box.SetFontSize(8 + 4 * static_cast<int>(flags >> 4));
        box.SetBox(Box{0, 0, width, 200});
        box.m_bAutoShrink = (flags & 1) != 0;
        box.m_bDropShadow = (flags & 2) != 0;
        box.SetActualText(text.c_str());
        box.BuildGeometry();
        box.GetWidth();
        box.UTF8Len();
    }
    gfx::FontManager::ReleaseFont(loaded);
    return 0;
}
