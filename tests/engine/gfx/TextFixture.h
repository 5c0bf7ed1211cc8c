// Shared by the font and text box tests: .fnt files built record by record, a small test font
// whose glyph cells name their codes, and a fixture with a real GL context, a render manager
// and a scratch title that fonts and pictures are written into.
#pragma once

#include "capture/Image.h"
#include "gfx/Font.h"
#include "gfx/Renderable.h"
#include "gfx/TextBox.h"
#include "platform/TobbPlatform.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace texttest {

using support::Bytes;

struct Record {
    unsigned code;
    std::uint32_t slot;
    int u, v, width, height, xOffset, bearing, advance;
};

// A .fnt file: the header fields, then the records. recordCount and slotCount, when not -1,
// replace the true numbers in the header (to describe damaged files).
struct FontFile {
    std::vector<int> slotSizes = {16};
    std::vector<Record> records;
    bool outline = false;
    float outlineColor[3] = {0, 0, 0};
    long long recordCount = -1;
    long long slotCount = -1;

    Bytes ToBytes() const;
};

// The test font "T": one slot of 16 pixels, a 128 x 128 alpha page of 8-pixel cells, code c in
// cell c (codes above 255 in cell 0x7F). Every visible glyph is 8 x 8 with x offset 1, bearing
// 8 and advance 10; "日" (U+65E5) advances 20; space and no-break space advance 10 and have no
// picture. '?' comes first, so it stands in for missing codes.
constexpr int kCell = 8;
constexpr int kPage = 128;
constexpr int kAdvance = 10;
constexpr int kWideAdvance = 20;
constexpr int kXOffset = 1;
constexpr int kBearing = 8;
constexpr unsigned kWideCode = 0x65E5;
constexpr unsigned kWideCell = 0x7F;
FontFile TestFont();
// The code a glyph quad of the test font shows, from its texture rectangle.
unsigned CodeOfQuad(gfx::TexturedQuad const& quad);

class TextTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Files in the scratch title directory.
    std::string TitlePath(std::string const& name) const { return m_title.Title(name); }
    void WriteFile(std::string const& name, Bytes const& bytes) const;
    // An .oot picture of the given size in the title directory: alpha only, every pixel set.
    void WriteAlphaPicture(std::string const& name, unsigned width, unsigned height) const;
    // name_ENGLISH.fnt and the page name_ENGLISH.oot.
    void WriteFont(std::string const& name, FontFile const& font) const;
    // The text table, loaded from these rows for the language (keys sorted).
    static void LoadTable(std::string const& language,
                          std::vector<std::pair<std::string, std::string>> const& rows);

    // Glyph lines of a box laid out with left and top alignment at (0, 0) in the test font:
    // line k is at y = k x line height; spaces are read from the gaps between glyphs.
    static std::vector<std::string> Lines(gfx::TextBox const& box);
    // What the render list holds, in order; the list is emptied.
    static std::vector<gfx::Renderable*> TakeRenderList();
    // One 2D pass on a screen cleared to the colour: what submit queues is drawn. Alpha is made
    // opaque as the display shows it.
    static capture::Image DrawFrame(std::function<void()> const& submit, float r, float g, float b);

    support::DebugCaptureGuard const m_capture;
    support::ScratchTitle const m_title{"text"};
    grelm::TobbPlatform* m_pPlatform = nullptr;
};

}  // namespace texttest
