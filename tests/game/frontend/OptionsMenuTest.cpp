// The options menu on the sample title's layouts: its rows with the cheats setting off and on,
// each row's screen, the cheats page opened and left, Home from either page and the return, the
// cheats' effects, the frame of entering, the double-touch counter saved once; golden frames of
// both pages.
#include "MenuFixture.h"

#include "frontend/FEOptions.h"
#include "gui/TextBox.h"
#include "progress/AdventureCards.h"
#include "progress/BadgeSystem.h"
#include "progress/QuizSystem.h"

#include <memory>
#include <string>

namespace {

gfx::Color4 const kWhite = {1, 1, 1, 1};
gfx::Color4 const kHighlight = {1, math::Fixed::FromRaw(0x3333), 0, 1};
gfx::Color4 const kGreen = {0, 1, 0, 1};

class OptionsMenuTest : public menu_test::MenuTest {
protected:
    void TearDown() override {
        m_pMenu.reset();
        QuizSystem::m_pInstance = nullptr;
        BadgeSystem::m_pInstance = nullptr;
        AdventureCards::m_pInstance = nullptr;
        MenuTest::TearDown();
    }
    // The menu built with the cheats setting as given, brought up and drawn once; what it said
    // on entering is not kept.
    void Open(bool const cheats) {
        m_data.m_bCheatsEnabled = cheats;
        m_pMenu = std::make_unique<FEOptions>();
        FrontendState::s_eNextScreen = kScreenNone;
        Bring(*m_pMenu);
        Frame(*m_pMenu);
        support::ClearCaptured();
    }
    // Frames of down presses until the options row is highlighted, then A.
    void Choose(unsigned const row) {
        while (m_pMenu->m_uiCurrentItem < row) {
            Frame(*m_pMenu, io::kButtonDown);
        }
        Frame(*m_pMenu, io::kButtonA);
    }
    gui::View* Row(unsigned const row) const {
        return m_pMenu->FindView("items")->GetChildByID(static_cast<int>(row));
    }
    gui::View* Cheat(unsigned const row) const {
        return m_pMenu->m_pCheatsView->GetSubview("items")->GetChildByID(static_cast<int>(row));
    }
    std::string LocaleText() const {
        return static_cast<gui::TextBox const*>(Cheat(7))->GetText();
    }
    std::string Text(char const* const name) const {
        return static_cast<gui::TextBox const*>(m_pMenu->FindView(name))->GetText();
    }
    bool CheatsShown() const {
        gui::View const* const page = m_pMenu->m_pCheatsView;
        return page->m_bVisible && !page->m_bDisabled;
    }
    static std::size_t Saves() {
        std::string const text = support::Captured();
        std::size_t count = 0;
        for (std::size_t at = text.find("GameData::Save()"); at != std::string::npos;
             at = text.find("GameData::Save()", at + 1)) {
            ++count;
        }
        return count;
    }

