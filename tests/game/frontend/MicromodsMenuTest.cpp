// The vehicles-and-themes menu on the sample title's layout and micromods (Green Biplane, Moon
// Garden, Seaplane, Coral Reef, Hot Air Balloon, Starry Night, Snowy Peaks): switching vehicles
// and themes on and off (one of a kind at a time, a theme re-skinning the console at once, the
// save keeping both), micromods not owned, the lines spoken while moving (numbered in three
// digits), the window scrolling and a list shorter than it, the first visit's introduction, B and
// Home; golden frames of the menu, and of the menu and the hangar in a theme.
#include "ScrollMenuFixture.h"

#include "base/Str.h"
#include "frontend/FEMicromods.h"
#include "gui/TextBox.h"
#include "progress/MicromodSystem.h"
#include "shell/GameParts.h"

#include <memory>
#include <string>

namespace {

using Micromod = MicromodSystem::Micromod;

// The micromods' places in the sample list.
enum : unsigned {
    kGreenBiplane = 0,
    kMoonGarden = 1,
    kSeaplane = 2,
    kCoralReef = 3,
    kBalloon = 4,
    kStarryNight = 5,
    kSnowyPeaks = 6,
};

// The save's active vehicle and theme, as the module's parts give them.
class MicromodParts : public GameParts {
public:
    bool GetActiveMicromods(int& vehicle, int& theme) override {
        return MicromodSystem::GetActiveIndexes(vehicle, theme);
    }
};

class MicromodsMenuTest : public menu_test::ScrollMenuTest<FEMicromods> {
protected:
    void SetUp() override {
        menu_test::MenuTest::SetUp();
        GameParts::s_pInstance = &m_parts;
        m_data.m_bHasSeenMicromodMenu = true;
        // Owned: the green biplane and the seaplane (the biplane on), and the moon garden.
        m_data.m_abVehicleOwned[0] = m_data.m_abVehicleOwned[1] = true;
        m_data.m_abThemeOwned[0] = true;
        m_data.m_iVehicleMdlActive = 0;
        m_data.m_iThemeMdlActive = -1;
        // Made once the sample title is open: the list is read from it.
        m_pMicromods = std::make_unique<MicromodSystem>();
        MicromodSystem::m_pInstance = m_pMicromods.get();
        ASSERT_EQ(Micromods().m_lMicromods.m_uiCount, 7u);
        m_pMenu = std::make_unique<FEMicromods>();
    }
    void TearDown() override {
        m_pMenu.reset();
        MicromodSystem::m_pInstance = nullptr;
        m_pMicromods.reset();
        GameParts::s_pInstance = nullptr;
        ScrollMenuTest::TearDown();
    }
    MicromodSystem& Micromods() const { return *m_pMicromods; }
    Micromod& Mod(unsigned const index) const { return *Micromods().m_lMicromods[index]; }

    // The active flags of the list, one letter a micromod.
    std::string Active() const {
        std::string active;
        for (unsigned i = 0; i < Micromods().m_lMicromods.m_uiCount; ++i) {
            active += Mod(i).m_bActive ? 'x' : '-';
        }
        return active;
    }
    // Down until the micromod at index is highlighted.
    void MoveTo(unsigned const index) {
        while (m_pMenu->m_uiCurrentMod < index) {
            Frame(*m_pMenu, io::kButtonDown);
        }
    }
    static std::string ConsolePicture(char const* const view) {
        return Picture(FEConsole::s_pRoot->GetSubview(view));
    }
    // A micromod added to the end of the list (freed with it).
    void AddMicromod(char const* const name, char const* const type, bool const owned) {
        Micromod* const micromod = new Micromod;
        micromod->m_szName = str::dup(name);
        micromod->m_szType = str::dup(type);
        micromod->m_bUnlocked = owned;
        Micromods().m_lMicromods.Add(micromod);
    }

