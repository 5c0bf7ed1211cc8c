// The micromod catalogue on a scratch title: what a vehicle and a theme read from
// "micromods.xml", the owned flags of the first three of each kind, the list indexes the game
// data store keeps, switching micromods on and off, the files with nothing to read, and damaged
// files named in a line.
#include "progress/MicromodSystem.h"

#include "ProgressFixture.h"
#include "shell/GameData.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Micromod = MicromodSystem::Micromod;

class MicromodSystemTest : public ::testing::Test {
protected:
    ~MicromodSystemTest() override { m_data.CleanUp(); }

    void Write(std::string const& text) const {
        ASSERT_TRUE(m_title.WriteTitle("xml/design/micromods.xml", text.data(), text.size()));
    }
    MicromodSystem& Read(std::string const& text) {
        Write(text);
        m_pSystem = std::make_unique<MicromodSystem>();
        return *m_pSystem;
    }
    Micromod const& At(unsigned const index) const {
        EXPECT_LT(index, m_pSystem->m_lMicromods.m_uiCount);
        return *m_pSystem->m_lMicromods[index];
    }
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (unsigned i = 0; i < m_pSystem->m_lMicromods.m_uiCount; ++i) {
            active.push_back(m_pSystem->m_lMicromods[i]->m_bActive);
        }
        return active;
    }

    support::DebugCaptureGuard m_quiet;
    support::ScratchTitle m_title{"micromods"};
    GameData m_data;
    std::unique_ptr<MicromodSystem> m_pSystem;
};

std::vector<std::string> Texts(Wug::List<char*> const& list) {
    return std::vector<std::string>(list.m_pData, list.m_pData + list.m_uiCount);
}

// Alternating kinds: list indexes 0 V, 1 T, 2 V, 3 V, 4 T, 5 V, 6 T, 7 T.
std::string const kMixed =
    "<micromods>"
    "<micromod name=\"v0\" type=\"Vehicle\"/><micromod name=\"t0\" type=\"Theme\"/>"
    "<micromod name=\"v1\" type=\"Vehicle\"/><micromod name=\"v2\" type=\"Vehicle\"/>"
    "<micromod name=\"t1\" type=\"Theme\"/><micromod name=\"v3\" type=\"Vehicle\"/>"
    "<micromod name=\"t2\" type=\"Theme\"/><micromod name=\"t3\" type=\"Theme\"/>"
    "</micromods>";

