// The main menu on the sample title's layout: each row's voice and the screen it asks for, the
// d-pad's ends, choosing by touching twice, the prompts a choice ends, the frame of entering, B
// and Home, the greeting of each kind of visit (and the card news saved as told), the highlight,
// and a golden frame.
#include "MenuFixture.h"

#include "frontend/FEMenu.h"
#include "progress/AdventureCards.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class MainMenuTest : public menu_test::OneMenuTest<FEMenu> {
protected:
    gui::View* Row(unsigned const row) const {
        return m_pMenu->FindView("items")->GetChildByID(static_cast<int>(row));
    }
};

TEST_F(MainMenuTest, EachRowSpeaksItsNameAndLeadsToItsScreen) {
    struct Case {
        unsigned m_uiRow;
        char const* m_sVoice;
        FrontendScreen m_eScreen;
    };
    Case const cases[] = {
        {0, "FE_GEN_MAIN_MENU_001", kScreenGameMenu},
        {1, "FE_GEN_MAIN_MENU_004", kScreenJournal},
        {2, "FE_GEN_MAIN_MENU_007", kScreenOptions},
        {3, "FE_GEN_MAIN_MENU_006", kScreenExpansions},
    };
    for (Case const& c : cases) {
        m_pMenu = std::make_unique<FEMenu>();
        FrontendState::s_eNextScreen = kScreenNone;
        Open();
        for (unsigned i = 0; i < c.m_uiRow; ++i) {
            Frame(*m_pMenu, io::kButtonDown);
        }
        EXPECT_EQ(m_pMenu->m_uiCurrentItem, c.m_uiRow);
        if (c.m_uiRow > 0) {
            EXPECT_NE(Heard().find(std::string(c.m_sVoice) + ";"), std::string::npos) << c.m_uiRow;
        }
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone) << c.m_uiRow;
        Frame(*m_pMenu, io::kButtonA);
        EXPECT_EQ(FrontendState::s_eNextScreen, c.m_eScreen) << c.m_uiRow;
        EXPECT_FALSE(m_pMenu->m_pView->m_bVisible) << c.m_uiRow;
        EXPECT_TRUE(m_pMenu->m_pView->m_bDisabled) << c.m_uiRow;
        EXPECT_NE(Heard().find("PESK_MenuSelectSfx_6;"), std::string::npos) << c.m_uiRow;
    }
}

// The highlight stops at both ends, where the press only gives the button prompt. The child
// hears that prompt three times over all play (the game data counts it), or until the first choice
// with A ends it for good.
TEST_F(MainMenuTest, TheHighlightStopsAtTheEndsAndTheButtonPromptRunsOut) {
    m_data.m_iNumButtonFE = 0;
    Open();
    Frame(*m_pMenu, io::kButtonUp);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 0u);
    EXPECT_EQ(Heard(), "FE_GEN_MMENU_PROMPT_003;");
    EXPECT_EQ(m_data.m_iNumButtonFE, 1);
    for (int i = 0; i < 5; ++i) {
        Frame(*m_pMenu, io::kButtonDown);
    }
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 3u);
    EXPECT_EQ(m_data.m_iNumButtonFE, 3);
    support::ClearCaptured();
    Frame(*m_pMenu, io::kButtonDown);
    Frames(*m_pMenu, 60);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 3u);
    EXPECT_EQ(Heard(), "");

    m_pMenu = std::make_unique<FEMenu>();
    m_data.m_iNumButtonFE = 1;
    Open();
    Frame(*m_pMenu, io::kButtonA);
    EXPECT_EQ(m_data.m_iNumButtonFE, 3);
}

// A choice ends its prompt for good: with A the button prompt's counter, by a second touch the
// double-touch prompt's, becomes 3 and is saved when it was 2 or less; at 3 it stays.
TEST_F(MainMenuTest, AChoiceEndsItsPromptForGood) {
    struct Case {
        bool m_bTouch;
        std::uint8_t m_iCount;
    };
    Case const cases[] = {{false, 0}, {false, 2}, {false, 3}, {true, 0}, {true, 2}, {true, 3}};
    for (Case const& c : cases) {
        std::uint8_t& counter = c.m_bTouch ? m_data.m_iNumClickFE : m_data.m_iNumButtonFE;
        char const* const field = c.m_bTouch ? "m_iNumClickFE" : "m_iNumButtonFE";
        std::string const where =
            std::string(c.m_bTouch ? "touch" : "A") + " at " + std::to_string(c.m_iCount);
        m_data.m_iNumButtonFE = m_data.m_iNumClickFE = 3;
        counter = c.m_iCount;
        m_data.Save();
        m_pMenu = std::make_unique<FEMenu>();
        FrontendState::s_eNextScreen = kScreenNone;
        Open();
        if (c.m_bTouch) {
            Touch(*m_pMenu, "ItemDown", 0);
        } else {
            Frame(*m_pMenu, io::kButtonA);
        }
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenGameMenu) << where;
        EXPECT_EQ(static_cast<int>(counter), 3) << where;
        EXPECT_EQ(Saved(field), std::string("<") + field + " value=\"3\"/>") << where;
    }
}