    MicromodParts m_parts;
    std::unique_ptr<MicromodSystem> m_pMicromods;
};

// A on the active vehicle switches it off, leaving none; A on another owned vehicle makes it the
// only one. Each switch saves the vehicle's index in the micromod list, and the row's tick follows.
TEST_F(MicromodsMenuTest, OneVehicleAtATimeAndTheSaveKeepsIt) {
    Open();
    EXPECT_EQ(Active(), "x------");
    EXPECT_TRUE(RowShows(0, "Check"));
    Frame(*m_pMenu, io::kButtonA);
    EXPECT_EQ(Active(), "-------");
    EXPECT_FALSE(RowShows(0, "Check"));
    EXPECT_EQ(Heard(), "PESK_MenuSelectSfx_6;");
    EXPECT_EQ(Saved("m_iVehicleMdlActive"), "<m_iVehicleMdlActive value=\"-1\"/>");

    Frame(*m_pMenu, io::kButtonA);
    MoveTo(kSeaplane);
    support::ClearCaptured();
    Frame(*m_pMenu, io::kButtonA);
    EXPECT_EQ(Active(), "--x----");
    EXPECT_EQ(Heard(), "PESK_MenuSelectSfx_6;FE_GEN_MMOD_INFO_003;");
    EXPECT_FALSE(RowShows(0, "Check"));
    EXPECT_TRUE(RowShows(2, "Check"));
    EXPECT_EQ(Saved("m_iVehicleMdlActive"), "<m_iVehicleMdlActive value=\"2\"/>");
    EXPECT_EQ(Saved("m_iThemeMdlActive"), "<m_iThemeMdlActive value=\"-1\"/>");
}

// A on an owned theme re-skins the hangar and the monitor at once and saves it; A again puts the
// console's own pictures back.
TEST_F(MicromodsMenuTest, AThemeReskinsTheConsoleAtOnce) {
    Open();
    std::string const hangar = ConsolePicture("HangarBG");
    std::string const monitor = ConsolePicture("Monitor");
    MoveTo(kMoonGarden);
    Frame(*m_pMenu, io::kButtonA);
    EXPECT_EQ(Active(), "xx-----");
    EXPECT_NE(ConsolePicture("HangarBG").find("frontend/micromods/moon_hangar"), std::string::npos)
        << ConsolePicture("HangarBG");
    EXPECT_NE(ConsolePicture("Monitor").find("frontend/micromods/moon_monitor"), std::string::npos)
        << ConsolePicture("Monitor");
    EXPECT_EQ(Saved("m_iThemeMdlActive"), "<m_iThemeMdlActive value=\"1\"/>");
    EXPECT_EQ(Saved("m_iVehicleMdlActive"), "<m_iVehicleMdlActive value=\"0\"/>");

    Frame(*m_pMenu, io::kButtonA);
    EXPECT_EQ(Active(), "x------");
    EXPECT_EQ(ConsolePicture("HangarBG"), hangar);
    EXPECT_EQ(ConsolePicture("Monitor"), monitor);
}

// A micromod not owned, chosen with A or by touching its highlighted row, only says so.
TEST_F(MicromodsMenuTest, AMicromodNotOwnedChangesNothing) {
    Open();
    MoveTo(kCoralReef);
    std::string const hangar = ConsolePicture("HangarBG");
    for (bool const touch : {false, true}) {
        support::ClearCaptured();
        if (touch) {
            Touch(*m_pMenu, "ItemDown", static_cast<int>(m_pMenu->m_uiCurrentItem));
        } else {
            Frame(*m_pMenu, io::kButtonA);
        }
        EXPECT_EQ(Heard(), "FE_GEN_FEND_SFX_003;FE_GEN_MMOD_MENU_001;") << touch;
        EXPECT_EQ(Active(), "x------") << touch;
        EXPECT_FALSE(RowShows(3, "Check")) << touch;
        EXPECT_EQ(ConsolePicture("HangarBG"), hangar) << touch;
        EXPECT_FALSE(InProfile("gamesave.save")) << touch;
    }
}

// Each move speaks the new micromod: its name when owned, else what it is and how to get it.
// The lines are numbered in three digits, the tenth too.
TEST_F(MicromodsMenuTest, MovingSpeaksTheNameOrWhatOneNotOwnedIs) {
    AddMicromod("Eighth", MicromodSystem::kTheme, false);
    AddMicromod("Ninth", MicromodSystem::kTheme, false);
    AddMicromod("Tenth", MicromodSystem::kVehicle, true);
    Open();
    char const* const expected[] = {
        "FE_GEN_MMOD_NAME_002;",
        "FE_GEN_MMOD_NAME_003;",
        "FE_GEN_MMOD_INFON_004;FE_GEN_MMOD_INFON_010;",
        "FE_GEN_MMOD_INFON_005;FE_GEN_MMOD_INFON_010;",
        "FE_GEN_MMOD_INFON_006;FE_GEN_MMOD_INFON_010;",
        "FE_GEN_MMOD_INFON_007;FE_GEN_MMOD_INFON_010;",
        "FE_GEN_MMOD_INFON_008;FE_GEN_MMOD_INFON_010;",
        "FE_GEN_MMOD_INFON_009;FE_GEN_MMOD_INFON_010;",
        "FE_GEN_MMOD_NAME_010;",
    };
    for (unsigned i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        support::ClearCaptured();
        Frame(*m_pMenu, io::kButtonDown);
        EXPECT_EQ(Heard(), std::string("PESK_FieldHighlight_6;") + expected[i]) << i + 1;
    }
    support::ClearCaptured();
    Frame(*m_pMenu, io::kButtonA);
    EXPECT_EQ(Heard(), "PESK_MenuSelectSfx_6;FE_GEN_MMOD_INFO_010;");

    // A touch on another row speaks too, then the highlight sound.
    support::ClearCaptured();
    Touch(*m_pMenu, "ItemDown", 0);
    EXPECT_EQ(m_pMenu->m_uiCurrentMod, 4u);
    EXPECT_EQ(Heard(), "FE_GEN_MMOD_INFON_005;FE_GEN_MMOD_INFON_010;PESK_FieldHighlight_6;");
}

// Down moves the highlight to row 5, then scrolls the window one micromod at a time; at the last
// micromod it stays. Up from row 5 moves the highlight inside the window.
TEST_F(MicromodsMenuTest, TheWindowScrollsOnceTheHighlightIsOnRowFive) {
    Open();
    EXPECT_FALSE(ArrowShown("UpArrow"));
    EXPECT_TRUE(ArrowShown("DownArrow"));
    EXPECT_EQ(Row(0)->GetSubview("Text")->m_color.g.Raw(), 0x3333);
    MoveTo(kStarryNight);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 5u);
    EXPECT_EQ(RowText(0), Mod(kGreenBiplane).m_szName);
    support::ClearCaptured();