TEST_F(MicromodSystemTest, AVehicleReadsItsPicturesSoundsFramesScaleAndMotion) {
    MicromodSystem const& system = Read(
        "<micromods>\n"
        " <micromod name=\"Jet\" type=\"Vehicle\" scale=\"2\" motion=\"hover\">\n"
        "  <textures atlas=\"jet.anim\" hangar_image=\"jet.png\" load_image=\"jet_load.png\"\n"
        "   hangar_anim1=\"p1.png\" hangar_anim3=\"p3.png\" flip_anim_01=\"f1.anim\"\n"
        "   flip_anim_02=\"f2.anim\">\n"
        "   <nis_frame image=\"n1.png\"/><other image=\"x.png\"/><nis_frame/>"
        "<nis_frame image=\"n3.png\"/>\n"
        "  </textures>\n"
        "  <audio flying_sfx=\"FLY\" landing_sfx=\"LAND\" nis_flying_sfx=\"NFLY\"\n"
        "   starting_up_sfx=\"START\"/>\n"
        "  <Textures atlas=\"ignored.anim\"/>\n"
        " </micromod>\n"
        " <micromod name=\"Bare\" type=\"Vehicle\"/>\n"
        "</micromods>\n");
    ASSERT_EQ(system.m_lMicromods.m_uiCount, 2u);
    Micromod const& jet = At(0);
    EXPECT_STREQ(jet.m_szName, "Jet");
    EXPECT_STREQ(jet.m_szType, "Vehicle");
    EXPECT_STREQ(jet.m_szAtlas, "jet.anim");
    EXPECT_STREQ(jet.m_szHangarImage, "jet.png");
    EXPECT_STREQ(jet.m_szLoadImage, "jet_load.png");
    EXPECT_STREQ(jet.m_szFlipAnim01, "f1.anim");
    EXPECT_STREQ(jet.m_szFlipAnim02, "f2.anim");
    EXPECT_EQ(Texts(jet.m_lHangarAnims), (std::vector<std::string>{"p1.png", "p3.png"}));
    EXPECT_EQ(Texts(jet.m_lNisFrames), (std::vector<std::string>{"n1.png", "", "n3.png"}));
    EXPECT_STREQ(jet.m_szFlyingSfx, "FLY");
    EXPECT_STREQ(jet.m_szLandingSfx, "LAND");
    EXPECT_STREQ(jet.m_szNisFlyingSfx, "NFLY");
    // The element is there without the attribute: an empty sound id.
    EXPECT_STREQ(jet.m_szNisLeavingSfx, "");
    EXPECT_STREQ(jet.m_szStartingUpSfx, "START");
    EXPECT_EQ(jet.m_fScale.Raw(), 0x20000);
    EXPECT_EQ(jet.m_iMotion, MicromodSystem::kMotionHover);
    EXPECT_EQ(jet.m_szHangar, nullptr);
    EXPECT_EQ(jet.m_szMonitor, nullptr);

    // No scale means natural size (it used to be 0: an invisible plane); no elements, no texts.
    Micromod const& bare = At(1);
    EXPECT_EQ(bare.m_fScale.Raw(), 0x10000);
    EXPECT_EQ(bare.m_szAtlas, nullptr);
    EXPECT_EQ(bare.m_szNisFlyingSfx, nullptr);
    EXPECT_EQ(bare.m_lNisFrames.m_uiCount, 0u);
    EXPECT_EQ(bare.m_iMotion, MicromodSystem::kMotionNone);
}

// The second flip is read only when the first was kept; "none" and the motion names compare
// exactly.
TEST_F(MicromodSystemTest, FlipAnimationsAndMotionFollowTheirTexts) {
    struct Case {
        char const* m_sTextures;
        char const* m_sMotion;
        char const* m_sFirst;
        char const* m_sSecond;
        int m_iMotion;
    };
    Case const cases[] = {
        {"flip_anim_01=\"a\" flip_anim_02=\"none\"", "shake", "a", nullptr, 2},
        {"flip_anim_01=\"a\"", "hover", "a", nullptr, 1},
        {"flip_anim_01=\"none\" flip_anim_02=\"b\"", "Shake", nullptr, nullptr, 0},
        {"flip_anim_02=\"b\"", "spin", nullptr, nullptr, 0},
        {"flip_anim_01=\"None\" flip_anim_02=\"b\"", "", "None", "b", 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sTextures);
        Read(std::string("<m><micromod type=\"Vehicle\" motion=\"") + c.m_sMotion +
             "\"><textures " + c.m_sTextures + "/></micromod></m>");
        Micromod const& vehicle = At(0);
        EXPECT_STREQ(vehicle.m_szFlipAnim01, c.m_sFirst);
        EXPECT_STREQ(vehicle.m_szFlipAnim02, c.m_sSecond);
        EXPECT_EQ(vehicle.m_iMotion, c.m_iMotion);
    }
}

