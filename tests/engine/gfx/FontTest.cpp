// Fonts: the metrics file, lookups by code and size slot, the line boxes, the registry, the
// outline font, and damaged or missing files.
#include "TextFixture.h"

#include "base/Str.h"
#include "core/TextTable.h"
#include "gfx/Font.h"
#include "gfx/TextureManager.h"

#include <gtest/gtest.h>

namespace texttest {
namespace {

using gfx::Font;
using gfx::FontManager;
using math::Fixed;

// Builds a record for a code at a slot that differs from others only by u, the first metric value,
// which the lookups below compare. The other values are fixed: v 0, width 4, height 6, x offset 1,
// bearing 5, and the given advance, in the file order the next test checks.
Record At(unsigned const code, unsigned const slot, int const u, int const advance = 10) {
    return {code, slot, u, 0, 4, 6, 1, 5, advance};
}

class FontTest : public TextTest {};

TEST_F(FontTest, LooksCodesUpBySlotWithGroupZeroForMissingCodes) {
    FontFile file;
    file.slotSizes = {16, 32};
    // Five records but only three distinct codes. Each record fills one slot of its code's group.
    file.records = {At('A', 0, 10), At(0xE9, 0, 20), At(0x65E5, 1, 30), At('A', 1, 40),
                    At(0x65E5, 0, 50)};
    WriteFont("Font/F", file);
    Font font("Font/F");
    // Groups are counted by code, not by record. 'A' and 0x65E5 each hold two slots of one group.
    ASSERT_EQ(font.GetGroupCount(), 3u);

    struct Case {
        unsigned code;
        unsigned bits;
        unsigned slot;
        int u;  // identifies the record; 0 for a slot no record filled
    };
    // bits is how many low bits of the code count: 0xC1 & 0x7F is 0x41, 'A'. An absent code falls
    // back to group 0. That group holds 'A' because 'A' is the first record's code, so 'B' and
    // 0x4E2D get u 10 or 40 depending on the slot.
    Case const cases[] = {
        {'A', 7, 0, 10},
        {'A', 7, 1, 40},
        {0xE9, 11, 0, 20},
        {0x65E5, 16, 0, 50},
        {0x65E5, 16, 1, 30},
        {0xE9, 11, 1, 0},     // present at slot 0 only: its own group's empty
                              // slot
        {'B', 7, 0, 10},      // absent: group 0, the first record's code
        {'B', 7, 1, 40},      // group 0 at the requested slot
        {0x4E2D, 16, 1, 40},  // absent three-byte code
        {0xC1, 7, 0, 10},     // only 7 bits count: 0xC1 is read as 'A'
    };
    // Every lookup must return a record, even for an empty slot. The empty slot shows as u 0.
    for (Case const& c : cases) {
        Font::tMetric const* const metric =
            font.GetMetrics(static_cast<unsigned short>(c.code), c.bits, c.slot);
        ASSERT_NE(metric, nullptr);
        EXPECT_EQ(metric->m_iU, c.u) << "code " << c.code << " slot " << c.slot;
    }
}

TEST_F(FontTest, ReadsTheSevenMetricValuesInFileOrder) {
    FontFile file;
    // The seven values after the code and the slot are 1 to 7, so each accessor must return its
    // own position in the file.
    file.records = {{'x', 0, 1, 2, 3, 4, 5, 6, 7}};
    WriteFont("F", file);
    Font font("F");
    Font::tMetric const* const m = font.GetMetrics('x', 7, 0);
    int const values[] = {m->m_iU,       m->m_iV,       m->m_iWidth,  m->m_iHeight,
                          m->m_iXOffset, m->m_iBearing, m->m_iAdvance};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(values[i], i + 1);
    }
}

TEST_F(FontTest, PicksTheNearestSlotAndScale) {
    FontFile file;
    file.slotSizes = {16, 32};
    file.records = {At('A', 0, 0)};
    WriteFont("F", file);
    Font font("F");
    struct Case {
        unsigned size;
        int slot;
        Fixed scale;
    };
    // The scale is the requested size over the chosen slot's size, e.g. 40/32 = 1.25 and 25/32 =
    // 0.78125. 24 lies midway between 16 and 32 and takes the lower slot; 25 is nearer 32 and
    // takes slot 1.
    Case const cases[] = {
        {16, 0, 1}, {24, 0, 1.5}, {32, 1, 1}, {40, 1, 1.25}, {8, 0, 0.5}, {25, 1, 0.78125},
    };
    for (Case const& c : cases) {
        Fixed scale;
        EXPECT_EQ(font.GetFontSizeIndex(c.size, &scale), c.slot) << c.size;
        EXPECT_EQ(scale, c.scale) << c.size;
    }
}

TEST_F(FontTest, StretchesEachSlotsLineBoxTowardItsNominalHeight) {
    struct Case {
        unsigned slot;
        int bearing;
        int height;
        int top;
        int bottom;
    };
    // Slot s has nominal height 8 << s, and the pad (nominal minus extent) is split between top
    // and bottom. For slot 0, bearing 5, height 6: pad 2, top -5 - 1 = -6, bottom 6 - 5 + 1 = 2.
    // For slot 7 the odd pad 1023 splits into 511 above and 512 below, giving -512 and 512.
    Case const cases[] = {
        {0, 0, 0, -4, 4},      // nothing on the line: 8 pixels split evenly
        {0, 5, 6, -6, 2},      // extent 6: pad 2
        {0, 9, 13, -7, 2},     // extent 13, pad -5: the top moves down 2, the bottom up 2
        {1, 10, 12, -12, 4},   // extent 12 of 16: pad 4
        {1, 3, 4, -9, 7},      // extent 4: pad 12
        {2, 20, 20, -26, 6},   // extent 20 of 32
        {7, 1, 1, -512, 512},  // slot 7: 1024 pixels
    };
    for (Case const& c : cases) {
        FontFile file;
        // The nominal height does not follow these sizes: slot 7 is listed as 120, yet its box is
        // 1024 tall.
        file.slotSizes = {8, 16, 32, 64, 80, 90, 100, 120};
        // Only one glyph, at the slot under test. Only its height and bearing vary between cases.
        file.records = {{'a', c.slot, 0, 0, 1, c.height, 0, c.bearing, 1}};
        WriteFont("F", file);
        Font font("F");
        EXPECT_EQ(font.GetLineTop(c.slot), c.top) << "slot " << c.slot;
        EXPECT_EQ(font.GetLineBottom(c.slot), c.bottom) << "slot " << c.slot;
        // Boxes taller than nominal keep one pixel of the truncated halves.
        int const extent = c.height > c.bearing ? c.height : c.bearing;
        // In the pad -5 case both truncated halves come out as -2. The box is then 13 - 4 = 9, one
        // more than nominal.
        EXPECT_EQ(font.GetLineBottom(c.slot) - font.GetLineTop(c.slot),
                  (8 << c.slot) + (extent > (8 << c.slot) ? 1 : 0));
    }
}

TEST_F(FontTest, RegistrySharesFontsByNameIgnoringCaseAndSlashes) {
    WriteFont("Font/Shared", TestFont());
    Font* const first = FontManager::CreateFont("Font/Shared");
    // Names compare without case, and a backslash counts as a slash, so this finds the font
    // created just above.
    Font* const second = FontManager::CreateFont("FONT\\shared");
    EXPECT_EQ(first, second);
    EXPECT_EQ(FontManager::GetRefCount(first), 2);
    FontManager::ReleaseFont(first);
    EXPECT_EQ(FontManager::GetRefCount(first), 1);
    // One holder remains, so the font is still listed. Releasing the second reference empties the
    // list and leaves s_pList null.
    ASSERT_NE(FontManager::s_pList, nullptr);
    FontManager::ReleaseFont(second);
    EXPECT_EQ(FontManager::s_pList, nullptr);
}

TEST_F(FontTest, RegisteredFontKeepsTheLanguageItWasLoadedIn) {
    WriteFont("F", TestFont());
    Font* const english = FontManager::CreateFont("F");
    ASSERT_EQ(english->GetGroupCount(), TestFont().records.size());
    LoadTable("FRENCH", {});
    // While the English font is held, asking by name returns it unchanged, with its English
    // groups, even though the table is now French.
    Font* const again = FontManager::CreateFont("F");
    EXPECT_EQ(again, english);
    EXPECT_EQ(again->GetGroupCount(), TestFont().records.size());
    FontManager::ReleaseFont(again);
    FontManager::ReleaseFont(english);
    // A new font now looks for F_FRENCH.fnt, which does not exist.
    Font* const french = FontManager::CreateFont("F");
    // The missing file gives an empty font, not a null one.
    EXPECT_EQ(french->GetGroupCount(), 0u);
    FontManager::ReleaseFont(french);
}

TEST_F(FontTest, OutlineFlagLoadsTheOutlineFontWhichDiesWithTheFont) {
    FontFile file = TestFont();
    file.outline = true;
    file.outlineColor[0] = 0.25f;
    file.outlineColor[2] = 1.0f;
    WriteFont("Font/O", file);
    // The outline font's file is the main name plus "_outline".
    WriteFont("Font/O_outline", TestFont());
    unsigned const texturesBefore = gfx::TextureManager::GetCount();
    // Built with new, outside the registry, so that deleting it shows what the font owns.
    Font* const font = new Font("Font/O");
    ASSERT_NE(font->GetOutlineFont(), nullptr);
    EXPECT_STREQ(font->GetOutlineFont()->GetName(), "Font/O_outline");
    EXPECT_EQ(font->GetOutlineFont()->GetGroupCount(), file.records.size());
    EXPECT_EQ(font->GetOutlineFont()->GetOutlineFont(), nullptr);
    EXPECT_FLOAT_EQ(font->GetOutlineColor(0), 0.25f);
    // A channel the file left unset reads back as 0.
    EXPECT_FLOAT_EQ(font->GetOutlineColor(1), 0.0f);
    EXPECT_FLOAT_EQ(font->GetOutlineColor(2), 1.0f);
    // The pair adds two textures, and both go when the main font is deleted. The outline font's
    // lifetime is therefore tied to the main font.
    EXPECT_EQ(gfx::TextureManager::GetCount(), texturesBefore + 2);
    delete font;
    EXPECT_EQ(gfx::TextureManager::GetCount(), texturesBefore);
}

TEST_F(FontTest, FontWithoutOutlineFlagHasNone) {
    WriteFont("Font/P", TestFont());
    // The outline file exists but the flag is off, so it is not loaded.
    WriteFont("Font/P_outline", TestFont());
    Font font("Font/P");
    EXPECT_EQ(font.GetOutlineFont(), nullptr);
}

// The loader used to trust the record count and the slot numbers: it read past the file and
// wrote past a group's eight slots. Damaged files now give what they hold whole, or nothing.
TEST_F(FontTest, DamagedOrMissingMetricsFilesAreSafe) {
    Record const a = At('a', 0, 10);
    Record const b = At('b', 0, 20);
    struct Case {
        char const* what;
        std::function<Bytes()> bytes;  // null: no file at all
        unsigned groups;
        int uOfB;  // the metric 'b' gets at slot 0
    };
    auto file = [](std::vector<Record> records) {
        FontFile f;
        f.records = std::move(records);
        return f;
    };
    // uOfB 20 means 'b' was read. 10 means only 'a' survived, and 'b' fell back to group 0. 0
    // means there are no groups at all, yet the lookup still returns a metric.
    Case const cases[] = {
        {"missing file", nullptr, 0, 0},
        {"empty file", [] { return Bytes(); }, 0, 0},
        {"header cut short",
         [&] {
             Bytes x = file({a}).ToBytes();
             x.resize(40);
             return x;
         },
         0, 0},
        {"header only, no records", [&] { return file({}).ToBytes(); }, 0, 0},
        {"count beyond the file",
         [&] {
             FontFile f = file({a, b});
             // The count claims far more records than the file holds. Reading stops after the two
             // whole records present.
             f.recordCount = 1000000;
             return f.ToBytes();
         },
         2, 20},
        {"last record cut short",
         [&] {
             FontFile f = file({a, b});
             Bytes x = f.ToBytes();
             // Trimming three bytes breaks only the last record: 'a' is kept and 'b' is dropped.
             x.resize(x.size() - 3);
             return x;
         },
         1, 10},
        {"count of 0xFFFFFFFF",
         [&] {
             FontFile f = file({a});
             f.recordCount = 0xFFFFFFFFll;
             return f.ToBytes();
         },
         1, 10},
        {"record slot 8 skipped",
         [&] {
             // A slot outside 0 to 7 skips only its own record. The records after it are still
             // read.
             return file({{'c', 8, 0, 0, 0, 0, 0, 0, 0}, a, b}).ToBytes();
         },
         2, 20},
        {"record slot 0xFFFFFFFF skipped",
         [&] {
             return file({{'c', 0xFFFFFFFFu, 0, 0, 0, 0, 0, 0, 0}, a}).ToBytes();
         },
         1, 10},
        {"no slots",
         [&] {
             FontFile f = file({a, b});
             // A slot count of 0, like 9 in the next case, refuses the whole file even though
             // records follow.
             f.slotCount = 0;
             return f.ToBytes();
         },
         0, 0},
        {"nine slots",
         [&] {
             FontFile f = file({a, b});
             f.slotCount = 9;
             return f.ToBytes();
         },
         0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed first so that the missing-file case does not see the previous case's file.
        std::remove(TitlePath("D_ENGLISH.fnt").c_str());
        if (c.bytes) {
            // "D" plus the current language gives D_ENGLISH.fnt.
            WriteFile("D_ENGLISH.fnt", c.bytes());
        }
        Font font("D");
        EXPECT_EQ(font.GetGroupCount(), c.groups);
        Font::tMetric const* const metric = font.GetMetrics('b', 7, 0);
        ASSERT_NE(metric, nullptr);
        EXPECT_EQ(metric->m_iU, c.uOfB);
        Fixed scale;
        // Whatever the damage, the size index stays within the eight slots.
        EXPECT_GE(font.GetFontSizeIndex(20, &scale), 0);
        EXPECT_LT(font.GetFontSizeIndex(20, &scale), 8);
    }
}

TEST_F(FontTest, MissingMetricsFileIsReportedOnce) {
    Font font("Nowhere");
    EXPECT_NE(support::Captured().find("Nowhere_ENGLISH.fnt"), std::string::npos)
        << support::Captured();
    EXPECT_EQ(font.GetOutlineFont(), nullptr);
    Fixed scale;
    // With no file, size 16 maps to slot 0 at scale 1, consistent with a slot 0 size of 16.
    EXPECT_EQ(font.GetFontSizeIndex(16, &scale), 0);
    EXPECT_EQ(scale, Fixed(1));
}

TEST_F(FontTest, ExtremeMetricValuesDoNotOverflowTheLineBox) {
    FontFile file;
    // Height and bearing sit at the int extremes, in both pairings. In int, negating INT_MIN or
    // subtracting across the extremes would overflow.
    file.records = {{'a', 0, 0, 0, 0, 0x7FFFFFFF, 0, static_cast<int>(0x80000000u), 0},
                    {'b', 0, 0, 0, 0, static_cast<int>(0x80000000u), 0, 0x7FFFFFFF, 0}};
    WriteFont("X", file);
    Font font("X");  // the sanitizers fail the test on an overflow
    EXPECT_EQ(font.GetGroupCount(), 2u);
}

TEST_F(FontTest, ReleasingAFontTheRegistryDoesNotHoldLeavesTheRegistryAlone) {
    WriteFont("R", TestFont());
    Font* const held = FontManager::CreateFont("R");
    Font stranger("R");
    // Same name, different object: the registry goes by the object, not the name. The held font's
    // count is untouched, and a debug line reports it.
    FontManager::ReleaseFont(&stranger);
    EXPECT_EQ(FontManager::GetRefCount(held), 1);
    EXPECT_NE(support::Captured().find("does not hold"), std::string::npos);
    FontManager::ReleaseFont(held);
    EXPECT_EQ(FontManager::s_pList, nullptr);
}

}  // namespace
}  // namespace texttest