    Frame(*m_pMenu, io::kButtonDown);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 5u);
    EXPECT_EQ(m_pMenu->m_uiCurrentMod, static_cast<unsigned>(kSnowyPeaks));
    EXPECT_EQ(Heard().rfind("PESK_FieldHighlight_6;", 0), 0u) << Heard();
    EXPECT_EQ(RowText(0), Mod(kMoonGarden).m_szName);
    EXPECT_EQ(RowText(5), Mod(kSnowyPeaks).m_szName);
    EXPECT_TRUE(RowShows(5, "Selection"));
    EXPECT_TRUE(RowShows(5, "Lock"));
    EXPECT_FALSE(RowShows(4, "Selection"));
    // The first row now shows the moon garden, which is owned: no lock.
    EXPECT_FALSE(RowShows(0, "Lock"));
    EXPECT_FALSE(ArrowShown("DownArrow"));
    EXPECT_TRUE(m_pMenu->FindView("DownArrowSelected")->m_bVisible);
    Frames(*m_pMenu, 10);
    EXPECT_FALSE(m_pMenu->FindView("DownArrowSelected")->m_bVisible);

    Frame(*m_pMenu, io::kButtonDown);
    EXPECT_EQ(m_pMenu->m_uiCurrentMod, static_cast<unsigned>(kSnowyPeaks));
    Frame(*m_pMenu, io::kButtonUp);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 4u);
    EXPECT_EQ(RowText(5), Mod(kSnowyPeaks).m_szName);
}

// A list shorter than the window shows only its micromods; the highlight stops at the last of
// them and the empty rows cannot be touched.
TEST_F(MicromodsMenuTest, AListOfFewerThanSixFillsOnlyItsRows) {
    ExpectThreeEntriesFillOnlyTheirRows(Micromods().m_lMicromods.m_uiCount,
                                        m_pMenu->m_uiCurrentMod);
}

// The first visit plays the introduction with the menu disabled until the voice is quiet, and
// saves that it was seen; the next visit only greets.
TEST_F(MicromodsMenuTest, TheFirstVisitIntroducesTheMenuOnce) {
    m_data.m_bHasSeenMicromodMenu = false;
    support::ClearCaptured();
    Bring(*m_pMenu);
    Frame(*m_pMenu, io::kButtonA);
    EXPECT_FALSE(Shown(*m_pMenu));
    EXPECT_EQ(Active(), "x------");
    EXPECT_TRUE(m_data.m_bHasSeenMicromodMenu);
    EXPECT_NE(ReadProfile("gamesave.save").find("<m_bHasSeenMicromodMenu value=\"1\"/>"),
              std::string::npos);
    for (int frame = 0; frame < 60 * 30 && !Shown(*m_pMenu); ++frame) {
        Frame(*m_pMenu);
    }
    EXPECT_TRUE(Shown(*m_pMenu));
    EXPECT_EQ(Heard(), "FE_GEN_MMOD_INTRO_001;FE_GEN_MMOD_INTRO_002;FE_GEN_MMOD_INTRO_003;");

    m_pMenu->HideView();
    support::ClearCaptured();
    Bring(*m_pMenu);
    Frames(*m_pMenu, 2);
    EXPECT_TRUE(Shown(*m_pMenu));
    EXPECT_EQ(Heard(), "FE_GEN_MMOD_INTRO_004;");
}

// B goes back to the options, Home to the quit question; both hide the menu.
TEST_F(MicromodsMenuTest, BGoesBackToTheOptionsAndHomeAsksToQuit) {
    ExpectBackToOptionsAndHomeToQuit();
}

TEST_F(MicromodsMenuTest, GoldenFrames) {
    Open();
    // As the front end brings the menu up.
    FEConsole::ShowStatic(false);
    Frame(*m_pMenu, io::kButtonDown);
    Frames(*m_pMenu, 10);
    fe::Controller* const console = Console();
    auto const draw = [this, console] {
        return support::DrawFrame([this, console] {
            console->Render2D();
            m_pMenu->Render2D();
        });
    };
    support::ExpectGolden(draw(), GT_GOLDEN_DIR, "micromodsmenu", 2);

    Frame(*m_pMenu, io::kButtonA);
    Frames(*m_pMenu, 10);
    support::ExpectGolden(draw(), GT_GOLDEN_DIR, "micromods_theme", 2);

    m_pMenu->HideView();
    FEConsole::HideMonitor();
    FramesToRest(*m_pMenu);
    FEConsole::ShowStatic(false);
    support::ExpectGolden(draw(), GT_GOLDEN_DIR, "micromods_theme_hangar", 2);
}

}  // namespace