// A theme reads only its hangar and monitor (the last "textures" wins) and keeps scale 1.0; a
// type in another case is listed with nothing read; other element names are skipped with a line.
TEST_F(MicromodSystemTest, ThemesOtherTypesAndOtherElements) {
    MicromodSystem const& system = Read(
        "<micromods>"
        "<micromod name=\"Night\" type=\"Theme\" scale=\"3\" motion=\"shake\">"
        "<textures hangar=\"h1.png\" monitor=\"m1.png\" atlas=\"a\"/><audio flying_sfx=\"F\"/>"
        "<textures hangar=\"h2.png\"/></micromod>"
        "<Micromod name=\"skipped\" type=\"Vehicle\"/>"
        "<micromod name=\"small\" type=\"vehicle\" scale=\"2\"><textures atlas=\"a\"/>"
        "</micromod>"
        "</micromods>");
    ASSERT_EQ(system.m_lMicromods.m_uiCount, 2u);
    Micromod const& theme = At(0);
    EXPECT_STREQ(theme.m_szHangar, "h2.png");
    EXPECT_STREQ(theme.m_szMonitor, "");
    EXPECT_EQ(theme.m_szAtlas, nullptr);
    EXPECT_EQ(theme.m_szFlyingSfx, nullptr);
    EXPECT_EQ(theme.m_fScale.Raw(), 0x10000);
    EXPECT_EQ(theme.m_iMotion, MicromodSystem::kMotionNone);

    Micromod const& other = At(1);
    EXPECT_STREQ(other.m_szName, "small");
    EXPECT_EQ(other.m_szAtlas, nullptr);
    EXPECT_EQ(other.m_fScale.Raw(), 0x10000);
    EXPECT_FALSE(other.m_bUnlocked);
    EXPECT_NE(support::Captured().find(
                  "Error: Invalid node name Micromod in micromods.xml. Expected 'micromod'.\n"),
              std::string::npos);
}

// Only the first three of each kind have owned flags, counted within the kind.
TEST_F(MicromodSystemTest, TheFirstThreeOfEachKindTakeTheOwnedFlags) {
    m_data.m_abVehicleOwned[0] = true;
    m_data.m_abVehicleOwned[2] = true;
    m_data.m_abThemeOwned[1] = true;
    m_data.m_abThemeOwned[2] = true;
    Read(kMixed);
    std::vector<bool> unlocked;
    for (unsigned i = 0; i < 8; ++i) {
        unlocked.push_back(At(i).m_bUnlocked);
    }
    EXPECT_EQ(unlocked,
              (std::vector<bool>{true, false, false, true, true, false, true, false}));
}

// The store keeps list indexes: the micromod at a kept index is switched on when it is an owned
// one of that kind, and the index handed back for saving is the same. Any other index (past the
// list, locked, the other kind, or a fourth vehicle, which has no owned flag) switches nothing on
// and the store drops it.
TEST_F(MicromodSystemTest, KeptIndexesSwitchOnOwnedMicromodsOfTheirKind) {
    struct Case {
        int m_iVehicle;
        int m_iTheme;
        std::vector<bool> m_aActive;
        int m_iVehicleBack;
        int m_iThemeBack;
    };
    // Owned: v0 and v2 (list 0 and 3), t0 and t1 (list 1 and 4).
    Case const cases[] = {
        {-1, -1, {false, false, false, false, false, false, false, false}, -1, -1},
        {0, 1, {true, true, false, false, false, false, false, false}, 0, 1},
        {3, 4, {false, false, false, true, true, false, false, false}, 3, 4},
        {2, 6, {false, false, false, false, false, false, false, false}, -1, -1},
        {1, 0, {false, false, false, false, false, false, false, false}, -1, -1},
        {5, 7, {false, false, false, false, false, false, false, false}, -1, -1},
        {8, 42, {false, false, false, false, false, false, false, false}, -1, -1},
    };
    m_data.m_abVehicleOwned[0] = m_data.m_abVehicleOwned[2] = true;
    m_data.m_abThemeOwned[0] = m_data.m_abThemeOwned[1] = true;
    for (Case const& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.m_iVehicle << " " << c.m_iTheme);
        m_data.m_iVehicleMdlActive = c.m_iVehicle;
        m_data.m_iThemeMdlActive = c.m_iTheme;
        Read(kMixed);
        EXPECT_EQ(Active(), c.m_aActive);
        EXPECT_EQ(m_pSystem->GetActiveIndex(MicromodSystem::kVehicle), c.m_iVehicleBack);
        EXPECT_EQ(m_pSystem->GetActiveIndex(MicromodSystem::kTheme), c.m_iThemeBack);
        EXPECT_EQ(m_data.m_iVehicleMdlActive, c.m_iVehicleBack);
        EXPECT_EQ(m_data.m_iThemeMdlActive, c.m_iThemeBack);
    }
}