    std::unique_ptr<FEOptions> m_pMenu;
};

// Without the cheats setting there are four rows: down on the last says it again with the button
// prompt, and "Cheats" stays hidden. With it, "Cheats" shows and down reaches it, silently.
TEST_F(OptionsMenuTest, TheCheatsRowIsThereOnlyWithTheCheatsSetting) {
    for (bool const cheats : {false, true}) {
        std::string const where = cheats ? "cheats on" : "cheats off";
        Open(cheats);
        EXPECT_EQ(m_pMenu->m_uiNumItems, cheats ? 5u : 4u) << where;
        EXPECT_EQ(m_pMenu->FindView("Cheats")->m_bVisible, cheats) << where;
        for (int i = 0; i < 3; ++i) {
            Frame(*m_pMenu, io::kButtonDown);
        }
        ASSERT_EQ(m_pMenu->m_uiCurrentItem, 3u) << where;
        m_data.m_iNumButtonFE = 2;
        support::ClearCaptured();
        Frame(*m_pMenu, io::kButtonDown);
        Frames(*m_pMenu, 120);
        if (cheats) {
            EXPECT_EQ(m_pMenu->m_uiCurrentItem, 4u) << where;
            EXPECT_EQ(Heard(), "PESK_FieldHighlight_6;FE_GEN_MMENU_PROMPT_003;") << where;
            EXPECT_TRUE(m_pMenu->FindView("MonitorBG")->GetChildByID(4)->m_bVisible) << where;
        } else {
            EXPECT_EQ(m_pMenu->m_uiCurrentItem, 3u) << where;
            EXPECT_EQ(Heard(), "FE_GEN_OPTION_MENU_004;FE_GEN_MMENU_PROMPT_003;") << where;
            EXPECT_EQ(Row(3)->m_color, kHighlight) << where;
        }
    }
}

// Each of the four rows speaks its name as the highlight reaches it and leaves for its screen,
// hiding the page.
TEST_F(OptionsMenuTest, EachRowLeadsToItsScreen) {
    struct Case {
        unsigned m_uiRow;
        char const* m_sVoice;
        FrontendScreen m_eScreen;
    };
    Case const cases[] = {
        {0, "FE_GEN_MAIN_MENU_002", kScreenMicromods},
        {1, "FE_GEN_MAIN_MENU_003", kScreenBadges},
        {2, "FE_GEN_OPTION_MENU_003", kScreenChooseHeadquarters},
        {3, "FE_GEN_OPTION_MENU_004", kScreenCredits},
    };
    for (Case const& c : cases) {
        Open(false);
        if (c.m_uiRow > 0) {
            Touch(*m_pMenu, "ItemDown", static_cast<int>(c.m_uiRow));
            EXPECT_NE(Heard().find(std::string(c.m_sVoice) + ";"), std::string::npos) << c.m_uiRow;
        }
        Frame(*m_pMenu, io::kButtonA);
        EXPECT_EQ(FrontendState::s_eNextScreen, c.m_eScreen) << c.m_uiRow;
        EXPECT_FALSE(Shown(*m_pMenu)) << c.m_uiRow;
        EXPECT_FALSE(CheatsShown()) << c.m_uiRow;
    }
}

// A on the Cheats row opens the cheats page on its first row, wherever it was left; B there goes
// back to the options page on the Cheats row without a word; B on the options page goes back to
// the main menu.
TEST_F(OptionsMenuTest, TheCheatsPageOpensOnItsFirstRowAndBGoesBackAPageAtATime) {
    Open(true);
    Choose(FEOptions::kCheatsRow);
    ASSERT_TRUE(CheatsShown());
    EXPECT_FALSE(Shown(*m_pMenu));
    EXPECT_EQ(m_pMenu->m_uiCurrentCheat, 0u);
    for (int i = 0; i < 5; ++i) {
        Frame(*m_pMenu, io::kButtonDown);
    }
    EXPECT_EQ(m_pMenu->m_uiCurrentCheat, 5u);
    EXPECT_EQ(Cheat(5)->m_color, kHighlight);
    EXPECT_EQ(m_pMenu->m_pCheatsView->GetSubview("SelectedItem")->m_vPos.y, Cheat(5)->m_vPos.y + 2);
    // The options page's picture stays put while the cheats page moves its highlight.
    EXPECT_TRUE(m_pMenu->FindView("MonitorBG")->GetChildByID(4)->m_bVisible);

    support::ClearCaptured();
    Frame(*m_pMenu, io::kButtonB);
    EXPECT_FALSE(CheatsShown());
    EXPECT_TRUE(Shown(*m_pMenu));
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, FEOptions::kCheatsRow);
    EXPECT_EQ(Row(FEOptions::kCheatsRow)->m_color, kHighlight);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone);
    Frames(*m_pMenu, 60);
    EXPECT_EQ(Heard(), "FE_GEN_FEND_SFX_004;");

    Frame(*m_pMenu, io::kButtonA);
    EXPECT_EQ(m_pMenu->m_uiCurrentCheat, 0u);
    EXPECT_EQ(Cheat(0)->m_color, kHighlight);
    EXPECT_EQ(Cheat(5)->m_color, kWhite);

    Frame(*m_pMenu, io::kButtonB);
    Frame(*m_pMenu, io::kButtonB);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenMainMenu);
    EXPECT_FALSE(Shown(*m_pMenu));
    EXPECT_FALSE(CheatsShown());
}

