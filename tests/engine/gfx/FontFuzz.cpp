// Fuzz target: a font metrics file, and a text laid out in it, updated and drawn. Input: one byte
// of flags (bit 0 auto-shrink, bit 1 drop shadow, bit 2 Japanese line breaking, bit 3 the same
// file as the outline font, bits 4 to 7 the font size in steps of 4 from 8), one byte of box
// width, the text length (16 bits, little-endian), one byte of box settings (bits 0 and 1 the
// horizontal alignment, 3 leaving it; bits 2 and 3 the vertical one, 0 leaving it; bit 4 the
// typewriter; bit 5 a colour; bit 6 a transform and a shift; bit 7 the text as a key of the text
// table, the offset ignored), the text, then the .fnt file. "{img icon.png}" in a text is a
// picture of the title.
#include "core/TextTable.h"
#include "gfx/Font.h"
#include "gfx/RenderManager.h"
#include "gfx/TextBox.h"
#include "services/EngineServices.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kPrefixBytes = 5;
constexpr std::size_t kMaxText = 512;

void SetLanguage(char const* const language) {
    std::snprintf(grelm::TextTable::s_strLanguage, grelm::TextTable::kLanguageSize, "%s", language);
}

// The box settings of the fifth input byte, before the layout.
void Configure(gfx::TextBox& box, unsigned const settings, std::string const& text) {
    if ((settings & 3) != 3) {
        box.SetAlignment(static_cast<int>(settings & 3));
    }
    if ((settings & 0xC) != 0) {
        box.SetAlignment(gfx::TextBox::kAlignMiddle - 1 + static_cast<int>(settings >> 2 & 3));
    }
    if ((settings & 0x10) != 0) {
        box.m_bTypewriter = true;
        box.m_fTypewriterRate = math::Fixed(30);
    }
    if ((settings & 0x80) != 0) {
        // A key of the table below, or text no table row has; hidden when it has the table's.
        box.SetText(text.c_str());
        box.IgnoreOffset(true);
        box.m_bHidden = text == "KEY";
    } else {
        box.SetActualText(text.c_str());
    }
}

// Colour, transform, typewriter updates and drawing after the layout.
void Exercise(gfx::TextBox& box, unsigned const settings) {
    if ((settings & 0x20) != 0) {
        box.SetColor(
            gfx::Color4{math::Fixed(0.75), math::Fixed(0.5), math::Fixed(0.25), math::Fixed(0.5)});
    }
    if ((settings & 0x40) != 0) {
        math::Matrix4 transform;
        transform.SetIdentity();
        transform[12] = math::Fixed(7);
        transform[13] = math::Fixed(-3);
        box.SetTransform(transform);
        box.Shift(math::Vec2D(math::Fixed(2), math::Fixed(1)));
    }
    box.LoadToVRAM(false);
    for (int frame = 0; frame < 3; ++frame) {
        box.Update(math::Fixed(1) / math::Fixed(20));
        box.Draw();
        gfx::RenderManager::m_pInstance->Render();
    }
    box.DebugDraw();
    box.UnloadFromVRAM();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size < kPrefixBytes) {
        return 0;
    }
    support::ScratchTitle const& title = support::FuzzTitle("fuzz_font");
    static bool const s_bRenderList = [&title] {
        grelm::StartService(grelm::kRenderManager);
        // The picture of inline images "{img icon.png}": 4 x 2, RGBA 4444.
        unsigned char icon[64 + 16] = {0, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 4};
        icon[36] = 1;
        icon[40] = 64;
        if (!title.WriteTitle("icon.oot", icon, sizeof(icon))) {
            std::abort();
        }
        char const table[] = "ID\tENGLISH\nKEY\tfrom the {table}\n";
        grelm::TextTable::LoadFromBuffer(table, sizeof(table) - 1, "ENGLISH");
        return true;
    }();
    (void)s_bRenderList;
    unsigned const flags = data[0];
    unsigned const settings = data[4];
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
    // The same name again is the same font, counted twice.
    if (gfx::FontManager::CreateFont("f") != loaded || gfx::FontManager::GetRefCount(loaded) != 2) {
        std::abort();
    }
    gfx::FontManager::ReleaseFont(loaded);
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
        Configure(box, settings, text);
        box.BuildGeometry();
        box.GetWidth();
        box.UTF8Len();
        Exercise(box, settings);
    }
    // A font the manager does not hold is refused with a debug line (only its address is used).
    gfx::FontManager::ReleaseFont(reinterpret_cast<gfx::Font*>(&scale));
    gfx::FontManager::ReleaseFont(loaded);
    if (gfx::FontManager::GetRefCount(loaded) != 0 || gfx::FontManager::s_pList != nullptr) {
        std::abort();
    }
    gfx::FontManager::ReleaseFont(loaded);  // no longer held: a debug line, nothing else
    return 0;
}