TEST_F(MicromodSystemTest, ActivatingKeepsOneOfEachTypeText) {
    MicromodSystem& system = Read(kMixed);
    system.Activate(0);
    system.Activate(4);
    system.Activate(3);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false, true, true, false, false, false}));
    EXPECT_STREQ(system.GetActiveVehicle()->m_szName, "v2");
    EXPECT_STREQ(system.GetActiveTheme()->m_szName, "t1");

    // An index past the list changes nothing (it used to write past the array).
    system.Activate(8);
    system.Deactivate(8);
    system.Activate(0xFFFFFFFFu);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false, true, true, false, false, false}));

    system.Deactivate(3);
    EXPECT_EQ(system.GetActiveVehicle(), nullptr);
    EXPECT_EQ(system.GetActiveIndex(MicromodSystem::kVehicle), -1);
    EXPECT_STREQ(system.GetActiveTheme()->m_szName, "t1");
}

// A type in another case is neither kind: switching it on clears only its own type text.
TEST_F(MicromodSystemTest, AnUnknownTypeIsNeverTheActiveVehicle) {
    MicromodSystem& system = Read(
        "<m><micromod name=\"a\" type=\"vehicle\"/><micromod name=\"b\" type=\"Vehicle\"/>"
        "<micromod name=\"c\" type=\"vehicle\"/></m>");
    system.Activate(1);
    system.Activate(0);
    system.Activate(2);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, true}));
    EXPECT_STREQ(system.GetActiveVehicle()->m_szName, "b");
    EXPECT_EQ(system.GetActiveIndex(MicromodSystem::kVehicle), 1);
}

TEST_F(MicromodSystemTest, NothingToReadGivesAnEmptyCatalogue) {
    m_data.m_iVehicleMdlActive = 0;
    m_data.m_iThemeMdlActive = 0;
    for (char const* const text : {"", "<micromods/>", "<micromods>", "not xml at all"}) {
        SCOPED_TRACE(text);
        MicromodSystem const& system = Read(text);
        EXPECT_EQ(system.m_lMicromods.m_uiCount, 0u);
        EXPECT_EQ(system.GetActiveVehicle(), nullptr);
        EXPECT_EQ(system.GetActiveTheme(), nullptr);
    }
    ASSERT_EQ(std::remove(m_title.Title("xml/design/micromods.xml").c_str()), 0);
    support::ClearCaptured();
    MicromodSystem const missing;
    EXPECT_EQ(missing.m_lMicromods.m_uiCount, 0u);
    EXPECT_NE(support::Captured().find("micromods.xml"), std::string::npos);
}

