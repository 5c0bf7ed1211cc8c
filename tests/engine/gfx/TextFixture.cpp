// The text tests' font files, test font, GL context and title directory.
#include "OotFile.h"
#include "TextFixture.h"

#include "core/TextTable.h"
#include "gfx/RenderManager.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/GlContext.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace texttest {

namespace {

using textest::PutWord;

// Encodes a code point below 0x10000 as one to three UTF-8 bytes. For example, 0xE9 becomes C3 A9.
// Lines uses it to turn quads back into text.
std::string Utf8(unsigned const code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// Codes below 256 use cell = code in a 16-wide grid of kCell squares. For 'A' (0x41) that is cell
// 65, giving u = 1 × kCell and v = 4 × kCell. Every other code shares kWideCell, and only
// kWideCode takes the wide advance.
Record Glyph(unsigned const code) {
    unsigned const cell = code < 256 ? code : kWideCell;
    int const u = static_cast<int>(cell % 16) * kCell;
    int const v = static_cast<int>(cell / 16) * kCell;
    int const advance = code == kWideCode ? kWideAdvance : kAdvance;
    return {code, 0, u, v, kCell, kCell, kXOffset, kBearing, advance};
}

}  // namespace

// Writes the header, then one fixed-size record per glyph. A negative slotCount or recordCount
// means the real vector size is written. At most kSlotCount slot sizes are kept, and the outline
// colour floats are stored as their raw bits.
Bytes FontFile::ToBytes() const {
    Bytes bytes(gfx::Font::kHeaderBytes + records.size() * gfx::Font::kRecordBytes, 0);
    PutWord(bytes, gfx::Font::kSlotCountOffset,
            static_cast<std::uint32_t>(slotCount >= 0 ? slotCount : slotSizes.size()));
    for (std::size_t s = 0; s < slotSizes.size() && s < gfx::Font::kSlotCount; ++s) {
        bytes[gfx::Font::kSlotSizeOffset + s] = static_cast<std::uint8_t>(slotSizes[s]);
    }
    PutWord(bytes, gfx::Font::kRecordCountOffset,
            static_cast<std::uint32_t>(recordCount >= 0 ? recordCount : records.size()));
    bytes[gfx::Font::kOutlineFlag] = outline ? 1 : 0;
    for (unsigned c = 0; c < 3; ++c) {
        std::uint32_t bits;
        std::memcpy(&bits, &outlineColor[c], sizeof(bits));
        PutWord(bytes, gfx::Font::kOutlineColorOffset + 4 * c, bits);
    }
    std::size_t at = gfx::Font::kHeaderBytes;
    for (Record const& record : records) {
        // The code is stored low byte first in two bytes, followed by the slot word and seven
        // value words.
        bytes[at] = static_cast<std::uint8_t>(record.code);
        bytes[at + 1] = static_cast<std::uint8_t>(record.code >> 8);
        PutWord(bytes, at + 2, record.slot);
        int const values[] = {record.u,       record.v,       record.width,  record.height,
                              record.xOffset, record.bearing, record.advance};
        for (unsigned i = 0; i < 7; ++i) {
            PutWord(bytes, at + 6 + 4 * i, static_cast<std::uint32_t>(values[i]));
        }
        at += gfx::Font::kRecordBytes;
    }
    return bytes;
}

// Puts '?' first, then the printable ASCII codes, 0xE9 and the wide code. The two spaces, 0x20 and
// 0xA0, get zero-sized cells that keep their advance.
FontFile TestFont() {
    FontFile font;
    font.records.push_back(Glyph('?'));
    for (unsigned code = 0x21; code < 0x7F; ++code) {
        if (code != '?') {
            font.records.push_back(Glyph(code));
        }
    }
    font.records.push_back(Glyph(0xE9));
    font.records.push_back(Glyph(kWideCode));
    for (unsigned const space : {0x20u, 0xA0u}) {
        Record blank = Glyph(space);
        blank.width = 0;
        blank.height = 0;
        font.records.push_back(blank);
    }
    return font;
}

// Undoes Glyph: U0 and V0 times the page size give the cell's pixel corner, and dividing by kCell
// gives the cell index. The wide cell maps back to kWideCode, so no other code of 256 or more can
// be told apart.
unsigned CodeOfQuad(gfx::TexturedQuad const& quad) {
    int const u = (quad.m_fU0 * math::Fixed(kPage)).ToInt();
    int const v = (quad.m_fV0 * math::Fixed(kPage)).ToInt();
    unsigned const cell = static_cast<unsigned>(v / kCell * 16 + u / kCell);
    return cell == kWideCell ? kWideCode : cell;
}

void TextTest::SetUp() {
    // If starting GL fails, the fatal failure ends SetUp before any service is started.
    ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform));
    grelm::StartService(grelm::kRenderManager);
    // An empty English table means SetText finds no key unless a test loads rows of its own.
    LoadTable("ENGLISH", {});
    support::ClearCaptured();
}

