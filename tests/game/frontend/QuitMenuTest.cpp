// The quit question on the sample title's layout: it opens on No, A returns to the screen Home
// was pressed on (the next frame) and B at once; Yes leaves the program; the d-pad's ends; the
// touches; waiting for the console; a golden frame.
#include "MenuFixture.h"

#include "frontend/FEQuitMenu.h"

#include <memory>

namespace {

class QuitMenuTest : public menu_test::OneMenuTest<FEQuitMenu> {
protected:
    // Asked from the screen given over a console at rest, drawn once.
    void Ask(int const from) {
        Settle();
        FrontendState::s_eNextScreen = kScreenQuit;
        m_pMenu->SetNextScreen(from);
        Bring(*m_pMenu);
        Frame(*m_pMenu);
        // The console's B button comes up with the question.
        FramesToRest(*m_pMenu);
        support::ClearCaptured();
    }
    bool Face(char const* const button, char const* const face) const {
        return m_pMenu->FindView(button)->GetSubview(face)->m_bVisible;
    }
};

// The question opens with No highlighted; A confirms it and the frame after returns to the screen
// Home was pressed on; B returns at once, with the back sound. A (not a touch) ends the button
// prompt for good.
TEST_F(QuitMenuTest, NoAndBReturnToTheScreenHomeWasPressedOn) {
    // The journal last: going back to it closes the console, which the journal itself brings
    // up again.
    for (int const from : {kScreenMainMenu, kScreenGameMenu, kScreenCredits, kScreenJournal}) {
        for (unsigned const key : {io::kButtonA, io::kButtonB}) {
            std::string const where = std::to_string(from) + (key == io::kButtonA ? " A" : " B");
            m_data.m_iNumButtonFE = 0;
            Ask(from);
            EXPECT_TRUE(Face("No", "BG")) << where;
            EXPECT_FALSE(Face("Yes", "BG")) << where;
            Frame(*m_pMenu, key);
            if (key == io::kButtonA) {
                EXPECT_EQ(FrontendState::s_eNextScreen, kScreenQuit) << where;
                EXPECT_EQ(m_data.m_iNumButtonFE, 3) << where;
                Frame(*m_pMenu);
            } else {
                EXPECT_NE(Heard().find("FE_GEN_FEND_SFX_004;"), std::string::npos) << where;
            }
            EXPECT_EQ(FrontendState::s_eNextScreen, from) << where;
            EXPECT_FALSE(m_pMenu->m_pView->m_bVisible) << where;
            EXPECT_TRUE(m_pMenu->m_pView->m_bDisabled) << where;
        }
    }
}

// Left highlights Yes and says it; a further Left, like Right on No, does nothing and says
// nothing; A on Yes leaves the program the frame after.
TEST_F(QuitMenuTest, YesLeavesTheProgramAndTheDpadStopsAtTheEnds) {
    Ask(kScreenMainMenu);
    Frame(*m_pMenu, io::kButtonRight);
    EXPECT_EQ(Heard(), "");
    Frame(*m_pMenu, io::kButtonLeft);
    EXPECT_TRUE(m_pMenu->m_bYesSelected);
    EXPECT_TRUE(Face("Yes", "BG"));
    EXPECT_FALSE(Face("No", "BG"));
    EXPECT_NE(Heard().find("FE_GEN_GLOBAL_YES_001;"), std::string::npos);
    Frames(*m_pMenu, 10);
    // The pressed look of the move has gone back to rest.
    EXPECT_TRUE(Face("Yes", "Normal"));
    support::ClearCaptured();
    Frame(*m_pMenu, io::kButtonLeft);
    EXPECT_EQ(Heard(), "");
    Frame(*m_pMenu, io::kButtonA);
    Frame(*m_pMenu);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenLeave);
    EXPECT_FALSE(m_pMenu->m_pView->m_bVisible);
}

// A touch on the other answer only highlights it; a touch on the highlighted answer confirms
// it, without counting as a choice with A.
TEST_F(QuitMenuTest, ATouchOnTheHighlightedAnswerConfirmsIt) {
    m_data.m_iNumButtonFE = 0;
    Ask(kScreenGameMenu);
    Touch(*m_pMenu, "YesPressed");
    Touch(*m_pMenu, "YesReleased");
    Frame(*m_pMenu);
    EXPECT_TRUE(m_pMenu->m_bYesSelected);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenQuit);
    Touch(*m_pMenu, "NoPressed");
    EXPECT_TRUE(m_pMenu->m_bNoSelected);
    Touch(*m_pMenu, "NoPressed");
    Frame(*m_pMenu);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenGameMenu);
    EXPECT_EQ(m_data.m_iNumButtonFE, 0);
}

// While the console moves (not at rest, or its monitor down) the question takes no key; asked
// again it opens on No whatever was highlighted before.
TEST_F(QuitMenuTest, ItWaitsForTheConsoleAndOpensOnNoEachTime) {
    Ask(kScreenOptions);
    Frame(*m_pMenu, io::kButtonLeft);
    EXPECT_TRUE(m_pMenu->m_bYesSelected);
    Ask(kScreenOptions);
    EXPECT_TRUE(m_pMenu->m_bNoSelected);
    EXPECT_FALSE(m_pMenu->m_bYesSelected);
    EXPECT_TRUE(Face("No", "BG"));
    FEConsole::s_bReady = false;
    Frame(*m_pMenu, io::kButtonB);
    FEConsole::s_bReady = true;
    FEConsole::s_bMonitorDown = true;
    Frame(*m_pMenu, io::kButtonB);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenQuit);
    FEConsole::s_bMonitorDown = false;
    Frame(*m_pMenu, io::kButtonB);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenOptions);
}

TEST_F(QuitMenuTest, GoldenFrame) {
    m_pMenu->SetNextScreen(kScreenMainMenu);
    support::ClearCaptured();
    Bring(*m_pMenu);
    Frame(*m_pMenu);
    Frames(*m_pMenu, 30);
    EXPECT_NE(Heard().find("FE_GEN_MM_EXIT_001;"), std::string::npos);
    capture::Image const frame =
        support::DrawFrame([this] { m_pMenu->Render2D(); }, 0.55f, 0.7f, 0.85f);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "quitmenu", 2);
}

}  // namespace
