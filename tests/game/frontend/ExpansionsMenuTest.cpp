// The expansions menu on the sample title's layout, with packs installed in the scratch title as
// the device installs downloads: a pack not owned only chimes; switching the active pack off or
// another pack on speaks its line, shows the row's new state, ignores input while the line plays
// and then changes the active pack, saves and asks for the front end again; the highlight, B and
// Home; a golden frame.
#include "MenuFixture.h"

#include "HostSettings.h"
#include "frontend/FEExpansions.h"
#include "gui/TextBox.h"
#include "shell/Downloads.h"
#include "shell/StateManager.h"
#include "support/Files.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

using menu_test::MenuTest;

class ExpansionsMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        m_pStates = std::make_unique<StateManager>();
    }
    void TearDown() override {
        m_pMenu.reset();
        m_pStates.reset();
        HostClearDownloads();
        GetMDLs();
        MenuTest::TearDown();
    }

    // The packs (0 to 3) installed for the player as downloads, and the active one (-1: none)
    // as the saved game left it; then the menu built and brought up.
    void Open(std::initializer_list<int> const owned, int const active) {
        for (int const pack : owned) {
            std::string const directory = m_title.Root() + "/packs/" + std::to_string(pack);
            ASSERT_TRUE(support::WriteFile(directory + "/pack.txt", std::to_string(pack)));
            HostAddDownload(1, directory.c_str());
        }
        GetMDLs();
        std::memcpy(m_data.m_abPackOwned, bPacksOwned, sizeof(m_data.m_abPackOwned));
        m_data.m_iPackMdlActive = active;
        m_pMenu = std::make_unique<FEExpansions>();
        Bring(*m_pMenu);
        Frame(*m_pMenu);
        support::ClearCaptured();
    }
    std::string RowText(unsigned const row) const {
        return static_cast<gui::TextBox const*>(Row(row))->GetText();
    }
    gui::View* Row(unsigned const row) const {
        return m_pMenu->FindView("items")->GetChildByID(static_cast<int>(row));
    }
    bool Highlighted(unsigned const row) const { return Row(row)->m_color.g.Raw() == 0x3333; }
    // Frames until the voice channel is quiet (at most ten seconds).
    void FramesUntilQuiet() {
        for (int frame = 0; frame < 600 && m_data.IsVoicePlaying(); ++frame) {
            Frame(*m_pMenu);
        }
        ASSERT_FALSE(m_data.IsVoicePlaying());
    }

    std::unique_ptr<StateManager> m_pStates;
    std::unique_ptr<FEExpansions> m_pMenu;
};

TEST_F(ExpansionsMenuTest, APackNotOwnedOnlyChimes) {
    Open({1}, -1);
    for (unsigned row : {0u, 2u, 3u}) {
        m_pMenu->m_uiCurrentItem = row;
        support::ClearCaptured();
        Frame(*m_pMenu, io::kButtonA);
        EXPECT_EQ(Heard(), "FE_GEN_FEND_SFX_003;") << row;
        EXPECT_EQ(RowText(row), "Pack " + std::to_string(row + 1) + " - Off") << row;
        EXPECT_TRUE(Shown(*m_pMenu)) << row;
        EXPECT_FALSE(m_pMenu->m_bEnablePending) << row;
    }
    // A touch on the highlighted row is A as well.
    support::ClearCaptured();
    Touch(*m_pMenu, "ItemDown", 3);
    EXPECT_EQ(Heard(), "FE_GEN_FEND_SFX_003;");
    EXPECT_EQ(m_pStates->GetPhase(), StateManager::kPhaseRunning);
}

// The active pack switched off, and another owned pack switched on over it: the line is queued
// behind the select sound, the row shows its new state at once, and input waits for the front
// end; once the line has played the game data changes the active pack, saves it and asks for the
// front end (on the expansions screen).
TEST_F(ExpansionsMenuTest, ASwitchWaitsForItsLineThenChangesTheActivePack) {
    struct Case {
        unsigned m_uiRow;
        char const* m_sLine;
        char const* m_sText;
        int m_iActiveAfter;
    };
    Case const cases[] = {
        {1, "FE_GEN_EPACK_MENU_010", "Pack 2 - Off", -1},
        {2, "FE_GEN_EPACK_MENU_007", "Pack 3 - On", 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sLine);
        Open({1, 2}, 1);
        EXPECT_EQ(RowText(1), "Pack 2 - On");
        EXPECT_EQ(RowText(2), "Pack 3 - Off");
        for (unsigned row = 0; row < c.m_uiRow; ++row) {
            Frame(*m_pMenu, io::kButtonDown);
        }
        support::ClearCaptured();
        Frame(*m_pMenu, io::kButtonA);
        EXPECT_EQ(Heard(), std::string("PESK_MenuSelectSfx_6;") + c.m_sLine + ";");
        EXPECT_EQ(RowText(c.m_uiRow), c.m_sText);
        EXPECT_TRUE(m_pMenu->m_pView->m_bDisabled);

        // While the line plays nothing changes, and no key or touch is taken.
        for (unsigned const key : {io::kButtonA, io::kButtonB, io::kButtonUp, io::kButtonHome}) {
            Frame(*m_pMenu, key);
        }
        Touch(*m_pMenu, "ItemDown", 0);
        Touch(*m_pMenu, "BackToMain");
        EXPECT_TRUE(m_data.IsVoicePlaying());
        EXPECT_EQ(m_data.m_iPackMdlActive, 1);
        EXPECT_EQ(m_pStates->GetPhase(), StateManager::kPhaseRunning);
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone);
        EXPECT_EQ(m_pMenu->m_uiCurrentItem, c.m_uiRow);

        FramesUntilQuiet();
        Frame(*m_pMenu);
        EXPECT_EQ(m_data.m_iPackMdlActive, c.m_iActiveAfter);
        EXPECT_EQ(m_data.m_szPackDir != nullptr, c.m_iActiveAfter >= 0);
        if (c.m_iActiveAfter >= 0) {
            EXPECT_EQ(std::string(m_data.m_szPackDir),
                      m_title.Root() + "/packs/" + std::to_string(c.m_iActiveAfter));
        }
        EXPECT_NE(ReadProfile("gamesave.save")
                      .find("<m_iPackMdlActive value=\"" + std::to_string(c.m_iActiveAfter) +
                            "\"/>"),
                  std::string::npos);
        EXPECT_EQ(m_pStates->GetPhase(), StateManager::kPhaseRequested);
        EXPECT_EQ(m_pStates->GetRequestedState(), kStateFrontend);
        // Asked once.
        EXPECT_FALSE(m_pMenu->m_bEnablePending || m_pMenu->m_bDisablePending);
        m_pMenu.reset();
        m_pStates = std::make_unique<StateManager>();
        HostClearDownloads();
    }
}

