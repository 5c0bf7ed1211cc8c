// The hotspot icons of the game data store: the title's "xml/design/icons.xml", an active
// pack's own file replacing it, "expansion_icon" entries with and without a pack, the reader's
// first-match lookup, missing attributes and missing files.
#include "base/Str.h"
#include "shell/GameData.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using support::Captured;

struct Expected {
    char const* m_sRegular;
    char const* m_sLit;
    char const* m_sType;
    bool m_bExpansion;
};

class HotspotIconTest : public ::testing::Test {
protected:
    ~HotspotIconTest() override { m_data.CleanUp(); }

    void WriteBase(std::string const& text) const {
        ASSERT_TRUE(m_title.WriteTitle("xml/design/icons.xml", text.data(), text.size()));
    }
    // The pack's directory (a heap copy in the store, as Load makes it) and its icons file.
    void UsePack(std::string const& directory, std::string const& text) {
        ASSERT_TRUE(support::WriteFile(directory + "/xml/icons.xml", text));
        m_data.m_szPackDir = str::dup(directory.c_str());
    }
    void ExpectIcons(std::vector<Expected> const& expected) const {
        ASSERT_EQ(m_data.m_lIcons.m_uiCount, expected.size());
        for (unsigned i = 0; i < expected.size(); ++i) {
            GameData::HotspotIcon const& icon = *m_data.m_lIcons[i];
            EXPECT_STREQ(icon.m_szRegular, expected[i].m_sRegular) << i;
            EXPECT_STREQ(icon.m_szLit, expected[i].m_sLit) << i;
            EXPECT_STREQ(icon.m_szType, expected[i].m_sType) << i;
            EXPECT_EQ(icon.m_bExpansion, expected[i].m_bExpansion) << i;
        }
    }

    support::DebugCaptureGuard m_quiet;
    support::ScratchTitle m_title{"icons"};
    GameData m_data;
};

std::string const kBase =
    "<anything>\n"
    "  <icon reg_filename=\"UI/a.png\" lit_filename=\"UI/a_lit.png\" type=\"landmark\"/>\n"
    "  <expansion_icon reg_filename=\"x.png\" lit_filename=\"x_lit.png\" type=\"volcano\"/>\n"
    "  <Icon reg_filename=\"UI/case.png\" lit_filename=\"UI/case.png\" type=\"case\"/>\n"
    "  <picture reg_filename=\"UI/other.png\" type=\"other\"/>\n"
    "  <icon type=\"bare\"/>\n"
    "  <icon reg_filename=\"UI/b.png\" lit_filename=\"UI/b_lit.png\" type=\"landmark\"/>\n"
    "</anything>\n"
    "<second><icon reg_filename=\"UI/c.png\" type=\"second\"/></second>\n";

// Without a pack: the "icon" children of the first top-level element in file order; names
// compare exactly, other children and the expansion entry are skipped; a missing attribute
// leaves an empty text.
TEST_F(HotspotIconTest, TheBaseFileListsItsIconsInOrder) {
    WriteBase(kBase);
    m_data.ParseIconsFromXml();
    ExpectIcons({{"UI/a.png", "UI/a_lit.png", "landmark", false},
                 {"", "", "bare", false},
                 {"UI/b.png", "UI/b_lit.png", "landmark", false}});
    // Readers take the first icon of a type; types compare exactly.
    HotspotIcon const* const landmark = FindHotspotIcon(m_data.m_lIcons, "landmark");
    ASSERT_NE(landmark, nullptr);
    EXPECT_STREQ(landmark->m_szRegular, "UI/a.png");
    EXPECT_EQ(FindHotspotIcon(m_data.m_lIcons, "Landmark"), nullptr);
    EXPECT_EQ(FindHotspotIcon(m_data.m_lIcons, "volcano"), nullptr);

    m_data.CleanUp();
    EXPECT_EQ(m_data.m_lIcons.m_uiCount, 0u);
    EXPECT_EQ(m_data.m_lIcons.m_pData, nullptr);
    EXPECT_EQ(m_data.m_lIcons.m_uiGrow, 64u);
}