// Home from either page hides it and asks the quit question; the question's return enters the
// options page again on the row it had.
TEST_F(OptionsMenuTest, HomeFromEitherPageAsksToQuitAndTheReturnOpensTheOptions) {
    for (bool const fromCheats : {false, true}) {
        std::string const where = fromCheats ? "cheats page" : "options page";
        Open(true);
        Choose(fromCheats ? FEOptions::kCheatsRow : 2);
        ASSERT_EQ(CheatsShown(), fromCheats) << where;
        if (!fromCheats) {
            // The headquarters row left for the globe; back on the options, row 2 is kept.
            Bring(*m_pMenu);
            Frame(*m_pMenu);
            FrontendState::s_eNextScreen = kScreenNone;
        }
        support::ClearCaptured();
        Frame(*m_pMenu, io::kButtonHome);
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenQuit) << where;
        EXPECT_NE(Heard().find("PESK_HomeSfx_6;"), std::string::npos) << where;
        EXPECT_FALSE(Shown(*m_pMenu)) << where;
        EXPECT_FALSE(CheatsShown()) << where;
        // Hidden, the menu takes no keys.
        FrontendState::s_eNextScreen = kScreenNone;
        Frame(*m_pMenu, io::kButtonB);
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone) << where;

        Bring(*m_pMenu);
        Frames(*m_pMenu, 90);
        EXPECT_TRUE(Shown(*m_pMenu)) << where;
        EXPECT_FALSE(CheatsShown()) << where;
        unsigned const row = fromCheats ? FEOptions::kCheatsRow : 2;
        EXPECT_EQ(m_pMenu->m_uiCurrentItem, row) << where;
        EXPECT_EQ(Row(row)->m_color, kHighlight) << where;
        std::string const heard = Heard();
        EXPECT_NE(heard.find("FE_GEN_OPTION_INTRO_001;"), std::string::npos) << where << heard;
        EXPECT_EQ(heard.find("FE_GEN_MAIN_MENU"), std::string::npos) << where << heard;
    }
}

// Each cheat turns its row green and acts; the missions one only in mission mode, the level lock
// and the locale flip both ways. Nothing is saved in the game save.
TEST_F(OptionsMenuTest, EachCheatTurnsItsRowGreenAndActs) {
    QuizSystem quizzes;
    BadgeSystem badges;
    AdventureCards cards;
    QuizSystem::m_pInstance = &quizzes;
    BadgeSystem::m_pInstance = &badges;
    AdventureCards::m_pInstance = &cards;
    ASSERT_FALSE(quizzes.UnlockedAllQuizzes());
    ASSERT_LT(cards.GetNumCardsUnlocked(), cards.cards.m_uiCount);
    ASSERT_FALSE(badges.m_lBadges[0]->m_bUnlocked);
    m_data.m_iGameMode = kModeQuiz;
    m_data.m_bLocaleUSorCA = false;
    quizzes.m_iQuizLevel = 1;
    Open(true);
    EXPECT_EQ(LocaleText(), "Local Is UK");
    Choose(FEOptions::kCheatsRow);
    // A touch on the row, a second one to carry it out.
    auto const cheat = [this](unsigned const row) {
        if (m_pMenu->m_uiCurrentCheat != row) {
            Touch(*m_pMenu, "ItemDown", static_cast<int>(row));
        }
        Touch(*m_pMenu, "ItemDown", static_cast<int>(row));
        EXPECT_EQ(Cheat(row)->m_color, kGreen) << row;
    };
    support::ClearCaptured();

    cheat(0);
    EXPECT_FALSE(m_data.m_bAllMissionsOpen);
    m_data.m_iGameMode = kModeMission;
    Frame(*m_pMenu, io::kButtonA);
    EXPECT_TRUE(m_data.m_bAllMissionsOpen);
    cheat(1);
    EXPECT_TRUE(m_data.m_bAllQuizzesOpen);
    EXPECT_TRUE(quizzes.UnlockedAllQuizzes());
    cheat(2);
    EXPECT_EQ(quizzes.m_iQuizLevel, 2);
    cheat(3);
    cheat(3);
    EXPECT_EQ(quizzes.m_iQuizLevel, 0);
    cheat(4);
    EXPECT_TRUE(m_data.m_bQuizLevelLocked);
    cheat(2);
    EXPECT_EQ(quizzes.m_iQuizLevel, 0);
    cheat(4);
    EXPECT_FALSE(m_data.m_bQuizLevelLocked);
    cheat(5);
    for (unsigned i = 0; i < badges.m_lBadges.m_uiCount; ++i) {
        EXPECT_TRUE(badges.m_lBadges[i]->m_bUnlocked) << i;
    }
    cheat(6);
    EXPECT_EQ(cards.GetNumCardsUnlocked(), cards.cards.m_uiCount);
    for (char const* const text : {"Local Is US", "Local Is UK"}) {
        cheat(7);
        EXPECT_EQ(LocaleText(), text);
        EXPECT_EQ(m_data.m_bLocaleUSorCA, std::string(text) == "Local Is US");
    }
    EXPECT_EQ(Saves(), 0u);
    // A green row keeps its colour until the highlight moves: away (white) or onto it again.
    EXPECT_EQ(Cheat(6)->m_color, kWhite);
    Frames(*m_pMenu, 30);
    EXPECT_EQ(Cheat(7)->m_color, kGreen);
    Frame(*m_pMenu, io::kButtonDown);
    EXPECT_EQ(Cheat(7)->m_color, kHighlight);
}