// The d-pad and touches move the marker, each row saying its pack; only an owned pack's row takes
// the highlight colour, and the d-pad stops at the ends with only the button prompt.
TEST_F(ExpansionsMenuTest, TheHighlightColoursOnlyOwnedPacks) {
    Open({0, 2}, -1);
    m_data.m_iNumButtonFE = 0;
    EXPECT_TRUE(Highlighted(0));
    Frame(*m_pMenu, io::kButtonUp);
    EXPECT_EQ(Heard(), "FE_GEN_MMENU_PROMPT_003;");
    support::ClearCaptured();
    Frame(*m_pMenu, io::kButtonDown);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 1u);
    EXPECT_EQ(Heard().rfind("FE_GEN_EPACK_MENU_002;PESK_FieldHighlight_6;", 0), 0u) << Heard();
    EXPECT_FALSE(Highlighted(0));
    EXPECT_FALSE(Highlighted(1));
    gui::View const* const marker = m_pMenu->FindView("SelectedItem");
    EXPECT_EQ(marker->m_vPos.y, Row(1)->m_vPos.y + math::Fixed(2));

    support::ClearCaptured();
    Touch(*m_pMenu, "ItemDown", 2);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 2u);
    EXPECT_EQ(Heard().rfind("FE_GEN_EPACK_MENU_003;", 0), 0u) << Heard();
    EXPECT_TRUE(Highlighted(2));
    EXPECT_EQ(marker->m_vPos.y, Row(2)->m_vPos.y + math::Fixed(2));

    Frame(*m_pMenu, io::kButtonDown);
    support::ClearCaptured();
    Frame(*m_pMenu, io::kButtonDown);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 3u);
    EXPECT_EQ(Heard().find("FE_GEN_EPACK_MENU"), std::string::npos) << Heard();
}

// B and its button go back to the main menu with the console's back button going down; Home asks
// the quit question. Neither changes a pack.
TEST_F(ExpansionsMenuTest, BGoesBackToTheMainMenuAndHomeAsksToQuit) {
    struct Case {
        unsigned m_uiKey;  // 0: the layout's back button
        int m_iScreen;
        bool m_bBackDown;
        char const* m_sSound;
    };
    Case const cases[] = {
        {io::kButtonB, kScreenMainMenu, true, "FE_GEN_FEND_SFX_004;"},
        {0, kScreenMainMenu, true, ""},
        {io::kButtonHome, kScreenQuit, false, "PESK_HomeSfx_6;"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_iScreen);
        Open({1}, 1);
        FEConsole::BackButton(true);
        Settle();
        FrontendState::s_eNextScreen = kScreenNone;
        support::ClearCaptured();
        if (c.m_uiKey != 0) {
            Frame(*m_pMenu, c.m_uiKey);
        } else {
            Touch(*m_pMenu, "BackToMain");
        }
        EXPECT_EQ(FrontendState::s_eNextScreen, c.m_iScreen);
        // Only B has the back sound.
        std::string const heard = Heard();
        EXPECT_EQ(heard.find("FE_GEN_FEND_SFX_004;") != std::string::npos, c.m_uiKey == io::kButtonB)
            << heard;
        EXPECT_NE(heard.find(c.m_sSound), std::string::npos) << heard;
        EXPECT_FALSE(m_pMenu->m_pView->m_bVisible);
        EXPECT_TRUE(FEConsole::s_bShowStatic);
        EXPECT_EQ(FEConsole::s_bShowBack, !c.m_bBackDown);
        Frames(*m_pMenu, 30);
        EXPECT_EQ(m_data.m_iPackMdlActive, 1);
        EXPECT_EQ(m_pStates->GetPhase(), StateManager::kPhaseRunning);
        m_pMenu.reset();
        HostClearDownloads();
        Settle();
    }
}

TEST_F(ExpansionsMenuTest, GoldenFrame) {
    Open({0, 1}, 1);
    capture::Image const frame =
        support::DrawFrame([this] { m_pMenu->Render2D(); }, 0.55f, 0.7f, 0.85f);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "expansions_menu", 2);
}

}  // namespace
