// The stand-ins for the menus still to be built, on the shared sample layout: each shows its
// title, B and its back button go to the screen the real menu returns to, Home asks the quit
// question, and A leads on where the real menu leads to a game mode (the quiz menu to the first
// open quiz); a golden frame.
#include "MenuFixture.h"

#include "frontend/FEStandInMenu.h"
#include "gui/TextBox.h"
#include "progress/QuizSystem.h"

#include <memory>

namespace {

using menu_test::MenuTest;

class StandInMenuTest : public MenuTest {
protected:
    void TearDown() override {
        QuizSystem::m_pInstance = nullptr;
        MenuTest::TearDown();
    }
    static std::unique_ptr<FEStandInMenu> Open(int const screen) {
        FEStandInMenu::tKind const* const kind = FEStandInMenu::FindKind(screen);
        EXPECT_NE(kind, nullptr) << screen;
        auto menu = std::make_unique<FEStandInMenu>(*kind);
        Settle();
        FrontendState::s_eNextScreen = kScreenNone;
        Bring(*menu);
        Frame(*menu);
        return menu;
    }
};

TEST_F(StandInMenuTest, EachGoesBackWhereItsMenuReturnsAndLeadsOnWhereItsMenuDoes) {
    QuizSystem quizzes;
    QuizSystem::m_pInstance = &quizzes;
    quizzes.GetQuiz(0, 1)->m_eState = QuizSystem::kOpen;
    int group = -1;
    int index = -1;
    ASSERT_TRUE(quizzes.FindFirstOpenQuiz(group, index));
    struct Case {
        int m_iScreen;
        char const* m_sTitle;
        int m_iBack;
        int m_iChoice;  // kScreenNone: A does nothing
    };
    Case const cases[] = {
        {kScreenQuizMenu, "TXT_FE_QUIZZES", kScreenGameMenu, kScreenStartQuiz},
        {kScreenMicromods, "TXT_FE_MICROMODS", kScreenOptions, kScreenNone},
    };
    ASSERT_EQ(FEStandInMenu::s_uiKindCount, sizeof(cases) / sizeof(cases[0]));
    for (Case const& c : cases) {
        std::string const where = std::to_string(c.m_iScreen);
        std::unique_ptr<FEStandInMenu> menu = Open(c.m_iScreen);
        auto const* const title = static_cast<gui::TextBox const*>(menu->FindView("Title"));
        EXPECT_STREQ(title->GetText(), c.m_sTitle) << where;
        EXPECT_EQ(menu->FindView("Choose")->m_bVisible, c.m_iChoice != kScreenNone) << where;

        m_data.m_iQuizGroup = m_data.m_iQuizIndex = -1;
        Frame(*menu, io::kButtonA);
        EXPECT_EQ(FrontendState::s_eNextScreen, c.m_iChoice) << where;
        EXPECT_EQ(m_data.m_iQuizGroup, c.m_iChoice == kScreenStartQuiz ? group : -1) << where;
        EXPECT_EQ(m_data.m_iQuizIndex, c.m_iChoice == kScreenStartQuiz ? index : -1) << where;

        menu = Open(c.m_iScreen);
        Frame(*menu, io::kButtonB);
        EXPECT_EQ(FrontendState::s_eNextScreen, c.m_iBack) << where;
        EXPECT_FALSE(menu->m_pView->m_bVisible) << where;

        menu = Open(c.m_iScreen);
        Touch(*menu, "BackToMain");
        EXPECT_EQ(FrontendState::s_eNextScreen, c.m_iBack) << where;

        menu = Open(c.m_iScreen);
        Frame(*menu, io::kButtonHome);
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenQuit) << where;
        EXPECT_TRUE(menu->m_pView->m_bDisabled) << where;
    }
}

// With no open quiz (or no quiz system) the quiz menu's stand-in stays, saying so.
TEST_F(StandInMenuTest, WithoutAnOpenQuizTheQuizMenuStays) {
    std::unique_ptr<FEStandInMenu> menu = Open(kScreenQuizMenu);
    support::ClearCaptured();
    Touch(*menu, "Choose");
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone);
    EXPECT_TRUE(Shown(*menu));
    EXPECT_NE(support::Captured().find("no open quiz to play"), std::string::npos);
}

TEST_F(StandInMenuTest, GoldenFrame) {
    std::unique_ptr<FEStandInMenu> menu = Open(kScreenQuizMenu);
    capture::Image const frame =
        support::DrawFrame([&menu] { menu->Render2D(); }, 0.55f, 0.7f, 0.85f);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "standin_quizmenu", 2);
}

}  // namespace