// With a pack the pack's file replaces the base one; its expansion entries name pictures in
// the pack, whatever the length of the pack's path.
TEST_F(HotspotIconTest, AnActivePacksFileReplacesTheBaseFile) {
    WriteBase(kBase);
    std::string const pack = m_title.Local(std::string(120, 'p'));
    UsePack(pack,
            "<icons><expansion_icon reg_filename=\"icons/v.png\" lit_filename=\"icons/v_lit.png\" "
            "type=\"volcano\"/><icon reg_filename=\"UI/a.png\" lit_filename=\"UI/a_lit.png\" "
            "type=\"landmark\"/><expansion_icon type=\"bare\"/></icons>");
    m_data.ParseIconsFromXml();
    std::string const regular = pack + "/icons/v.png";
    std::string const lit = pack + "/icons/v_lit.png";
    ExpectIcons({{regular.c_str(), lit.c_str(), "volcano", true},
                 {"UI/a.png", "UI/a_lit.png", "landmark", false},
                 {"", "", "bare", true}});
}

// Nothing to read gives an empty list and a line naming the file; a pack without its own file
// does not fall back on the base one.
TEST_F(HotspotIconTest, AMissingFileGivesNoIcons) {
    struct Case {
        char const* m_sWhat;
        bool m_bBase;
        bool m_bPack;
        char const* m_sLine;
    };
    Case const cases[] = {
        {"no base file", false, false, "xml/design/icons.xml cannot be opened"},
        {"a pack without its file", true, true, "/nopack/xml/icons.xml cannot be opened"},
    };
    for (Case const& c : cases) {
        if (c.m_bBase) {
            WriteBase(kBase);
        }
        if (c.m_bPack) {
            m_data.m_szPackDir = str::dup(m_title.Local("nopack").c_str());
        }
        support::ClearCaptured();
        m_data.ParseIconsFromXml();
        EXPECT_EQ(m_data.m_lIcons.m_uiCount, 0u) << c.m_sWhat;
        EXPECT_NE(Captured().find(c.m_sLine), std::string::npos) << c.m_sWhat << Captured();
        m_data.CleanUp();
    }
}

// A file that gives no icon, empty or damaged, the title's or the pack's, is named in a line;
// damage is reported under the file's name as well.
TEST_F(HotspotIconTest, AFileWithoutIconsIsNamed) {
    struct Case {
        char const* m_sWhat;
        char const* m_sText;
        bool m_bPack;
        char const* m_sLine;
    };
    Case const cases[] = {
        {"an empty base file", "", false, "no hotspot icons in "},
        {"a base file without icons", "<icons><picture/></icons>", false, "no hotspot icons in "},
        {"a damaged base file", "<?>", false,
         "XML: xml/design/icons.xml: unreadable text at byte 1 of 3"},
        {"an empty pack file", "", true, "no hotspot icons in "},
    };
    for (Case const& c : cases) {
        WriteBase(c.m_bPack ? kBase : c.m_sText);
        std::string const file =
            c.m_bPack ? m_title.Local("emptypack") + "/xml/icons.xml" : "xml/design/icons.xml";
        if (c.m_bPack) {
            UsePack(m_title.Local("emptypack"), c.m_sText);
        }
        support::ClearCaptured();
        m_data.ParseIconsFromXml();
        EXPECT_EQ(m_data.m_lIcons.m_uiCount, 0u) << c.m_sWhat;
        EXPECT_NE(Captured().find(c.m_sLine), std::string::npos) << c.m_sWhat << Captured();
        EXPECT_NE(Captured().find("no hotspot icons in " + file), std::string::npos)
            << c.m_sWhat << Captured();
        m_data.CleanUp();
    }
}

// Reading again (a state built without an end before it) lists every icon once.
TEST_F(HotspotIconTest, ReadingAgainDoesNotListIconsTwice) {
    WriteBase(kBase);
    m_data.ParseIconsFromXml();
    m_data.ParseIconsFromXml();
    EXPECT_EQ(m_data.m_lIcons.m_uiCount, 3u);
}

}  // namespace