// A touch on another row moves the highlight, says the row and (until the child has once chosen
// by touching twice) the double-touch prompt; a touch on the highlighted row chooses it.
TEST_F(MainMenuTest, TouchingARowHighlightsItAndTouchingItAgainChoosesIt) {
    m_data.m_iNumClickFE = 0;
    Open();
    Touch(*m_pMenu, "ItemDown", 2);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 2u);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone);
    Frames(*m_pMenu, 90);
    std::string const heard = Heard();
    EXPECT_EQ(heard.find("FE_GEN_MAIN_MENU_007;"), 0u) << heard;
    EXPECT_TRUE(heard.find("FE_GEN_MMENU_PROMPT_001;") != std::string::npos ||
                heard.find("FE_GEN_MMENU_PROMPT_002;") != std::string::npos)
        << heard;
    EXPECT_EQ(m_data.m_iNumClickFE, 1);
    Touch(*m_pMenu, "ItemDown", 2);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenOptions);
    EXPECT_EQ(m_data.m_iNumClickFE, 3);
}

// The touch that opened the screen does not choose in it; B does nothing; Home asks the quit
// question.
TEST_F(MainMenuTest, EnteringFrameTouchAndBAreIgnoredAndHomeAsksTheQuitQuestion) {
    Bring(*m_pMenu);
    Touch(*m_pMenu, "ItemDown", 1);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 0u);
    Frame(*m_pMenu, io::kButtonB);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone);
    EXPECT_TRUE(Shown(*m_pMenu));
    support::ClearCaptured();
    Frame(*m_pMenu, io::kButtonHome);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenQuit);
    EXPECT_FALSE(m_pMenu->m_pView->m_bVisible);
    EXPECT_NE(Heard().find("PESK_HomeSfx_6;"), std::string::npos);
}

// The lines queued on entering, by visit: the first greets and asks; after a new adventure card
// only the card is spoken of (and the news is cleared and saved); otherwise only the asking line.
TEST_F(MainMenuTest, TheGreetingFitsTheVisit) {
    AdventureCards cards;
    AdventureCards::m_pInstance = &cards;
    struct Case {
        bool m_bSeen;
        bool m_bNewCard;
        std::vector<std::string> m_aFirst;  // one of these comes first
        bool m_bAsks;                       // a choosing line follows (or comes alone)
    };
    std::vector<std::string> const asking = {"FE_GEN_CHOOSE_OPTION_001", "FE_GEN_CHOOSE_OPTION_006",
                                             "FE_GEN_CHOOSE_OPTION_007",
                                             "FE_GEN_CHOOSE_OPTION_008"};
    Case const cases[] = {
        {false, true, {"FE_GEN_CHOOSE_OPTION_004", "FE_GEN_CHOOSE_OPTION_005"}, true},
        {true, true, {"FE_GEN_MMENU_PROMPT_004", "FE_GEN_MMENU_PROMPT_005"}, false},
        {true, false, asking, false},
    };
    for (Case const& c : cases) {
        m_pMenu = std::make_unique<FEMenu>();
        m_data.m_bHasSeenMainMenu = c.m_bSeen;
        cards.m_bHasUnlockedNewCard = c.m_bNewCard;
        ASSERT_TRUE(cards.Save());
        support::ClearCaptured();
        Bring(*m_pMenu);
        Frames(*m_pMenu, 120);
        std::string const heard = Heard();
        std::string const where = std::string(c.m_bSeen ? "seen" : "first") +
                                  (c.m_bNewCard ? ", new card" : "") + ": " + heard;
        std::size_t const end = heard.find(';');
        ASSERT_NE(end, std::string::npos) << where;
        std::string const first = heard.substr(0, end);
        EXPECT_NE(std::find(c.m_aFirst.begin(), c.m_aFirst.end(), first), c.m_aFirst.end())
            << where;
        std::string const rest = heard.substr(end + 1);
        if (c.m_bAsks) {
            EXPECT_NE(std::find(asking.begin(), asking.end(), rest.substr(0, rest.find(';'))),
                      asking.end())
                << where;
        } else {
            EXPECT_EQ(rest, "") << where;
        }
        EXPECT_TRUE(m_data.m_bHasSeenMainMenu) << where;
        EXPECT_EQ(cards.m_bHasUnlockedNewCard, c.m_bNewCard && !c.m_bSeen) << where;
        // The cards' save, read back, agrees: an announced card is not announced again.
        EXPECT_EQ(AdventureCards().m_bHasUnlockedNewCard, c.m_bNewCard && !c.m_bSeen) << where;
    }
    AdventureCards::m_pInstance = nullptr;
}

// The highlighted row is tinted orange-red and the others white, the arrow stands beside it two
// pixels down, and only its monitor card shows; a new visit shows the row chosen last time.
TEST_F(MainMenuTest, TheHighlightTintsTheRowMovesTheArrowAndShowsTheRowsCard) {
    Open();
    Frame(*m_pMenu, io::kButtonDown);
    Frame(*m_pMenu, io::kButtonDown);
    gfx::Color4 const highlight = {1, math::Fixed::FromRaw(13107), 0, 1};
    gfx::Color4 const white = {1, 1, 1, 1};
    gui::View const* const cards = m_pMenu->FindView("MonitorBG");
    for (unsigned row = 0; row < FEMenu::kRows; ++row) {
        EXPECT_EQ(Row(row)->m_color, row == 2 ? highlight : white) << row;
        EXPECT_EQ(cards->GetChildByID(static_cast<int>(row))->m_bVisible, row == 2) << row;
    }
    EXPECT_EQ(m_pMenu->FindView("SelectedItem")->m_vPos.y, Row(2)->m_vPos.y + 2);
    m_pMenu->HideView();
    Bring(*m_pMenu);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 2u);
    EXPECT_EQ(Row(2)->m_color, highlight);
    capture::Image const frame =
        support::DrawFrame([this] { m_pMenu->Render2D(); }, 0.55f, 0.7f, 0.85f);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "mainmenu", 2);
}

}  // namespace