// The touch in the frame of entering is ignored. The first choice by touching twice ends the
// double-touch prompt for good with one save; later ones do not save again.
TEST_F(OptionsMenuTest, EnteringFrameTouchIsIgnoredAndTheDoubleTouchIsCountedOnce) {
    m_data.m_bCheatsEnabled = true;
    m_data.m_iNumClickFE = 0;
    m_pMenu = std::make_unique<FEOptions>();
    Bring(*m_pMenu);
    Touch(*m_pMenu, "ItemDown", 1);
    Touch(*m_pMenu, "BackToMain");
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 0u);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone);
    Frame(*m_pMenu);
    support::ClearCaptured();

    Touch(*m_pMenu, "ItemDown", 4);
    EXPECT_EQ(m_data.m_iNumClickFE, 1);
    Touch(*m_pMenu, "ItemDown", 4);
    ASSERT_TRUE(CheatsShown());
    EXPECT_EQ(m_data.m_iNumClickFE, 3);
    EXPECT_EQ(Saves(), 2u);  // the prompt's count, then the choice
    support::ClearCaptured();
    Touch(*m_pMenu, "ItemDown", 7);
    Touch(*m_pMenu, "ItemDown", 7);
    Frame(*m_pMenu, io::kButtonB);
    Touch(*m_pMenu, "ItemDown", 4);
    EXPECT_EQ(m_data.m_iNumClickFE, 3);
    EXPECT_EQ(Saves(), 0u);
    // On the cheats page only the rows answer.
    ASSERT_TRUE(CheatsShown());
    Touch(*m_pMenu, "BackToMain");
    EXPECT_TRUE(CheatsShown());
}

// The Music and SFX switches are written on entering.
TEST_F(OptionsMenuTest, TheSoundSwitchesAreWritten) {
    m_data.m_bMusicOn = true;
    m_data.m_bSFXOn = false;
    Open(false);
    EXPECT_EQ(Text("Music"), "Music On");
    EXPECT_EQ(Text("SFX"), "SFX Off");
}

TEST_F(OptionsMenuTest, GoldenFrames) {
    m_data.m_bMusicOn = true;
    Open(true);
    Frame(*m_pMenu, io::kButtonDown);
    capture::Image const options =
        support::DrawFrame([this] { m_pMenu->Render2D(); }, 0.55f, 0.7f, 0.85f);
    support::ExpectGolden(options, GT_GOLDEN_DIR, "optionsmenu", 2);

    // The quiz-level row carried out: green while it stays highlighted.
    Choose(FEOptions::kCheatsRow);
    Frame(*m_pMenu, io::kButtonDown);
    Frame(*m_pMenu, io::kButtonDown);
    Frame(*m_pMenu, io::kButtonA);
    capture::Image const cheats =
        support::DrawFrame([this] { m_pMenu->Render2D(); }, 0.55f, 0.7f, 0.85f);
    support::ExpectGolden(cheats, GT_GOLDEN_DIR, "cheatsmenu", 2);
}

}  // namespace