void TextTest::TearDown() {
    startup::StopEngine();
}

void TextTest::WriteFile(std::string const& name, Bytes const& bytes) const {
    EXPECT_TRUE(m_title.WriteTitle(name, bytes)) << name;
}

void TextTest::WriteAlphaPicture(std::string const& name, unsigned const width,
                                 unsigned const height) const {
    // The picture is an alpha-only image of all 0xFF bytes, with the row stride equal to its
    // width.
    WriteFile(name,
              textest::MakeOot({width, height, width, gfx::oot::kAlpha8, gfx::oot::kHeaderBytes},
                               Bytes(static_cast<std::size_t>(width) * height, 0xFF)));
}

void TextTest::WriteFont(std::string const& name, FontFile const& font) const {
    WriteFile(name + "_ENGLISH.fnt", font.ToBytes());
    WriteAlphaPicture(name + "_ENGLISH.oot", kPage, kPage);
}

void TextTest::LoadTable(std::string const& language,
                         std::vector<std::pair<std::string, std::string>> const& rows) {
    // The table is tab-separated with CRLF line ends, and its header row is "ID" followed by the
    // language.
    std::string table = "ID\t" + language + "\r\n";
    for (auto const& row : rows) {
        table += row.first + "\t" + row.second + "\r\n";
    }
    grelm::TextTable::LoadFromBuffer(table.data(), static_cast<int>(table.size()),
                                     language.c_str());
}

std::vector<std::string> TextTest::Lines(gfx::TextBox const& box) {
    std::vector<std::string> lines(static_cast<std::size_t>(box.m_iLineCount));
    // With a drop shadow, the second half of the quads are shadows at offset positions, so only
    // the first half is read.
    unsigned const glyphs = box.m_bDropShadow ? box.m_uiGlyphQuadCount / 2 : box.m_uiGlyphQuadCount;
    std::map<int, std::vector<gfx::TexturedQuad const*>> byLine;
    for (unsigned g = 0; g < glyphs; ++g) {
        gfx::TexturedQuad const& quad = box.m_pGlyphQuads[g];
        // The line index is the glyph's y divided by the line height. A line with no glyphs stays
        // an empty string.
        byLine[quad.m_vPosition.y.ToInt() / box.m_iLineHeight].push_back(&quad);
    }
    for (auto& [index, quads] : byLine) {
        if (index < 0 || index >= box.m_iLineCount) {
            ADD_FAILURE() << "a glyph lies outside the lines, at line " << index;
            continue;
        }
        std::sort(quads.begin(), quads.end(),
                  [](auto const* a, auto const* b) { return a->m_vPosition.x < b->m_vPosition.x; });
        std::string& text = lines[static_cast<std::size_t>(index)];
        int pen = box.m_box.left.ToInt();
        for (gfx::TexturedQuad const* const quad : quads) {
            int const x = quad->m_vPosition.x.ToInt() - kXOffset;
            // Each gap of one advance or more before a glyph is read back as spaces, so dropped
            // spaces show only where they left room.
            for (; pen + kAdvance <= x; pen += kAdvance) {
                text += ' ';
            }
            unsigned const code = CodeOfQuad(*quad);
            text += Utf8(code);
            pen = x + (code == kWideCode ? kWideAdvance : kAdvance);
        }
    }
    return lines;
}

// The list's count is reset after copying, so the next Draw starts with an empty list.
std::vector<gfx::Renderable*> TextTest::TakeRenderList() {
    Wug::List<gfx::Renderable*>& list = *gfx::RenderManager::m_pInstance->m_plRenderables;
    std::vector<gfx::Renderable*> taken(list.m_pData, list.m_pData + list.m_uiCount);
    list.m_uiCount = 0;
    return taken;
}

capture::Image TextTest::DrawFrame(std::function<void()> const& submit, float const r,
                                   float const g, float const b) {
    return support::DrawFrame(submit, r, g, b);
}

}  // namespace texttest