// A file the reader gets nothing or not everything from is named in one line, its own or the XML
// reader's for text it cannot read; the sample title's file adds no line to the parse's.
TEST_F(MicromodSystemTest, ADamagedFileIsNamedInALine) {
    support::Bytes const bytes =
        support::ReadFile(std::string(GT_DATA_SOURCE_DIR) + "xml/design/micromods.xml");
    std::string const sample(bytes.begin(), bytes.end());
    ASSERT_NE(sample.find("\n<micromods>"), std::string::npos);
    // The sample with one byte XORed with bits: the one offset bytes into the first "at".
    auto const flipped = [&sample](std::string const& at, std::size_t const offset,
                                   char const bits) {
        std::string text = sample;
        text[text.find(at) + offset] ^= bits;
        return text;
    };
    std::string const none = "MicromodSystem: xml/design/micromods.xml gives no micromods\n";
    std::vector<progress_test::DamagedFile> const cases = {
        {"empty", "", 0, none},
        {"white space", " \n\t\n", 0, none},
        {"nothing under the top", "<micromods/>", 0, none},
        {"cut short after its opening comment", sample.substr(0, sample.find("\n<micromods>")), 0,
         none},
        {"cut short in its first micromod", sample.substr(0, sample.find("<audio")), 1,
         "XML: xml/design/micromods.xml: text ends inside element micromod\n"},
        {"the top's '<' flipped", flipped("\n<micromods>", 1, 0x40), 0, none},
        {"a type's byte flipped", flipped("type=\"Vehicle", 12, 0x08), 7,
         "MicromodSystem: xml/design/micromods.xml is damaged: elements other than micromod: "
         "0, micromods of neither kind: 1\n"},
        {"an element's byte flipped", flipped("<micromod name=\"Seaplane", 1, 0x20), 6,
         "MicromodSystem: xml/design/micromods.xml is damaged: elements other than micromod: "
         "1, micromods of neither kind: 0\n"},
        {"huge, with no markup", std::string(1 << 22, 'm'), 0, none},
    };
    for (progress_test::DamagedFile const& c : cases) {
        SCOPED_TRACE(c.m_sWhat);
        support::ClearCaptured();
        EXPECT_EQ(Read(c.m_sText).m_lMicromods.m_uiCount, c.m_uiRead);
        EXPECT_TRUE(progress_test::HoldsOnce(support::Captured(), c.m_sLine));
    }
    support::ClearCaptured();
    EXPECT_EQ(Read(sample).m_lMicromods.m_uiCount, 7u);
    EXPECT_EQ(support::Captured(), "MicromodSystem: parsing micromods from xml\n");
}

// The sample title's file: three vehicles and three themes that can be owned and a fourth theme
// that cannot (it shows the menu's padlock), each naming pictures the title has.
TEST_F(MicromodSystemTest, TheSampleTitlesMicromodsNameItsPictures) {
    std::string const source = std::string(GT_DATA_SOURCE_DIR) + "xml/design/micromods.xml";
    support::Bytes const bytes = support::ReadFile(source);
    ASSERT_FALSE(bytes.empty()) << source;
    MicromodSystem const& system = Read(std::string(bytes.begin(), bytes.end()));
    int kinds[2] = {0, 0};
    for (unsigned i = 0; i < system.m_lMicromods.m_uiCount; ++i) {
        Micromod const& micromod = At(i);
        SCOPED_TRACE(micromod.m_szName);
        bool const vehicle = std::string(micromod.m_szType) == MicromodSystem::kVehicle;
        ASSERT_TRUE(vehicle || std::string(micromod.m_szType) == MicromodSystem::kTheme);
        ++kinds[vehicle ? 0 : 1];
        std::vector<std::string> pictures =
            vehicle ? Texts(micromod.m_lNisFrames) : std::vector<std::string>{};
        if (vehicle) {
            std::vector<std::string> const frames = Texts(micromod.m_lHangarAnims);
            pictures.insert(pictures.end(), frames.begin(), frames.end());
            pictures.push_back(micromod.m_szHangarImage);
            pictures.push_back(micromod.m_szLoadImage);
            EXPECT_STRNE(micromod.m_szStartingUpSfx, "");
        } else {
            pictures.push_back(micromod.m_szHangar);
            pictures.push_back(micromod.m_szMonitor);
        }
        for (std::string const& picture : pictures) {
            EXPECT_FALSE(support::ReadFile(std::string(GT_DATA_SOURCE_DIR) + picture).empty())
                << picture;
        }
    }
    EXPECT_EQ(kinds[0], 3);
    EXPECT_EQ(kinds[1], 4);
}

}  // namespace
