// The game menu on the sample title's layout: each row's voice, the game data it writes and the
// screen it asks for; the derby's zone from the reseeded generator; the frame of entering; B,
// the back button and Home; a golden frame.
#include "MenuFixture.h"

#include "frontend/FEGameMenu.h"

#include <cstdlib>
#include <memory>

namespace {

using GameMenuTest = menu_test::OneMenuTest<FEGameMenu>;

TEST_F(GameMenuTest, EachRowWritesItsGameDataAndAsksForItsScreen) {
    struct Case {
        unsigned m_uiRow;
        char const* m_sVoice;
        FrontendScreen m_eScreen;
        int m_iTraining;  // -1: left as it was
        bool m_bDerby;
    };
    Case const cases[] = {
        {0, "FE_GEN_PLAY_MENU_001", kScreenStartMission, -1, false},
        {1, "FE_GEN_PLAY_MENU_002", kScreenStartExplorer, -1, false},
        {2, "FE_GEN_PLAY_MENU_003", kScreenQuizMenu, -1, false},
        {3, "FE_GEN_TRAIN_MGMENU_002", kScreenStartTraining, 1, false},
        {4, "FE_GEN_TRAIN_MGMENU_004", kScreenStartTraining, 3, false},
        {5, "FE_GEN_TRAIN_MENU_002", kScreenStartDerby, -1, true},
    };
    m_data.m_bHasPlayedCompassRose = true;
    for (Case const& c : cases) {
        m_pMenu = std::make_unique<FEGameMenu>();
        FrontendState::s_eNextScreen = kScreenNone;
        m_data.m_iTrainingType = m_data.m_iDerbyZone = -1;
        Open();
        // Touching the row highlights it and says it; touching it again chooses it.
        Touch(*m_pMenu, "ItemDown", static_cast<int>(c.m_uiRow));
        if (c.m_uiRow > 0) {
            Frame(*m_pMenu);
            EXPECT_EQ(Heard().rfind(std::string(c.m_sVoice) + ";", 0), 0u) << c.m_uiRow;
            Touch(*m_pMenu, "ItemDown", static_cast<int>(c.m_uiRow));
        }
        EXPECT_EQ(FrontendState::s_eNextScreen, c.m_eScreen) << c.m_uiRow;
        EXPECT_EQ(m_data.m_iTrainingType, c.m_iTraining) << c.m_uiRow;
        EXPECT_EQ(m_data.m_iDerbyZone >= 0 && m_data.m_iDerbyZone < 7, c.m_bDerby) << c.m_uiRow;
        EXPECT_FALSE(m_pMenu->m_pView->m_bVisible) << c.m_uiRow;
        EXPECT_TRUE(m_pMenu->m_pView->m_bDisabled) << c.m_uiRow;
    }
}

// The derby's zone is drawn from the generator that registering the menu reseeded with the
// explorer points: the same points and the same draws since give the same zone.
TEST_F(GameMenuTest, TheDerbyZoneComesFromTheGeneratorReseededOnRegistering) {
    m_pMenu.reset();
    for (unsigned const points : {0u, 75u, 1234u}) {
        m_data.m_uiNumExplorerPoints = points;
        auto* const menu = new FEGameMenu;
        fe::Manager::AddController(menu, "gamemenu");
        Bring(*menu);
        Frame(*menu);
        for (int i = 0; i < 5; ++i) {
            Frame(*menu, io::kButtonDown);
        }
        Frame(*menu, io::kButtonA);
        std::srand(points);
        EXPECT_EQ(m_data.m_iDerbyZone, std::rand() % FEGameMenu::kDerbyZones) << points;
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenStartDerby) << points;
        fe::Manager::Cleanup();
        AddConsole();
    }
}

// The frame the menu is entered in takes no key, Home included; the next one does.
TEST_F(GameMenuTest, TheFrameOfEnteringTakesNoKey) {
    Bring(*m_pMenu);
    Frame(*m_pMenu, io::kButtonHome);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone);
    EXPECT_TRUE(Shown(*m_pMenu));
    Frame(*m_pMenu, io::kButtonHome);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenQuit);
    EXPECT_FALSE(m_pMenu->m_pView->m_bVisible);
}

// B and the back button go back to the main menu, only B with the back sound; the highlighted
// row stays for the next visit.
TEST_F(GameMenuTest, BAndTheBackButtonGoBackToTheMainMenu) {
    Open();
    Frame(*m_pMenu, io::kButtonDown);
    Frame(*m_pMenu, io::kButtonDown);
    Frame(*m_pMenu, io::kButtonDown);
    support::ClearCaptured();
    Frame(*m_pMenu, io::kButtonB);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenMainMenu);
    EXPECT_NE(Heard().find("FE_GEN_FEND_SFX_004;"), std::string::npos);
    EXPECT_FALSE(m_pMenu->m_pView->m_bVisible);

    FrontendState::s_eNextScreen = kScreenNone;
    Open();
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 3u);
    Touch(*m_pMenu, "BackToMain");
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenMainMenu);
    EXPECT_EQ(Heard().find("FE_GEN_FEND_SFX_004;"), std::string::npos);
}

// Before the compass-rose story was ever shown, the mission row still asks for the mission
// screen (the front end lays the story over the hangar first).
TEST_F(GameMenuTest, TheFirstMissionAsksForTheMissionScreen) {
    m_data.m_bHasPlayedCompassRose = false;
    Open();
    Frame(*m_pMenu, io::kButtonA);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenStartMission);
    EXPECT_FALSE(m_pMenu->m_pView->m_bVisible);
}

TEST_F(GameMenuTest, GoldenFrame) {
    Open();
    Frame(*m_pMenu, io::kButtonDown);
    Frame(*m_pMenu, io::kButtonDown);
    Frame(*m_pMenu, io::kButtonDown);
    Frame(*m_pMenu, io::kButtonDown);
    capture::Image const frame =
        support::DrawFrame([this] { m_pMenu->Render2D(); }, 0.55f, 0.7f, 0.85f);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "gamemenu", 2);
}

}  // namespace
